// The simulated data card behind libsdk.so.1: what callers write changes what
// they read back, events arrive on the library's own thread, lists go back
// to the library, and faults can be injected.
#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "TestSupport.h"
#include "korv_sdk.h"

#include <QAtomicInt>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
// One callback call, kept for checking later on the test's thread. The payload is a deep copy. A
// null payload means the library passed a null pointer, which is different from an empty one.
struct Delivery
{
    int event;
    QByteArray payload;
    Qt::HANDLE thread;
};

// What one kind of callback received.
struct Recorder
{
    // Callbacks record on the library's thread while a test may be reading, so each access to the
    // list takes this lock.
    QMutex mutex;
    QList<Delivery> deliveries;

    // The size comes from the caller because the library's callbacks get no length with their
    // data. Null data is stored as a null QByteArray, and its size is then ignored.
    void record(int event, void* data, int size)
    {
        QMutexLocker lock(&mutex);
        deliveries << Delivery{event, data ? QByteArray(static_cast<const char*>(data), size) : QByteArray(),
                               QThread::currentThreadId()};
    }
    // Only the event codes, in order of arrival, as a list of their own that a test can compare
    // without holding the lock.
    QList<int> events()
    {
        QMutexLocker lock(&mutex);
        QList<int> result;
        for (const Delivery& delivery : deliveries)
            result << delivery.event;
        return result;
    }
    QList<Delivery> all()
    {
        QMutexLocker lock(&mutex);
        return deliveries;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        deliveries.clear();
    }
};

// These are globals because the callbacks are plain functions without a user pointer. There is one
// recorder for each kind of callback, so a test can tell who received an event.
Recorder g_netEvents;
Recorder g_initEvents;
Recorder g_mgrEvents;

int onNetEvent(int event, void* data)
{
    // Reads a whole record for a search result and four bytes for any other event. This relies on
    // the library padding shorter payloads, which eventDataIsAWholeRecord checks; otherwise the
    // copy would run past the data.
    g_netEvents.record(event, data, event == EVENT_NETSRV_PLMN_ALL ? int(sizeof(_KORV_ST_PLMNLIST)) : 4);
    return 1;
}

int onInitEvent(int event, void* data)
{
    // Size 0, because the tests look only at the event codes of this kind and of the manager kind
    // below.
    g_initEvents.record(event, data, 0);
    return 1;
}

int onMgrEvent(int event, void* data)
{
    g_mgrEvents.record(event, data, 0);
    return 1;
}

QAtomicInt g_slowCalls;
// True exactly while onSlowEvent is running, so a test can wait until it is inside the callback
// and later check that it has left.
std::atomic<bool> g_slowInside{false};
int onSlowEvent(int, void*)
{
    g_slowInside = true;
    QThread::msleep(30);
    // Counted before the flag is cleared, so whoever sees the flag false after a call also sees
    // that call in the counter.
    g_slowCalls.fetchAndAddOrdered(1);
    g_slowInside = false;
    return 1;
}

QAtomicInt g_selfRemovingCalls;
// Unregisters itself from the library's thread. An unregister that waited for running callbacks
// without exempting the calling thread would wait for itself here and never return.
int onSelfRemovingEvent(int, void*)
{
    g_selfRemovingCalls.fetchAndAddOrdered(1);
    KORV_NetSrv_UnRegisterNetSrvEvent(onSelfRemovingEvent);
    return 1;
}

// Zeroed first and copied with one byte to spare, so szNumeric is terminated even when a code is
// too long; the excess is cut off.
_KORV_ST_PLMNTYPE plmnRecord(const char* code, unsigned char act)
{
    _KORV_ST_PLMNTYPE plmn;
    memset(&plmn, 0, sizeof plmn);
    strncpy(plmn.szNumeric, code, sizeof plmn.szNumeric - 1);
    plmn.ucAccessTech = act;
    return plmn;
}

// The result of the call is ignored. Since the record is zeroed first, a refused call shows up as
// an empty order code and zero bands, not as stack garbage.
_KORV_ST_NETCONFIGURATIONEX readConfig()
{
    _KORV_ST_NETCONFIGURATIONEX config;
    memset(&config, 0, sizeof config);
    KORV_NetSrv_GetNetConfigurationEx(&config);
    return config;
}

// Starts from the card's current record, so the fields not named here go back unchanged. The code
// must fit acqOrderCode with its terminator, as the copy is not bounded.
_KORV_ST_NETCONFIGURATIONEX configWith(const char* code, unsigned long long band, unsigned long long lteBand)
{
    _KORV_ST_NETCONFIGURATIONEX config = readConfig();
    // Clears the tail of a longer code: with "030201" in the field, copying "00" alone would leave
    // "201" behind the terminator.
    memset(config.acqOrderCode, 0, sizeof config.acqOrderCode);
    strcpy(config.acqOrderCode, code);
    config.band = band;
    config.lteBand = lteBand;
    return config;
}

// An empty string stands for a card that reports no current network, so tests compare with
// QString() for lost service.
QString currentCode()
{
    int mode = -1;
    _KORV_ST_PLMNTYPE plmn;
    if (KORV_NetSrv_GetCurPlmn(&mode, &plmn) != 0)
        return QString();
    return QString::fromLatin1(plmn.szNumeric);
}

// Loads `profile` with waiting times short enough for tests.
bool useProfile(const QString& profile)
{
    // The profile is loaded first because the waiting times are part of the card's state and would
    // be replaced by a later load. The chain stops at the first failure and reports it.
    return SimCard::loadProfile(profile) && SimCard::set("searchDelayMs", 20) && SimCard::set("registerDelayMs", 20)
           && SimCard::set("initDelayMs", 20);
}

// The text ends at the first zero byte, or after `size` bytes if the field has none, because mid()
// returns a terminated copy.
QString text(const QByteArray& bytes, int offset, int size)
{
    return QString::fromLatin1(bytes.mid(offset, size).constData());
}
}

// Each test starts on the lte card with one callback of each of the three kinds registered and
// empty recorders. A test that registers more callbacks or takes lists must give them back, as
// cleanup() checks both.
class TestSimCard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void profilesCarryTheFixedNames_data();
    void profilesCarryTheFixedNames();
    void everyProfileIsListed();
    void profileByPath();
    void brokenProfileKeepsTheCard();
    void namesAreCutToTheirBuffers();
    void stateKeysRoundTrip();
    void unknownKeyIsRefused();
    void linesGoOnTheLibraryCategory();
    void listEntriesThatDoNotFitAreRefused();

    void multiModeStatusTellsTheNeededSize();
    void multiModeFlagOnlyQuery();

    void bandListsAreAllocatedAndReleased();
    void cardWithoutLteReportsEmptyLteLists();
    void refillingAListGivesTheOldStorageBack();
    void foreignListIsNotFreed();
    void pnnListAllocatedAndReleased();
    void connectionListAllocatedAndReleased();
    void refusedListCallsHandOutNothing();
    void listsGoBackAfterTheCardIsGone();

    void netConfigurationSetChangesGet();
    void keepBandValueKeepsTheBand();
    void unsupportedOrderCodeIsRejected();
    void multiModeCurrentModeFollowsOrder_data();
    void multiModeCurrentModeFollowsOrder();
    void cdmaPreferredMode_data();
    void cdmaPreferredMode();

    void searchPayloadLayout();
    void secondSearchWhileOneRunsFails();
    void registration_data();
    void registration();
    void failedRegistrationWithoutServiceLosesIt();
    void serviceStaysWhileRegistrationRuns();
    void automaticRegistrationGoesHome();
    void orderChangeMovesRegistrationToAllowedTechnology();
    void selectRecordIsKept();

    void eventsArriveOnOneLibraryThread();
    void eventDataIsAWholeRecord_data();
    void eventDataIsAWholeRecord();
    void callbackRegisteredTwiceIsCalledOnce();
    void noCallbackAfterUnregister();
    void unregisterFromInsideCallback();
    void plugOutAndIn();
    void unplugDropsPendingSearchAndRegistration();

    void faultInjection();
    void callsAreCounted();
    void settingsReachTheHostStore();
    void concurrentCallers();
};

// Before anything loads a profile, the first call finds the lte card ready,
// though the library reads that profile only then.
void TestSimCard::initTestCase()
{
    // 25 bytes hold the 24 characters the library writes at most and the terminator;
    // namesAreCutToTheirBuffers checks that limit.
    char name[25] = {};
    QCOMPARE(KORV_DevSrv_GetDeviceName(name), 0);
    QCOMPARE(QString::fromLatin1(name), QStringLiteral("KV-L520"));
    QCOMPARE(SimCard::profileName(), QStringLiteral("lte"));
}

