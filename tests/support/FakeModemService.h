// A private D-Bus bus and the fake modem service on it, for tests of
// anything that talks to the modem service. Nothing touches the machine's
// own system bus:
//
//   PrivateBus bus;                     // dbus-daemon on a socket in a temp folder,
//   QVERIFY2(bus.start(), ...);         // DBUS_SYSTEM_BUS_ADDRESS points at it
//   FakeModemService fake(bus);
//   QVERIFY2(fake.start("lte"), ...);   // waits until the service's name is owned
//   fake.control("SetState", {"searchDelayMs", "100"});
//
// Start the bus before anything in the process uses
// QDBusConnection::systemBus(): Qt reads the address once.
#ifndef FAKE_MODEM_SERVICE_H
#define FAKE_MODEM_SERVICE_H

#include "HangGuard.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class PrivateBus
{
public:
    PrivateBus() = default;
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Why the bus cannot run here (empty when it can): tests QSKIP with it.
    static QString unavailableReason();
    // Starts dbus-daemon and sets DBUS_SYSTEM_BUS_ADDRESS to it.
    bool start();
    void stop();
    QString address() const { return m_address; }
    // A connection of the test's own to the bus.
    QDBusConnection connection() const;
    QString error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
};

class FakeModemService
{
public:
    static const char* const serviceName; // the modem service's bus name
    static const char* const controlName; // the control interface's name and interface
    static const char* const controlPath;

    explicit FakeModemService(const PrivateBus& bus) : m_bus(bus) {}
    ~FakeModemService();

    // Starts fake-modemmanager with a profile and waits until it owns the
    // service's name.
    bool start(const QString& profile = QStringLiteral("lte"));
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Continues the fake after it stopped itself (StopOnCall).
    void resume();
    QString error() const { return m_error; }
    // What the fake printed (stderr and stdout).
    QString output();

    // Calls a method of the control interface; the reply (or error) message.
    QDBusMessage control(const QString& method, const QVariantList& arguments = {}) const;
    // The simulated card's state key as JSON text, and setting one.
    QString state(const QString& key) const;
    bool setState(const QString& key, const QString& json) const;
    // Waits until the modem service's name is owned (true) or not (false);
    // `limitMs` is a hang guard (HangGuard.h).
    bool waitForService(bool owned, int limitMs = HangGuard::kDefaultMs) const;

private:
    const PrivateBus& m_bus;
    QProcess m_process;
    QString m_error;
};

// Debian's ModemManager client, run against the private bus (it follows
// DBUS_SYSTEM_BUS_ADDRESS).
struct MmcliRun
{
    int exitCode = -1;
    QString output;

    // Why mmcli cannot run here (empty when it can): tests QSKIP with it.
    static QString unavailableReason();
    static MmcliRun run(const QStringList& arguments);
    // It succeeded and printed no GLib CRITICAL or WARNING (one for each
    // property missing or of a wrong type) and no error.
    bool clean() const;
};

#endif
