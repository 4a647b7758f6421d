/*
 * Runs a modem daemon and simulated modems as child processes on one private bus and talks to both
 * over blocking D-Bus calls. Each start() returns only once its process owns its bus name, so a
 * later call finds a receiver. addModem() then ties the two together: it hands the simulator's
 * port to the daemon and finds the resulting object again by the simulator's IMEI. The daemon and
 * the simulator must therefore both be started before addModem(). Failures leave a text in
 * m_error, with process output where it helps.
 */
#include "RealModemManager.h"

#include "TestSupport.h"

#include <ModemManager.h>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

namespace
{
const char kControlPath[] = "/local/connmgr/AtModem";
const char kControlInterface[] = "local.connmgr.AtModem";
const char kService[] = "org.freedesktop.ModemManager1";

// The folder of the daemon's plugins, from the installed telit plugin.
QString systemPluginDir()
{
    // Looks one level below /usr/lib, where multiarch systems keep a folder per architecture, for
    // example /usr/lib/x86_64-linux-gnu/ModemManager. An empty result means that no such folder
    // holds the plugin.
    for (const QString& dir : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = QStringLiteral("/usr/lib/%1/ModemManager").arg(dir);
        if (QFile::exists(folder + QStringLiteral("/libmm-plugin-telit.so")))
            return folder;
    }
    return QString();
}

bool nameOwned(const PrivateBus& bus, const QString& name)
{
    // The interface pointer is null without a bus connection, and a failed query yields false, so
    // both count as "not owned" and a waiting caller simply asks again.
    QDBusConnectionInterface* daemon = bus.connection().interface();
    return daemon && daemon->isServiceRegistered(name).value();
}

QString controlName(int index)
{
    return QStringLiteral("local.connmgr.AtModem.m%1").arg(index);
}
}

SimulatedAtModem::~SimulatedAtModem()
{
    stop();
}

QString SimulatedAtModem::port() const
{
    // The process id keeps test programs running in parallel apart, the index keeps modems within
    // one program apart: process 1234 with index 0 gives abstract:connmgr-test-1234-0.
    return QStringLiteral("abstract:connmgr-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(m_index);
}

QString SimulatedAtModem::imei() const
{
    // Thirteen fixed digits plus the index padded to two make the 15 digits of an IMEI: index 7
    // ends in 07. Indexes must stay within 0 to 99 and be distinct, since modemWithImei() tells
    // modems apart by this value alone.
    return QStringLiteral("4901542032375%1").arg(m_index, 2, 10, QLatin1Char('0'));
}

bool SimulatedAtModem::start(const QString& profile)
{
    // A slash marks a path; a bare name such as "lte" becomes profiles/lte.json in the build tree.
    const QString file = profile.contains(QLatin1Char('/'))
                             ? profile
                             : QStringLiteral(NETSETTING_BUILD_DIR "/profiles/%1.json").arg(profile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_bus.address());
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral(NETSETTING_BUILD_DIR "/sim-at-modem"),
                    {QStringLiteral("--port"), port(), QStringLiteral("--profile"), file, QStringLiteral("--imei"),
                     imei(), QStringLiteral("--control"), controlName(m_index)});
    // A started process is not yet reachable, so the wait goes on until the control name is owned.
    // On failure the output is read before stop(), and merged channels put the simulator's error
    // output into it too.
    if (!m_process.waitForStarted(5000)
        || !TestSupport::waitFor([this] { return nameOwned(m_bus, controlName(m_index)); }, 10000)) {
        m_error = QStringLiteral("sim-at-modem did not start: %1").arg(QString::fromUtf8(m_process.readAll()));
        stop();
        return false;
    }
    return true;
}

void SimulatedAtModem::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // The simulator gets three seconds to end on its own before it is killed; the second wait
    // collects the killed process.
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QDBusMessage SimulatedAtModem::control(const QString& method, const QVariantList& arguments) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(controlName(m_index), QLatin1String(kControlPath),
                                                       QLatin1String(kControlInterface), method);
    call.setArguments(arguments);
    return m_bus.connection().call(call, QDBus::Block, 10000);
}