void TestSimCard::init()
{
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    QVERIFY(useProfile(QStringLiteral("lte")));
    KORV_NetSrv_RegisterNetSrvEvent(onNetEvent);
    KORV_DevSrv_RegisterDevInitEventCallback(onInitEvent);
    KORV_DevSrv_RegisterDevMgrCallback(onMgrEvent);
    // The recorders are global and still hold what the previous test received.
    g_netEvents.clear();
    g_initEvents.clear();
    g_mgrEvents.clear();
}

void TestSimCard::cleanup()
{
    KORV_NetSrv_UnRegisterNetSrvEvent(onNetEvent);
    KORV_DevSrv_UnRegisterDevInitEventCallback(onInitEvent);
    KORV_DevSrv_UnRegisterDevMgrCallback(onMgrEvent);
    // Lets whatever is still queued or delayed finish before the checks, so that no test's events
    // run into the next one.
    SimCard::flushEvents();
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    // Turns a list that any test forgot to release into a failure of that test.
    QCOMPARE(SimCard::liveStorageCount(), 0);
}

// ---- identity and profiles --------------------------------------------------------

void TestSimCard::profilesCarryTheFixedNames_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("customizeName");
    QTest::addColumn<int>("productType");
    QTest::addColumn<bool>("multiMode");
    // Whether the third list of GetBandListAndOrderEx has entries. The column is compared with
    // that list's count, not with the device's technology.
    QTest::addColumn<bool>("lteOrders");
    QTest::newRow("wcdma") << "wcdma"
                           << "KV-W210"
                           << "KV_STANDARD" << 0 << false << false;
    QTest::newRow("lte") << "lte"
                         << "KV-L520"
                         << "KV_OPALTEL" << 0 << false << true;
    QTest::newRow("tdscdma") << "tdscdma"
                             << "KV-T310"
                             << "KV_STANDARD" << 2 << false << false;
    QTest::newRow("cdma") << "cdma"
                          << "KV-C150"
                          << "KV_STANDARD" << 1 << false << true;
    QTest::newRow("multimode") << "multimode"
                               << "KV-M800"
                               << "KV_BRIGHTNET" << 0 << true << true;
}

void TestSimCard::profilesCarryTheFixedNames()
{
    QFETCH(QString, profile);
    QFETCH(QString, deviceName);
    QFETCH(QString, customizeName);
    QFETCH(int, productType);
    QFETCH(bool, multiMode);
    QFETCH(bool, lteOrders);

    QVERIFY(useProfile(profile));
    QCOMPARE(SimCard::profileName(), profile);
    char device[25];
    char customize[129];
    QCOMPARE(KORV_DevSrv_GetDeviceName(device), 0);
    QCOMPARE(KORV_DevSrv_GetCustomizeName(customize), 0);
    QCOMPARE(QString::fromLatin1(device), deviceName);
    QCOMPARE(QString::fromLatin1(customize), customizeName);
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    QCOMPARE(KORV_DevSrv_GetProductType(&type), 0);
    QCOMPARE(int(type), productType);
    // Starts at 7 so that a call that succeeds without writing the flag is noticed on the cards
    // without multi-mode.
    unsigned char flag = 7;
    QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(&flag, nullptr, nullptr, nullptr), 0);
    QCOMPARE(flag != 0, multiMode);

    int status = 0;
    QCOMPARE(KORV_DevSrv_GetDevStatus(&status), 0);
    QCOMPARE(status, int(KORV_DEV_STATUS_READY));
    QCOMPARE(KORV_DevSrv_GetSimStatus(&status), 0);
    QCOMPARE(status, int(KORV_SIM_STATUS_READY));
    QCOMPARE(KORV_NetSrv_GetSrvStatus(&status), 0);
    QCOMPARE(status, int(KORV_SRV_STATUS_REGISTERED));
    QVERIFY(!currentCode().isEmpty());

    const QVariantList networks = SimCard::get("networks").toList();
    QVERIFY(networks.size() >= 4 && networks.size() <= 6);
    int current = 0;
    for (const QVariant& network : networks) {
        const QString code = network.toMap().value("code").toString();
        QVERIFY2(code.startsWith("001") || code.startsWith("999"), qPrintable(code));
        // The comparison adds 0 or 1, so `current` counts the networks marked as current; a
        // profile must have exactly one.
        current += network.toMap().value("status").toInt() == KORV_PLMN_STATUS_CURRENT;
    }
    QCOMPARE(current, 1);
    QVERIFY(!SimCard::get("pnn").toList().isEmpty());
    QVERIFY(!SimCard::get("homeNetwork").toString().isEmpty());

    // Zeroed before use, because a filled record passed to the call has its old storage given
    // back, as refillingAListGivesTheOldStorageBack shows. Stray pointers must not look like such
    // a list.
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    QVERIFY(bands.usCount > 0);
    QCOMPARE(orders.usCount != 0, lteOrders);
    // Needed for the storage count in cleanup() to come out at zero.
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
}

void TestSimCard::everyProfileIsListed()
{
    const QStringList names = SimCard::profileNames();
    for (const char* name : {"wcdma", "lte", "tdscdma", "cdma", "multimode"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
}

void TestSimCard::profileByPath()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tiny.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The profile gives neither a registered code nor a service status. The card derives both from
    // its one network, whose status is 2, and so starts registered on 00109.
    file.write(R"({"deviceName": "KV-X1", "productType": 3, "networks": [
                   {"code": "00109", "short": "T", "long": "Tiny", "act": 2, "status": 2}]})");
    // Closed before loading, so that the buffered text is in the file when the library reads it.
    file.close();
    QVERIFY(SimCard::loadProfile(path));
    // A profile loaded by path takes its name from the file name without directory and extension.
    QCOMPARE(SimCard::profileName(), QStringLiteral("tiny"));
    QCOMPARE(SimCard::get("deviceName").toString(), QStringLiteral("KV-X1"));
    QCOMPARE(SimCard::get("registeredCode").toString(), QStringLiteral("00109"));
    QCOMPARE(SimCard::get("srvStatus").toInt(), int(KORV_SRV_STATUS_REGISTERED));
}

void TestSimCard::brokenProfileKeepsTheCard()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The valid device name comes with an unknown key. It must not be taken over: a profile is
    // applied whole or not at all.
    file.write(R"({"deviceName": "KV-X2", "noSuchKey": 1})");
    file.close();
    // A lasting fault serves as a marker. Loading a profile clears the faults, so if this one
    // still works at the end, the failed loads did not reset the card halfway.
    SimCard::failNext("GetDevStatus", -1);
    // The unknown key gives two warnings, one for the key and one for the load, while the missing
    // profile gives only the second. QtTest also fails the test when an announced message does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unknown key"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not loaded"));
    QVERIFY(!SimCard::loadProfile(path));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not loaded"));
    QVERIFY(!SimCard::loadProfile("no-such-profile"));
    QCOMPARE(SimCard::profileName(), QStringLiteral("lte"));
    QCOMPARE(SimCard::get("deviceName").toString(), QStringLiteral("KV-L520"));
    // Nothing was reset either.
    int status = 0;
    QVERIFY(KORV_DevSrv_GetDevStatus(&status) != 0);
}

void TestSimCard::namesAreCutToTheirBuffers()
{
    QVERIFY(SimCard::set("deviceName", QString(40, 'D')));
    QVERIFY(SimCard::set("customizeName", QString(200, 'C')));
    // Larger than the 25 bytes a caller would provide, so writing too far shows up in the 'x'
    // filling instead of damaging memory.
    char device[40];
    memset(device, 'x', sizeof device);
    QCOMPARE(KORV_DevSrv_GetDeviceName(device), 0);
    // Bytes 0 to 23 hold the name and byte 24 the terminator; bytes 25 to 39 must still be 'x'.
    QCOMPARE(QByteArray(device), QByteArray(24, 'D'));
    QCOMPARE(QByteArray(device + 25, 15), QByteArray(15, 'x'));
    char customize[160];
    memset(customize, 'x', sizeof customize);
    QCOMPARE(KORV_DevSrv_GetCustomizeName(customize), 0);
    QCOMPARE(QByteArray(customize), QByteArray(128, 'C'));
    // The same limit for the longer name: 128 characters, the terminator at index 128, and index
    // 129 untouched.
    QCOMPARE(customize[129], 'x');
    QVERIFY(KORV_DevSrv_GetDeviceName(nullptr) != 0);
}

