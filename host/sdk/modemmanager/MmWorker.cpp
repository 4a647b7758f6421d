/*
 * Feeds ModemCopy from ModemManager's D-Bus signals and starts the library's long network calls.
 * connectToBus subscribes first and reads the modems after, and from then on the signal handlers
 * patch the copy. A newly announced modem is held in m_announced until a queued readAnnouncedModem
 * fetches its SIM and bearers; changes that come meanwhile go into the held entry. Writes go to
 * the Writer, which is told of arrivals and departures after the copy has changed, since it looks
 * there for its modem. scan and registerOn return at once and answer later from a call watcher on
 * this thread.
 */
#include "MmWorker.h"

#include "MmCallbacks.h"
#include "MmDBusValues.h"
#include "MmJobThread.h"
#include "MmModem3gppProxy.h"
#include "MmModemCopy.h"
#include "MmModemProxy.h"
#include "MmRequestState.h"
#include "ModemManagerDBusTypes.h"
#include "SdkLog.h"

#include <ModemManager.h>

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

#include <cstring>

namespace MmInternal
{
namespace
{
// A name of its own gives the library a separate connection, so closing it by this name leaves the
// process's other bus connections alone.
const char kConnectionName[] = "korv-device-library";
const char kObjectManager[] = "org.freedesktop.DBus.ObjectManager";
const char kProperties[] = "org.freedesktop.DBus.Properties";
}

// The writer is the worker's child: it moves to the backend's thread with it.
Worker::Worker(ModemCopy& modems, RequestState& requests, CallbackRegistry& callbacks, JobThread& thread)
    : m_modems(&modems),
      m_requests(&requests),
      m_callbacks(&callbacks),
      m_thread(&thread),
      m_bus(QStringLiteral("unconnected")),
      m_writer(new Writer(m_modems, this))
{}

void Worker::runJobs()
{
    m_thread->runJobs();
}

// Without a system bus the method returns early: nothing is subscribed and the Writer gets no bus.
// timeoutMs bounds each blocking call of the first read, not the read as a whole.
void Worker::connectToBus(int timeoutMs)
{
    registerModemManagerDBusTypes();
    m_bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, QLatin1String(kConnectionName));
    if (!m_bus.isConnected()) {
        qCWarning(lcSdk, "device library: no system bus (%s); no modem", qPrintable(m_bus.lastError().message()));
        return;
    }
    const QString service = QLatin1String(kService);
    m_watcher = new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, &Worker::onServiceRegistered);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, &Worker::onServiceUnregistered);
    // Subscribed before the read below: a signal that arrives during its blocking calls waits and
    // is handled after setModems, so no change falls between the read and the first signal.
    m_bus.connect(service, QLatin1String(kManagerPath), QLatin1String(kObjectManager),
                  QStringLiteral("InterfacesAdded"), this, SLOT(onInterfacesAdded(QDBusMessage)));
    m_bus.connect(service, QLatin1String(kManagerPath), QLatin1String(kObjectManager),
                  QStringLiteral("InterfacesRemoved"), this, SLOT(onInterfacesRemoved(QDBusMessage)));
    // The empty path matches every object of the service, so one subscription covers modems, SIMs
    // and bearers; the handler tells them apart by interface and message path.
    m_bus.connect(service, QString(), QLatin1String(kProperties), QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QDBusMessage)));
    m_writer->setBus(m_bus);
    m_modems->setModems(readAllModems(timeoutMs), true);
}

void Worker::disconnectFromBus()
{
    delete m_watcher;
    m_watcher = nullptr;
    if (m_bus.isConnected())
        QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
}

// Blocks this thread for up to timeoutMs. An error, a timeout or a reply without arguments gives
// an empty map, which a caller cannot tell from an object without properties.
QVariantMap Worker::readProperties(const QString& path, const char* interface, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService), path, QLatin1String(kProperties),
                                                       QStringLiteral("GetAll"));
    call << QLatin1String(interface);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcSdk, "device library: properties of %s at %s not read (%s)", interface, qPrintable(path),
                  qPrintable(reply.errorMessage()));
        return {};
    }
    const QVariant plain = plainValue(reply.arguments().first());
    return plain.toMap();
}

