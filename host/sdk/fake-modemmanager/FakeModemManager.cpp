/*
 * Plays the modem service on the system bus with a simulated card behind it. buildObjects() turns
 * the card's state into a map of paths, interfaces and properties; refresh() compares it with the
 * exported map and announce() sends signals for the difference, so code that changes what is
 * exported must end in refresh(). Calls arrive through Tree at handleMessage(), which validates
 * them, applies planned faults and passes the rest to the handlers. Scan and Register wait until a
 * card event or a timer answers them.
 */
#include "FakeModemManager.h"

#include "DeviceApi.h"
#include "FakeObjects.h"
#include "KorvSimControl.h"
#include "SimModemMapping.h"
#include "korv_sdk.h"

#include <ModemManager.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLoggingCategory>

#include <csignal>
#include <cstring>

using namespace SimModemMapping;
using FakeObjects::objectPath;

namespace
{
Q_LOGGING_CATEGORY(lcFakeModem, "connmgr.fakemodem")

// How long after the card's registration delay a registration that brought
// no event is answered as refused.
const int kRegisterGraceMs = 2000;
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kPeer = QStringLiteral("org.freedesktop.DBus.Peer");
const QString kManager = QStringLiteral(MM_DBUS_INTERFACE);
const QString kModem = QStringLiteral(MM_DBUS_INTERFACE_MODEM);
const QString kModem3gpp = QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEM3GPP);
const QString kModemCdma = QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEMCDMA);
const QString kSim = QStringLiteral(MM_DBUS_INTERFACE_SIM);
const QString kBearer = QStringLiteral(MM_DBUS_INTERFACE_BEARER);
const QString kRoot = QStringLiteral(MM_DBUS_PATH);

// Completes a short error name with the service's prefix: "Failed" becomes
// org.freedesktop.ModemManager1.Error.Core.Failed.
QString coreError(const char* nick)
{
    return QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".%1").arg(QLatin1String(nick));
}

// The standard interfaces every object answers, as every D-Bus
// service defines them.
const char kStandardInterfaces[] = R"(  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="xml_data" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Peer">
    <method name="Ping"/>
    <method name="GetMachineId"><arg name="machine_uuid" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get"><arg name="interface_name" type="s" direction="in"/><arg name="property_name" type="s" direction="in"/><arg name="value" type="v" direction="out"/></method>
    <method name="GetAll"><arg name="interface_name" type="s" direction="in"/><arg name="properties" type="a{sv}" direction="out"/></method>
    <method name="Set"><arg name="interface_name" type="s" direction="in"/><arg name="property_name" type="s" direction="in"/><arg name="value" type="v" direction="in"/></method>
    <signal name="PropertiesChanged"><arg name="interface_name" type="s"/><arg name="changed_properties" type="a{sv}"/><arg name="invalidated_properties" type="as"/></signal>
  </interface>
)";
const char kObjectManagerInterface[] = R"(  <interface name="org.freedesktop.DBus.ObjectManager">
    <method name="GetManagedObjects"><arg name="objects" type="a{oa{sa{sv}}}" direction="out"/></method>
    <signal name="InterfacesAdded"><arg name="object" type="o"/><arg name="interfaces" type="a{sa{sv}}"/></signal>
    <signal name="InterfacesRemoved"><arg name="object" type="o"/><arg name="interfaces" type="as"/></signal>
  </interface>
)";

// The library callbacks are registered without a user pointer, so they find the object here. It is
// set before they are registered and cleared after they are unregistered, which leaves room for
// one FakeModemManager at a time.
FakeModemManager* g_instance = nullptr;

// Hands a library event to the event loop of the FakeModemManager. The queued call runs after this
// function has returned, so the payload is copied instead of kept as a pointer. The object is also
// the context of the call, so a call still queued when it is destroyed is dropped.
int onLibraryEvent(int event, void* data)
{
    // Search results carry the whole list record, the others the 4-byte
    // service status.
    const int size = event == EVENT_NETSRV_PLMN_ALL ? int(sizeof(_KORV_ST_PLMNLIST)) : 4;
    // An event without data gives an empty payload, which onCardEvent() reads as an empty search
    // result.
    const QByteArray payload = data ? QByteArray(static_cast<const char*>(data), size) : QByteArray();
    if (FakeModemManager* fake = g_instance)
        QMetaObject::invokeMethod(
            fake, [fake, event, payload] { fake->onCardEvent(event, payload); }, Qt::QueuedConnection);
    return 0;
}

// Reads a fixed-size character field that has no terminator when it is full. strnlen stops at the
// capacity: 8 characters in a field of 8 give length 8, "abc" followed by a zero gives 3.
QString fixedString(const char* text, int capacity)
{
    return QString::fromUtf8(text, int(strnlen(text, size_t(capacity))));
}

// Values from a test's D-Bus call arrive as QDBusArgument for composite
// types; they are sent on as they came.
// The object manager manages the modems only; SIM and bearer objects are
// exported beside it, as the service does.
bool isManaged(const QString& path)
{
    // The slash makes the comparison cover a whole path element: a path ending in /Modem/0 is
    // managed, one ending in /SIM/0 is not.
    return path.startsWith(QStringLiteral(MM_DBUS_MODEM_PREFIX "/"));
}

