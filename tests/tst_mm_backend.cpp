// The device library's ModemManager backend through its C API, against the
// fake modem service on a private bus: what a caller reads, which events
// its callbacks get (and on which thread), what the service received, and
// how a failing or vanishing service and odd answers end.
#include "CommonUtils.h"
#include "FakeModemService.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "MmModemProxy.h"
#include "ModemManagerDBusTypes.h"
#include "korv_sdk.h"

#include <ModemManager.h>

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <cstring>
#include <mutex>

namespace
{
struct Event
{
    int kind; // 0 device init, 1 device manager, 2 network
    int event;
    // Filled for network events that carry data; empty for the other two kinds and for a null
    // pointer.
    QByteArray payload;
    bool onCallerThread;
};

// Guards g_events: the callbacks append to it on the library's thread while a test polls it.
// g_testThread needs no lock because initTestCase sets it before it registers a callback.
std::mutex g_eventsMutex;
QList<Event> g_events;
Qt::HANDLE g_testThread = nullptr;

// Shared body of the three callbacks. The copy and the thread check happen on whichever thread the
// library calls from, which is how arrivalAndRemoval and search can tell afterwards that it was
// not the test's own.
void record(int kind, int event, void* data)
{
    QByteArray payload;
    // The size to copy depends on the event: a whole _KORV_ST_PLMNLIST for a search result, four
    // bytes for every other network event. A network event whose data is shorter than four bytes
    // would be read past its end here, so a new one needs its own case.
    if (data && kind == 2)
        payload = event == EVENT_NETSRV_PLMN_ALL ? QByteArray(static_cast<const char*>(data), sizeof(_KORV_ST_PLMNLIST))
                                                 : QByteArray(static_cast<const char*>(data), 4);
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events << Event{kind, event, payload, QThread::currentThreadId() == g_testThread};
}

int onDevInit(int event, void* data)
{
    record(0, event, data);
    return 1;
}
int onDevMgr(int event, void* data)
{
    record(1, event, data);
    return 1;
}
int onNetSrv(int event, void* data)
{
    record(2, event, data);
    return 1;
}

// Returns a copy taken under the lock, so the helpers below can loop over it while the library's
// thread goes on appending.
QList<Event> events()
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    return g_events;
}

// Tests compare counts with exact numbers such as 1, so events left from a profile change have to
// be dropped before the part under test begins.
void clearEvents()
{
    std::lock_guard<std::mutex> lock(g_eventsMutex);
    g_events.clear();
}

int countOf(int kind, int event)
{
    int count = 0;
    for (const Event& e : events())
        count += e.kind == kind && e.event == event ? 1 : 0;
    return count;
}

const Event* lastOf(int kind, int event)
{
    static Event found;
    for (const Event& e : events()) {
        if (e.kind == kind && e.event == event)
            found = e;
    }
    return countOf(kind, event) ? &found : nullptr;
}

// Names of the bands a mask selects in a band list (the "All Bands" entry
// left out).
QStringList bandNames(const _KORV_ST_BANDLIST& list, unsigned long long mask)
{
    QStringList names;
    const auto* items = static_cast<const _KORV_ST_BANDITEM*>(list.pItems);
    for (int i = 1; i < list.usCount; ++i) {
        if (items[i].band & mask)
            names << QString::fromUtf8(items[i].name);
    }
    return names;
}

// The backend warns on its own thread while the test reads: under a lock.
// The handler is installed before the backend's thread exists, so that
// thread never sees it half set up.
std::mutex g_warningsMutex;
QStringList g_warnings;
// Null until initTestCase stores what qInstallMessageHandler returns; collectWarnings passes each
// message on to it.
QtMessageHandler g_previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg) {
        std::lock_guard<std::mutex> lock(g_warningsMutex);
        g_warnings << text;
    }
    g_previousHandler(type, context, text);
}

QStringList warnings()
{
    std::lock_guard<std::mutex> lock(g_warningsMutex);
    return g_warnings;
}

void clearWarnings()
{
    std::lock_guard<std::mutex> lock(g_warningsMutex);
    g_warnings.clear();
}

bool warned(const QString& part)
{
    for (const QString& line : warnings()) {
        if (line.contains(part))
            return true;
    }
    return false;
}

// Turns a failed call into the text "<failed>", so one comparison covers both the return code and
// the name, and QTRY_COMPARE can poll it while a modem is away or coming back.
QString deviceName()
{
    // 24 bytes of name and the terminator.
    char name[25] = {};
    return KORV_DevSrv_GetDeviceName(name) == 0 ? QString::fromUtf8(name) : QStringLiteral("<failed>");
}

QString orderCode()
{
    _KORV_ST_NETCONFIGURATIONEX config{};
    return KORV_NetSrv_GetNetConfigurationEx(&config) == 0 ? QString::fromLatin1(config.acqOrderCode)
                                                           : QStringLiteral("<failed>");
}

// Builds the argument of a configuration write. The struct starts zeroed and at most size minus
// one characters are copied, so the code is terminated even when it is too long; fields not set
// here stay zero.
_KORV_ST_NETCONFIGURATIONEX configWith(const char* code, unsigned long long band, unsigned long long lteBand)
{
    _KORV_ST_NETCONFIGURATIONEX config{};
    strncpy(config.acqOrderCode, code, sizeof config.acqOrderCode - 1);
    config.band = band;
    config.lteBand = lteBand;
    return config;
}

constexpr unsigned long long kKeep = 0x40000000ULL;
constexpr unsigned long long kAllLteBands = 0x7FFFFFFFFFFFFFFFULL;
}