QStringList SimulatedAtModem::received() const
{
    return control(QStringLiteral("Received")).arguments().value(0).toStringList();
}

// Each poll fetches the whole list again, so a command that arrived before this call also matches.
// Call clearReceived() first to wait for a new one. Case is ignored, and the result is empty when
// the time runs out.
QString SimulatedAtModem::waitForCommand(const QString& prefix, int timeoutMs) const
{
    QString found;
    TestSupport::waitFor(
        [&] {
            for (const QString& line : received())
                if (line.startsWith(prefix, Qt::CaseInsensitive)) {
                    found = line;
                    return true;
                }
            return false;
        },
        timeoutMs);
    return found;
}

QString SimulatedAtModem::state(const QString& key) const
{
    return control(QStringLiteral("State"), {key}).arguments().value(0).toString();
}

RealModemManager::~RealModemManager()
{
    stop();
}

QString RealModemManager::unavailableReason()
{
    // The first obstacle found is the one reported. The daemon is searched for in the sbin folders
    // explicitly, as these are often not in a normal user's PATH; start() looks in the same two.
    QString reason = MmcliRun::unavailableReason();
    if (reason.isEmpty()
        && QStandardPaths::findExecutable(QStringLiteral("ModemManager"),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               .isEmpty())
        reason = QStringLiteral("ModemManager is not installed (package modemmanager, scripts/setup.sh)");
    if (reason.isEmpty() && systemPluginDir().isEmpty())
        reason = QStringLiteral("ModemManager's telit plugin is not installed (package modemmanager)");
    return reason;
}

bool RealModemManager::start()
{
    const QString system = systemPluginDir();
    for (const char* file : {"libmm-plugin-telit.so", "libmm-shared-telit.so"}) {
        const QString name = QLatin1String(file);
        // QFile::link fails when the target name exists, so links from an earlier start() are
        // removed first. That lets the daemon be stopped and started again on the same object.
        QFile::remove(m_pluginDir.filePath(name));
        if (!QFile::link(system + QLatin1Char('/') + name, m_pluginDir.filePath(name))) {
            m_error = QStringLiteral("cannot link %1 into %2").arg(name, m_pluginDir.path());
            return false;
        }
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With --test-session the daemon connects to the session bus, so this is the variable that
    // leads it to the private bus; the simulator is given the system bus variable instead.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    // Writing to a file lets log() read the output while the daemon runs, and appending keeps the
    // lines of earlier runs.
    m_daemon.setStandardOutputFile(m_pluginDir.filePath(QStringLiteral("daemon.log")), QIODevice::Append);
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ModemManager"),
                                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    QStringList arguments = {program,
                             QStringLiteral("--test-session"),
                             QStringLiteral("--test-enable"),
                             QStringLiteral("--test-no-udev"),
                             QStringLiteral("--test-plugin-dir=") + m_pluginDir.path(),
                             QStringLiteral("--log-level=DEBUG")};
    // The daemon goes with the test, also when the test is killed (a hang
    // guard): util-linux's setpriv asks the kernel for that.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // With setpriv the command becomes "setpriv --pdeathsig TERM <daemon> --test-session ...";
    // without it the daemon's path is taken off the list and started directly. setpriv replaces
    // itself with the daemon, so terminate() in stop() reaches the daemon either way.
    if (!setpriv.isEmpty())
        arguments = QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("TERM")} + arguments;
    const QString launcher = setpriv.isEmpty() ? arguments.takeFirst() : setpriv;
    m_daemon.start(launcher, arguments);
    if (!m_daemon.waitForStarted(5000)
        || !TestSupport::waitFor([this] { return nameOwned(m_bus, QLatin1String(kService)); }, 20000)) {
        m_error = QStringLiteral("ModemManager did not start: %1").arg(log().right(2000));
        stop();
        return false;
    }
    return true;
}

void RealModemManager::stop()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    // A name still on the bus would make the next start() believe that its new daemon is ready.
    TestSupport::waitFor([this] { return !nameOwned(m_bus, QLatin1String(kService)); });
}