void TestSimCard::stateKeysRoundTrip()
{
    // The multi-mode card is used so that keys such as "multiMode" and "modes" have a real value
    // to carry.
    QVERIFY(useProfile("multimode"));
    const QStringList keys = {"present",       "deviceName",   "customizeName", "productType",   "devStatus",
                              "simStatus",     "pinReady",     "cardLock",      "rfSwitch",      "connections",
                              "multiMode",     "modes",        "currentMode",   "bands",         "lteBands",
                              "lteOrders",     "acqOrderCode", "band",          "lteBand",       "supportedOrders",
                              "cdmaPrefMode",  "networks",     "pnn",           "homeNetwork",   "registeredCode",
                              "registeredAct", "regMode",      "srvStatus",     "searchDelayMs", "registerDelayMs",
                              "initDelayMs"};
    for (const QString& key : keys) {
        const QVariant value = SimCard::get(key);
        QVERIFY2(value.isValid(), qPrintable(key));
        // Sets each key to the value just read, so whatever form get() returns must also be
        // accepted by set() and read back equal.
        QVERIFY2(SimCard::set(key, value), qPrintable(key));
        QCOMPARE(SimCard::get(key), value);
    }

    // The list is in the order software switch, hardware switch; 1 and 0 differ so that swapping
    // them would be noticed.
    QVERIFY(SimCard::set("rfSwitch", QVariantList{1, 0}));
    _KORV_ST_RFSWITCH rf{};
    QCOMPARE(KORV_DevSrv_GetRFSwitch(&rf), 0);
    QCOMPARE(rf.swState, 1u);
    QCOMPARE(rf.hwState, 0u);
    QVERIFY(SimCard::set("cardLock", 2));
    unsigned char lock = 0, second = 9, third = 9;
    QCOMPARE(KORV_DevSrv_GetCardLockStatus(&lock, &second, &third), 0);
    QCOMPARE(int(lock), int(KORV_CARD_LOCKED));
    // Bands are written as hexadecimal text. The 0x prefix is accepted on input, but reading
    // returns the digits alone.
    QVERIFY(SimCard::set("band", "0x80"));
    QCOMPARE(readConfig().band, 0x80ULL);
    QCOMPARE(SimCard::get("band").toString(), QStringLiteral("80"));
}

void TestSimCard::unknownKeyIsRefused()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot set"));
    QVERIFY(!SimCard::set("noSuchKey", 1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot set"));
    // A known key with too short a list is refused as well, and the check below shows that the
    // single value was not applied to the first switch.
    QVERIFY(!SimCard::set("rfSwitch", QVariantList{1}));
    QCOMPARE(SimCard::get("rfSwitch").toList(), (QVariantList{1, 1}));
    QVERIFY(!SimCard::get("noSuchKey").isValid());
}

// The library's lines carry its category, so the logging rules switch them
// like the plugin's.
void TestSimCard::linesGoOnTheLibraryCategory()
{
    // Static, because a message handler is a plain function pointer and its lambda cannot capture
    // anything.
    static QStringList categories;
    categories.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& message) {
            // Other messages are left out, so the list counts only the lines caused by the three
            // calls below.
            if (message.startsWith(QLatin1String("simulated card: cannot set")))
                categories << QLatin1String(context.category);
        });
    SimCard::set("noSuchKey", 1);
    // Switches off this category's warnings for the second call alone. Three calls therefore leave
    // two entries, from the first and the third.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.sdk.warning=false"));
    SimCard::set("noSuchKey", 1);
    QLoggingCategory::setFilterRules(QString());
    SimCard::set("noSuchKey", 1);
    // Restored before the comparison: a failing QCOMPARE returns from the function at once and
    // would otherwise leave this handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(categories, (QStringList{"connmgr.sdk", "connmgr.sdk"}));
}

void TestSimCard::listEntriesThatDoNotFitAreRefused()
{
    // Read before the bad values are tried, so each list can be compared as a whole afterwards.
    const QVariant bands = SimCard::get("bands");
    const QVariant networks = SimCard::get("networks");
    const QVariant pnn = SimCard::get("pnn");
    const QVariantMap band{{"band", "80"}, {"name", "GSM 1800"}};
    const QVariantMap network{{"code", "00103"}, {"short", "N"}, {"long", "New"}, {"act", 2}};
    const QVariantMap name{{"code", "00103"}, {"name", "New"}};
    // Three rows put a good entry before the bad one, so a list applied entry by entry until the
    // first error would show. The others try a band that is no number, a value that is no list, an
    // empty code and a status that is no number.
    const struct
    {
        const char* key;
        QVariant value;
    } refused[] = {
        {"bands", QVariantList{band, QVariantMap{{"band", "80"}}}},
        {"bands", QVariantList{QVariantMap{{"band", "zz"}, {"name", "Bad"}}}},
        {"bands", QVariant(QStringLiteral("80"))},
        {"networks", QVariantList{network, QVariantMap{{"code", "00104"}, {"short", "N"}}}},
        {"networks", QVariantList{QVariantMap{{"code", ""}, {"act", 2}}}},
        {"networks", QVariantList{QVariantMap{{"code", "00104"}, {"act", 2}, {"status", "x"}}}},
        {"pnn", QVariantList{name, QVariantMap{{"code", "00104"}}}},
    };
    for (const auto& entry : refused) {
        // Announced once per entry, as each refused value has to bring its own warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot set"));
        QVERIFY2(!SimCard::set(entry.key, entry.value), entry.key);
    }
    QCOMPARE(SimCard::get("bands"), bands);
    QCOMPARE(SimCard::get("networks"), networks);
    QCOMPARE(SimCard::get("pnn"), pnn);

    // Entries that fit replace the list; a network's status is optional.
    QVERIFY(SimCard::set("bands", QVariantList{band}));
    QCOMPARE(SimCard::get("bands").toList(), QVariantList{band});
    QVERIFY(SimCard::set("networks", QVariantList{network}));
    // The list is not compared as a whole, because the card adds the status that the given network
    // lacked.
    QCOMPARE(SimCard::get("networks").toList().size(), 1);
    QCOMPARE(SimCard::get("networks").toList().first().toMap().value("status").toInt(),
             int(KORV_PLMN_STATUS_AVAILABLE));
    QVERIFY(SimCard::set("pnn", QVariantList{name}));
    QCOMPARE(SimCard::get("pnn").toList(), QVariantList{name});
}

// ---- multi-mode status -----------------------------------------------------------

void TestSimCard::multiModeStatusTellsTheNeededSize()
{
    QVERIFY(useProfile("multimode"));
    unsigned char flag = 0;
    int modes[5] = {-1, -1, -1, -1, -1};
    // `count` is the capacity on the way in and the needed number on the way out. With room for 2
    // of 5 modes the call fails, sets it to 5 and leaves the array alone.
    int count = 2;
    int current = -1;
    QVERIFY(KORV_DevSrv_GetMultiModeCardStatus(&flag, modes, &count, &current) != 0);
    QCOMPARE(count, 5);
    QCOMPARE(modes[0], -1);
    // Goes through with the count the first call left, which is how a caller is meant to size its
    // array. The array really has five elements, so the larger capacity is true.
    QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(&flag, modes, &count, &current), 0);
    QCOMPARE(int(flag), 1);
    QCOMPARE(count, 5);
    // The modes come in the card's own order, not sorted.
    QCOMPARE(QList<int>(modes, modes + 5), (QList<int>{0, 1, 3, 6, 2}));
    QCOMPARE(current, 6);
}

void TestSimCard::multiModeFlagOnlyQuery()
{
    // Not 0 or 1, so the 0 read below must have been written by the call.
    unsigned char flag = 9;
    QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(&flag, nullptr, nullptr, nullptr), 0);
    QCOMPARE(int(flag), 0);
    int count = 10;
    int modes[10];
    QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(&flag, modes, &count, nullptr), 0);
    // The capacity of 10 is replaced by 0 because this card is not multi-mode; that counts as
    // success, not as an error.
    QCOMPARE(count, 0);
    // An array without its capacity cannot be filled safely.
    QVERIFY(KORV_DevSrv_GetMultiModeCardStatus(&flag, modes, nullptr, nullptr) != 0);
}

// ---- lists -----------------------------------------------------------------------