// Follows the Sim and Bearers paths in the modem's own properties, so those must be filled in
// first. It makes one blocking call for the SIM and one per bearer: with two bearers and 3000 ms
// each, up to 9 seconds. Old values are cleared first, so a SIM or bearer that is gone does not
// linger.
void Worker::readSimAndBearers(ModemProperties& modem, int timeoutMs)
{
    QString sim;
    modem.sim.clear();
    const QVariant simPath = modem.modem().value(QStringLiteral("Sim"));
    if (simPath.userType() == QMetaType::QString)
        sim = simPath.toString();
    // ModemManager gives the path "/" when there is no SIM; nothing is read then.
    if (!sim.isEmpty() && sim != QLatin1String("/"))
        modem.sim = readProperties(sim, kSimInterface, timeoutMs);
    modem.bearersConnected.clear();
    for (const QVariant& bearer : modem.modem().value(QStringLiteral("Bearers")).toList()) {
        bool connected = false;
        const QString path = bearer.toString();
        if (path.isEmpty())
            continue;
        readBool(readProperties(path, kBearerInterface, timeoutMs), "Connected", &connected);
        // The path is stored even when its state could not be read: simOrBearerChanged recognises
        // a bearer only by its key here.
        modem.bearersConnected.insert(path, connected);
    }
}

// An empty map has two meanings, told apart by setServiceRunning: the service gave no answer, or
// it runs and has no modem. timeoutMs counts for GetManagedObjects and again for each SIM and
// bearer read.
QMap<QString, ModemProperties> Worker::readAllModems(int timeoutMs)
{
    QMap<QString, ModemProperties> modems;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kService), QLatin1String(kManagerPath),
                                       QLatin1String(kObjectManager), QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        m_modems->setServiceRunning(false);
        qCInfo(lcSdk, "device library: ModemManager is not running (%s)", qPrintable(reply.errorMessage()));
        return modems;
    }
    m_modems->setServiceRunning(true);
    const QVariantMap objects = plainValue(reply.arguments().first()).toMap();
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QVariantMap interfaces = it.value().toMap();
        if (!interfaces.contains(QLatin1String(kModemInterface)))
            continue;
        ModemProperties modem;
        modem.path = it.key();
        for (auto i = interfaces.begin(); i != interfaces.end(); ++i)
            modem.interfaces.insert(i.key(), i.value().toMap());
        readSimAndBearers(modem, timeoutMs);
        modems.insert(modem.path, modem);
    }
    return modems;
}

// Reading a modem's SIM and bearers takes calls on the bus, and the signals
// that come meanwhile wait behind each call. So a modem announced is read
// only once the signals queued behind its announcement are handled: a
// modem that leaves again by then costs no call and the library never hears
// of it, and one that comes and goes a thousand times in a row is read
// once, for where it ended. What the signals change meanwhile is kept with
// the announcement.
void Worker::announceModem(const QString& path, const QVariantMap& interfaces)
{
    // A second announcement of the same path reuses the entry but starts from empty properties.
    Announced& announced = m_announced[path];
    announced.properties = ModemProperties();
    announced.properties.path = path;
    for (auto i = interfaces.begin(); i != interfaces.end(); ++i)
        announced.properties.interfaces.insert(i.key(), i.value().toMap());
    // The counter is never reset, so a queued read cannot match a later announcement. A path
    // announced as 1, removed and announced again as 2 has two reads queued: the first finds 2 and
    // returns, the second reads the modem.
    announced.announcement = ++m_announcements;
    const quint64 announcement = announced.announcement;
    // Queued to this thread itself, behind the signals waiting now.
    QMetaObject::invokeMethod(
        this, [this, path, announcement] { readAnnouncedModem(path, announcement); }, Qt::QueuedConnection);
}

void Worker::readAnnouncedModem(const QString& path, quint64 announcement)
{
    // No entry means that the modem or the service left since, or that a full read replaced the
    // announcement; another number means that a later announcement has its own read queued.
    const auto it = m_announced.find(path);
    if (it == m_announced.end() || it->announcement != announcement)
        return;
    ModemProperties added = it->properties;
    m_announced.erase(it);
    readSimAndBearers(added, kStartTimeoutMs);
    m_modems->updateModem(path, [&](ModemProperties& modem) {
        // Each announced interface replaces the stored one whole; interfaces that only the copy
        // has stay.
        for (auto i = added.interfaces.begin(); i != added.interfaces.end(); ++i)
            modem.interfaces.insert(i.key(), i.value());
        modem.sim = added.sim;
        modem.bearersConnected = added.bearersConnected;
    });
    m_writer->modemsChanged();
}

// The announced entry comes first because it is still to be merged into the copy: a change made
// only in the copy would then be overwritten by the older announced values.
bool Worker::changeAnnouncedModem(const QString& path, const std::function<void(ModemProperties&)>& change)
{
    const auto it = m_announced.find(path);
    if (it != m_announced.end()) {
        change(it->properties);
        return true;
    }
    if (!m_modems->hasModem(path))
        return false;
    m_modems->updateModem(path, change);
    return true;
}