QString RealModemManager::log() const
{
    QFile file(m_pluginDir.filePath(QStringLiteral("daemon.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVariant RealModemManager::modemProperty(const QString& path, const QString& name) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kService), path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call.setArguments({QLatin1String(MM_DBUS_INTERFACE_MODEM), name});
    const QDBusMessage reply = m_bus.connection().call(call, QDBus::Block, 5000);
    // Get wraps the value in a D-Bus variant, which is unwrapped here. An error reply gives an
    // invalid QVariant, which modemState() turns into -100, below every real state.
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).value<QDBusVariant>().variant()
                                                      : QVariant();
}

int RealModemManager::modemState(const QString& path) const
{
    const QVariant state = modemProperty(path, QStringLiteral("State"));
    return state.isValid() ? state.toInt() : -100;
}

bool RealModemManager::waitForState(const QString& path, int state, int timeoutMs) const
{
    // The state must match exactly: a modem that has already moved past `state`, or held it only
    // between two polls, does not satisfy the wait.
    return TestSupport::waitFor([&] { return modemState(path) == state; }, timeoutMs);
}

QString RealModemManager::modemWithImei(const QString& imei) const
{
    // The modems are the child nodes of the modem folder.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QStringLiteral(MM_DBUS_MODEM_PREFIX),
                                                       QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                       QStringLiteral("Introspect"));
    // A failed call leaves no node to match, so the result is an empty path. Otherwise a child
    // node named "0" becomes the modem prefix plus "/0", and its identifier is read with a call of
    // its own.
    const QString xml = m_bus.connection().call(call, QDBus::Block, 5000).arguments().value(0).toString();
    static const QRegularExpression node(QStringLiteral("<node name=\"(\\d+)\""));
    for (QRegularExpressionMatchIterator it = node.globalMatch(xml); it.hasNext();) {
        const QString path = QStringLiteral(MM_DBUS_MODEM_PREFIX "/") + it.next().captured(1);
        if (modemProperty(path, QStringLiteral("EquipmentIdentifier")).toString() == imei)
            return path;
    }
    return QString();
}

// The daemon picks the object's number itself, hence the search by IMEI. Reaching at least the
// disabled state means initialisation is over; failed, locked and unreadable modems rank below it
// and run into the time limit.
QString RealModemManager::addModem(const SimulatedAtModem& modem, bool enable)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), QStringLiteral(MM_DBUS_PATH),
                                                       QStringLiteral("org.freedesktop.ModemManager1.Test"),
                                                       QStringLiteral("SetProfile"));
    call.setArguments(
        {QStringLiteral("connmgr-%1").arg(m_profiles++), QStringLiteral("telit"), QStringList{modem.port()}});
    const QDBusMessage reply = m_bus.connection().call(call, QDBus::Block, 30000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        m_error = QStringLiteral("SetProfile failed: %1").arg(reply.errorMessage());
        return QString();
    }
    QString path;
    TestSupport::waitFor(
        [&] {
            path = modemWithImei(modem.imei());
            return !path.isEmpty() && modemState(path) >= MM_MODEM_STATE_DISABLED;
        },
        60000);
    // The wait's own result is not used: a path may have been found while its state stayed too
    // low, so both are checked again.
    if (path.isEmpty() || modemState(path) < MM_MODEM_STATE_DISABLED) {
        m_error = QStringLiteral("ModemManager exported no modem on %1: %2").arg(modem.port(), log().right(3000));
        return QString();
    }
    if (!enable)
        return path;
    QDBusMessage enableCall = QDBusMessage::createMethodCall(
        QLatin1String(kService), path, QLatin1String(MM_DBUS_INTERFACE_MODEM), QStringLiteral("Enable"));
    enableCall.setArguments({true});
    const QDBusMessage enabled = m_bus.connection().call(enableCall, QDBus::Block, 60000);
    // A successful Enable reply does not yet mean registration, so that is awaited separately. If
    // only the registration fails, the error message part of the text is empty and the log has to
    // explain it.
    if (enabled.type() != QDBusMessage::ReplyMessage || !waitForState(path, MM_MODEM_STATE_REGISTERED)) {
        m_error = QStringLiteral("the modem on %1 did not register: %2 %3")
                      .arg(modem.port(), enabled.errorMessage(), log().right(3000));
        return QString();
    }
    return path;
}