// Takes off one variant layer and returns other values unchanged, so an overridden property is
// stored in the same form as one built from the card.
QVariant unwrapVariant(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

// What PropertiesChanged says of an interface that went from `old` to `now`.
struct PropertyChanges
{
    // Properties that are new or have another value, with their present value.
    QVariantMap changed;
    // Names only: these properties are gone and have no value left to send.
    QStringList invalidated;
};

// Goes over the new map for changes and over the old one for losses. From {A: 1, B: 2} to {A: 1,
// C: 3} the result is C: 3 as changed and B as invalidated; A is left out.
PropertyChanges propertyChanges(const QVariantMap& old, const QVariantMap& now)
{
    PropertyChanges changes;
    for (auto property = now.cbegin(); property != now.cend(); ++property) {
        // The shared types register value comparisons, so a structure
        // compares by its members.
        if (!old.contains(property.key()) || old.value(property.key()) != property.value())
            changes.changed.insert(property.key(), property.value());
    }
    for (auto property = old.cbegin(); property != old.cend(); ++property)
        if (!now.contains(property.key()))
            changes.invalidated << property.key();
    return changes;
}
}

// Receives the calls for the service's root path and all paths below it and passes them to its
// owner. introspect() can stay empty because handleMessage() answers Introspect itself. The tree
// belongs to the owner, which deletes it in its destructor.
class FakeModemManager::Tree : public QDBusVirtualObject
{
public:
    explicit Tree(FakeModemManager* owner) : m_owner(owner) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        return m_owner->handleMessage(message);
    }

private:
    FakeModemManager* m_owner;
};

FakeModemManager::FakeModemManager(QObject* parent) : QObject(parent)
{
    // The types are registered before any of them is marshalled or compared, and g_instance is set
    // before the callbacks at the end of the constructor can use it.
    registerModemManagerDBusTypes();
    g_instance = this;
    // Method signatures and introspection XML come from the installed interface files. A file that
    // cannot be read leaves a description without methods, and calls on that interface are then
    // answered with UnknownMethod.
    for (const QString& name : {kManager, kModem, kModem3gpp, kModemCdma, kSim, kBearer})
        m_interfaces.insert(name, installedModemManagerInterface(name));
    // The members that are carried out. The same set decides what introspection shows and what
    // handleMessage() accepts, so a new handler also needs its name here. StateChanged is a
    // signal: it is listed for the XML and is not callable, since it has no entry among the
    // methods.
    m_implemented.insert(kManager, {QStringLiteral("ScanDevices"), QStringLiteral("SetLogging")});
    m_implemented.insert(kModem,
                         {QStringLiteral("Enable"), QStringLiteral("ListBearers"), QStringLiteral("SetPowerState"),
                          QStringLiteral("SetCurrentCapabilities"), QStringLiteral("SetCurrentModes"),
                          QStringLiteral("SetCurrentBands"), QStringLiteral("StateChanged")});
    m_implemented.insert(kModem3gpp, {QStringLiteral("Register"), QStringLiteral("Scan")});
    // Empty sets: these interfaces show their properties, and a method call on them gets
    // UnknownMethod.
    m_implemented.insert(kModemCdma, {});
    m_implemented.insert(kSim, {});
    m_implemented.insert(kBearer, {});

    m_returnTimer.setSingleShot(true);
    m_scanTimeout.setSingleShot(true);
    m_registerTimeout.setSingleShot(true);
    // No search result came in time, so all waiting scans are answered with an error.
    connect(&m_scanTimeout, &QTimer::timeout, this, [this] { finishScan({}, false); });
    // A refused manual registration leaves a registered card where it was
    // without an event: the answer is decided once the card's delay is over.
    connect(&m_registerTimeout, &QTimer::timeout, this, [this] {
        finishRegister();
        refresh();
    });

    SimApi::KORV_NetSrv_RegisterNetSrvEvent(onLibraryEvent);
    SimApi::KORV_DevSrv_RegisterDevMgrCallback(onLibraryEvent);
}

FakeModemManager::~FakeModemManager()
{
    // The callbacks go first, so no new event is queued for an object that is being destroyed. The
    // tree goes last, after the connection that delivers messages to it has been closed.
    SimApi::KORV_NetSrv_UnRegisterNetSrvEvent(onLibraryEvent);
    SimApi::KORV_DevSrv_UnRegisterDevMgrCallback(onLibraryEvent);
    g_instance = nullptr;
    if (m_onBus)
        QDBusConnection::disconnectFromBus(m_connectionName);
    delete m_tree;
}

// ---- the bus ----------------------------------------------------------------

bool FakeModemManager::joinBus()
{
    if (m_onBus)
        return true;
    // Cancels a return planned by leaveBus(), which this join makes pointless.
    m_returnTimer.stop();
    static int generation = 0;
    // Qt keeps connections by name and would hand back an existing one, so each join uses a new
    // name: fake-modem-service-1, then fake-modem-service-2. startScan() also relies on this to
    // recognise a call from an earlier connection.
    m_connectionName = QStringLiteral("fake-modem-service-%1").arg(++generation);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connectionName);
    if (!bus.isConnected()) {
        qCWarning(lcFakeModem, "fake-modemmanager: no system bus: %s", qPrintable(bus.lastError().message()));
        return false;
    }
    if (!m_tree)
        m_tree = new Tree(this);
    if (!bus.registerVirtualObject(kRoot, m_tree, QDBusConnection::SubPath)) {
        qCWarning(lcFakeModem, "fake-modemmanager: cannot export %s", qPrintable(kRoot));
        return false;
    }
    // The flag comes first because refresh() does nothing without it. The objects are built before
    // the service name is claimed, so a client that reacts to the name finds them in place.
    m_onBus = true;
    m_objects.clear();
    m_modemIndex = 0; // a restarted service numbers its modems afresh
    refresh();
    if (!bus.registerService(QStringLiteral(MM_DBUS_SERVICE))) {
        qCWarning(lcFakeModem, "fake-modemmanager: cannot own %s: %s", MM_DBUS_SERVICE,
                  qPrintable(bus.lastError().message()));
        // Takes the join back: closes the connection and empties the object map. The 0 plans no
        // return.
        leaveBus(0);
        return false;
    }
    return true;
}

