// The fake modem service held against the service's installed interface
// files: what it declares and what it sends has the files' names, types and
// access. And its control interface: unplugging, restarting, re-creating
// the modem, injected faults and malformed answers reach a client as a
// client of the real service would see them.
#include "DBusInterfaceDescription.h"
#include "FakeModemService.h"
#include "ModemManagerDBusTypes.h"

#include <ModemManager.h>

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

namespace
{
// Runs a fake modem service on a private bus and looks at it from two sides: as a D-Bus client
// through call(), getAll() and recorded signals, and through its control interface, which sets
// state and injects faults. Each test function or data row gets a new bus and a new fake, so state
// and unused faults do not carry over. A test first starts the fake with a profile, then connects
// its signal logs, and only then triggers a change. Signals arrive through the event loop, so they
// are waited for, while replies are checked directly.
const QString kRoot = QStringLiteral(MM_DBUS_PATH);
const QString kModem = QStringLiteral(MM_DBUS_INTERFACE_MODEM);
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// D-Bus signature of a value as QtDBus demarshalled it.
QString signatureOf(const QVariant& value)
{
    // QtDBus leaves many composite values undecoded inside a QDBusArgument, which still knows the
    // signature it arrived with. Simple values are already Qt types and are mapped back, so a uint
    // gives "u".
    if (value.userType() == qMetaTypeId<QDBusArgument>())
        return value.value<QDBusArgument>().currentSignature();
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const char* signature = QDBusMetaType::typeToSignature(value.metaType());
#else
    const char* signature = QDBusMetaType::typeToSignature(value.userType());
#endif
    // A missing property comes in as an invalid variant and ends up as "?", which matches no
    // declared type and so fails the comparison.
    return signature ? QString::fromLatin1(signature) : QStringLiteral("?");
}

QString describe(const DBusMemberDescription& member)
{
    // Puts direction, type, name and order of the arguments into one string, so that a single
    // comparison covers them. A member Foo with one input string called id becomes "Foo(in s id)".
    QStringList args;
    for (const DBusArgDescription& arg : member.args)
        args << QStringLiteral("%1 %2 %3").arg(arg.out ? "out" : "in", arg.type, arg.name);
    return member.name + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// Records the signals of one interface on the private bus.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    QList<QDBusMessage> messages;
public slots:
    // Taking the whole message lets one slot serve signals of different signatures, and keeps the
    // signature for the tests to check.
    void record(const QDBusMessage& message) { messages << message; }
};
}

class TestMmFakeService : public QObject
{
    Q_OBJECT

    PrivateBus* m_bus = nullptr;
    FakeModemService* m_fake = nullptr;

    QDBusConnection bus() const { return m_bus->connection(); }

    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments = {}, int timeoutMs = 10000) const
    {
        // An error reply is returned like a normal one, so callers check type() or errorName()
        // themselves. The blocking call does not run the event loop; signals sent during it reach
        // a SignalLog only later.
        QDBusMessage message =
            QDBusMessage::createMethodCall(QLatin1String(FakeModemService::serviceName), path, interface, method);
        message.setArguments(arguments);
        return bus().call(message, QDBus::Block, timeoutMs);
    }

    QVariantMap getAll(const QString& path, const QString& interface) const
    {
        // If the call fails, the cast yields an empty map and no failure is raised here; the
        // callers notice through the missing values.
        const QDBusMessage reply = call(path, kProperties, QStringLiteral("GetAll"), {interface});
        return qdbus_cast<QVariantMap>(reply.arguments().value(0));
    }

    QString modemPath() const
    {
        // Asked anew on each use, because the path changes when the modem is re-created. The
        // answer comes through the control interface and so does not depend on the modem object
        // being reachable.
        return m_fake->control(QStringLiteral("ModemPath")).arguments().value(0).value<QDBusObjectPath>().path();
    }

    bool startFake(const QString& profile)
    {
        if (!m_fake->start(profile))
            return false;
        // Short delays keep the tests quick. State values travel as text, in which a string keeps
        // its own quotes, as in "\"03\"" further down.
        return m_fake->setState(QStringLiteral("searchDelayMs"), QStringLiteral("50"))
               && m_fake->setState(QStringLiteral("registerDelayMs"), QStringLiteral("50"));
    }

    void connectSignals(SignalLog& log, const QString& interface, const QString& member)
    {
        // The empty path subscribes to the signal from any object, so a log keeps working when the
        // modem moves to another path. A failing QVERIFY leaves only this helper: the test is
        // marked as failed but its body runs on.
        QVERIFY(bus().connect(QLatin1String(FakeModemService::serviceName), QString(), interface, member, &log,
                              SLOT(record(QDBusMessage))));
    }

