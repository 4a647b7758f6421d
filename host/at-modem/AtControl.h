// The simulated modem's control interface for tests and the launcher, on
// the bus DBUS_SYSTEM_BUS_ADDRESS names: interface local.connmgr.AtModem,
// object /local/connmgr/AtModem, under the name given on the command line.
// host/sdk/README.md lists its methods.
#ifndef AT_CONTROL_H
#define AT_CONTROL_H

#include <QObject>
#include <QStringList>

class AtModem;
class AtPort;

class AtControl : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "local.connmgr.AtModem")

public:
    AtControl(AtModem* modem, AtPort* port, QObject* parent = nullptr);
    bool joinBus(const QString& name);

public slots:
    QStringList Received();
    void ClearReceived();
    void FailNext(const QString& prefix, const QString& answer, int count);
    void SetDelays(int searchMs, int registerMs);
    QString State(const QString& key);
    void DropPort();
    bool RestorePort();
    bool IsConnected();
    void Quit();

private:
    AtModem* m_modem;
    AtPort* m_port;
};

#endif