void FakeModemManager::leaveBus(uint returnAfterMs)
{
    // Clearing m_onBus first keeps refresh() and replyError() quiet from here on. Waiting scans
    // and registrations are dropped without an answer, as when a service crashes; the bus daemon
    // reports the lost connection to their callers.
    if (m_onBus) {
        m_onBus = false;
        m_pendingScans.clear();
        m_pendingRegisters.clear();
        m_scanTimeout.stop();
        m_registerTimeout.stop();
        QDBusConnection::disconnectFromBus(m_connectionName);
        m_objects.clear();
    }
    if (returnAfterMs > 0) {
        // Without the disconnect each planned return would add one more slot, and a single timeout
        // would call joinBus() several times. This part also runs when the service is already off
        // the bus and then sets a new return time.
        m_returnTimer.disconnect();
        connect(&m_returnTimer, &QTimer::timeout, this, [this] { joinBus(); });
        m_returnTimer.start(int(returnAfterMs));
    }
}

void FakeModemManager::reply(const QDBusMessage& message, const QVariantList& arguments)
{
    // Set by handleCallThenFail() while a handler runs. The handler has done its work by now, and
    // its success answer is turned into an error here, so the handlers need no code for that.
    if (m_failing) {
        replyError(message, coreError("Failed"), QStringLiteral("The change was carried out in part only"));
        return;
    }
    QDBusConnection(m_connectionName).send(message.createReply(arguments));
}

void FakeModemManager::replyError(const QDBusMessage& message, const QString& name, const QString& text)
{
    if (m_onBus)
        QDBusConnection(m_connectionName).send(message.createErrorReply(name, text));
}

void FakeModemManager::emitSignal(const QString& path, const QString& interface, const QString& name,
                                  const QVariantList& arguments)
{
    // A signal message goes out on the current connection with the given path as its source, which
    // lets one function serve the object manager, the properties and the modem interface.
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal.setArguments(arguments);
    QDBusConnection(m_connectionName).send(signal);
}

// ---- the objects ------------------------------------------------------------

QString FakeModemManager::modemPath() const
{
    // Takes the first path in key order that has the modem interface. The result is empty while
    // the card is unplugged, the modem is being recreated or the service is off the bus.
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        if (it.value().contains(kModem))
            return it.key();
    return {};
}

QMap<QString, MmInterfaceProperties> FakeModemManager::buildObjects() const
{
    // Everything is derived afresh from the card on each call. An absent card and a modem hidden
    // by recreateModem() both give an empty map, which announce() turns into a removal.
    const QVariantMap card = readCardState();
    if (!card.value(QStringLiteral("present")).toBool() || m_modemHidden)
        return {};
    // The last argument tells whether a registration is waiting, so a change of m_pendingRegisters
    // has to be followed by refresh() to show up.
    QMap<QString, MmInterfaceProperties> objects =
        FakeObjects::cardObjects(card, m_modemIndex, !m_pendingRegisters.isEmpty());
    // Overrides go on last and win over the card's values. As they are applied on each rebuild,
    // they outlast changes of the card until they are cleared.
    for (auto object = objects.begin(); object != objects.end(); ++object)
        for (auto interface = object.value().begin(); interface != object.value().end(); ++interface)
            applyOverrides(interface.key(), interface.value());
    return objects;
}

void FakeModemManager::applyOverrides(const QString& interface, QVariantMap& properties) const
{
    // An override can also add a property that the card's objects lack. Removals come second and
    // look for the interface and property name joined by a dot, such as "a.b.Modem.State" for
    // State of a.b.Modem.
    const QMap<QString, QVariant> overrides = m_overrides.value(interface);
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        properties.insert(it.key(), it.value());
    // erase() returns the next element, so the iterator is advanced by hand only when nothing was
    // erased.
    for (auto it = properties.begin(); it != properties.end();) {
        if (m_removed.contains(interface + QLatin1Char('.') + it.key()))
            it = properties.erase(it);
        else
            ++it;
    }
}

void FakeModemManager::refresh()
{
    // Changes made while off the bus are not lost: joinBus() builds the whole map again.
    if (m_onBus)
        announce(buildObjects());
}

// Tells the bus what changed between the exported objects and `objects`:
// removed and added objects through the object manager, changed values
// through PropertiesChanged (and StateChanged for the modem's state).
void FakeModemManager::announce(const QMap<QString, MmInterfaceProperties>& objects)
{
    // The new map is in place before the first signal goes out, so a client that asks back after a
    // signal gets the values just announced.
    const QMap<QString, MmInterfaceProperties> before = std::exchange(m_objects, objects);
    for (auto old = before.cbegin(); old != before.cend(); ++old)
        if (!objects.contains(old.key()) && isManaged(old.key()))
            emitSignal(kRoot, kObjectManager, QStringLiteral("InterfacesRemoved"),
                       {objectPath(old.key()), QStringList(old.value().keys())});
    // Runs after the removals. Objects are matched by path alone, so a modem that moves from index
    // 0 to 1 is a removal followed by an addition, not a change of properties.
    for (auto now = objects.cbegin(); now != objects.cend(); ++now) {
        if (before.contains(now.key()))
            announceChanges(now.key(), before.value(now.key()), now.value());
        else if (isManaged(now.key()))
            emitSignal(kRoot, kObjectManager, QStringLiteral("InterfacesAdded"),
                       {objectPath(now.key()), QVariant::fromValue(now.value())});
    }
}