class TestMmBackend : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    // Owned by this class: created in initTestCase once the bus is up, deleted in cleanupTestCase.
    FakeModemService* m_fake = nullptr;

    QVariantList lastArguments(const QString& member) const
    {
        return qdbus_cast<QVariantList>(
            m_fake->control(QStringLiteral("LastArguments"), {member}).arguments().value(0));
    }

    // The count runs on across tests, so callers take it before the action and compare the
    // difference afterwards.
    uint methodCalls(const QString& member) const
    {
        return m_fake->control(QStringLiteral("MethodCallCount"), {member}).arguments().value(0).toUInt();
    }

    // A profile loaded into the fake, seen by the library.
    bool useProfile(const QString& profile, const QString& expectedName)
    {
        m_fake->control(QStringLiteral("ClearOverrides"));
        m_fake->control(QStringLiteral("LoadProfile"), {profile});
        m_fake->setState(QStringLiteral("searchDelayMs"), QStringLiteral("100"));
        m_fake->setState(QStringLiteral("registerDelayMs"), QStringLiteral("300"));
        // The modem comes back as another card: a new object with that
        // card's interfaces.
        m_fake->control(QStringLiteral("SetRecreateDelay"), {100u});
        // The old modem may still answer until the backend hears it go:
        // wait for the new one's arrival.
        const int arrivals = ModemManagerControl::arrivals();
        m_fake->control(QStringLiteral("RecreateModem"));
        return HangGuard::waitUntil([&] {
            ModemManagerControl::settle();
            return ModemManagerControl::arrivals() > arrivals && deviceName() == expectedName;
        });
    }