void Worker::onInterfacesAdded(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2) {
        qCWarning(lcSdk, "device library: InterfacesAdded with %d arguments ignored", int(arguments.size()));
        return;
    }
    const QString path = plainValue(arguments[0]).toString();
    const QVariant interfaces = plainValue(arguments[1]);
    if (path.isEmpty() || interfaces.userType() != QMetaType::QVariantMap) {
        qCWarning(lcSdk, "device library: InterfacesAdded of an unexpected form ignored");
        return;
    }
    const QVariantMap map = interfaces.toMap();
    // Only modems (and the interfaces a known modem gains) are followed.
    if (map.contains(QLatin1String(kModemInterface)))
        announceModem(path, map);
    else
        changeAnnouncedModem(path, [&](ModemProperties& modem) {
            for (auto i = map.begin(); i != map.end(); ++i)
                modem.interfaces.insert(i.key(), i.value().toMap());
        });
    m_writer->modemsChanged();
}

void Worker::onInterfacesRemoved(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 2)
        return;
    const QString path = plainValue(arguments[0]).toString();
    const QStringList interfaces = plainValue(arguments[1]).toStringList();
    if (interfaces.contains(QLatin1String(kModemInterface))) {
        // Without its entry the queued read returns and makes no call. The Writer is told last,
        // because modemHere looks in the copy, which must already lack the modem.
        m_announced.remove(path);
        m_modems->removeModem(path);
        m_writer->modemsChanged();
        return;
    }
    changeAnnouncedModem(path, [&](ModemProperties& modem) {
        for (const QString& interface : interfaces)
            modem.interfaces.remove(interface);
    });
}

// A missing third argument counts as no invalidated properties. SIM and bearer signals are tried
// first; what remains must come from the modem interface or one whose name starts with it, such as
// the 3GPP interface.
void Worker::onPropertiesChanged(const QDBusMessage& message)
{
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2)
        return;
    const QString interface = arguments[0].toString();
    const QVariant changedValue = plainValue(arguments[1]);
    if (changedValue.userType() != QMetaType::QVariantMap) {
        qCWarning(lcSdk, "device library: PropertiesChanged of an unexpected form from %s ignored",
                  qPrintable(message.path()));
        return;
    }
    const QVariantMap changed = changedValue.toMap();
    const QStringList invalidated = arguments.size() > 2 ? plainValue(arguments[2]).toStringList() : QStringList();
    if (simOrBearerChanged(interface, message.path(), changed, invalidated))
        return;
    if (interface.startsWith(QLatin1String(kModemInterface)))
        modemChanged(interface, message.path(), changed, invalidated);
}

// Only the modem in view() is matched: the sender must be its Sim path or one of its known
// bearers. A signal from another modem's SIM or bearer gives false, and the caller then drops it,
// as its interface is not a modem interface.
bool Worker::simOrBearerChanged(const QString& interface, const QString& path, const QVariantMap& changed,
                                const QStringList& invalidated)
{
    const ModemView view = m_modems->view();
    const QVariant simPath = view.properties.modem().value(QStringLiteral("Sim"));
    if (interface == QLatin1String(kSimInterface) && view.present && simPath.toString() == path) {
        m_modems->updateModem(view.properties.path, [&](ModemProperties& modem) {
            for (auto it = changed.begin(); it != changed.end(); ++it)
                modem.sim.insert(it.key(), it.value());
            for (const QString& key : invalidated)
                modem.sim.remove(key);
        });
        return true;
    }
    if (interface == QLatin1String(kBearerInterface) && view.properties.bearersConnected.contains(path)) {
        // Of a bearer only Connected is kept; a change without it alters nothing but still counts
        // as handled.
        bool connected = false;
        if (readBool(changed, "Connected", &connected))
            m_modems->updateModem(view.properties.path,
                                  [&](ModemProperties& modem) { modem.bearersConnected.insert(path, connected); });
        return true;
    }
    return false;
}

void Worker::modemChanged(const QString& interface, const QString& path, const QVariantMap& changed,
                          const QStringList& invalidated)
{
    // Inserts the changed values and removes the invalidated ones after, so a property named in
    // both ends up absent. An interface not stored yet is created by the lookup.
    const auto changeProperties = [&](ModemProperties& modem) {
        QVariantMap& properties = modem.interfaces[interface];
        for (auto it = changed.begin(); it != changed.end(); ++it)
            properties.insert(it.key(), it.value());
        for (const QString& key : invalidated)
            properties.remove(key);
    };
    // An announced modem's SIM and bearers are read with it.
    if (m_announced.contains(path)) {
        changeAnnouncedModem(path, changeProperties);
        return;
    }
    // A modem's own interface: known modems only (an unknown path is not
    // added by a property change).
    if (!m_modems->hasModem(path))
        return;
    ModemProperties refreshed;
    const bool simOrBearers = changed.contains(QStringLiteral("Sim")) || changed.contains(QStringLiteral("Bearers"));
    if (simOrBearers) {
        refreshed.interfaces.insert(QLatin1String(kModemInterface), m_modems->view().properties.modem());
        for (auto it = changed.begin(); it != changed.end(); ++it)
            refreshed.interfaces[QLatin1String(kModemInterface)].insert(it.key(), it.value());
        readSimAndBearers(refreshed, kStartTimeoutMs);
    }
    // One update carries the changed properties together with the SIM and bearers read for them,
    // so a reader does not see new paths beside old contents. When neither Sim nor Bearers
    // changed, the stored ones stay.
    m_modems->updateModem(path, [&](ModemProperties& modem) {
        changeProperties(modem);
        if (simOrBearers) {
            modem.sim = refreshed.sim;
            modem.bearersConnected = refreshed.bearersConnected;
        }
    });
}