void FakeModemManager::announceChanges(const QString& path, const MmInterfaceProperties& before,
                                       const MmInterfaceProperties& now)
{
    for (auto interface = now.cbegin(); interface != now.cend(); ++interface) {
        // An interface that was not there before compares against an empty map, so all its
        // properties count as changed.
        const QVariantMap old = before.value(interface.key());
        const PropertyChanges changes = propertyChanges(old, interface.value());
        if (changes.changed.isEmpty() && changes.invalidated.isEmpty())
            continue;
        emitSignal(path, kProperties, QStringLiteral("PropertiesChanged"),
                   {interface.key(), changes.changed, changes.invalidated});
        // Besides PropertiesChanged, a new State has its own signal with old state, new state and
        // reason: going from registered to disabled sends 8, 3 and 0. If there was no State
        // before, the old one is sent as 0.
        if (interface.key() == kModem && changes.changed.contains(QStringLiteral("State")))
            emitSignal(path, kModem, QStringLiteral("StateChanged"),
                       {old.value(QStringLiteral("State")).toInt(),
                        changes.changed.value(QStringLiteral("State")).toInt(),
                        uint(MM_MODEM_STATE_CHANGE_REASON_UNKNOWN)});
    }
}

// ---- messages ---------------------------------------------------------------

bool FakeModemManager::handleMessage(const QDBusMessage& message)
{
    // The return value tells Qt whether the message was taken. True also covers calls that are
    // answered later or not at all; false leaves the message to Qt.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString path = message.path();
    const QString interface = message.interface();
    const QString member = message.member();

    // Comes before the path check, so a node between the root and an object, which is not an
    // object itself, still gets a document and the tree can be walked.
    if (interface == kIntrospectable && member == QLatin1String("Introspect")) {
        reply(message, {introspect(path)});
        return true;
    }
    if (interface == kPeer)
        return false; // Qt answers Ping and GetMachineId itself
    const bool known = path == kRoot || m_objects.contains(path);
    if (!known) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"),
                   QStringLiteral("No such object path '%1'").arg(path));
        return true;
    }
    // Property calls leave here, before the counting and the planned faults, so neither applies to
    // them.
    if (interface == kProperties) {
        handleProperties(message);
        return true;
    }
    if (path == kRoot && interface == kObjectManager && member == QLatin1String("GetManagedObjects")) {
        MmManagedObjects managed;
        for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
            if (isManaged(it.key()))
                managed.insert(QDBusObjectPath(it.key()), it.value());
        reply(message, {QVariant::fromValue(managed)});
        return true;
    }

    // A call passes only if the object has the interface, the member is in the implemented set and
    // the installed file declares it as a method. If one of these fails, the caller gets
    // UnknownMethod.
    const bool exported = path == kRoot ? interface == kManager : m_objects.value(path).contains(interface);
    const DBusMemberDescription method = m_interfaces.value(interface).methods.value(member);
    if (!exported || !m_implemented.value(interface).contains(member) || method.name.isEmpty()) {
        replyError(
            message, QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
            QStringLiteral("No such method '%1' in interface '%2' at object path '%3'").arg(member, interface, path));
        return true;
    }
    // The handlers read their arguments without checking types and rely on this comparison. Enable
    // with a string, for example, has signature s instead of b and is refused here.
    if (message.signature() != method.inSignature()) {
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                   QStringLiteral("Type of message, '(%1)', does not match expected type '(%2)'")
                       .arg(message.signature(), method.inSignature()));
        return true;
    }
    // Counted after validation and before the planned faults: failed, late and unanswered calls
    // are included, refused ones are not. The key is the member name without its interface.
    ++m_calls[member];
    m_lastArguments.insert(member, message.arguments());
    // A stopped service: the test continues it (SIGCONT), and the call is
    // then handled as it would have been.
    if (m_stop.remove(member))
        raise(SIGSTOP);
    // Holds planned faults back for a number of calls. With m_pass at 1 and one failure planned,
    // the first call is carried out, the second gets the error and the third is carried out again.
    // A planned stop has already happened at this point and is not held back.
    if (m_pass.value(member) > 0) {
        --m_pass[member];
        handleCall(message);
        return true;
    }
    if (consumeInjectedFault(message))
        return true;
    // take() removes the entry, so it delays one call. The late call goes straight to
    // handleCall(), and a planned apply-then-fail of the same method stays for a later call.
    if (m_late.contains(member)) {
        // A slow modem: the call is carried out, and answered, only later.
        QTimer::singleShot(int(m_late.take(member)), this, [this, message] { handleCall(message); });
        return true;
    }
    if (consumeApplyThenFail(member))
        handleCallThenFail(message);
    else
        handleCall(message);
    return true;
}

// A virtual object answers every call itself, now or later (scan,
// registration), or never (a vanishing service).
void FakeModemManager::handleCall(const QDBusMessage& message)
{
    // No last branch is needed: only these three interfaces have implemented members, and
    // handleMessage() has already refused the rest.
    const QString interface = message.interface();
    if (interface == kManager)
        reply(message); // ScanDevices and SetLogging have nothing to do here
    else if (interface == kModem)
        handleModemCall(message);
    else if (interface == kModem3gpp)
        handleModem3gppCall(message);
}

// A call of a plugin whose change went through in part and whose next step
// failed: what went through stays, the caller gets an error. A plugin
// writes the bands in two commands, the E-UTRAN bands first: of
// SetCurrentBands only those are taken.
void FakeModemManager::handleCallThenFail(const QDBusMessage& message)
{
    // While the flag is set, reply() sends an error, setCurrentBands() leaves one of the two band
    // masks alone and setCurrentCapabilities() skips the re-probe. It covers only what happens
    // before handleCall() returns.
    m_failing = true;
    handleCall(message);
    m_failing = false;
}