private slots:
    void initTestCase()
    {
        g_previousHandler = qInstallMessageHandler(collectWarnings);
        const QString reason = PrivateBus::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        g_testThread = QThread::currentThreadId();
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
        registerModemManagerDBusTypes();
        m_fake = new FakeModemService(m_bus);
        QVERIFY2(m_fake->start(QStringLiteral("lte")), qPrintable(m_fake->error()));
        // The backend is chosen at the library's first call.
        qputenv("CONNMGR_DEVICE", "modemmanager");
        QCOMPARE(DeviceBackend::name(), QStringLiteral("modemmanager"));
        QCOMPARE(KORV_DevSrv_RegisterDevInitEventCallback(onDevInit), 0);
        QCOMPARE(KORV_DevSrv_RegisterDevMgrCallback(onDevMgr), 0);
        QCOMPARE(KORV_NetSrv_RegisterNetSrvEvent(onNetSrv), 0);
    }

    // The callbacks are withdrawn before the fake is deleted, so none of them is still registered
    // when the service goes away.
    void cleanupTestCase()
    {
        KORV_NetSrv_UnRegisterNetSrvEvent(onNetSrv);
        KORV_DevSrv_UnRegisterDevMgrCallback(onDevMgr);
        KORV_DevSrv_UnRegisterDevInitEventCallback(onDevInit);
        delete m_fake;
        m_fake = nullptr;
    }

    void init()
    {
        QVERIFY(m_fake->isRunning());
        QVERIFY(m_fake->waitForService(true));
        QVERIFY2(useProfile(QStringLiteral("lte"), QStringLiteral("KV-L520")), qPrintable(m_fake->output()));
        // The arrival's events are delivered by now.
        QVERIFY(ModemManagerControl::settle());
        clearEvents();
        clearWarnings();
    }

    // A model name longer than the library's 24 bytes is cut whole: never
    // inside a character.
    void longModelNameIsCutWhole()
    {
        const QString model = QStringLiteral("KV-") + QString(20, QChar(0x00E9));
        m_fake->control(QStringLiteral("OverrideProperty"),
                        {QStringLiteral(MM_DBUS_INTERFACE_MODEM), QStringLiteral("Model"),
                         QVariant::fromValue(QDBusVariant(model))});
        QTRY_COMPARE(deviceName(), model.left(13));
        char name[25] = {};
        QCOMPARE(KORV_DevSrv_GetDeviceName(name), 0);
        QCOMPARE(qstrlen(name), 23u);
        m_fake->control(QStringLiteral("ClearOverrides"));
    }

    // Unplugging and the service leaving are removals, their return an
    // arrival; every callback runs on the library's thread.
    void arrivalAndRemoval_data()
    {
        QTest::addColumn<bool>("serviceLeaves");
        QTest::newRow("modem unplugged") << false;
        QTest::newRow("service leaves the bus") << true;
    }

    void arrivalAndRemoval()
    {
        QFETCH(bool, serviceLeaves);
        const int arrivals = ModemManagerControl::arrivals();
        if (serviceLeaves)
            m_fake->control(QStringLiteral("LeaveBus"), {0u});
        else
            m_fake->control(QStringLiteral("Plug"), {false});
        QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_REMOVED), 1);
        QCOMPARE(countOf(0, KORV_EVENT_DEV_DEVICE_REMOVED), 1);
        int status = 0;
        QVERIFY(KORV_DevSrv_GetDevStatus(&status) != 0);
        QCOMPARE(deviceName(), QStringLiteral("<failed>"));

        if (serviceLeaves)
            m_fake->control(QStringLiteral("ReturnToBus"));
        else
            m_fake->control(QStringLiteral("Plug"), {true});
        QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_INIT_FINISH), 1);
        QCOMPARE(countOf(0, KORV_EVENT_DEV_DEVICE_INIT_FINISH), 1);
        QCOMPARE(deviceName(), QStringLiteral("KV-L520"));
        QCOMPARE(ModemManagerControl::arrivals(), arrivals + 1);
        for (const Event& event : events())
            QVERIFY(!event.onCallerThread);
    }

    // Network type: SetCurrentModes with the nearest supported set, then
    // SetCurrentBands with both lists' bands; the read-back is the modem's.
    void writeNetworkType_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qulonglong>("band");
        QTest::addColumn<qulonglong>("lteBand");
        QTest::addColumn<uint>("allowed");
        QTest::addColumn<uint>("preferred");
        QTest::addColumn<QString>("readBack");

        const uint all = MM_MODEM_MODE_2G | MM_MODEM_MODE_3G | MM_MODEM_MODE_4G;
        QTest::newRow("030201") << "030201" << qulonglong(kKeep) << qulonglong(kKeep) << all << uint(MM_MODEM_MODE_4G)
                                << "030201";
        QTest::newRow("030102 is written as 030201")
            << "030102" << qulonglong(kKeep) << qulonglong(kKeep) << all << uint(MM_MODEM_MODE_4G) << "030201";
        QTest::newRow("0201") << "0201" << qulonglong(kKeep) << qulonglong(kKeep)
                              << uint(MM_MODEM_MODE_2G | MM_MODEM_MODE_3G) << uint(MM_MODEM_MODE_3G) << "0201";
        QTest::newRow("03") << "03" << qulonglong(kKeep) << qulonglong(kKeep) << uint(MM_MODEM_MODE_4G)
                            << uint(MM_MODEM_MODE_NONE) << "03";
    }

    // Checks three places for one write: the arguments the service received, the order read back
    // through the library, and the absence of a band write.
    void writeNetworkType()
    {
        QFETCH(QString, code);
        QFETCH(qulonglong, band);
        QFETCH(qulonglong, lteBand);
        const uint bandWrites = methodCalls(QStringLiteral("SetCurrentBands"));
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith(qPrintable(code), band, lteBand)), 0);
        const QVariantList modes = lastArguments(QStringLiteral("SetCurrentModes"));
        QCOMPARE(modes.size(), 1);
        // The one argument is a structure of the allowed and the preferred modes, so it is
        // unpacked before the comparison.
        MmModes sent;
        modes.at(0).value<QDBusArgument>() >> sent;
        QTEST(sent.allowed, "allowed");
        QTEST(sent.preferred, "preferred");
        // The card behind the fake took it, and the read-back says so.
        QTEST(orderCode(), "readBack");
        // Both band masks kept: no band write.
        QCOMPARE(methodCalls(QStringLiteral("SetCurrentBands")), bandWrites);
    }

    // One CurrentBands list for both masks: an LTE band keeps the current
    // 2G/3G bands, "All Bands" in both is "any".
    void writeBands()
    {
        // The library fills the three lists and keeps ownership of their memory; they go back
        // together through KORV_NetSrv_ReleaseBandListEx.
        _KORV_ST_BANDLIST bands{};
        _KORV_ST_BANDLIST lteBands{};
        _KORV_ST_BANDLIST orders{};
        QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
        // Two entries at least: "All Bands" at index 0 and a real band at index 1, which is read
        // below.
        QVERIFY(bands.usCount >= 2);
        QVERIFY(lteBands.usCount >= 2);
        const auto* lte = static_cast<const _KORV_ST_BANDITEM*>(lteBands.pItems);
        QCOMPARE(QByteArray(lte[0].name), QByteArray("All Bands"));
        // Copied out before the release, after which the items must not be touched.
        const unsigned long long firstLte = lte[1].band;
        QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
        QVERIFY(!bands.pItems && !lteBands.pItems && !orders.pItems);

        // Keeps the 2G/3G bands and narrows LTE to its first band. Since the bus has one list for
        // everything, the kept bands have to be sent again along with the new one; leaving them
        // out would switch them off.
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("00", kKeep, firstLte)), 0);
        MmUintList written;
        lastArguments(QStringLiteral("SetCurrentBands")).value(0).value<QDBusArgument>() >> written;
        QVERIFY(written.contains(MM_MODEM_BAND_EUTRAN_1));
        QVERIFY(written.contains(MM_MODEM_BAND_DCS)); // the 2G/3G bands stay
        QVERIFY(!written.contains(MM_MODEM_BAND_EUTRAN_3));
        _KORV_ST_NETCONFIGURATIONEX read{};
        QCOMPARE(KORV_NetSrv_GetNetConfigurationEx(&read), 0);
        QCOMPARE(read.lteBand, firstLte);
        // The card still has all its 2G/3G bands on, so they read back as the full mask rather
        // than as the keep value that was written.
        QCOMPARE(read.band, 0x3FFFFFFFULL);

        // Both masks ask for all bands, which must go out as the single entry "any" and not as a
        // list of each band.
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("00", 0x3FFFFFFFULL, 0x7FFFFFFFFFFFFFFFULL)), 0);
        lastArguments(QStringLiteral("SetCurrentBands")).value(0).value<QDBusArgument>() >> written;
        QCOMPARE(written, MmUintList{MM_MODEM_BAND_ANY});
    }

    // A modem that reports no bands (unknown, as the service reports a
    // modem whose bands it could not load, or none at all): a write that
    // keeps the bands writes the modes alone; only a band the modem lacks
    // fails, and then nothing is written.
    void writeWithoutBands_data()
    {
        QTest::addColumn<bool>("emptyLists");
        QTest::addColumn<qulonglong>("band");
        QTest::addColumn<qulonglong>("lteBand");
        QTest::addColumn<bool>("written");
        QTest::newRow("bands unknown, both kept") << false << qulonglong(kKeep) << qulonglong(0) << true;
        QTest::newRow("no bands, both kept") << true << qulonglong(kKeep) << qulonglong(kKeep) << true;
        QTest::newRow("All Bands of a modem without bands") << false << qulonglong(0x3FFFFFFF) << qulonglong(0) << true;
        QTest::newRow("a band the modem lacks") << false << qulonglong(0x80) << qulonglong(0) << false;
    }

    void writeWithoutBands()
    {
        QFETCH(bool, emptyLists);
        QFETCH(qulonglong, band);
        QFETCH(qulonglong, lteBand);
        QFETCH(bool, written);
        m_fake->setState(QStringLiteral("bands"), QStringLiteral("[]"));
        m_fake->setState(QStringLiteral("lteBands"), QStringLiteral("[]"));
        for (const char* property : {"SupportedBands", "CurrentBands"}) {
            if (emptyLists)
                m_fake->control(QStringLiteral("OverrideProperty"),
                                {QStringLiteral(MM_DBUS_INTERFACE_MODEM), QString::fromLatin1(property),
                                 QVariant::fromValue(QDBusVariant(QVariant::fromValue(MmUintList())))});
        }
        const auto noBands = [] {
            _KORV_ST_BANDLIST bands{};
            _KORV_ST_BANDLIST lteBands{};
            _KORV_ST_BANDLIST orders{};
            const bool none = KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) == 0 && bands.usCount == 0
                              && lteBands.usCount == 0 && orders.usCount > 0;
            KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders);
            return none;
        };
        QTRY_VERIFY(noBands());
        const uint modeWrites = methodCalls(QStringLiteral("SetCurrentModes"));
        const uint bandWrites = methodCalls(QStringLiteral("SetCurrentBands"));
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("02", band, lteBand)) == 0, written);
        QCOMPARE(methodCalls(QStringLiteral("SetCurrentModes")), modeWrites + (written ? 1 : 0));
        QCOMPARE(methodCalls(QStringLiteral("SetCurrentBands")), bandWrites);
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")),
                 written ? QStringLiteral("\"02\"") : QStringLiteral("\"00\""));
        QCOMPARE(orderCode(), written ? QStringLiteral("02") : QStringLiteral("00"));
        if (!written)
            QVERIFY(warned(QStringLiteral("name no band of the modem")));
    }

    // Not atomic on the bus: a write that fails halfway puts back what the
    // modem took of it (modes and bands), reads the modem again and reports
    // what it has; when the put-back itself is refused, the modem keeps
    // that part, the log says so and the library reads what the modem has.
    void failedWriteIsPutBack_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<qulonglong>("lteBand");  // the write: "03" and this LTE band (CDMA: EVDO only)
        QTest::addColumn<QVariantList>("faults"); // {control method, its arguments...}
        QTest::addColumn<uint>("modeCalls");
        QTest::addColumn<uint>("bandCalls");
        QTest::addColumn<QVariantMap>("card"); // the card's state keys afterwards
        QTest::addColumn<QString>("read");     // what the library reads afterwards
        QTest::addColumn<QString>("logged");

        const QString failed = QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Failed");
        const QVariantMap before{
            {"acqOrderCode", "\"00\""}, {"band", "\"3fffffff\""}, {"lteBand", "\"7fffffffffffffff\""}};
        const QVariantList halfBandWrite{QVariantList{"ApplyThenFail", "SetCurrentBands", 1}};
        QTest::newRow("band write refused")
            << "lte" << qulonglong(0x1)
            << QVariantList{QVariantList{"FailMethod", "SetCurrentBands", failed, "band write refused", 1}} << 2u << 1u
            << before << "00"
            << "band write refused";
        QTest::newRow("band write goes through in part")
            << "lte" << qulonglong(0x1) << halfBandWrite << 2u << 2u << before << "00"
            << "put back";
        QTest::newRow("modes taken, then an error")
            << "lte" << qulonglong(kKeep) << QVariantList{QVariantList{"ApplyThenFail", "SetCurrentModes", 1}} << 2u
            << 0u << before << "00"
            << "put back";
        QTest::newRow("CDMA mode taken, then an error")
            << "cdma" << qulonglong(kKeep) << QVariantList{QVariantList{"ApplyThenFail", "SetCurrentModes", 1}} << 2u
            << 0u << QVariantMap{{"cdmaPrefMode", "8"}} << "cdma 8"
            << "put back";
        QTest::newRow("the put-back refused")
            << "lte" << qulonglong(0x1)
            << (halfBandWrite
                + QVariantList{QVariantList{"PassNext", "SetCurrentModes", 1u},
                               QVariantList{"FailMethod", "SetCurrentModes",
                                            QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized"), "polkit said no",
                                            1}})
            << 2u << 2u
            << QVariantMap{{"acqOrderCode", "\"03\""}, {"band", "\"3fffffff\""}, {"lteBand", "\"7fffffffffffffff\""}}
            << "03"
            << "the modem keeps part of the failed SetNetConfigurationEx";
    }

    void failedWriteIsPutBack()
    {
        QFETCH(QString, profile);
        QFETCH(qulonglong, lteBand);
        QFETCH(QVariantList, faults);
        QVERIFY(useProfile(profile,
                           profile == QLatin1String("cdma") ? QStringLiteral("KV-C150") : QStringLiteral("KV-L520")));
        const uint modeCalls = methodCalls(QStringLiteral("SetCurrentModes"));
        const uint bandCalls = methodCalls(QStringLiteral("SetCurrentBands"));
        for (const QVariant& fault : faults) {
            QVariantList call = fault.toList();
            const QString method = call.takeFirst().toString();
            QCOMPARE(m_fake->control(method, call).type(), QDBusMessage::ReplyMessage);
        }
        const bool cdma = profile == QLatin1String("cdma");
        QVERIFY(cdma ? KORV_NetSrv_SetCDMAPrefMod(KORV_CDMAPREFMODE_EVDO_ONLY) != 0
                     : KORV_NetSrv_SetNetConfigurationEx(configWith("03", kKeep, lteBand)) != 0);
        QTEST(methodCalls(QStringLiteral("SetCurrentModes")) - modeCalls, "modeCalls");
        QTEST(methodCalls(QStringLiteral("SetCurrentBands")) - bandCalls, "bandCalls");
        QFETCH(QVariantMap, card);
        for (auto it = card.begin(); it != card.end(); ++it)
            QCOMPARE(it.key() + " " + m_fake->state(it.key()), it.key() + " " + it.value().toString());
        // What the library reads is what the modem has, at once.
        _KORV_EN_CDMAPREFMODE mode = KORV_CDMAPREFMODE_NONE;
        const QString read = cdma ? (KORV_NetSrv_GetCDMAPrefMod(&mode) == 0 ? QStringLiteral("cdma %1").arg(mode)
                                                                            : QStringLiteral("<failed>"))
                                  : orderCode();
        QTEST(read, "read");
        _KORV_ST_NETCONFIGURATIONEX config{};
        QCOMPARE(KORV_NetSrv_GetNetConfigurationEx(&config), 0);
        if (!cdma)
            QCOMPARE(config.lteBand, kAllLteBands);
        QFETCH(QString, logged);
        QVERIFY2(warned(logged), qPrintable(warnings().join('\n')));
    }

    // A refused authorisation and a service vanishing in the middle of the
    // call: the write fails, says why, and changes nothing.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not authorised") << "Unauthorized"
                                        << "not authorised to change the modem";
        QTest::newRow("service vanishes") << "vanish"
                                          << "SetCurrentModes failed";
    }

    // Both rows must end alike: an error within the time limit, a warning with the reason, and the
    // order code from before.
    void refusedWrites()
    {
        QFETCH(QString, fault);
        QFETCH(QString, logged);
        const QString before = orderCode();
        if (fault == QLatin1String("vanish"))
            m_fake->control(QStringLiteral("VanishOnCall"), {QStringLiteral("SetCurrentModes"), 300u});
        else
            m_fake->control(QStringLiteral("FailMethod"), {QStringLiteral("SetCurrentModes"),
                                                           QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized"),
                                                           QStringLiteral("polkit said no"), 1});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(KORV_NetSrv_SetNetConfigurationEx(configWith("01", kKeep, kKeep)) != 0);
        // Bounds the wait at the ten-second limit plus half a second, so a vanished service cannot
        // hang the caller.
        QVERIFY(clock.elapsed() < 10500);
        QVERIFY2(warned(logged), qPrintable(warnings().join('\n')));
        QVERIFY(m_fake->waitForService(true));
        // Polled for the sake of the vanishing service: until the library has taken up the
        // returned modem, orderCode() gives "<failed>".
        QTRY_COMPARE(orderCode(), before);
    }

    // The caller's wait has a hard limit, whatever the service does: a
    // modem that never answers in time, one removed 10 ms into the call, a
    // service that stops (SIGSTOP) or leaves the bus in the middle of it.
    // A removal or the service leaving ends the wait at once. Nothing of
    // the write is left on the modem: a change it takes after the caller
    // stopped waiting is put back.
    void writeWaitIsBounded_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QVariantList>("faultArguments");
        QTest::addColumn<int>("waitLimitMs"); // a generous guard, not the expected time
        QTest::addColumn<QString>("ended");   // the library's last word on the write

        // The limit is 10 s; these guards say "within it" and "at once". The
        // late answer comes well after the limit, so that a caller woken late
        // on a busy machine does not find it already there. A
        // fault of SetCurrentBands comes after the modem took the new modes;
        // one that takes the modem or the service away comes first (there
        // would be nothing to put the modes back on).
        const QString putBack = QStringLiteral("the failed SetNetConfigurationEx was put back");
        QTest::newRow("unanswered") << "AnswerLate" << QVariantList{"SetCurrentBands", 12500u} << 11000 << putBack;
        QTest::newRow("modem removed 10 ms into the call")
            << "UnplugOnCall" << QVariantList{"SetCurrentModes", 10u} << 3000 << "the modem went away";
        QTest::newRow("service stopped") << "StopOnCall" << QVariantList{"SetCurrentBands"} << 11000 << putBack;
        QTest::newRow("service gone") << "VanishOnCall" << QVariantList{"SetCurrentModes", 500u} << 3000
                                      << "SetCurrentModes failed";
    }

    void writeWaitIsBounded()
    {
        QFETCH(QString, fault);
        QFETCH(QVariantList, faultArguments);
        QFETCH(int, waitLimitMs);
        const QString before = m_fake->state(QStringLiteral("acqOrderCode"));
        const QString lteBefore = m_fake->state(QStringLiteral("lteBand"));
        QCOMPARE(m_fake->control(fault, faultArguments).type(), QDBusMessage::ReplyMessage);
        QElapsedTimer clock;
        clock.start();
        // New modes and an LTE band.
        QVERIFY2(KORV_NetSrv_SetNetConfigurationEx(configWith("03", kKeep, 0x1)) != 0,
                 qPrintable(warnings().join('\n') + m_fake->output()));
        const qint64 waited = clock.elapsed();
        qInfo("the write failed after %lld ms", waited);
        QVERIFY2(waited < waitLimitMs, qPrintable(QStringLiteral("waited %1 ms").arg(waited)));

        // The modem answers late, or the service goes on: the write is over
        // once the library says how it ended.
        if (fault == QLatin1String("StopOnCall"))
            m_fake->resume();
        QFETCH(QString, ended);
        QTRY_VERIFY2_WITH_TIMEOUT(warned(ended), qPrintable(warnings().join('\n')), 20000);
        if (fault == QLatin1String("UnplugOnCall")) {
            QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_REMOVED), 1);
            m_fake->control(QStringLiteral("Plug"), {true});
        }
        QVERIFY(m_fake->waitForService(true));
        // The modem has what it had, and the library reads that.
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")) + m_fake->state(QStringLiteral("lteBand")),
                 before + lteBefore);
        QTRY_COMPARE(orderCode(), QStringLiteral("00"));
        // And takes the next write.
        QTRY_COMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("0201", kKeep, kKeep)), 0);
        QCOMPARE(m_fake->state(QStringLiteral("acqOrderCode")), QStringLiteral("\"0201\""));
    }

    // A search: Scan, the result through the network callback as a whole
    // record; any number of entries (the card's own networks: the
    // conformance test); a CDMA modem cannot search.
    void search_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("handedOver");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("1000 networks") << 1000 << 20;
    }

    void search()
    {
        QFETCH(int, entries);
        MmVariantMapList results;
        for (int i = 0; i < entries; ++i)
            results << QVariantMap{{"operator-code", QString::number(20000 + i)},
                                   {"operator-long", QString(10000, QLatin1Char('N'))},
                                   {"operator-short", QStringLiteral("N")},
                                   {"status", uint(MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE)},
                                   {"access-technology", uint(MM_MODEM_ACCESS_TECHNOLOGY_EDGE)}};
        m_fake->control(QStringLiteral("SetScanResults"), {QVariant::fromValue(results)});
        const uint scans = methodCalls(QStringLiteral("Scan"));
        QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
        QVERIFY(KORV_NetSrv_GetPLMNList() != 0); // one at a time
        QTRY_COMPARE(countOf(2, EVENT_NETSRV_PLMN_ALL), 1);
        const Event* result = lastOf(2, EVENT_NETSRV_PLMN_ALL);
        QVERIFY(!result->onCallerThread);
        const auto* list = reinterpret_cast<const _KORV_ST_PLMNLIST*>(result->payload.constData());
        QTEST(int(list->ucCount), "handedOver");
        if (entries > 0) {
            QCOMPARE(int(list->astItems[0].ucAccessTech), int(KORV_ACT_GSM)); // EDGE is 2G
            QCOMPARE(strlen(list->astItems[0].szLongName), sizeof list->astItems[0].szLongName - 1);
        }
        QCOMPARE(methodCalls(QStringLiteral("Scan")), scans + 1);
        m_fake->control(QStringLiteral("ClearScanResults"));
    }

    void cdmaModemCannotSearch()
    {
        QVERIFY(useProfile(QStringLiteral("cdma"), QStringLiteral("KV-C150")));
        const uint scans = methodCalls(QStringLiteral("Scan"));
        QVERIFY(KORV_NetSrv_GetPLMNList() != 0);
        QVERIFY(warned(QStringLiteral("cannot search")));
        QCOMPARE(methodCalls(QStringLiteral("Scan")), scans);
        // Its preferred mode is the CDMA modes.
        _KORV_EN_CDMAPREFMODE mode = KORV_CDMAPREFMODE_NONE;
        QCOMPARE(KORV_NetSrv_SetCDMAPrefMod(KORV_CDMAPREFMODE_EVDO_ONLY), 0);
        QCOMPARE(m_fake->state(QStringLiteral("cdmaPrefMode")), QStringLiteral("4"));
        QCOMPARE(KORV_NetSrv_GetCDMAPrefMod(&mode), 0);
        QCOMPARE(int(mode), int(KORV_CDMAPREFMODE_EVDO_ONLY));
    }

    // Registration: Register(code) or Register(""), without blocking the
    // caller; the mode asked for is what GetCurPlmn reports.
    void registration_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("registered");
        QTest::newRow("manual") << int(KORV_REGMODE_MANUAL) << "00102"
                                << "00102";
        QTest::newRow("automatic") << int(KORV_REGMODE_AUTO) << ""
                                   << "00101";
    }

    void registration()
    {
        QFETCH(int, mode);
        QFETCH(QString, code);
        _KORV_ST_PLMNTYPE plmn{};
        strncpy(plmn.szNumeric, qPrintable(code), sizeof plmn.szNumeric - 1);
        plmn.ucAccessTech = KORV_ACT_UTRAN;
        // The modem takes seconds; the caller is back long before, even on a
        // busy machine.
        const int registerMs = 3000;
        m_fake->setState(QStringLiteral("registerDelayMs"), QString::number(registerMs));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(KORV_NetSrv_SelectCurPlmn(mode, plmn), 0);
        QVERIFY2(clock.elapsed() < registerMs, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QTRY_COMPARE(lastArguments(QStringLiteral("Register")), QVariantList{code});
        // A fresh modem may announce its home network first: wait for the
        // network the registration ends on, not for the first announcement.
        QFETCH(QString, registered);
        int readMode = -1;
        _KORV_ST_PLMNTYPE current{};
        QTRY_VERIFY_WITH_TIMEOUT(countOf(2, EVENT_SRV_MS_AVAILABLE) > 0
                                     && KORV_NetSrv_GetCurPlmn(&readMode, &current) == 0
                                     && QString::fromLatin1(current.szNumeric) == registered,
                                 HangGuard::ms(registerMs + 10000));
        QCOMPARE(readMode, mode);
        QCOMPARE(QByteArray(lastOf(2, EVENT_SRV_MS_AVAILABLE)->payload.constData(), 4),
                 QByteArray("\x02\x00\x00\x00", 4));
        int status = 0;
        QCOMPARE(KORV_NetSrv_GetSrvStatus(&status), 0);
        QCOMPARE(status, int(KORV_SRV_STATUS_REGISTERED));
    }

    // A mode change of another capability restarts the modem under a new
    // path: no removal meanwhile, an arrival and the end of the change.
    void modeChangeRestartsTheModem()
    {
        QVERIFY(useProfile(QStringLiteral("multimode"), QStringLiteral("KV-M800")));
        clearEvents();
        const QString before =
            m_fake->control(QStringLiteral("ModemPath")).arguments().value(0).value<QDBusObjectPath>().path();
        const int finished = ModemManagerControl::modeChangesFinished();
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("0407", kKeep, kKeep)), 0);
        QCOMPARE(lastArguments(QStringLiteral("SetCurrentCapabilities")).value(0).toUInt(),
                 uint(MM_MODEM_CAPABILITY_CDMA_EVDO));
        QTRY_COMPARE(ModemManagerControl::modeChangesFinished(), finished + 1);
        QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_INIT_FINISH), 1);
        QCOMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_REMOVED), 0);
        const QString after =
            m_fake->control(QStringLiteral("ModemPath")).arguments().value(0).value<QDBusObjectPath>().path();
        QVERIFY(after != before);
        QVERIFY(DeviceBackend::description().contains(after));
        int current = -1;
        unsigned char multiMode = 0;
        int modes[10];
        int count = 10;
        QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(&multiMode, modes, &count, &current), 0);
        QCOMPARE(current, 2); // CDMA
        QCOMPARE(m_fake->state(QStringLiteral("currentMode")), QStringLiteral("2"));
    }

    // What Debian's own client sets is what the library then reads.
    void mmcliChangesAreRead_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("read");

        QTest::newRow("allowed 2g|3g, preferred 3g")
            << "lte"
            << "KV-L520" << QStringList{"--set-allowed-modes=2g|3g", "--set-preferred-mode=3g"} << "order 0201";
        QTest::newRow("allowed 4g") << "lte"
                                    << "KV-L520" << QStringList{"--set-allowed-modes=4g"} << "order 03";
        QTest::newRow("current bands") << "lte"
                                       << "KV-L520" << QStringList{"--set-current-bands=dcs|eutran-3"}
                                       << "bands GSM/GPRS/EDGE 1800 MHz; E-UTRAN band 3";
        QTest::newRow("register in operator")
            << "lte"
            << "KV-L520" << QStringList{"--3gpp-register-in-operator=00102"} << "network 00102";
        QTest::newRow("cdma EVDO only") << "cdma"
                                        << "KV-C150" << QStringList{"--set-allowed-modes=3g"} << "cdma 4";
    }

    void mmcliChangesAreRead()
    {
        QFETCH(QString, profile);
        QFETCH(QString, name);
        QFETCH(QStringList, arguments);
        const QString reason = MmcliRun::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        QVERIFY(useProfile(profile, name));
        const MmcliRun run = MmcliRun::run(QStringList{"-m", "any"} + arguments);
        QVERIFY2(run.clean(), qPrintable(run.output));
        const auto library = [] {
            _KORV_ST_NETCONFIGURATIONEX config{};
            _KORV_ST_BANDLIST bands{};
            _KORV_ST_BANDLIST lteBands{};
            _KORV_ST_BANDLIST orders{};
            if (KORV_NetSrv_GetNetConfigurationEx(&config) != 0
                || KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) != 0)
                return QStringList{QStringLiteral("<failed>")};
            const QStringList names = bandNames(bands, config.band) + bandNames(lteBands, config.lteBand);
            KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders);
            _KORV_ST_PLMNTYPE network{};
            int mode = 0;
            _KORV_EN_CDMAPREFMODE cdma{};
            return QStringList{
                QStringLiteral("order ") + QString::fromLatin1(config.acqOrderCode),
                QStringLiteral("bands ") + names.join(QStringLiteral("; ")),
                QStringLiteral("network ")
                    + (KORV_NetSrv_GetCurPlmn(&mode, &network) == 0 ? QString::fromLatin1(network.szNumeric)
                                                                    : QString()),
                QStringLiteral("cdma ") + (KORV_NetSrv_GetCDMAPrefMod(&cdma) == 0 ? QString::number(cdma) : QString())};
        };
        QFETCH(QString, read);
        QTRY_VERIFY2(library().contains(read), qPrintable(library().join(QLatin1Char('\n'))));
    }

    // The modem CONNMGR_MODEM names, by index or equipment identifier;
    // naming none leaves the library without a modem.
    void modemChoice_data()
    {
        // "equipment" is a marker: the test replaces it with the identifier the current modem
        // reports.
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("found");
        QTest::newRow("the first") << "" << true;
        QTest::newRow("index 0") << "0" << true;
        QTest::newRow("index 1: none") << "1" << false;
        QTest::newRow("its equipment identifier") << "equipment" << true;
        QTest::newRow("another identifier") << "123456789012345" << false;
    }

    void modemChoice()
    {
        QFETCH(QString, wanted);
        QFETCH(bool, found);
        if (wanted == QLatin1String("equipment")) {
            const QString path =
                m_fake->control(QStringLiteral("ModemPath")).arguments().value(0).value<QDBusObjectPath>().path();
            // The generated proxy, as the library reads the modem: a
            // QDBusInterface would build a metaobject from the object's
            // introspection, which Qt 6.4's QtDBus never frees.
            MmModemProxy modem(QLatin1String(FakeModemService::serviceName), path, m_bus.connection());
            wanted = modem.equipmentIdentifier();
            QVERIFY(!wanted.isEmpty());
        }
        struct Unset
        {
            ~Unset() { qunsetenv("CONNMGR_MODEM"); }
        } unset;
        qputenv("CONNMGR_MODEM", wanted.toUtf8());
        const int arrivals = ModemManagerControl::arrivals();
        m_fake->control(QStringLiteral("RecreateModem"));
        if (found) {
            QTRY_VERIFY(ModemManagerControl::arrivals() > arrivals);
            QCOMPARE(deviceName(), QStringLiteral("KV-L520"));
            return;
        }
        QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_REMOVED), 1);
        QTRY_VERIFY(m_fake->control(QStringLiteral("ModemPath")).arguments().value(0).value<QDBusObjectPath>().path()
                    != QLatin1String("/"));
        QVERIFY(ModemManagerControl::settle());
        QCOMPARE(ModemManagerControl::arrivals(), arrivals);
        QCOMPARE(deviceName(), QStringLiteral("<failed>"));
        QVERIFY(warned(QStringLiteral("GetDeviceName failed: no modem")));
    }

    // Connection status: one entry per connected bearer. Settings: the
    // host's store, as on the simulated card.
    void connectionsAndSettings()
    {
        // Starting values that a successful call has to replace or confirm: with no bearer
        // connected the count must become 0 and the list stay null.
        _KORV_ST_CONNECTION* list = nullptr;
        int count = -1;
        QCOMPARE(KORV_NetConnectSrv_GetConnectionStatus(&list, &count), 0);
        QCOMPARE(count, 0);
        QVERIFY(!list);
        m_fake->setState(QStringLiteral("connections"), QStringLiteral("1"));
        // Each read hands out a list of its own: the one read before goes
        // back first.
        const auto oneConnection = [&] {
            // Frees the list of the previous poll before asking again, otherwise each round would
            // leak one. The first round passes null.
            KORV_NetConnectSrv_ReleaseConnectionStatus(list);
            list = nullptr;
            return KORV_NetConnectSrv_GetConnectionStatus(&list, &count) == 0 && count == 1;
        };
        QTRY_VERIFY(oneConnection());
        QVERIFY(list);
        QVERIFY2(QByteArray(list[0].szProfileName).startsWith("/org/freedesktop/ModemManager1/Bearer/"),
                 list[0].szProfileName);
        QCOMPARE(int(list[0].ulState), 1);
        QCOMPARE(KORV_NetConnectSrv_ReleaseConnectionStatus(list), 0);

        const QString section = QStringLiteral("NetSetting");
        const QString key = QStringLiteral("mmBackendCheck");
        // The C API takes UTF-16 text as unsigned short pointers. The strings are named variables
        // so that their buffers live through the call.
        QCOMPARE(KORV_SetSettings(reinterpret_cast<const unsigned short*>(section.utf16()),
                                  reinterpret_cast<const unsigned short*>(key.utf16()),
                                  reinterpret_cast<const unsigned short*>(u"1")),
                 0);
        // Read back by the host's own helper, which proves that both sides use the same store.
        QCOMPARE(CommonUtils::GetSettings(section, key), QStringLiteral("1"));
    }

    // Properties of a wrong type or missing: the calls that need them fail
    // with a log line; the others answer.
    void badProperties_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value"); // invalid: removed
        // Each row breaks one property, and the name says how. "PowerState signed" has the right
        // number with the wrong D-Bus type, and "CurrentModes as a number" puts a plain integer
        // where a pair is expected.
        QTest::newRow("State as a string") << "State" << QVariant(QStringLiteral("registered"));
        QTest::newRow("Model missing") << "Model" << QVariant();
        // D-Bus strings are valid UTF-8; a name that is not comes as bytes.
        QTest::newRow("Model as bytes, not UTF-8") << "Model" << QVariant(QByteArray("\xff\xfeKV", 4));
        QTest::newRow("PowerState signed") << "PowerState" << QVariant(int(MM_MODEM_POWER_STATE_ON));
        QTest::newRow("CurrentModes as a number") << "CurrentModes" << QVariant(7u);
    }

    void badProperties()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        if (value.isValid())
            m_fake->control(QStringLiteral("OverrideProperty"), {QStringLiteral(MM_DBUS_INTERFACE_MODEM), property,
                                                                 QVariant::fromValue(QDBusVariant(value))});
        else
            m_fake->control(QStringLiteral("RemoveProperty"), {QStringLiteral(MM_DBUS_INTERFACE_MODEM), property});
        // The change reaches the library as it would from the service: the
        // modem comes back with it.
        m_fake->control(QStringLiteral("RecreateModem"));
        QTRY_COMPARE(countOf(1, KORV_EVENT_DEV_DEVICE_INIT_FINISH), 1);
        int status = 0;
        _KORV_ST_RFSWITCH rf{};
        _KORV_ST_NETCONFIGURATIONEX config{};
        const bool stateRead = KORV_DevSrv_GetDevStatus(&status) == 0;
        const bool nameRead = deviceName() != QLatin1String("<failed>");
        const bool rfRead = KORV_DevSrv_GetRFSwitch(&rf) == 0;
        const bool configRead = KORV_NetSrv_GetNetConfigurationEx(&config) == 0;
        QCOMPARE(stateRead, property != QLatin1String("State"));
        QCOMPARE(nameRead, property != QLatin1String("Model"));
        QCOMPARE(rfRead, property != QLatin1String("PowerState"));
        QCOMPARE(configRead, property != QLatin1String("CurrentModes"));
        QVERIFY2(warned(QStringLiteral("device library:")), qPrintable(warnings().join('\n')));
        m_fake->control(QStringLiteral("ClearOverrides"));
    }
};

// Runs the tests with a QCoreApplication: the bus and the polling need an event loop, but no
// display.
QTEST_GUILESS_MAIN(TestMmBackend)
#include "tst_mm_backend.moc"