void TestSimCard::bandListsAreAllocatedAndReleased()
{
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    // One block of storage for each of the three lists.
    QCOMPARE(SimCard::liveStorageCount(), 3);
    QCOMPARE(int(bands.usCount), SimCard::get("bands").toList().size());
    QStringList names;
    for (int i = 0; i < bands.usCount; ++i)
        names << QString::fromLatin1(static_cast<_KORV_ST_BANDITEM*>(bands.pItems)[i].name);
    QVERIFY(names.contains("All Bands"));
    QVERIFY(names.contains("GSM 900"));
    QVERIFY(names.contains("WCDMA 2100"));
    const auto* lte = static_cast<_KORV_ST_BANDITEM*>(lteBands.pItems);
    QCOMPARE(QString::fromLatin1(lte[2].name), QStringLiteral("LTE Band 3"));
    // LTE band n is bit n - 1 of the mask, so band 3 is 1 << 2 = 0x4.
    QCOMPARE(lte[2].band, 0x4ULL);
    QStringList codes;
    for (int i = 0; i < orders.usCount; ++i)
        codes << QString::fromLatin1(static_cast<_KORV_ST_ORDERITEM*>(orders.pItems)[i].acqOrderCode);
    QCOMPARE(codes, (QStringList{"00", "01", "02", "03", "0201", "030201"}));

    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
    QCOMPARE(SimCard::liveStorageCount(), 0);
    // Release sets the counts and pointers back to zero, and that is what makes a second release
    // of the same records harmless.
    QCOMPARE(int(bands.usCount), 0);
    QCOMPARE(bands.pItems, nullptr);
    QCOMPARE(orders.pItems, nullptr);
    // Given back twice, or given nothing: no harm.
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(nullptr, nullptr, nullptr), 0);
}

void TestSimCard::cardWithoutLteReportsEmptyLteLists()
{
    QVERIFY(useProfile("wcdma"));
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    QVERIFY(bands.usCount > 0);
    QCOMPARE(int(lteBands.usCount), 0);
    // An empty list is a null pointer with count 0, with no storage behind it.
    QCOMPARE(lteBands.pItems, nullptr);
    QCOMPARE(int(orders.usCount), 0);
    QCOMPARE(orders.pItems, nullptr);
    // Only the first list is given back. The storage count in cleanup() still has to reach zero,
    // which shows that the two empty lists own nothing.
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, nullptr, nullptr), 0);
    // The card still accepts these order codes although its third list is empty, so an empty list
    // does not mean that no order can be set.
    QCOMPARE(SimCard::get("supportedOrders").toStringList(), (QStringList{"00", "01", "02", "0102", "0201"}));
}

void TestSimCard::refillingAListGivesTheOldStorageBack()
{
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    // Fills the same records again without a release between. The count must stay at 3; 6 would
    // mean that the first lists were lost.
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    QCOMPARE(SimCard::liveStorageCount(), 3);
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
}

void TestSimCard::foreignListIsNotFreed()
{
    // Stack memory the library never handed out. It has to recognise its own storage before
    // freeing, report an error for this and leave the record as it is.
    _KORV_ST_BANDITEM own[2];
    memset(own, 0, sizeof own);
    _KORV_ST_BANDLIST built{};
    built.usCount = 2;
    built.pItems = own;
    QVERIFY(KORV_NetSrv_ReleaseBandListEx(&built, nullptr, nullptr) != 0);
    QCOMPARE(built.pItems, static_cast<void*>(own));
    QCOMPARE(int(built.usCount), 2);
}

void TestSimCard::pnnListAllocatedAndReleased()
{
    // The accented name checks the conversion to 16-bit characters, and the 500-character name
    // checks the cut at the field's end.
    QVERIFY(
        SimCard::set("pnn", QVariantList{QVariantMap{{"code", "00101"}, {"name", QString::fromUtf8("Opal Télécom")}},
                                         QVariantMap{{"code", "99901"}, {"name", QString(500, 'N')}}}));
    _KORV_ST_PNNLIST list{};
    QCOMPARE(KORV_NetSrv_GetPnnList(&list), 0);
    QCOMPARE(list.ulCount, 2u);
    QVERIFY(list.pstPnnInfo);
    // The names are 16-bit units read up to their terminator, so the cut name must be terminated
    // as well; it keeps 387 of its 500 characters.
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(list.pstPnnInfo[0].wszName)),
             QString::fromUtf8("Opal Télécom"));
    QCOMPARE(QByteArray(list.pstPnnInfo[0].szNumeric), QByteArray("00101"));
    QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(list.pstPnnInfo[1].wszName)), QString(387, 'N'));
    QCOMPARE(KORV_NetSrv_ReleasePnnList(&list), 0);
    QCOMPARE(list.pstPnnInfo, nullptr);
    QCOMPARE(list.ulCount, 0u);
    QCOMPARE(KORV_NetSrv_ReleasePnnList(&list), 0);
}

void TestSimCard::connectionListAllocatedAndReleased()
{
    _KORV_ST_CONNECTION* list = nullptr;
    int count = -1;
    QCOMPARE(KORV_NetConnectSrv_GetConnectionStatus(&list, &count), 0);
    QCOMPARE(count, 0);
    // Release takes the pointer itself, not its address, so `list` cannot be cleared for the
    // caller. It must not be used again until the next query has filled it.
    QCOMPARE(KORV_NetConnectSrv_ReleaseConnectionStatus(list), 0);
    QVERIFY(SimCard::set("connections", 2));
    QCOMPARE(KORV_NetConnectSrv_GetConnectionStatus(&list, &count), 0);
    QCOMPARE(count, 2);
    QVERIFY(list);
    QCOMPARE(KORV_NetConnectSrv_ReleaseConnectionStatus(list), 0);
    QCOMPARE(SimCard::liveStorageCount(), 0);
}

// A refused call leaves the caller's lists as they were and allocates nothing.
void TestSimCard::refusedListCallsHandOutNothing()
{
    QVERIFY(SimCard::set("connections", 2));
    // The faults are set by the short function names, without the library's prefix.
    SimCard::failNext("GetBandListAndOrderEx");
    SimCard::failNext("GetPnnList");
    SimCard::failNext("GetConnectionStatus");
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QVERIFY(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) != 0);
    QCOMPARE(int(bands.usCount), 0);
    QCOMPARE(bands.pItems, nullptr);
    QCOMPARE(orders.pItems, nullptr);
    _KORV_ST_PNNLIST pnn{};
    QVERIFY(KORV_NetSrv_GetPnnList(&pnn) != 0);
    QCOMPARE(pnn.ulCount, 0u);
    QCOMPARE(pnn.pstPnnInfo, nullptr);
    _KORV_ST_CONNECTION* connections = nullptr;
    // Starts at -1 because 0 would be a valid answer; it must still be -1 after the refused call.
    int count = -1;
    QVERIFY(KORV_NetConnectSrv_GetConnectionStatus(&connections, &count) != 0);
    QCOMPARE(connections, nullptr);
    QCOMPARE(count, -1);
    QCOMPARE(SimCard::liveStorageCount(), 0);

    // Without a ready SIM there are no names to hand out either.
    QVERIFY(SimCard::set("simStatus", 0));
    QVERIFY(KORV_NetSrv_GetPnnList(&pnn) != 0);
    QCOMPARE(pnn.pstPnnInfo, nullptr);
    QCOMPARE(SimCard::liveStorageCount(), 0);
}

// A card pulled while its lists are out still takes them back.
void TestSimCard::listsGoBackAfterTheCardIsGone()
{
    QVERIFY(SimCard::set("connections", 1));
    _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
    QCOMPARE(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders), 0);
    _KORV_ST_PNNLIST pnn{};
    QCOMPARE(KORV_NetSrv_GetPnnList(&pnn), 0);
    _KORV_ST_CONNECTION* connections = nullptr;
    int count = 0;
    QCOMPARE(KORV_NetConnectSrv_GetConnectionStatus(&connections, &count), 0);
    // Three blocks for the band and order lists, one for the names and one for the connections.
    QCOMPARE(SimCard::liveStorageCount(), 5);

    SimCard::plug(false);
    // Refilling would first give the old lists back. As the call is refused, the records keep
    // their storage and the count stays at 5, so the caller still has to release them.
    QVERIFY(KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) != 0);
    QCOMPARE(SimCard::liveStorageCount(), 5);
    QCOMPARE(KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders), 0);
    QCOMPARE(KORV_NetSrv_ReleasePnnList(&pnn), 0);
    QCOMPARE(KORV_NetConnectSrv_ReleaseConnectionStatus(connections), 0);
    QCOMPARE(SimCard::liveStorageCount(), 0);
    SimCard::plug(true);
}

// ---- network configuration -----------------------------------------------------------