bool FakeModemManager::consumeApplyThenFail(const QString& member)
{
    // A positive count is used up call by call: 2 becomes 1, then 0, and the entry is removed. A
    // negative count is not lowered and applies until it is cleared or replaced.
    auto planned = m_applyThenFail.find(member);
    if (planned == m_applyThenFail.end())
        return false;
    if (planned.value() > 0 && --planned.value() == 0)
        m_applyThenFail.erase(planned);
    return true;
}

// A planned fault of the named method: an error answer, or no answer at
// all because the service leaves the bus or the modem is unplugged.
bool FakeModemManager::consumeInjectedFault(const QDBusMessage& message)
{
    // Vanishing is tried first, then unplugging, then the error answer. One call uses one of them,
    // and the others stay planned. True means that the call must not be carried out.
    const QString member = message.member();
    if (m_vanish.contains(member)) {
        // Queued because this runs while a message of the very connection that leaveBus() closes
        // is being delivered.
        const uint returnAfterMs = m_vanish.take(member);
        QMetaObject::invokeMethod(
            this, [this, returnAfterMs] { leaveBus(returnAfterMs); }, Qt::QueuedConnection);
        return true;
    }
    if (m_unplug.contains(member)) {
        // The entry is used up now, while the card is pulled only after the delay. The refresh()
        // then takes the modem off the bus.
        QTimer::singleShot(int(m_unplug.take(member)), this, [this] {
            SimCard::plug(false);
            refresh();
        });
        return true;
    }
    auto failure = m_failures.find(member);
    if (failure == m_failures.end())
        return false;
    // Sent before the count is lowered, because erasing the entry would destroy the name and text
    // used here. The count works as in consumeApplyThenFail().
    replyError(message, failure->errorName, failure->message);
    if (failure->count > 0 && --failure->count == 0)
        m_failures.erase(failure);
    return true;
}

QString FakeModemManager::introspect(const QString& path) const
{
    QString xml = QStringLiteral("<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
                                 "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n");
    xml += QLatin1String(kStandardInterfaces);
    if (path == kRoot) {
        xml += QLatin1String(kObjectManagerInterface);
        xml += m_interfaces.value(kManager).toXml(m_implemented.value(kManager));
    }
    // A path without an object has no interfaces here, so its document holds the standard
    // interfaces and its child nodes.
    for (const QString& interface : m_objects.value(path).keys())
        xml += m_interfaces.value(interface).toXml(m_implemented.value(interface));
    // Child nodes: the next path element of every exported object below.
    QSet<QString> children;
    // The added slash keeps a node from matching a sibling whose name merely begins the same. "/"
    // already ends in one, and a second would match nothing.
    const QString prefix = path == QLatin1String("/") ? path : path + QLatin1Char('/');
    for (const QString& object : m_objects.keys())
        if (object.startsWith(prefix))
            children.insert(object.mid(prefix.size()).section(QLatin1Char('/'), 0, 0));
    // The set reduces many objects to one name per child: seen from the root, /Modem/0 and /SIM/0
    // give Modem and SIM. A QSet has no fixed order, so sorting keeps the document the same
    // between calls.
    QStringList sorted = children.values();
    sorted.sort();
    for (const QString& child : sorted)
        xml += QStringLiteral("  <node name=\"%1\"/>\n").arg(child);
    xml += QStringLiteral("</node>\n");
    return xml;
}

void FakeModemManager::handleProperties(const QDBusMessage& message)
{
    const QString member = message.member();
    const QVariantList arguments = message.arguments();
    const QString interface = arguments.value(0).toString();
    QVariantMap properties;
    const QString invalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
    // The manager's properties are not part of m_objects, so they are built here and the overrides
    // are applied here too. Those of the other objects went through applyOverrides() in
    // buildObjects().
    if (message.path() == kRoot && interface == kManager) {
        properties.insert(QStringLiteral("Version"),
                          QStringLiteral("%1.%2.%3").arg(MM_MAJOR_VERSION).arg(MM_MINOR_VERSION).arg(MM_MICRO_VERSION));
        applyOverrides(kManager, properties);
    } else if (m_objects.value(message.path()).contains(interface)) {
        properties = m_objects.value(message.path()).value(interface);
    } else {
        replyError(message, invalidArgs, QStringLiteral("No such interface '%1'").arg(interface));
        return;
    }
    // handleMessage() does not compare signatures for this interface, so name and signature are
    // checked together. A known name with the wrong arguments ends in the last branch.
    if (member == QLatin1String("GetAll") && message.signature() == QLatin1String("s")) {
        reply(message, {properties});
    } else if (member == QLatin1String("Get") && message.signature() == QLatin1String("ss")) {
        // Get is declared to return a variant, so the value is wrapped in a QDBusVariant; bare, it
        // would go out with its own type, such as u instead of v.
        const QString name = arguments.value(1).toString();
        if (properties.contains(name))
            reply(message, {QVariant::fromValue(QDBusVariant(properties.value(name)))});
        else
            replyError(message, invalidArgs, QStringLiteral("No such property '%1'").arg(name));
    } else if (member == QLatin1String("Set") && message.signature() == QLatin1String("ssv")) {
        // Refused for every property of the interface, whether the name exists or not.
        replyError(message, QStringLiteral("org.freedesktop.DBus.Error.PropertyReadOnly"),
                   QStringLiteral("Property '%1' is not writable").arg(arguments.value(1).toString()));
    } else {
        replyError(message, invalidArgs, QStringLiteral("Unexpected call %1(%2)").arg(member, message.signature()));
    }
}