void Worker::onServiceRegistered()
{
    qCInfo(lcSdk, "device library: ModemManager is on the bus");
    // The full read below covers every modem, so waiting announcements are dropped and their
    // queued reads return without a call.
    m_announced.clear();
    m_modems->setModems(readAllModems(kStartTimeoutMs), false);
    m_writer->modemsChanged();
}

void Worker::onServiceUnregistered()
{
    qCInfo(lcSdk, "device library: ModemManager left the bus");
    // The copy changes before the Writer is told, because the Writer looks there to decide whether
    // its modem is still present.
    m_announced.clear();
    m_modems->serviceGone();
    m_writer->modemsChanged();
}

void Worker::write(const WriteRequest& request)
{
    m_writer->enqueue(request);
}

// The handler runs when the service answers or after kScanTimeoutMs, 315 seconds. A failed search
// is delivered too, as a payload made from an empty list, so the network callbacks hear of the end
// in both cases.
void Worker::scan(const QString& path)
{
    auto* proxy = new MmModem3gppProxy(QLatin1String(kService), path, m_bus, this);
    // Set before Scan, because a call takes the timeout that holds when it is made.
    proxy->setTimeout(kScanTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(proxy->Scan(), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, proxy, watcher] {
        QByteArray payload;
        int usable = 0;
        if (watcher->isError()) {
            qCWarning(lcSdk, "device library: network search failed: %s", qPrintable(dbusErrorText(watcher->error())));
            payload = searchPayload({}, &usable);
        } else {
            const QVariantList networks = plainValue(watcher->reply().arguments().value(0)).toList();
            payload = searchPayload(networks, &usable);
            qCInfo(lcSdk, "device library: network search found %d networks, %d handed over", usable,
                   int(reinterpret_cast<const _KORV_ST_PLMNLIST*>(payload.constData())->ucCount));
        }
        watcher->deleteLater();
        proxy->deleteLater();
        // The search is marked as over before the callbacks hear of it, so that beginSearch
        // succeeds for one that starts another search.
        m_requests->endSearch();
        m_callbacks->deliver({CALLBACK_NET_SRV}, EVENT_NETSRV_PLMN_ALL, payload);
    });
}

// A waiting caller learns its own outcome through `answer`, even when a newer request has replaced
// this one; the events are sent only for the newest. If request 4 is replaced by 5, the answer to
// 4 wakes its waiter and goes no further. The handler shares ownership of `answer`, so it stays
// valid when the caller stops waiting first.
void Worker::registerOn(const QString& path, const QString& code, quint64 generation,
                        std::shared_ptr<RegisterAnswer> answer)
{
    auto* proxy = new MmModem3gppProxy(QLatin1String(kService), path, m_bus, this);
    proxy->setTimeout(kRegisterTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(proxy->Register(code), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, proxy, watcher, code, generation, answer] {
        const bool failed = watcher->isError();
        if (failed)
            qCWarning(lcSdk, "device library: registration on \"%s\" failed: %s", qPrintable(code),
                      qPrintable(dbusErrorText(watcher->error())));
        watcher->deleteLater();
        proxy->deleteLater();
        if (answer) {
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->done = true;
            answer->failed = failed;
            answer->answered.notify_all();
        }
        // A newer request replaced this one: its answer decides.
        if (!m_modems->finishRegistration(generation))
            return;
        // An event needs outcome and state to agree: success with a registered status gives
        // AVAILABLE, failure without one gives UNAVAILABLE. A failed call on a modem that is still
        // registered sends nothing.
        int status = 0;
        srvStatusOf(m_modems->view().properties, &status);
        const QByteArray payload(reinterpret_cast<const char*>(&status), sizeof status);
        // A success whose registration has not shown yet is told by the
        // property change that follows.
        if (status == KORV_SRV_STATUS_REGISTERED && !failed)
            m_callbacks->deliver({CALLBACK_NET_SRV}, EVENT_SRV_MS_AVAILABLE, payload);
        else if (failed && status != KORV_SRV_STATUS_REGISTERED)
            m_callbacks->deliver({CALLBACK_NET_SRV}, EVENT_SRV_MS_UNAVAILABLE, payload);
    });
}
}
