// A simulated 3GPP modem that speaks AT in the dialect of ModemManager's
// telit plugin: the standard 27.007 commands (identity, SIM, power,
// registration, operator selection and scan, signal) plus +WS46 for the
// allowed technologies, #BND for the 2G, 3G and 4G bands and #PSNT for the
// access technology. One state answers every command, so a write changes
// what the next read says and a registration changes +COPS?, +CREG? and
// their unsolicited reports.
//
// The model does no I/O: `receive` takes one command line as the host sent
// it (without its CR), `output` carries every byte the modem answers or
// reports. Slow commands (a scan, a registration) answer after their delay
// on the object's thread's event loop.
#ifndef AT_MODEM_H
#define AT_MODEM_H

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class AtModem : public QObject
{
    Q_OBJECT

public:
    // Access technologies as +COPS and +CREG number them.
    enum Act
    {
        ActGsm = 0,
        ActUtran = 2,
        ActEutran = 7,
        ActNone = -1
    };

    struct Network
    {
        QString code;
        QString shortName;
        QString longName;
        int act = ActGsm;
        int status = 1; // +COPS=? status: 1 available, 3 forbidden
    };

    explicit AtModem(QObject* parent = nullptr);

    // Takes a card profile (the JSON of host/sdk/profiles). Refuses, with a
    // reason, what the dialect cannot express (CDMA, TD-SCDMA, multi-mode).
    bool loadProfile(const QJsonObject& profile, QString* error);
    void setImei(const QString& imei) { m_imei = imei; }
    void setDelays(int searchMs, int registerMs);

    // One command line from the host (without its CR).
    void receive(const QByteArray& line);
    // A new connection: the answer in progress is dropped, settings that
    // belong to a session (echo, charset, report modes) start over.
    void resetSession();

    // Every command line received, in order.
    QStringList received() const { return m_received; }
    void clearReceived() { m_received.clear(); }
    // The next `count` command lines starting with `prefix` (case
    // insensitive, e.g. "AT+COPS=1") answer `answer` ("ERROR", "+CME ERROR:
    // 30") or, for "stall", nothing at all.
    void failNext(const QString& prefix, const QString& answer, int count);

    // State read by tests: "+WS46" value, "#BND" triple, the registration.
    int ws46() const { return m_ws46; }
    QString bandSetting() const;
    QString registeredCode() const { return m_registered >= 0 ? m_networks[m_registered].code : QString(); }
    int power() const { return m_cfun; }

signals:
    void output(const QByteArray& bytes);

private:
    struct Reply
    {
        QStringList lines;
        QString final = QStringLiteral("OK");
        int delayMs = 0;
        // Runs when the delayed answer goes out; it may change `final`.
        std::function<void(Reply&)> atAnswer;
    };

    void loadBands(const QJsonObject& profile);
    void loadNetworks(const QJsonObject& profile);
    QString simFile(int file) const;
    Reply manualSelection(const QString& code, int act);
    Reply handle(const QString& command);
    Reply basic(const QString& command);
    Reply identity(const QString& command);
    Reply sim(const QString& command);
    Reply registration(const QString& command);
    Reply operatorSelection(const QString& command);
    Reply radio(const QString& command);
    Reply bands(const QString& command);
    Reply signal(const QString& command);
    Reply misc(const QString& command);
    void answer(const Reply& reply);
    void send(const QString& line);

    QString text(const QString& value) const;
    QString operatorName(const Network& network, int format) const;
    QString scanList() const;
    QString creg(const char* name, int mode, bool unsolicited) const;
    int regStat() const;
    void registerOn(int index);
    void reportRegistration();
    bool allows(int act) const;
    int bestEntry(const QString& code, int wantedAct) const;
    void reselect();

    QString m_model;
    QString m_imei = QStringLiteral("490154203237518");
    QString m_home;
    QString m_spn;
    QList<Network> m_networks;
    bool m_simPresent = true;
    QList<int> m_ws46Supported;
    int m_ws46 = 25;
    QList<int> m_bands2g; // supported #BND 2G indices
    QList<int> m_bands3g;
    quint64 m_lteMask = 0;
    int m_band2g = 0;
    int m_band3g = 0;
    quint64 m_lteBands = 0;
    int m_cfun = 1;
    int m_copsMode = 0;
    int m_registered = -1; // index into m_networks
    int m_searchMs = 3000;
    int m_registerMs = 2000;

    // Per connection.
    int m_copsFormat = 0;
    int m_cregMode = 0;
    int m_cgregMode = 0;
    int m_ceregMode = 0;
    bool m_ucs2 = false;
    QTimer m_pending;
    Reply m_waiting;

    struct Fault
    {
        QString prefix;
        QString answer;
        int count = 0;
    };
    QList<Fault> m_faults;
    QStringList m_received;
};

#endif