// ---- the modem's methods ------------------------------------------------------

bool FakeModemManager::writeConfiguration(const QString& orderCode, unsigned long long band, unsigned long long lteBand)
{
    // Reads the whole configuration, changes three fields and writes it back, so the other
    // settings stay as the card reported them. False means that the card refused the read or the
    // write.
    _KORV_ST_NETCONFIGURATIONEX config;
    std::memset(&config, 0, sizeof config);
    if (SimApi::KORV_NetSrv_GetNetConfigurationEx(&config) != 0)
        return false;
    const QByteArray code = orderCode.toLatin1();
    // Clearing the field and copying at most its size minus one byte keeps the code terminated,
    // and no rest of a longer old code remains behind a shorter new one.
    std::memset(config.acqOrderCode, 0, sizeof config.acqOrderCode);
    std::memcpy(config.acqOrderCode, code.constData(), size_t(qMin(code.size(), int(sizeof config.acqOrderCode) - 1)));
    // Callers pass keepBand for a mask that is to stay as it is.
    config.band = band;
    config.lteBand = lteBand;
    return SimApi::KORV_NetSrv_SetNetConfigurationEx(config) == 0;
}

void FakeModemManager::handleModemCall(const QDBusMessage& message)
{
    const QString member = message.member();
    // Plain arguments convert directly from the variant, while structures and lists arrive as a
    // QDBusArgument and need qdbus_cast. For SetPowerState each value other than ON switches the
    // radio off.
    const QVariant argument = message.arguments().value(0);
    if (member == QLatin1String("ListBearers"))
        reply(message, {m_objects.value(message.path()).value(kModem).value(QStringLiteral("Bearers"))});
    else if (member == QLatin1String("Enable"))
        setRadio(message, argument.toBool());
    else if (member == QLatin1String("SetPowerState"))
        setRadio(message, argument.toUInt() == uint(MM_MODEM_POWER_STATE_ON));
    else if (member == QLatin1String("SetCurrentModes"))
        setCurrentModes(message, qdbus_cast<MmModes>(argument));
    else if (member == QLatin1String("SetCurrentBands"))
        setCurrentBands(message, qdbus_cast<MmUintList>(argument));
    else if (member == QLatin1String("SetCurrentCapabilities"))
        setCurrentCapabilities(message, argument.toUInt());
    // The handler has replied by now, so the caller gets the answer before the signals that its
    // change causes.
    refresh();
}

// The card's software RF switch.
void FakeModemManager::setRadio(const QDBusMessage& message, bool on)
{
    // The state is a list of two switches. Only the first is written here and the second is kept;
    // if the list does not have two entries, both start as 1, so switching off then gives 0 and 1.
    QVariantList rf = SimCard::get(QStringLiteral("rfSwitch")).toList();
    if (rf.size() != 2)
        rf = {1, 1};
    rf[0] = on ? 1 : 0;
    SimCard::set(QStringLiteral("rfSwitch"), rf);
    reply(message);
}

void FakeModemManager::setCurrentModes(const QDBusMessage& message, MmModes modes)
{
    const QVariantMap card = readCardState();
    // A CDMA-only card is set through its preferred mode, other cards through an order code in the
    // network configuration. A result of 0 means that no preferred mode fits the request, and the
    // card is not touched.
    if (isCdmaOnly(currentCapabilities(card))) {
        const int prefMode = cdmaPrefModeForModes(modes);
        if (!prefMode)
            replyError(message, coreError("Unsupported"), QStringLiteral("Mode combination not supported"));
        else if (SimApi::KORV_NetSrv_SetCDMAPrefMod(_KORV_EN_CDMAPREFMODE(prefMode)) != 0)
            replyError(message, coreError("Failed"), QStringLiteral("The card refused the preferred mode"));
        else
            reply(message);
        return;
    }
    // An empty order code means that the card has no order for this combination. Both masks are
    // passed as keepBand, so a mode change leaves the bands alone.
    const QString order = orderCodeForModes(card, modes);
    if (order.isEmpty())
        replyError(message, coreError("Unsupported"), QStringLiteral("Mode combination not supported"));
    else if (!writeConfiguration(order, keepBand, keepBand))
        replyError(message, coreError("Failed"), QStringLiteral("The card refused the network configuration"));
    else
        reply(message);
}

void FakeModemManager::setCurrentBands(const QDBusMessage& message, const MmUintList& bands)
{
    const QVariantMap card = readCardState();
    // Filled by bandMasks() through references, so the call in the second condition has to succeed
    // before writeConfiguration() uses them. The card's present order code is written back
    // unchanged. With m_failing set, only the E-UTRAN mask is new.
    unsigned long long band = 0;
    unsigned long long lteBand = 0;
    if (!hasBands(card))
        replyError(message, coreError("Unsupported"), QStringLiteral("Setting allowed bands not supported"));
    else if (!bandMasks(card, bands, band, lteBand))
        replyError(message, coreError("Unsupported"), QStringLiteral("Band combination not supported"));
    else if (!writeConfiguration(card.value(QStringLiteral("acqOrderCode")).toString(), m_failing ? keepBand : band,
                                 lteBand))
        replyError(message, coreError("Failed"), QStringLiteral("The card refused the network configuration"));
    else
        reply(message);
}