void TestSimCard::netConfigurationSetChangesGet()
{
    // The bands, the two parameters and the reserved bytes all get their own values. The first
    // byte of one reserved block and the last byte of the other show that the record is stored
    // whole.
    _KORV_ST_NETCONFIGURATIONEX config = configWith("0201", 0x80, 0x4);
    config.ulParam1 = 2;
    config.ulParam2 = 4;
    config.aucReserved1[0] = 0x5A;
    config.aucReserved2[255] = 0xA5;
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(config), 0);
    const _KORV_ST_NETCONFIGURATIONEX read = readConfig();
    QCOMPARE(QByteArray(read.acqOrderCode), QByteArray("0201"));
    QCOMPARE(read.band, 0x80ULL);
    QCOMPARE(read.lteBand, 0x4ULL);
    QCOMPARE(read.ulParam1, 2u);
    QCOMPARE(read.ulParam2, 4u);
    QCOMPARE(int(read.aucReserved1[0]), 0x5A);
    QCOMPARE(int(read.aucReserved2[255]), 0xA5);
    // The recorded call is compared byte for byte, so the kept copy must be the caller's record
    // before the card interprets it.
    QCOMPARE(SimCard::lastRecord("KORV_NetSrv_SetNetConfigurationEx"),
             QByteArray(reinterpret_cast<const char*>(&config), sizeof config));
    QCOMPARE(SimCard::get("acqOrderCode").toString(), QStringLiteral("0201"));
}

void TestSimCard::keepBandValueKeepsTheBand()
{
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("00", 0x80, 0x40)), 0);
    // 0x40000000 in a band field means "leave as it is". The code changes to "03" while the bands
    // stay at 0x80 and 0x40 from the first call.
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("03", 0x40000000, 0x40000000)), 0);
    const _KORV_ST_NETCONFIGURATIONEX read = readConfig();
    QCOMPARE(QByteArray(read.acqOrderCode), QByteArray("03"));
    QCOMPARE(read.band, 0x80ULL);
    QCOMPARE(read.lteBand, 0x40ULL);
}

void TestSimCard::unsupportedOrderCodeIsRejected()
{
    const _KORV_ST_NETCONFIGURATIONEX before = readConfig();
    // "0102" is a valid order on the wcdma card but is not among those of the lte card, so the
    // check must use the list of the loaded card.
    QVERIFY(KORV_NetSrv_SetNetConfigurationEx(configWith("0102", 0x80, 0x4)) != 0);
    QVERIFY(KORV_NetSrv_SetNetConfigurationEx(configWith("99", 0x80, 0x4)) != 0);
    _KORV_ST_NETCONFIGURATIONEX unterminated = configWith("00", 0x80, 0x4);
    // Fills the field without leaving a zero byte. The library has to refuse it instead of reading
    // on into the following fields.
    memset(unterminated.acqOrderCode, '0', sizeof unterminated.acqOrderCode);
    QVERIFY(KORV_NetSrv_SetNetConfigurationEx(unterminated) != 0);
    const _KORV_ST_NETCONFIGURATIONEX after = readConfig();
    // The whole record is compared, so a rejected code must not let the bands that came with it
    // through either.
    QCOMPARE(memcmp(&before, &after, sizeof before), 0);
    // The rejected record still reached the card.
    QCOMPARE(SimCard::lastRecord("SetNetConfigurationEx").size(), int(sizeof(_KORV_ST_NETCONFIGURATIONEX)));
}

// The first two digits of the code decide: "030201" starts with 03 and gives mode 6, "0201" starts
// with 02 and gives 3, and both "0407" and "0704" give 2.
void TestSimCard::multiModeCurrentModeFollowsOrder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("mode");
    QTest::newRow("cdma only") << "04" << 2;
    QTest::newRow("evdo only") << "07" << 2;
    QTest::newRow("hybrid") << "0407" << 2;
    QTest::newRow("hybrid, evdo first") << "0704" << 2;
    QTest::newRow("global") << "00" << 0;
    QTest::newRow("lte first") << "030201" << 6;
    QTest::newRow("lte only") << "03" << 6;
    QTest::newRow("wcdma first") << "0201" << 3;
    QTest::newRow("wcdma only") << "02" << 3;
    QTest::newRow("gsm only") << "01" << 1;
}

void TestSimCard::multiModeCurrentModeFollowsOrder()
{
    QFETCH(QString, code);
    QFETCH(int, mode);
    QVERIFY(useProfile("multimode"));
    // No row expects 8, so a card that leaves its mode alone fails in each of them.
    QVERIFY(SimCard::set("currentMode", 8));
    // Both band fields carry the keep value, so only the order code can move the mode.
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith(code.toLatin1().constData(), 0x40000000, 0x40000000)), 0);
    int count = 5;
    int modes[5];
    int current = -1;
    QCOMPARE(KORV_DevSrv_GetMultiModeCardStatus(nullptr, modes, &count, &current), 0);
    QCOMPARE(current, mode);

    // A rejected code moves nothing.
    QVERIFY(KORV_NetSrv_SetNetConfigurationEx(configWith("99", 0x40000000, 0x40000000)) != 0);
    QCOMPARE(SimCard::get("currentMode").toInt(), mode);
}

// The accepted values are 2, 4 and 8. The row with 3 shows that a value inside that range is
// refused too, not just values below it.
void TestSimCard::cdmaPreferredMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("cdma only") << 2 << true;
    QTest::newRow("evdo only") << 4 << true;
    QTest::newRow("hybrid") << 8 << true;
    QTest::newRow("none") << 0 << false;
    QTest::newRow("one") << 1 << false;
    QTest::newRow("three") << 3 << false;
}

void TestSimCard::cdmaPreferredMode()
{
    QFETCH(int, mode);
    QFETCH(bool, accepted);
    QVERIFY(useProfile("cdma"));
    QVERIFY(SimCard::set("cdmaPrefMode", 4));
    QCOMPARE(KORV_NetSrv_SetCDMAPrefMod(static_cast<_KORV_EN_CDMAPREFMODE>(mode)) == 0, accepted);
    _KORV_EN_CDMAPREFMODE read = KORV_CDMAPREFMODE_NONE;
    QCOMPARE(KORV_NetSrv_GetCDMAPrefMod(&read), 0);
    // A refused value leaves the mode set before: writing 3 fails and 4 is read back.
    QCOMPARE(int(read), accepted ? mode : 4);
    // The record is the bare value in four bytes, and it is kept for refused values too.
    const qint32 written = mode;
    QCOMPARE(SimCard::lastRecord("SetCDMAPrefMod"), QByteArray(reinterpret_cast<const char*>(&written), 4));
}

// ---- search and registration -----------------------------------------------------------

void TestSimCard::searchPayloadLayout()
{
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    // Waits for the delayed search result as well, not just for events already queued; without it
    // the list below could still be empty.
    SimCard::flushEvents();
    const QList<Delivery> deliveries = g_netEvents.all();
    QCOMPARE(deliveries.size(), 1);
    QCOMPARE(deliveries[0].event, int(EVENT_NETSRV_PLMN_ALL));
    QVERIFY(deliveries[0].thread != QThread::currentThreadId());
    const QByteArray bytes = deliveries[0].payload;
    QCOMPARE(bytes.size(), int(sizeof(_KORV_ST_PLMNLIST)));
    // The count is a single byte at the start. The cast to uchar keeps a value above 127 from
    // turning negative where char is signed.
    QCOMPARE(int(uchar(bytes[0])), 6);

    struct Expected
    {
        const char* code;
        int act;
        int status;
        const char* shortName;
        const char* longName;
    };
    // A network appears once per access technology, so 00101 has three entries. Status 2 marks the
    // one the card is registered on, and status 3 the one registration() expects to be refused.
    const Expected expected[] = {
        {"00101", 7, 2, "Opal", "Opal Telecom"},          {"00101", 2, 1, "Opal", "Opal Telecom"},
        {"00101", 0, 1, "Opal", "Opal Telecom"},          {"00102", 2, 1, "Brightnet", "Brightnet Mobile"},
        {"00102", 7, 1, "Brightnet", "Brightnet Mobile"}, {"99901", 0, 3, "Northwind", "Northwind Mobile"},
    };
    for (int i = 0; i < 6; ++i) {
        // The list has 8 bytes before its entries and each entry takes 148, so entry 1 starts at
        // 156. Inside an entry the code is at 0, the technology at 8, the status at 10, the short
        // name at 13 and the long name at 77, where 77 + 71 = 148.
        const int entry = 8 + 148 * i;
        QCOMPARE(text(bytes, entry, 8), QLatin1String(expected[i].code));
        QCOMPARE(int(uchar(bytes[entry + 8])), expected[i].act);
        QCOMPARE(int(uchar(bytes[entry + 10])), expected[i].status);
        QCOMPARE(text(bytes, entry + 13, 64), QLatin1String(expected[i].shortName));
        QCOMPARE(text(bytes, entry + 77, 71), QLatin1String(expected[i].longName));
    }
    // The absolute offsets of the first entry.
    QCOMPARE(text(bytes, 8, 8), QStringLiteral("00101"));
    // 8 + 8 = 16; the other offsets follow in the same way, 18, 21 and 85. Written as plain
    // numbers, they would also reveal a mistake in the loop's arithmetic.
    QCOMPARE(int(uchar(bytes[16])), 7);
    QCOMPARE(int(uchar(bytes[18])), 2);
    QCOMPARE(text(bytes, 21, 64), QStringLiteral("Opal"));
    QCOMPARE(text(bytes, 85, 71), QStringLiteral("Opal Telecom"));
    // Unused entries stay zero.
    QCOMPARE(bytes.mid(8 + 148 * 6), QByteArray(148 * 14, '\0'));
}

