// Debian's ModemManager daemon in its test mode on a PrivateBus, driving
// simulated AT modems (sim-at-modem) through its telit plugin:
//
//   PrivateBus bus;                        // DBUS_SYSTEM_BUS_ADDRESS points at it
//   RealModemManager daemon(bus);
//   QVERIFY2(daemon.start(), ...);          // the daemon owns its name
//   SimulatedAtModem modem(bus, 0);
//   QVERIFY2(modem.start("lte"), ...);      // listening, control name owned
//   QString path = daemon.addModem(modem);  // SetProfile, exported and enabled
//
// A missing daemon or plugin is a failure of the test, not a skip.
#ifndef REAL_MODEM_MANAGER_H
#define REAL_MODEM_MANAGER_H

#include "FakeModemService.h"
#include "HangGuard.h"

#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

class SimulatedAtModem
{
public:
    SimulatedAtModem(const PrivateBus& bus, int index) : m_bus(bus), m_index(index) {}
    ~SimulatedAtModem();

    // Starts sim-at-modem with a card profile (a name, or a path to a JSON
    // file) and waits for its control name (up to 10 s).
    bool start(const QString& profile);
    void stop();
    QString error() const { return m_error; }

    QString port() const;
    QString imei() const;
    QDBusMessage control(const QString& method, const QVariantList& arguments = {}) const;
    // Every command line the daemon sent, in order, and forgetting them.
    QStringList received() const;
    void clearReceived() const { control(QStringLiteral("ClearReceived")); }
    // Waits until a line starting with `prefix` arrived; the first one.
    QString waitForCommand(const QString& prefix, int timeoutMs = HangGuard::kDefaultMs) const;
    QString state(const QString& key) const;

private:
    const PrivateBus& m_bus;
    int m_index;
    QProcess m_process;
    QString m_error;
};

class RealModemManager
{
public:
    explicit RealModemManager(const PrivateBus& bus) : m_bus(bus) {}
    ~RealModemManager();

    // Why the daemon cannot run here (empty when it can): tests fail with it.
    static QString unavailableReason();

    // Starts the daemon with only the telit plugin and waits for its name.
    bool start();
    // Stops it and waits until its name has left the bus.
    void stop();
    QString error() const { return m_error; }
    // The daemon's debug log so far.
    QString log() const;

    // Creates a modem on the simulated modem's port (SetProfile) and waits
    // until it is exported and, with `enable`, registered. Its object path,
    // empty on failure (see error()).
    QString addModem(const SimulatedAtModem& modem, bool enable = true);
    // The modem's "State" property (MMModemState), -100 when unreadable.
    int modemState(const QString& path) const;
    bool waitForState(const QString& path, int state, int timeoutMs = HangGuard::kDefaultMs) const;
    // The path of the modem whose equipment identifier is `imei`.
    QString modemWithImei(const QString& imei) const;

private:
    QVariant modemProperty(const QString& path, const QString& name) const;

    const PrivateBus& m_bus;
    QTemporaryDir m_pluginDir;
    QProcess m_daemon;
    QString m_error;
    int m_profiles = 0;
};

#endif