// A new mode of a multi-mode card: written as an order code that selects
// it; the service then re-probes the modem, which comes back under a new
// path.
void FakeModemManager::setCurrentCapabilities(const QDBusMessage& message, uint capabilities)
{
    const QVariantMap card = readCardState();
    // Asking for the present capabilities succeeds without a write and without the re-probe, so
    // the modem keeps its path.
    if (capabilities == currentCapabilities(card)) {
        reply(message);
        return;
    }
    // A negative card mode means that no mode has these capabilities. It leads to the same empty
    // order, and so the same error, as a mode without an order code.
    const int cardMode = cardModeForCapabilities(card, capabilities);
    const QString order = cardMode < 0 ? QString() : orderCodeForCardMode(card, cardMode);
    if (order.isEmpty()) {
        replyError(message, coreError("Unsupported"), QStringLiteral("Capabilities not supported"));
    } else if (!writeConfiguration(order, keepBand, keepBand)) {
        replyError(message, coreError("Failed"), QStringLiteral("The card refused the mode change"));
    } else {
        // The service re-probes a modem whose capability change succeeded;
        // one that failed it keeps exporting with what it read back.
        if (!m_failing)
            QMetaObject::invokeMethod(
                this, [this] { recreateModem(); }, Qt::QueuedConnection);
        reply(message);
    }
}

void FakeModemManager::handleModem3gppCall(const QDBusMessage& message)
{
    // There is no common refresh() here: a scan changes no property when it starts, and
    // startRegister() refreshes by itself.
    if (message.member() == QLatin1String("Scan"))
        startScan(message);
    else if (message.member() == QLatin1String("Register"))
        startRegister(message, message.arguments().value(0).toString());
}

void FakeModemManager::startScan(const QDBusMessage& message)
{
    const int delay = readCardState().value(QStringLiteral("searchDelayMs")).toInt();
    // Prepared results replace the card's search but keep its delay. The list is copied for this
    // call, so a later setScanResults() does not change an answer already under way.
    if (m_scanOverride) {
        const MmVariantMapList results = m_scanResults;
        // A call from fake-modem-service-1 must not be answered after the service came back as
        // fake-modem-service-2, so the name at the start is compared with the one at the end.
        const QString connection = m_connectionName;
        QTimer::singleShot(delay, this, [this, message, results, connection] {
            if (m_onBus && connection == m_connectionName)
                reply(message, {QVariant::fromValue(results)});
        });
        return;
    }
    // One search of the card serves all waiting callers: the first starts it, later ones join the
    // list, and finishScan() gives each the same answer.
    if (m_pendingScans.isEmpty() && SimApi::KORV_NetSrv_GetPLMNList() != 0) {
        replyError(message, coreError("Failed"), QStringLiteral("The card refused the network search"));
        return;
    }
    m_pendingScans << message;
    // Allows ten seconds beyond the card's own delay: 3000 ms gives 13000 ms. A caller that joins
    // restarts the wait for all.
    m_scanTimeout.start(delay + 10000);
}

void FakeModemManager::finishScan(const MmVariantMapList& results, bool ok)
{
    // Reached by the search result, the timeout or the removal of the card. The list is emptied
    // before the answers go out, so each call is answered once and a second trigger finds nothing
    // to do.
    m_scanTimeout.stop();
    const QList<QDBusMessage> pending = std::exchange(m_pendingScans, {});
    for (const QDBusMessage& message : pending) {
        if (ok)
            reply(message, {QVariant::fromValue(results)});
        else
            replyError(message, coreError("Failed"), QStringLiteral("The network search failed"));
    }
}

void FakeModemManager::startRegister(const QDBusMessage& message, const QString& code)
{
    _KORV_ST_PLMNTYPE plmn;
    std::memset(&plmn, 0, sizeof plmn);
    const QByteArray numeric = code.toLatin1();
    std::memcpy(plmn.szNumeric, numeric.constData(), size_t(qMin(numeric.size(), int(sizeof plmn.szNumeric) - 1)));
    plmn.ucAccessTech = 1; // any technology: the service's Register names none
    // An empty code asks for automatic selection, and a code such as "26201" selects that network
    // by hand.
    const int mode = code.isEmpty() ? KORV_REGMODE_AUTO : KORV_REGMODE_MANUAL;
    // A code that leaves no room for the terminator was cut by the copy above; the size is tested
    // first, so the cut code does not reach the card. On this return an older waiting request
    // stays in place.
    if (code.size() >= int(sizeof plmn.szNumeric) || SimApi::KORV_NetSrv_SelectCurPlmn(mode, plmn) != 0) {
        replyError(message, coreError("Failed"), QStringLiteral("The card refused the registration"));
        return;
    }
    // A newer request replaces a waiting one, as on the card.
    const QList<QDBusMessage> replaced = std::exchange(m_pendingRegisters, {message});
    for (const QDBusMessage& old : replaced)
        replyError(old, coreError("Cancelled"), QStringLiteral("Replaced by a newer registration"));
    // Kept for finishRegister(), which compares it with the network the card ended up in.
    m_requestedCode = code;
    // The card's own step runs after its delay; on a loaded machine (a
    // sanitizer build, tests side by side) that can be late by more than a
    // quarter second, and an answer decided before it would refuse a
    // registration the card then takes.
    m_registerTimeout.start(readCardState().value(QStringLiteral("registerDelayMs")).toInt() + kRegisterGraceMs);
    // A registration is now waiting, which buildObjects() takes into account.
    refresh();
}

void FakeModemManager::finishRegister()
{
    // Service events also come without a request, for example when coverage changes, and then
    // there is nobody to answer.
    if (m_pendingRegisters.isEmpty())
        return;
    m_registerTimeout.stop();
    const QVariantMap card = readCardState();
    // Automatic registration succeeds in whichever network the card is registered; a manual one
    // needs the requested code. A request for "26201" fails if the card is still registered in
    // "26202".
    const bool ok =
        isRegistered(card)
        && (m_requestedCode.isEmpty() || card.value(QStringLiteral("registeredCode")).toString() == m_requestedCode);
    // Emptied before the callers' refresh(), which then no longer reports a waiting registration.
    const QList<QDBusMessage> pending = std::exchange(m_pendingRegisters, {});
    for (const QDBusMessage& message : pending) {
        if (ok)
            reply(message);
        else
            replyError(message, QStringLiteral(MM_MOBILE_EQUIPMENT_ERROR_DBUS_PREFIX ".NetworkNotAllowed"),
                       QStringLiteral("Registration in %1 failed")
                           .arg(m_requestedCode.isEmpty() ? QStringLiteral("the home network") : m_requestedCode));
    }
}