void TestSimCard::secondSearchWhileOneRunsFails()
{
    // Long enough for the second call and the check for no events to happen while the first search
    // is still running.
    SimCard::set("searchDelayMs", 200);
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    QVERIFY(KORV_NetSrv_GetPLMNList() != 0);
    // The result takes its time.
    QVERIFY(g_netEvents.events().isEmpty());
    SimCard::flushEvents();
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_NETSRV_PLMN_ALL});
    // The refusal ends with the delivery of the result, not with some later call.
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    SimCard::flushEvents();
    QCOMPARE(g_netEvents.events().size(), 2);
}

// For a row that does not register, the expected values are those of the starting registration,
// since a failed attempt keeps the existing service.
void TestSimCard::registration_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("act");
    QTest::addColumn<bool>("registers");
    QTest::addColumn<QString>("expectedCode");
    QTest::addColumn<int>("expectedAct");
    // The lte card starts registered on 00101 (LTE).
    QTest::newRow("visible on UTRAN") << "00"
                                      << "00102" << 2 << true << "00102" << 2;
    // 00102 is listed with technologies 2 and 7. Under order "00" a request for any technology
    // takes 7.
    QTest::newRow("any technology takes the best") << "00"
                                                   << "00102" << 1 << true << "00102" << 7;
    QTest::newRow("unknown technology value means any") << "030201"
                                                        << "00102" << 3 << true << "00102" << 7;
    // 00101 is listed with 7, 2 and 0. Order "0201" excludes 7 and puts 2 before 0, so 2 is taken.
    QTest::newRow("order prefers UTRAN") << "0201"
                                         << "00101" << 1 << true << "00101" << 2;
    QTest::newRow("forbidden") << "00"
                               << "99901" << 0 << false << "00101" << 7;
    QTest::newRow("absent") << "00"
                            << "00199" << 1 << false << "00101" << 7;
    // 00102 is on the list, but not with technology 0. A request for one technology does not fall
    // back to another.
    QTest::newRow("not on that technology") << "00"
                                            << "00102" << 0 << false << "00101" << 7;
    QTest::newRow("order 01 forbids UTRAN") << "01"
                                            << "00102" << 2 << false << "00101" << 7;
    QTest::newRow("order 02 forbids LTE") << "02"
                                          << "00102" << 7 << false << "00101" << 7;
    QTest::newRow("order 03 allows LTE") << "03"
                                         << "00102" << 1 << true << "00102" << 7;
}

void TestSimCard::registration()
{
    QFETCH(QString, order);
    QFETCH(QString, code);
    QFETCH(int, act);
    QFETCH(bool, registers);
    QFETCH(QString, expectedCode);
    QFETCH(int, expectedAct);

    // The order is in place before the card starts from its registration.
    QVERIFY(SimCard::set("acqOrderCode", order));
    // Returns 0 for the rows that fail as well: the call only accepts the request, and the outcome
    // is known after the delay.
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord(code.toLatin1().constData(), uchar(act))), 0);
    SimCard::flushEvents();

    int mode = -1;
    _KORV_ST_PLMNTYPE plmn;
    QCOMPARE(KORV_NetSrv_GetCurPlmn(&mode, &plmn), 0);
    QCOMPARE(QString::fromLatin1(plmn.szNumeric), expectedCode);
    QCOMPARE(int(plmn.ucAccessTech), expectedAct);
    // A failed manual attempt also leaves the registration mode at automatic.
    QCOMPARE(mode, registers ? int(KORV_REGMODE_MANUAL) : int(KORV_REGMODE_AUTO));
    QCOMPARE(QString::fromLatin1(plmn.szLongName),
             expectedCode == "00101" ? QStringLiteral("Opal Telecom") : QStringLiteral("Brightnet Mobile"));
    int status = 0;
    QCOMPARE(KORV_NetSrv_GetSrvStatus(&status), 0);
    QCOMPARE(status, int(KORV_SRV_STATUS_REGISTERED));
    // An attempt that fails while the old service stays brings no event at all, so a caller
    // waiting for one gets no answer.
    QCOMPARE(g_netEvents.events(), registers ? QList<int>{EVENT_SRV_MS_AVAILABLE} : QList<int>{});
    if (registers)
        QCOMPARE(g_netEvents.all().first().payload.size(), 4);
}

void TestSimCard::failedRegistrationWithoutServiceLosesIt()
{
    // Takes the service away first. With nothing to fall back to, the same refused network now
    // brings the unavailable event that registration() must not see.
    QVERIFY(SimCard::set("registeredCode", ""));
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("99901", 0)), 0);
    SimCard::flushEvents();
    int status = -1;
    QCOMPARE(KORV_NetSrv_GetSrvStatus(&status), 0);
    QVERIFY(status != KORV_SRV_STATUS_REGISTERED);
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_SRV_MS_UNAVAILABLE});
    _KORV_ST_PLMNTYPE plmn;
    QVERIFY(KORV_NetSrv_GetCurPlmn(nullptr, &plmn) != 0);
    // An empty code is no network to select.
    QVERIFY(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("", 1)) != 0);
    // The network is a good one, so the refusal can only be due to the mode.
    QVERIFY(KORV_NetSrv_SelectCurPlmn(5, plmnRecord("00101", 1)) != 0);
}

void TestSimCard::serviceStaysWhileRegistrationRuns()
{
    // Leaves time to ask for the state while the registration is pending. The old network has to
    // be reported until the new one takes its place in one step.
    SimCard::set("registerDelayMs", 300);
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("00102", 2)), 0);
    int status = 0;
    QCOMPARE(KORV_NetSrv_GetSrvStatus(&status), 0);
    QCOMPARE(status, int(KORV_SRV_STATUS_REGISTERED));
    QCOMPARE(currentCode(), QStringLiteral("00101"));
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QStringLiteral("00102"));
}

void TestSimCard::automaticRegistrationGoesHome()
{
    // Moves away from home first, in manual mode, so that both the network and the mode have
    // something to change back from.
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("00102", 2)), 0);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QStringLiteral("00102"));
    g_netEvents.clear();

    // Automatic mode takes an all-zero record, although manual mode refuses an empty code; the
    // card uses its home network instead.
    _KORV_ST_PLMNTYPE zero;
    memset(&zero, 0, sizeof zero);
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_AUTO, zero), 0);
    SimCard::flushEvents();
    int mode = -1;
    _KORV_ST_PLMNTYPE plmn;
    QCOMPARE(KORV_NetSrv_GetCurPlmn(&mode, &plmn), 0);
    QCOMPARE(mode, int(KORV_REGMODE_AUTO));
    QCOMPARE(QByteArray(plmn.szNumeric), SimCard::get("homeNetwork").toString().toLatin1());
    QCOMPARE(QByteArray(plmn.szShortName), QByteArray("Opal"));
    QCOMPARE(int(plmn.ucAccessTech), 7);
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_SRV_MS_AVAILABLE});

    // A home network out of reach leaves the card without service.
    QVERIFY(SimCard::set("homeNetwork", "99901"));
    // Unlike a failed manual attempt, a failed automatic one gives up the existing service.
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_AUTO, zero), 0);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QString());
    QCOMPARE(SimCard::get("srvStatus").toInt(), 0);
    QCOMPARE(g_netEvents.events().last(), int(EVENT_SRV_MS_UNAVAILABLE));
}

