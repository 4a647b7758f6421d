/*
 * Runs a private dbus-daemon, the fake modem service on it, and mmcli as child processes, so that
 * tests reach a modem service without the machine's system bus. The bus comes first: its start()
 * publishes the daemon's address in the environment, and the fake and mmcli find the bus through
 * it. The fake is then steered by D-Bus calls over the bus object's one named connection. That is
 * why the bus must outlive the fake, whose stop() still sends a call through it.
 */
#include "FakeModemService.h"

#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <csignal>

namespace
{
const char kConnectionName[] = "private-test-bus";

// A session-like bus: everyone may own any name and send anything; only
// the test's own user can connect to its socket.
QString busConfig(const QString& socket)
{
    // The socket path becomes XML text, so it is escaped: a folder named a&b has to appear as
    // a&amp;b for the daemon to parse the file.
    return QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                          " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                          "<busconfig>\n"
                          "  <type>session</type>\n"
                          "  <listen>unix:path=%1</listen>\n"
                          "  <auth>EXTERNAL</auth>\n"
                          "  <policy context=\"default\">\n"
                          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                          "    <allow eavesdrop=\"true\"/>\n"
                          "    <allow own=\"*\"/>\n"
                          "  </policy>\n"
                          "</busconfig>\n")
        .arg(socket.toHtmlEscaped());
}
}

const char* const FakeModemService::serviceName = "org.freedesktop.ModemManager1";
const char* const FakeModemService::controlName = "local.connmgr.FakeModemManager";
const char* const FakeModemService::controlPath = "/local/connmgr/FakeModemManager";

PrivateBus::~PrivateBus()
{
    stop();
}

QString PrivateBus::unavailableReason()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        return QStringLiteral("dbus-daemon is not installed (package dbus-daemon, scripts/setup.sh)");
    return {};
}

bool PrivateBus::start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString socket = m_dir.filePath(QStringLiteral("bus"));
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly) || config.write(busConfig(socket).toUtf8()) < 0) {
        m_error = QStringLiteral("cannot write %1").arg(config.fileName());
        return false;
    }
    // Closing flushes the buffered text, so the daemon reads a complete file.
    config.close();
    m_daemon.setProcessChannelMode(QProcess::SeparateChannels);
    // Without a fork the daemon stays the direct child that stop() can end. It prints its address
    // on descriptor 1, and the separate channels keep its error messages out of that line.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(),
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        m_error = QStringLiteral("dbus-daemon did not start: %1").arg(m_daemon.errorString());
        return false;
    }
    // A started process need not be listening yet; the printed address is the sign to wait for.
    // The limit is scaled: 5000 ms becomes 25000 under a sanitizer.
    const QDeadlineTimer deadline(qint64(HangGuard::ms(5000)));
    while (!m_daemon.canReadLine() && !deadline.hasExpired())
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon printed no address: %1")
                      .arg(QString::fromUtf8(m_daemon.readAllStandardError()));
        stop();
        return false;
    }
    // Changes this process's own environment, which children started later inherit; MmcliRun::run
    // relies on that.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_address.toUtf8());
    return connection().isConnected();
}

void PrivateBus::stop()
{
    // Qt keeps connections by name. Dropping this one makes a later connection() open a new one
    // instead of returning the old.
    QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }
}

QDBusConnection PrivateBus::connection() const
{
    // Only the first call connects; later calls get the same connection back by its name.
    return QDBusConnection::connectToBus(m_address, QLatin1String(kConnectionName));
}

FakeModemService::~FakeModemService()
{
    stop();
}

bool FakeModemService::start(const QString& profile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(FAKE_MODEMMANAGER_EXE), {QStringLiteral("--profile"), profile});
    if (!m_process.waitForStarted(5000)) {
        m_error = QStringLiteral("fake-modemmanager did not start: %1").arg(m_process.errorString());
        return false;
    }
    // A running process may not have claimed its names yet, and calls sent before that would fail.
    if (!waitForService(true)) {
        m_error = QStringLiteral("fake-modemmanager did not take %1: %2").arg(QLatin1String(serviceName), output());
        stop();
        return false;
    }
    return true;
}

void FakeModemService::resume()
{
    // processId() is 0 when nothing runs, and kill(0, ...) would signal the test's whole process
    // group.
    if (m_process.state() != QProcess::NotRunning)
        kill(pid_t(m_process.processId()), SIGCONT);
}

void FakeModemService::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    resume(); // a stopped fake answers nothing
    // The reply is ignored, since only the process ending counts. An unanswered call blocks up to
    // 10 s before the kill below gets its turn.
    control(QStringLiteral("Quit"));
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString FakeModemService::output()
{
    // Reading empties the buffer, so each call returns only what was printed since the last one.
    return QString::fromUtf8(m_process.readAll());
}

QDBusMessage FakeModemService::control(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(controlName), QLatin1String(controlPath),
                                                       QLatin1String(controlName), method);
    call.setArguments(arguments);
    return m_bus.connection().call(call, QDBus::Block, 10000);
}

QString FakeModemService::state(const QString& key) const
{
    return control(QStringLiteral("GetState"), {key}).arguments().value(0).toString();
}

bool FakeModemService::setState(const QString& key, const QString& json) const
{
    return control(QStringLiteral("SetState"), {key, json}).type() == QDBusMessage::ReplyMessage;
}

bool FakeModemService::waitForService(bool owned, int limitMs) const
{
    QDBusConnectionInterface* daemon = m_bus.connection().interface();
    return HangGuard::waitUntil(
        [&] {
            // Taking over needs both names, because control calls may follow at once; for release,
            // the service's name alone decides. Without a bus connection the condition never holds
            // and the wait runs to its limit.
            return daemon && daemon->isServiceRegistered(QLatin1String(serviceName)).value() == owned
                   && (!owned || daemon->isServiceRegistered(QLatin1String(controlName)).value());
        },
        limitMs);
}

QString MmcliRun::unavailableReason()
{
    QString reason = PrivateBus::unavailableReason();
    if (reason.isEmpty() && QStandardPaths::findExecutable(QStringLiteral("mmcli")).isEmpty())
        reason = QStringLiteral("mmcli is not installed (package modemmanager, scripts/setup.sh)");
    return reason;
}

MmcliRun MmcliRun::run(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("mmcli"), arguments);
    MmcliRun run;
    // Also false when mmcli could not be started; exitCode then keeps its initial -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.output = QStringLiteral("mmcli did not finish");
        return run;
    }
    // After a crash the exit code means nothing, so -1 stands in for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

bool MmcliRun::clean() const
{
    // The search is case-sensitive and covers both output channels, so "error" inside a printed
    // property value fails the run too.
    return exitCode == 0 && !output.contains(QLatin1String("CRITICAL")) && !output.contains(QLatin1String("WARNING"))
           && !output.contains(QLatin1String("error"));
}