void FakeModemManager::onCardEvent(int event, const QByteArray& payload)
{
    // The record is cleared and at most its own size is copied, so a short payload leaves the rest
    // zero. The entry count is also held to the array's size. The answer is a success even if the
    // list is empty.
    if (event == EVENT_NETSRV_PLMN_ALL) {
        MmVariantMapList results;
        _KORV_ST_PLMNLIST list;
        std::memset(&list, 0, sizeof list);
        std::memcpy(&list, payload.constData(), size_t(qMin(payload.size(), int(sizeof list))));
        // The daemon lists a scan in the reverse of the modem's order.
        for (int i = 0; i < qMin(int(list.ucCount), int(KORV_PLMNLIST_MAX)); ++i) {
            const _KORV_ST_PLMNLIST_ITEM& item = list.astItems[i];
            // Prepending reverses the list: networks found as A, B, C are reported as C, B, A.
            results.prepend(QVariantMap{
                {QStringLiteral("operator-code"), fixedString(item.szNumeric, sizeof item.szNumeric)},
                {QStringLiteral("operator-long"), fixedString(item.szLongName, sizeof item.szLongName)},
                {QStringLiteral("operator-short"), fixedString(item.szShortName, sizeof item.szShortName)},
                {QStringLiteral("status"), networkAvailability(item.ucStatus)},
                {QStringLiteral("access-technology"), accessTechnologiesOf(item.ucAccessTech)},
            });
        }
        finishScan(results, true);
    } else if (event == EVENT_SRV_MS_AVAILABLE || event == EVENT_SRV_MS_UNAVAILABLE
               || event == EVENT_SRV_MS_NO_SERVICE) {
        finishRegister();
    } else if (event == KORV_EVENT_DEV_DEVICE_REMOVED) {
        // The card is gone and will report no result, so waiting scans and registrations are
        // answered with errors now instead of at their timeouts.
        finishScan({}, false);
        const QList<QDBusMessage> pending = std::exchange(m_pendingRegisters, {});
        for (const QDBusMessage& message : pending)
            replyError(message, coreError("Aborted"), QStringLiteral("The modem was removed"));
    }
    // Runs for other events too, since any of them may come with a change of the card's state.
    refresh();
}

// ---- knobs --------------------------------------------------------------------

void FakeModemManager::recreateModem()
{
    // The card stays plugged in and the service stays on the bus; only the export is suppressed.
    // Clients see the modem removed and, after the delay, added with the next index, such as 1
    // after 0.
    m_modemHidden = true;
    refresh();
    QTimer::singleShot(int(m_recreateDelayMs), this, [this] {
        m_modemHidden = false;
        ++m_modemIndex;
        refresh();
    });
}

void FakeModemManager::overrideProperty(const QString& interface, const QString& property, const QVariant& value)
{
    // Lifts an earlier removal of this property; otherwise applyOverrides() would insert the value
    // and erase it again.
    m_removed.remove(interface + QLatin1Char('.') + property);
    m_overrides[interface].insert(property, unwrapVariant(value));
    refresh();
}

void FakeModemManager::removeProperty(const QString& interface, const QString& property)
{
    // Drops an override as well, so that lifting the removal later does not bring an old value
    // back.
    m_overrides[interface].remove(property);
    m_removed.insert(interface + QLatin1Char('.') + property);
    refresh();
}

void FakeModemManager::clearOverrides()
{
    // Also drops the planned faults, delays, stops and passes. Prepared scan results, the recreate
    // delay and the call counters stay as they are.
    m_overrides.clear();
    m_removed.clear();
    m_failures.clear();
    m_vanish.clear();
    m_late.clear();
    m_applyThenFail.clear();
    m_unplug.clear();
    m_stop.clear();
    m_pass.clear();
    refresh();
}

void FakeModemManager::failMethod(const QString& member, const QString& errorName, const QString& message, int count)
{
    // 0 withdraws the plan, a positive count fails that many calls, and a negative one fails each
    // call until it is withdrawn. A new plan replaces the old one for the same method.
    if (count == 0)
        m_failures.remove(member);
    else
        m_failures.insert(member, Failure{errorName, message, count});
}

void FakeModemManager::vanishOnCall(const QString& member, uint returnAfterMs)
{
    // Applies to one call. With returnAfterMs at 0 the service stays away until joinBus() is
    // called.
    m_vanish.insert(member, returnAfterMs);
}

void FakeModemManager::applyThenFail(const QString& member, int count)
{
    // Counts as in failMethod(); the difference is that the call is carried out before the error
    // is sent.
    if (count == 0)
        m_applyThenFail.remove(member);
    else
        m_applyThenFail.insert(member, count);
}

void FakeModemManager::setScanResults(const MmVariantMapList& results)
{
    // A flag of its own is needed because an empty list is a valid prepared result: a scan that
    // finds nothing.
    m_scanOverride = true;
    m_scanResults = results;
}

void FakeModemManager::clearScanResults()
{
    // Later scans go to the card again; one already delayed still answers with the list it copied.
    m_scanOverride = false;
    m_scanResults.clear();
}