private slots:
    void initTestCase()
    {
        // An empty reason means that a private bus can be had. Skipping here skips the whole
        // class, where otherwise init() would fail for each test.
        const QString reason = PrivateBus::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        // Needed before a test wraps an Mm type in a variant for sending or casts a reply to one,
        // since QtDBus can marshal custom types only once they are registered.
        registerModemManagerDBusTypes();
    }

    void init()
    {
        m_bus = new PrivateBus;
        QVERIFY2(m_bus->start(), qPrintable(m_bus->error()));
        // The fake is only constructed here. Each test starts it itself, because the profile
        // differs from test to test.
        m_fake = new FakeModemService(*m_bus);
    }

    void cleanup()
    {
        // The fake was built on a reference to the bus, so it has to go first.
        delete m_fake;
        m_fake = nullptr;
        delete m_bus;
        m_bus = nullptr;
    }

    // Every method and signal the fake declares is in the installed file
    // with the same arguments; every property of the file is declared with
    // its type and access, and GetAll sends each with that type.
    void matchesInstalledInterfaceFiles_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("object"); // "root", "modem", "sim", "bearer"
        QTest::addColumn<QString>("interface");
        QTest::newRow("manager") << "lte"
                                 << "root" << MM_DBUS_INTERFACE;
        QTest::newRow("modem") << "lte"
                               << "modem" << MM_DBUS_INTERFACE_MODEM;
        QTest::newRow("3gpp") << "lte"
                              << "modem" << MM_DBUS_INTERFACE_MODEM_MODEM3GPP;
        QTest::newRow("cdma") << "cdma"
                              << "modem" << MM_DBUS_INTERFACE_MODEM_MODEMCDMA;
        // The modem interface is checked under three profiles, lte, cdma and multimode, since the
        // values GetAll sends come from the profile's modem.
        QTest::newRow("cdma modem") << "cdma"
                                    << "modem" << MM_DBUS_INTERFACE_MODEM;
        QTest::newRow("multimode modem") << "multimode"
                                         << "modem" << MM_DBUS_INTERFACE_MODEM;
        QTest::newRow("sim") << "lte"
                             << "sim" << MM_DBUS_INTERFACE_SIM;
        QTest::newRow("bearer") << "lte"
                                << "bearer" << MM_DBUS_INTERFACE_BEARER;
    }

    void matchesInstalledInterfaceFiles()
    {
        QFETCH(QString, profile);
        QFETCH(QString, object);
        QFETCH(QString, interface);
        QVERIFY2(startFake(profile), qPrintable(m_fake->error()));
        // The bearer row takes the first entry of Bearers and so needs a connection to exist. The
        // other rows run with the same setting.
        QVERIFY(m_fake->setState(QStringLiteral("connections"), QStringLiteral("1")));
        QString path = kRoot;
        if (object == QLatin1String("modem"))
            path = modemPath();
        else if (object == QLatin1String("sim"))
            path = getAll(modemPath(), kModem).value(QStringLiteral("Sim")).value<QDBusObjectPath>().path();
        else if (object == QLatin1String("bearer"))
            path = qdbus_cast<QList<QDBusObjectPath>>(getAll(modemPath(), kModem).value(QStringLiteral("Bearers")))
                       .value(0)
                       .path();
        // Catches a failed lookup early: an empty Bearers list or a missing Sim property gives an
        // empty path, which does not start with the root path.
        QVERIFY2(path.startsWith(kRoot), qPrintable(path));

        const QDBusMessage introspection =
            call(path, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
        QCOMPARE(introspection.type(), QDBusMessage::ReplyMessage);
        QString parseError;
        // If the interface is missing from the introspection data, value() returns a default
        // description, and the name check below fails on it.
        const DBusInterfaceDescription fake =
            parseDBusIntrospection(introspection.arguments().value(0).toString().toUtf8(), &parseError)
                .value(interface);
        QVERIFY2(parseError.isEmpty(), qPrintable(parseError));
        QCOMPARE(fake.name, interface);
        const DBusInterfaceDescription installed = installedModemManagerInterface(interface);
        QCOMPARE(installed.name, interface);

        // Goes over what the fake declares, so a method that only the file has is no failure. One
        // that only the fake has is compared with a default member, described as "()", and fails.
        for (const DBusMemberDescription& method : fake.methods)
            QCOMPARE(describe(method), describe(installed.methods.value(method.name)));
        for (const DBusMemberDescription& signal : fake.signalList)
            QCOMPARE(describe(signal), describe(installed.signalList.value(signal.name)));
        // Comparing the whole key lists catches missing and surplus properties alike, first in the
        // declaration and then in what GetAll really sends.
        QCOMPARE(fake.properties.keys(), installed.properties.keys());
        const QVariantMap values = getAll(path, interface);
        QCOMPARE(values.keys(), installed.properties.keys());
        for (const DBusPropertyDescription& property : installed.properties) {
            QCOMPARE(property.name + " " + fake.properties.value(property.name).type + " "
                         + fake.properties.value(property.name).access,
                     property.name + " " + property.type + " " + property.access);
            // The declared type was compared just above; this is the type of the value that came
            // over the bus, which could differ from the declaration.
            QCOMPARE(property.name + " " + signatureOf(values.value(property.name)),
                     property.name + " " + property.type);
        }
    }

    // Every method the fake implements answers with the installed file's
    // result types.
    void repliesHaveTheFilesTypes_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        const QString modem = QStringLiteral(MM_DBUS_INTERFACE_MODEM);
        const QString gpp = QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEM3GPP);
        QTest::newRow("ScanDevices") << "lte" << QStringLiteral(MM_DBUS_INTERFACE) << "ScanDevices" << QVariantList();
        QTest::newRow("SetLogging") << "lte" << QStringLiteral(MM_DBUS_INTERFACE) << "SetLogging"
                                    << QVariantList{"info"};
        QTest::newRow("Enable") << "lte" << modem << "Enable" << QVariantList{true};
        // The constants are cast to uint so that they go out as D-Bus type u; the service checks
        // argument types.
        QTest::newRow("SetPowerState") << "lte" << modem << "SetPowerState"
                                       << QVariantList{uint(MM_MODEM_POWER_STATE_ON)};
        QTest::newRow("ListBearers") << "lte" << modem << "ListBearers" << QVariantList();
        QTest::newRow("SetCurrentModes") << "lte" << modem << "SetCurrentModes"
                                         << QVariantList{
                                                QVariant::fromValue(MmModes{MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE})};
        QTest::newRow("SetCurrentBands") << "lte" << modem << "SetCurrentBands"
                                         << QVariantList{QVariant::fromValue(MmUintList{MM_MODEM_BAND_DCS})};
        QTest::newRow("SetCurrentCapabilities")
            << "multimode" << modem << "SetCurrentCapabilities" << QVariantList{uint(MM_MODEM_CAPABILITY_GSM_UMTS)};
        QTest::newRow("Register") << "lte" << gpp << "Register" << QVariantList{"00102"};
        QTest::newRow("Scan") << "lte" << gpp << "Scan" << QVariantList();
    }

    void repliesHaveTheFilesTypes()
    {
        QFETCH(QString, profile);
        QFETCH(QString, interface);
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QVERIFY2(startFake(profile), qPrintable(m_fake->error()));
        // The manager's methods live on the root object, those of the other interfaces in the
        // table on the modem.
        const QString path = interface == QLatin1String(MM_DBUS_INTERFACE) ? kRoot : modemPath();
        const QDBusMessage reply = call(path, interface, method, arguments);
        QVERIFY2(reply.type() == QDBusMessage::ReplyMessage, qPrintable(reply.errorMessage()));
        // A method without results has an empty signature on both sides, so it needs no case of
        // its own.
        QCOMPARE(reply.signature(), installedModemManagerInterface(interface).methods.value(method).outSignature());
        // The count can be exactly one because the fake is new for each row and the call above is
        // the only one to this method.
        QCOMPARE(m_fake->control(QStringLiteral("MethodCallCount"), {method}).arguments().value(0).toUInt(), 1u);
    }

    // A change the card makes reaches clients as the files' signals with
    // their types: PropertiesChanged with the new value, StateChanged.
    void changesAreSignalled()
    {
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        SignalLog properties;
        SignalLog states;
        // Connected after the start, so that the logs are meant for what follows, and before
        // Enable, whose signals would otherwise be missed.
        connectSignals(properties, kProperties, QStringLiteral("PropertiesChanged"));
        connectSignals(states, kModem, QStringLiteral("StateChanged"));

        QCOMPARE(call(modemPath(), kModem, QStringLiteral("Enable"), {false}).type(), QDBusMessage::ReplyMessage);
        // The reply may be there before the signal has been delivered, so this waits. Exactly one
        // message is expected: the modem goes straight from registered to disabled, with no state
        // reported in between.
        QTRY_COMPARE(states.messages.size(), 1);
        const DBusMemberDescription stateChanged =
            installedModemManagerInterface(kModem).signalList.value(QStringLiteral("StateChanged"));
        QCOMPARE(states.messages.at(0).signature(), stateChanged.outSignature());
        QCOMPARE(states.messages.at(0).arguments().value(0).toInt(), int(MM_MODEM_STATE_REGISTERED));
        QCOMPARE(states.messages.at(0).arguments().value(1).toInt(), int(MM_MODEM_STATE_DISABLED));
        QTRY_VERIFY(!properties.messages.isEmpty());
        // State and PowerState are both looked up in this first message, so the fake has to
        // announce them together. Sent one after the other in separate signals, they would fail
        // the test.
        const QDBusMessage changed = properties.messages.at(0);
        // The standard layout: the interface name, the changed properties with their values, and
        // the names of invalidated properties.
        QCOMPARE(changed.signature(), QStringLiteral("sa{sv}as"));
        QCOMPARE(changed.arguments().value(0).toString(), kModem);
        const QVariantMap values = qdbus_cast<QVariantMap>(changed.arguments().value(1));
        QCOMPARE(values.value(QStringLiteral("State")).toInt(), int(MM_MODEM_STATE_DISABLED));
        QCOMPARE(values.value(QStringLiteral("PowerState")).toUInt(), uint(MM_MODEM_POWER_STATE_LOW));
        // Looks at the card's side as well, to show that the call changed the card and not just
        // the properties.
        QCOMPARE(m_fake->state(QStringLiteral("rfSwitch")), QStringLiteral("[0,1]"));
    }

    // Unplugging, a service restart and a capability change: the object
    // manager's signals and the service's name tell a client what happened.
    void modemComesAndGoes()
    {
        QVERIFY2(startFake(QStringLiteral("multimode")), qPrintable(m_fake->error()));
        SignalLog added;
        SignalLog removed;
        connectSignals(added, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("InterfacesAdded"));
        connectSignals(removed, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                       QStringLiteral("InterfacesRemoved"));
        const QString first = modemPath();
        QCOMPARE(first, QStringLiteral(MM_DBUS_MODEM_PREFIX "/0"));

        m_fake->control(QStringLiteral("Plug"), {false});
        QTRY_COMPARE(removed.messages.size(), 1);
        QCOMPARE(removed.messages.at(0).arguments().value(0).value<QDBusObjectPath>().path(), first);
        // The answer must carry its full nested type even while the modem is unplugged, as a
        // client decodes it by signature.
        QCOMPARE(call(kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"))
                     .arguments()
                     .value(0)
                     .value<QDBusArgument>()
                     .currentSignature(),
                 QStringLiteral("a{oa{sa{sv}}}"));
        m_fake->control(QStringLiteral("Plug"), {true});
        QTRY_COMPARE(added.messages.size(), 1);
        QCOMPARE(added.messages.at(0).signature(), QStringLiteral("oa{sa{sv}}"));

        // LTE only -> CDMA: the modem leaves and comes back under a new path.
        m_fake->control(QStringLiteral("SetRecreateDelay"), {uint(100)});
        // The call goes to the first path, which works only if plugging in again brought the modem
        // back as /0. Re-creation is what moves it on to /1.
        const QDBusMessage change =
            call(first, kModem, QStringLiteral("SetCurrentCapabilities"), {uint(MM_MODEM_CAPABILITY_CDMA_EVDO)});
        QCOMPARE(change.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(added.messages.size(), 2);
        // No waiting is needed here: removal is signalled before the new object is added, and
        // D-Bus keeps the order of messages from one sender. So once the second addition has
        // arrived, the second removal has too.
        QCOMPARE(removed.messages.size(), 2);
        const QString second = added.messages.at(1).arguments().value(0).value<QDBusObjectPath>().path();
        QCOMPARE(second, QStringLiteral(MM_DBUS_MODEM_PREFIX "/1"));
        QCOMPARE(getAll(second, kModem).value(QStringLiteral("CurrentCapabilities")).toUInt(),
                 uint(MM_MODEM_CAPABILITY_CDMA_EVDO));
        // The property above is what clients see; this checks that the card's own mode followed.
        QCOMPARE(m_fake->state(QStringLiteral("currentMode")), QStringLiteral("2"));
        // The old path must be gone for good, so that a client holding on to it gets an error and
        // does not reach the new modem by accident.
        QCOMPARE(call(first, kModem, QStringLiteral("Enable"), {true}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));

        // Restart: the name goes and comes back, the modem numbered afresh.
        // The bus tells when it went: a poll may miss the 300 ms it is away.
        QDBusServiceWatcher watcher(QLatin1String(FakeModemService::serviceName), bus(),
                                    QDBusServiceWatcher::WatchForUnregistration);
        // Watcher and spy have to exist before the service is told to leave, or the moment could
        // pass unseen.
        QSignalSpy left(&watcher, &QDBusServiceWatcher::serviceUnregistered);
        m_fake->control(QStringLiteral("LeaveBus"), {uint(300)});
        QVERIFY(HangGuard::waitUntil([&] { return !left.isEmpty(); }));
        // Waiting for the return makes sense only after the departure was seen. Without the step
        // before, this could succeed on the name that had not yet gone.
        QVERIFY(m_fake->waitForService(true));
        // Polled, since the name can be back before the modem is available under it.
        QTRY_COMPARE(modemPath(), QStringLiteral(MM_DBUS_MODEM_PREFIX "/0"));
    }

    // Injected faults: the card's own (through its control API) and the
    // service's errors, as a client of the real service meets them.
    void faultsReachTheClient_data()
    {
        QTest::addColumn<QString>("knob");
        QTest::addColumn<QVariantList>("knobArguments");
        QTest::addColumn<QString>("errorName");
        QTest::newRow("card refuses the write")
            << "FailNext" << QVariantList{"SetNetConfigurationEx", 1} << MM_CORE_ERROR_DBUS_PREFIX ".Failed";
        QTest::newRow("authorisation refused")
            << "FailMethod"
            << QVariantList{"SetCurrentModes", MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized",
                            "Not authorized to control the modem", 1}
            << MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized";
        // The bus answers with NoReply when the called service disconnects before replying. A call
        // that times out gets the same error name, so the test also measures the time.
        QTest::newRow("service vanishes mid-call")
            << "VanishOnCall" << QVariantList{"SetCurrentModes", uint(200)} << "org.freedesktop.DBus.Error.NoReply";
    }

    void faultsReachTheClient()
    {
        QFETCH(QString, knob);
        QFETCH(QVariantList, knobArguments);
        QFETCH(QString, errorName);
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        // The number sits at a different place for each knob: second for FailNext, fourth for
        // FailMethod. VanishOnCall has only two arguments and must not be indexed like FailMethod.
        if (knob == QLatin1String("FailNext"))
            knobArguments[1] = int(knobArguments[1].toInt());
        if (knob == QLatin1String("FailMethod"))
            knobArguments[3] = int(knobArguments[3].toInt());
        // Checked so that a knob the fake does not accept fails here, and not later as a fault
        // that never came.
        QCOMPARE(m_fake->control(knob, knobArguments).type(), QDBusMessage::ReplyMessage);
        // Taken before the call, to show afterwards that a refused write left the card as it was.
        const QString before = m_fake->state(QStringLiteral("acqOrderCode"));
        QElapsedTimer timer;
        timer.start();
        const QDBusMessage reply = call(modemPath(), kModem, QStringLiteral("SetCurrentModes"),
                                        {QVariant::fromValue(MmModes{MM_MODEM_MODE_4G, MM_MODEM_MODE_NONE})});
        QCOMPARE(reply.errorName(), errorName);
        // The limit of 5000 ms is well below the 10000 ms default of call(), so an error caused by
        // the timeout cannot pass for the injected one.
        QVERIFY2(timer.elapsed() < 5000, "the error comes at once, not after the call's timeout");
        // In the row where the service vanishes it must be back on the bus before its state can be
        // read.
        QVERIFY(m_fake->waitForService(true));
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")), before);
        // The fault was for one call only.
        QTRY_COMPARE(call(modemPath(), kModem, QStringLiteral("SetCurrentModes"),
                          {QVariant::fromValue(MmModes{MM_MODEM_MODE_4G, MM_MODEM_MODE_NONE})})
                         .type(),
                     QDBusMessage::ReplyMessage);
        // The retry above may send the write more than once, but with the same arguments each
        // time, so the card ends in the same state.
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")), QStringLiteral("\"03\""));
    }

    // A plugin whose write went through in part: the caller gets an error,
    // the modem keeps what went through (SetCurrentModes whole, of
    // SetCurrentBands the E-UTRAN bands) and its properties say so.
    void partialWritesStay()
    {
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        const QString failed = QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Failed");
        m_fake->control(QStringLiteral("ApplyThenFail"), {QStringLiteral("SetCurrentModes"), 1});
        // The error is the same one a full refusal gives. Only the state read afterwards tells the
        // two apart, which is why card and property are both checked.
        QCOMPARE(call(modemPath(), kModem, QStringLiteral("SetCurrentModes"),
                      {QVariant::fromValue(MmModes{MM_MODEM_MODE_4G, MM_MODEM_MODE_NONE})})
                     .errorName(),
                 failed);
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")), QStringLiteral("\"03\""));
        QCOMPARE(qdbus_cast<MmModes>(getAll(modemPath(), kModem).value(QStringLiteral("CurrentModes"))),
                 (MmModes{MM_MODEM_MODE_4G, MM_MODEM_MODE_NONE}));

        m_fake->control(QStringLiteral("ApplyThenFail"), {QStringLiteral("SetCurrentBands"), 1});
        // One band outside E-UTRAN and one inside it are requested together, so that the write can
        // be split between the two groups.
        QCOMPARE(call(modemPath(), kModem, QStringLiteral("SetCurrentBands"),
                      {QVariant::fromValue(MmUintList{MM_MODEM_BAND_DCS, MM_MODEM_BAND_EUTRAN_1})})
                     .errorName(),
                 failed);
        QCOMPARE(m_fake->state(QStringLiteral("band")), QStringLiteral("\"3fffffff\""));
        QCOMPARE(m_fake->state(QStringLiteral("lteBand")), QStringLiteral("\"1\""));
        const MmUintList current =
            qdbus_cast<MmUintList>(getAll(modemPath(), kModem).value(QStringLiteral("CurrentBands")));
        // EGSM was not requested and is still current, because that half of the write did not go
        // through. EUTRAN_1 was requested and is there, and EUTRAN_3 is gone because the E-UTRAN
        // half did apply.
        QVERIFY(current.contains(MM_MODEM_BAND_EGSM) && current.contains(MM_MODEM_BAND_EUTRAN_1));
        QVERIFY(!current.contains(MM_MODEM_BAND_EUTRAN_3));
        // The fault was for one call only.
        QCOMPARE(call(modemPath(), kModem, QStringLiteral("SetCurrentModes"),
                      {QVariant::fromValue(MmModes{MM_MODEM_MODE_3G, MM_MODEM_MODE_NONE})})
                     .type(),
                 QDBusMessage::ReplyMessage);
    }

    // A modem whose bands the service could not load, as many are: one
    // "unknown" band, supported and current, and band writes refused.
    void modemWithoutBands()
    {
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        // Both lists are emptied while the fake is already running, so the properties read below
        // have to follow the changed state.
        QVERIFY(m_fake->setState(QStringLiteral("bands"), QStringLiteral("[]")));
        QVERIFY(m_fake->setState(QStringLiteral("lteBands"), QStringLiteral("[]")));
        const QVariantMap modem = getAll(modemPath(), kModem);
        QCOMPARE(qdbus_cast<MmUintList>(modem.value(QStringLiteral("SupportedBands"))),
                 MmUintList{MM_MODEM_BAND_UNKNOWN});
        QCOMPARE(qdbus_cast<MmUintList>(modem.value(QStringLiteral("CurrentBands"))),
                 MmUintList{MM_MODEM_BAND_UNKNOWN});
        QCOMPARE(call(modemPath(), kModem, QStringLiteral("SetCurrentBands"),
                      {QVariant::fromValue(MmUintList{MM_MODEM_BAND_ANY})})
                     .errorName(),
                 QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Unsupported"));
        // An error reply alone does not show that nothing was written, so the card's value is
        // checked too.
        QCOMPARE(m_fake->state(QStringLiteral("lteBand")), QStringLiteral("\"7fffffffffffffff\""));
    }

    // Malformed answers: a property of the wrong type or missing, a scan of
    // a thousand entries with an overlong name and bytes that are not UTF-8.
    void malformedAnswers()
    {
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        const QString modem = modemPath();
        SignalLog changes;
        connectSignals(changes, kProperties, QStringLiteral("PropertiesChanged"));
        // The inner QDBusVariant makes the value travel as a variant with its own type. Model is
        // normally a string, so a uint is a wrong type that a client can still decode as a
        // message.
        m_fake->control(QStringLiteral("OverrideProperty"),
                        {kModem, QStringLiteral("Model"), QVariant::fromValue(QDBusVariant(uint(7)))});
        // Clients that follow PropertiesChanged meet the wrong type too.
        QTRY_COMPARE(changes.messages.size(), 1);
        QCOMPARE(
            signatureOf(
                qdbus_cast<QVariantMap>(changes.messages.at(0).arguments().value(1)).value(QStringLiteral("Model"))),
            QStringLiteral("u"));
        m_fake->control(QStringLiteral("RemoveProperty"), {kModem, QStringLiteral("CurrentBands")});
        // One GetAll shows both changes: the overridden property is sent with the wrong type, and
        // the removed one is left out, not sent empty.
        const QVariantMap modemProperties = getAll(modem, kModem);
        QCOMPARE(signatureOf(modemProperties.value(QStringLiteral("Model"))), QStringLiteral("u"));
        QVERIFY(!modemProperties.contains(QStringLiteral("CurrentBands")));
        // Asking for the removed property by name must agree with GetAll and fail, as for a
        // property that does not exist.
        QCOMPARE(call(modem, kProperties, QStringLiteral("Get"), {kModem, QStringLiteral("CurrentBands")}).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));

        MmVariantMapList results;
        // The codes run from 1000 to 1999, so entries stay distinct. Entry 0 gets a name of 10000
        // characters, the rest get 8.
        for (int i = 0; i < 1000; ++i)
            results << QVariantMap{{QStringLiteral("operator-code"), QStringLiteral("%1").arg(1000 + i)},
                                   {QStringLiteral("operator-long"), QString(i == 0 ? 10000 : 8, QLatin1Char('x'))},
                                   {QStringLiteral("status"), uint(MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE)}};
        // D-Bus strings must be valid UTF-8, so these six bytes can only be sent as a byte array.
        // The explicit length counts two invalid bytes, a space and three letters.
        results[1].insert(QStringLiteral("operator-short"), QByteArray("\xff\xfe bad", 6));
        QCOMPARE(m_fake->control(QStringLiteral("SetScanResults"), {QVariant::fromValue(results)}).type(),
                 QDBusMessage::ReplyMessage);
        const QDBusMessage scan =
            call(modem, QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEM3GPP), QStringLiteral("Scan"));
        // Odd contents must not alter the outer type: it is still a list of maps from strings to
        // variants.
        QCOMPARE(scan.signature(), QStringLiteral("aa{sv}"));
        const MmVariantMapList answered = qdbus_cast<MmVariantMapList>(scan.arguments().value(0));
        QCOMPARE(answered.size(), 1000);
        // The long name and the raw bytes have to arrive uncut and unconverted, otherwise the
        // client would never meet the malformed data.
        QCOMPARE(answered.at(0).value(QStringLiteral("operator-long")).toString().size(), 10000);
        QCOMPARE(answered.at(1).value(QStringLiteral("operator-short")).toByteArray(), QByteArray("\xff\xfe bad", 6));

        m_fake->control(QStringLiteral("ClearOverrides"));
        // Model being a string again shows that the override was laid over the real value and did
        // not replace it.
        QCOMPARE(signatureOf(getAll(modem, kModem).value(QStringLiteral("Model"))), QStringLiteral("s"));
    }

    // The fake checks argument types as the service does, and counts calls.
    void wrongArgumentsAreRefused()
    {
        QVERIFY2(startFake(QStringLiteral("lte")), qPrintable(m_fake->error()));
        // A string is sent where the method takes a list of numbers, so the call must fail on its
        // type before any band is looked at.
        const QDBusMessage reply =
            call(modemPath(), kModem, QStringLiteral("SetCurrentBands"), {QStringLiteral("dcs")});
        QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
        QCOMPARE(call(modemPath(), kModem, QStringLiteral("Reset")).errorName(),
                 QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
        // The refused call above does not count, so a count stands for calls whose arguments were
        // accepted.
        QCOMPARE(m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("SetCurrentBands")})
                     .arguments()
                     .value(0)
                     .toUInt(),
                 0u);
        QCOMPARE(call(modemPath(), QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEM3GPP), QStringLiteral("Register"),
                      {QStringLiteral("00102")})
                     .type(),
                 QDBusMessage::ReplyMessage);
        // The arguments come back as a list even for a single one, so a test can check exactly
        // what a client sent.
        QCOMPARE(
            qdbus_cast<QVariantList>(
                m_fake->control(QStringLiteral("LastArguments"), {QStringLiteral("Register")}).arguments().value(0)),
            QVariantList{QStringLiteral("00102")});
    }
};

QTEST_GUILESS_MAIN(TestMmFakeService)
#include "tst_mm_fake_service.moc"
