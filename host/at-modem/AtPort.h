// The simulated modem's port: a listening Unix socket in the abstract
// namespace, named as ModemManager's test mode names a virtual port
// ("abstract:NAME" connects to the abstract address "abstract:NAME"). One
// connection at a time; a new one replaces the old. Lines end with CR.
#ifndef AT_PORT_H
#define AT_PORT_H

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class AtPort : public QObject
{
    Q_OBJECT

public:
    explicit AtPort(const QString& name, QObject* parent = nullptr);
    ~AtPort() override;

    bool listen(QString* error);
    // Closes the connection and stops listening: the host sees the port
    // hang up and cannot open it again until `listen`.
    void drop();
    bool isListening() const { return m_fd >= 0; }
    bool isConnected() const;

    void write(const QByteArray& bytes);

signals:
    void connected();
    void lineReceived(const QByteArray& line);

private:
    void accept();
    void readLines();
    void closeClient();

    QString m_name;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    int m_client = -1;
    QSocketNotifier* m_clientNotifier = nullptr;
    QByteArray m_buffer;
};

#endif