void TestSimCard::orderChangeMovesRegistrationToAllowedTechnology()
{
    QCOMPARE(SimCard::get("registeredAct").toInt(), 7);
    // Order "01" excludes technology 7. The network also has an entry with technology 0, so the
    // card stays on 00101 and only its technology changes, which is still announced as an event.
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("01", 0x40000000, 0x40000000)), 0);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QStringLiteral("00101"));
    QCOMPARE(SimCard::get("registeredAct").toInt(), 0);
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_SRV_MS_AVAILABLE});

    // 00102 has no GSM entry: forced to GSM the card loses it.
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("00", 0x40000000, 0x40000000)), 0);
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("00102", 2)), 0);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QStringLiteral("00102"));
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("01", 0x40000000, 0x40000000)), 0);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), QString());
    // Only the last event is compared, as the steps before it bring events of their own.
    QCOMPARE(g_netEvents.events().last(), int(EVENT_SRV_MS_UNAVAILABLE));
}

void TestSimCard::selectRecordIsKept()
{
    const _KORV_ST_PLMNTYPE plmn = plmnRecord("00102", 2);
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmn), 0);
    // Read without waiting: the record is made by the call itself and not when the registration
    // completes.
    const QByteArray record = SimCard::lastRecord("SelectCurPlmn");
    // The mode in four bytes, followed by the 137 bytes of the network record. The technology is
    // that record's last byte, so it sits at 4 + 136 = 140.
    QCOMPARE(record.size(), 4 + 137);
    qint32 mode = -1;
    memcpy(&mode, record.constData(), 4);
    QCOMPARE(mode, 1);
    QCOMPARE(record.mid(4), QByteArray(reinterpret_cast<const char*>(&plmn), sizeof plmn));
    QCOMPARE(int(uchar(record[4 + 136])), 2);
}

// ---- events --------------------------------------------------------------------------

void TestSimCard::eventsArriveOnOneLibraryThread()
{
    SimCard::fireEvent(EVENT_SRV_MS_UNAVAILABLE, QByteArray(4, '\0'));
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    // This code goes to the init and the manager callback but not to the network one, so three
    // events make four deliveries.
    SimCard::fireEvent(6000);
    SimCard::flushEvents();
    QList<Delivery> all = g_netEvents.all() + g_initEvents.all() + g_mgrEvents.all();
    QCOMPARE(all.size(), 4);
    for (const Delivery& delivery : all) {
        QVERIFY(delivery.thread != QThread::currentThreadId());
        QCOMPARE(delivery.thread, all.first().thread);
    }
    QCOMPARE(g_initEvents.events(), QList<int>{6000});
    QCOMPARE(g_mgrEvents.events(), QList<int>{6000});
    // The fired event comes before the search result, as that one waits for its delay.
    QCOMPARE(g_netEvents.events(), (QList<int>{EVENT_SRV_MS_UNAVAILABLE, EVENT_NETSRV_PLMN_ALL}));
    // A fired event without payload carries no data.
    SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE);
    SimCard::flushEvents();
    QVERIFY(g_netEvents.all().last().payload.isNull());
}

// A callback gets no length with the data: whatever a test fires, the
// callback reads a whole record of the event's kind whose count names only
// entries the payload carried whole.
void TestSimCard::eventDataIsAWholeRecord_data()
{
    // These come to 8, 148 and 2968 bytes, and the rows below are built from them to hit the
    // borders between entries.
    const int header = int(offsetof(_KORV_ST_PLMNLIST, astItems));
    const int entry = int(sizeof(_KORV_ST_PLMNLIST_ITEM));
    const int record = int(sizeof(_KORV_ST_PLMNLIST));
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("claimed"); // first byte of the payload
    QTest::addColumn<int>("size");    // bytes fired
    QTest::addColumn<int>("count");   // count the callback reads
    // The count read is the smallest of the claimed count, the number of whole entries and 20. A
    // payload of 8 + 148 + 74 = 230 bytes that claims 20 gives 1, three entries claiming 2 give 2,
    // and a full record claiming 25 gives 20.
    QTest::newRow("count alone, claims 20") << int(EVENT_NETSRV_PLMN_ALL) << 20 << header << 0;
    QTest::newRow("one entry and a half, claims 20")
        << int(EVENT_NETSRV_PLMN_ALL) << 20 << header + entry + entry / 2 << 1;
    QTest::newRow("three entries, claims 2") << int(EVENT_NETSRV_PLMN_ALL) << 2 << header + 3 * entry << 2;
    QTest::newRow("whole record, claims 25") << int(EVENT_NETSRV_PLMN_ALL) << 25 << record << 20;
    QTest::newRow("longer than the record, claims 3") << int(EVENT_NETSRV_PLMN_ALL) << 3 << record + 100 << 3;
    // A count of -1 marks an event without a count byte: its first byte must come through
    // unchanged, followed by three zero bytes.
    QTest::newRow("service status of one byte") << int(EVENT_SRV_MS_UNAVAILABLE) << 2 << 1 << -1;
}

void TestSimCard::eventDataIsAWholeRecord()
{
    QFETCH(int, event);
    QFETCH(int, claimed);
    QFETCH(int, size);
    QFETCH(int, count);
    // Every byte but the count is 0x5A, so a byte read past the payload
    // shows as 0 only when the library filled it in.
    QByteArray fired(size, '\x5A');
    fired[0] = char(claimed);
    SimCard::fireEvent(event, fired);
    SimCard::flushEvents();

    const QList<Delivery> deliveries = g_netEvents.all();
    QCOMPARE(deliveries.size(), 1);
    // The same choice as in onNetEvent, so that both sides compare the same number of bytes.
    const int recordSize = event == EVENT_NETSRV_PLMN_ALL ? int(sizeof(_KORV_ST_PLMNLIST)) : 4;
    // A longer payload is cut to the record and a shorter one filled with zeros. The half entry's
    // own bytes stay in; it is the corrected count that keeps a reader away from them.
    QByteArray expected = fired.left(recordSize);
    expected.append(QByteArray(recordSize - expected.size(), '\0'));
    if (count >= 0)
        expected[0] = char(count);
    QCOMPARE(deliveries[0].payload, expected);
}

void TestSimCard::callbackRegisteredTwiceIsCalledOnce()
{
    // init() has already registered this function, so the total stays at three callbacks and the
    // event below arrives once.
    QCOMPARE(KORV_NetSrv_RegisterNetSrvEvent(onNetEvent), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 3);
    SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    SimCard::flushEvents();
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_SRV_MS_AVAILABLE});
    QVERIFY(KORV_NetSrv_RegisterNetSrvEvent(nullptr) != 0);
}

void TestSimCard::noCallbackAfterUnregister()
{
    g_slowCalls = 0;
    QCOMPARE(KORV_NetSrv_RegisterNetSrvEvent(onSlowEvent), 0);
    // At 30 ms a call, ten events keep the callback busy for about 300 ms, which leaves room to
    // unregister in the middle.
    for (int i = 0; i < 10; ++i)
        SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    // Makes sure that the unregister call meets a running callback; otherwise the check after it
    // would prove nothing.
    QVERIFY(TestSupport::waitFor([] { return g_slowInside.load(); }));
    QCOMPARE(KORV_NetSrv_UnRegisterNetSrvEvent(onSlowEvent), 0);
    // The unregister call has to wait until the running callback has returned. Only then may a
    // caller tear down what the callback uses.
    QVERIFY(!g_slowInside);
    const int callsAtUnregister = g_slowCalls.loadAcquire();
    SimCard::flushEvents();
    QCOMPARE(g_slowCalls.loadAcquire(), callsAtUnregister);
    // With all ten calls made before the unregister, the comparison above would hold without
    // showing anything.
    QVERIFY(callsAtUnregister < 10);
    // The other callback still got every event; unregistering again fails.
    QCOMPARE(g_netEvents.events().size(), 10);
    QVERIFY(KORV_NetSrv_UnRegisterNetSrvEvent(onSlowEvent) != 0);
}

void TestSimCard::unregisterFromInsideCallback()
{
    g_selfRemovingCalls = 0;
    QCOMPARE(KORV_NetSrv_RegisterNetSrvEvent(onSelfRemovingEvent), 0);
    SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    // The second event is already queued when the callback removes itself. It must not be called
    // again, so removal has to count for waiting events too.
    SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    SimCard::flushEvents();
    QCOMPARE(g_selfRemovingCalls.loadAcquire(), 1);
    QCOMPARE(SimCard::registeredCallbackCount(), 3);
}

void TestSimCard::plugOutAndIn()
{
    SimCard::plug(false);
    SimCard::flushEvents();
    QCOMPARE(g_initEvents.events(), QList<int>{KORV_EVENT_DEV_DEVICE_REMOVED});
    QCOMPARE(g_mgrEvents.events(), QList<int>{KORV_EVENT_DEV_DEVICE_REMOVED});
    int status = 0;
    QVERIFY(KORV_DevSrv_GetDevStatus(&status) != 0);
    QVERIFY(KORV_NetSrv_GetPLMNList() != 0);
    QCOMPARE(SimCard::get("present").toBool(), false);

    SimCard::plug(true);
    // The call works as soon as the card is back, before the init-finished event, which comes
    // after the init delay.
    QCOMPARE(KORV_DevSrv_GetDevStatus(&status), 0);
    SimCard::flushEvents();
    QCOMPARE(g_initEvents.events().last(), int(KORV_EVENT_DEV_DEVICE_INIT_FINISH));
    QCOMPARE(g_mgrEvents.events().last(), int(KORV_EVENT_DEV_DEVICE_INIT_FINISH));
    // Back in place, the card registers on its home network by itself. That is the only network
    // event here; pulling the card out brings none.
    QCOMPARE(g_netEvents.events(), QList<int>{EVENT_SRV_MS_AVAILABLE});
    QCOMPARE(currentCode(), SimCard::get("homeNetwork").toString());
}

// A pulled card answers no search or registration it had started, and takes
// a new search once it is back.
void TestSimCard::unplugDropsPendingSearchAndRegistration()
{
    // Both waiting times are long enough for the search and the registration to be pending when
    // the card is pulled.
    QVERIFY(SimCard::set("searchDelayMs", 200));
    QVERIFY(SimCard::set("registerDelayMs", 200));
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    QCOMPARE(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("00102", 2)), 0);
    SimCard::plug(false);
    SimCard::flushEvents();
    // flushEvents() has waited for everything outstanding, so an empty list means that the results
    // were dropped and not merely late.
    QVERIFY(g_netEvents.events().isEmpty());
    QCOMPARE(g_initEvents.events(), QList<int>{KORV_EVENT_DEV_DEVICE_REMOVED});
    QCOMPARE(SimCard::get("registeredCode").toString(), QString());
    QCOMPARE(SimCard::get("srvStatus").toInt(), 0);

    QVERIFY(SimCard::set("searchDelayMs", 20));
    SimCard::plug(true);
    SimCard::flushEvents();
    QCOMPARE(currentCode(), SimCard::get("homeNetwork").toString());
    // Would be refused if the dropped search still counted as running, as in
    // secondSearchWhileOneRunsFails.
    QCOMPARE(KORV_NetSrv_GetPLMNList(), 0);
    SimCard::flushEvents();
    QCOMPARE(g_netEvents.events(), (QList<int>{EVENT_SRV_MS_AVAILABLE, EVENT_NETSRV_PLMN_ALL}));
}

// ---- bookkeeping -----------------------------------------------------------------------

void TestSimCard::faultInjection()
{
    int status = 0;
    // A positive number is how many calls fail, so exactly the next two do and the third works
    // again.
    SimCard::failNext("KORV_DevSrv_GetDevStatus", 2);
    QVERIFY(KORV_DevSrv_GetDevStatus(&status) != 0);
    QVERIFY(KORV_DevSrv_GetDevStatus(&status) != 0);
    QCOMPARE(KORV_DevSrv_GetDevStatus(&status), 0);

    // -1 makes the calls fail until the fault is lifted, and 0 lifts it.
    SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx", -1);
    for (int i = 0; i < 3; ++i)
        QVERIFY(KORV_NetSrv_SetNetConfigurationEx(configWith("03", 0x80, 0x4)) != 0);
    // "00" is the order the lte card starts with, so the refused calls have not stored theirs.
    QCOMPARE(QByteArray(readConfig().acqOrderCode), QByteArray("00"));
    SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx", 0);
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(configWith("03", 0x80, 0x4)), 0);

    // A refused search starts nothing; a refused registration changes nothing.
    SimCard::failNext("KORV_NetSrv_GetPLMNList");
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    QVERIFY(KORV_NetSrv_GetPLMNList() != 0);
    QVERIFY(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord("00102", 7)) != 0);
    // Gives a search or registration that was started in spite of the refusal time to report.
    SimCard::flushEvents();
    QVERIFY(g_netEvents.events().isEmpty());
    QCOMPARE(currentCode(), QStringLiteral("00101"));

    // Loading a profile clears every fault.
    SimCard::failNext("GetSimStatus", -1);
    QVERIFY(useProfile("lte"));
    QCOMPARE(KORV_DevSrv_GetSimStatus(&status), 0);
}

void TestSimCard::callsAreCounted()
{
    SimCard::resetCallCounts();
    int status = 0;
    KORV_DevSrv_GetDevStatus(&status);
    // A call refused for its null argument counts, and so does the injected failure below, which
    // makes three.
    KORV_DevSrv_GetDevStatus(nullptr);
    SimCard::failNext("GetDevStatus");
    KORV_DevSrv_GetDevStatus(&status);
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetDevStatus"), 3);
    // The name with and without the library's prefix leads to the same counter.
    QCOMPARE(SimCard::callCount("GetDevStatus"), 3);
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetSrvStatus"), 0);
    KORV_NetSrv_ReleaseBandListEx(nullptr, nullptr, nullptr);
    QCOMPARE(SimCard::callCount("KORV_NetSrv_ReleaseBandListEx"), 1);
    SimCard::resetCallCounts();
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetDevStatus"), 0);
}

void TestSimCard::settingsReachTheHostStore()
{
    const QString section = QStringLiteral("IMSIROAM");
    const QString key = QStringLiteral("enable");
    // The letter outside ASCII shows that the text reaches the store as 16-bit characters and is
    // not narrowed on the way.
    const QString value = QString::fromUtf8("true ä");
    QCOMPARE(KORV_SetSettings(reinterpret_cast<const unsigned short*>(section.utf16()),
                              reinterpret_cast<const unsigned short*>(key.utf16()),
                              reinterpret_cast<const unsigned short*>(value.utf16())),
             0);
    QCOMPARE(CommonUtils::GetSettings(section, key), value);
    QVERIFY(KORV_SetSettings(nullptr, reinterpret_cast<const unsigned short*>(key.utf16()),
                             reinterpret_cast<const unsigned short*>(value.utf16()))
            != 0);
}

void TestSimCard::concurrentCallers()
{
    // The workers only set this flag, as a failing QVERIFY would just return from the lambda. The
    // check is made on the test's thread after the join.
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failed] {
            for (int i = 0; i < 200; ++i) {
                int status = 0;
                if (KORV_DevSrv_GetDevStatus(&status) != 0 || status != KORV_DEV_STATUS_READY)
                    failed = true;
                // Each round has its own records, so the threads share only the library's
                // bookkeeping. A block lost or freed twice under load would show here or in the
                // storage count of cleanup().
                _KORV_ST_BANDLIST bands{}, lteBands{}, orders{};
                if (KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) != 0
                    || KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders) != 0)
                    failed = true;
                // Results are ignored from here on, since they depend on how the threads
                // interleave; a search, for one, is refused while another thread's is running.
                KORV_NetSrv_SetNetConfigurationEx(configWith(t % 2 ? "0201" : "030201", 0x40000000, 0x40000000));
                readConfig();
                // Technology 1 means any, so both networks can be registered under either order:
                // "0201" finds technology 2 and "030201" finds 7. Service is therefore never lost
                // for good.
                KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, plmnRecord(i % 2 ? "00101" : "00102", 1));
                currentCode();
                KORV_NetSrv_GetPLMNList();
                // At i = 0, 50, 100 and 150 only, because unregistering may wait for a 30 ms
                // callback. The threads share one function, so a thread may find it already
                // removed by another.
                if (i % 50 == 0) {
                    KORV_NetSrv_RegisterNetSrvEvent(onSlowEvent);
                    KORV_NetSrv_UnRegisterNetSrvEvent(onSlowEvent);
                }
            }
        });
    }
    // Keeps the callbacks running on the library's thread while the four workers call in.
    for (int i = 0; i < 50; ++i)
        SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    for (std::thread& thread : threads)
        thread.join();
    // After the join nothing new can be started, so this waits for the last search, registration
    // and events before the state is checked.
    SimCard::flushEvents();
    QVERIFY(!failed);
    // Four threads with 200 rounds each. An exact total means that no count was lost between
    // threads.
    QCOMPARE(SimCard::callCount("GetDevStatus"), 800);
    QCOMPARE(SimCard::callCount("SelectCurPlmn"), 800);
    // The three from init(); no registration of onSlowEvent may be left over.
    QCOMPARE(SimCard::registeredCallbackCount(), 3);
    QVERIFY(!currentCode().isEmpty());
}

QTEST_MAIN(TestSimCard)
#include "tst_sim_card.moc"
