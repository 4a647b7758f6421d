// The logic's life cycle, its library callbacks, the device-state queries,
// the feature switches and the host settings, against the simulated card.
#include "CommonUtils.h"
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetSettingLogicTestAccess.h"
#include "NetSettingUILogic.h"
#include "StandInSiblings.h"
#include "StatusBarOpListParse.h"
#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

namespace
{
using Access = NetSettingLogicTestAccess;

// Visibility and function switches of a single-mode card (WCDMA module) and
// the mode tables of a multi-mode card (WCDMA and CDMA modules).
const QString kVisibilityConfig = ConfigXml::document(ConfigXml::group(
    QStringLiteral("common"),
    ConfigXml::module(
        QStringLiteral("WCDMA"),
        ConfigXml::switches(
            QStringLiteral("visible"),
            {{"NetType", "1"}, {"NetSearch", "0"}, {"ShowDualModeNetType", "2"}, {"ShowDualModeNetSearch", "0"}})
            + ConfigXml::switches(QStringLiteral("function"), {{"2G3GSEPARATE", "1"}, {"PNN", "2"}}))
        + ConfigXml::module(QStringLiteral("CDMA"),
                            ConfigXml::switches(QStringLiteral("visible"), {{"ShowDualModeNetSelect", "1"}}))));

// Builds a WCDMA module in which only the BandVisible value varies, so bandVisible() can pass in
// text that is not a number.
QString bandVisibleConfig(const QString& value)
{
    return ConfigXml::commonModule(
        QStringLiteral("WCDMA"),
        ConfigXml::switches(QStringLiteral("visible"), {{"NetType", "1"}, {"BandVisible", value}}));
}

// A search result payload as the library delivers it with event 0.
QByteArray searchResult()
{
    // The whole structure is cleared first, because all of its bytes are copied into the payload,
    // including the unused list entries and any padding.
    _KORV_ST_PLMNLIST list;
    memset(&list, 0, sizeof list);
    // Only the first entry is filled, and the count must agree with that.
    list.ucCount = 1;
    strcpy(list.astItems[0].szNumeric, "00101");
    strcpy(list.astItems[0].szShortName, "Opal");
    strcpy(list.astItems[0].szLongName, "Opal Telecom");
    list.astItems[0].ucAccessTech = KORV_ACT_UTRAN;
    list.astItems[0].ucStatus = KORV_PLMN_STATUS_AVAILABLE;
    // QByteArray makes its own copy of the bytes, so the payload stays valid after the local list
    // is gone.
    return QByteArray(reinterpret_cast<const char*>(&list), sizeof list);
}

// Counts the logic's signals the way the page receives them: an object of
// the GUI thread connected automatically, so events from the library's
// thread arrive queued.
class PageProbe : public QObject
{
public:
    // Passing the probe as context object makes each lambda run in the probe's thread and ends the
    // connection when the probe is destroyed. The counters are therefore touched by the GUI thread
    // alone and need no lock.
    explicit PageProbe(NetSettingUILogic* logic)
    {
        connect(logic, &NetSettingUILogic::enableUI, this, [this] {
            ++enabled;
            sequence += 'E';
        });
        connect(logic, &NetSettingUILogic::disableUI, this, [this] {
            ++disabled;
            sequence += 'D';
        });
        connect(logic, &NetSettingUILogic::onNetworkServiceAvailable, this, [this] {
            ++available;
            sequence += 'A';
        });
        connect(logic, &NetSettingUILogic::onNetworkServiceDisable, this, [this] {
            ++unavailable;
            sequence += 'U';
        });
        connect(logic, &NetSettingUILogic::OperatorListChanged, this, [this] {
            ++operatorLists;
            sequence += 'L';
        });
    }
    // Comparing the total with the expected counters proves that no signal of another kind
    // arrived. A new counter has to be added here too, or that check loses its meaning.
    int total() const { return enabled + disabled + available + unavailable + operatorLists; }
    // The signals in the order they arrived, one letter each.
    QByteArray sequence;
    int enabled = 0;
    int disabled = 0;
    int available = 0;
    int unavailable = 0;
    int operatorLists = 0;
};
}

// Each data row runs between its own init() and cleanup(). Tests that call the static callbacks
// directly get their signals at once on the GUI thread, while tests that use SimCard::fireEvent()
// get them queued from the library's thread and have to run the event loop before they look at the
// probe.
class TestLogicCore : public QObject
{
    Q_OBJECT

private slots:
    // The "lte" profile stands for a single-mode card. Tests that need a multi-mode card reset the
    // environment again themselves.
    void init() { TestSupport::resetEnvironment(QStringLiteral("lte")); }
    void cleanup()
    {
        // The callbacks are withdrawn before the instance is destroyed, and the flush then drains
        // events still under way so that they cannot run into the next test. If the test has
        // already destroyed the logic, GetInstance() creates one just for this.
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        logic->UnRegisterCallbacks();
        logic->Destroy();
        SimCard::flushEvents();
    }

    void getInstanceKeepsOneInstance();
    void destroyEndsTheInstance();
    void initLoadsConfigurationAndNames();
    void initTwiceKeepsOneReader();
    void registerCallbacks_data();
    void registerCallbacks();
    void unregisterCallbacks_data();
    void unregisterCallbacks();

    void deviceEvents_data();
    void deviceEvents();
    void deviceEventsWithoutInstance_data();
    void deviceEventsWithoutInstance();
    void networkEvents_data();
    void networkEvents();
    void operatorListNeedsConfiguration();
    void eventsFromLibraryThreadArriveQueued();
    void repeatedDeviceEventsFoldInOrder();
    void callbacksRacingDestroy();
    void slotOnGuiThreadMayDestroy();

    void deviceStatus_data();
    void deviceStatus();
    void simStatus_data();
    void simStatus();
    void pinStatus();
    void cardLock_data();
    void cardLock();
    void rfSwitch_data();
    void rfSwitch();
    void netConnected_data();
    void netConnected();
    void callsAreNeverReported();
    void productType_data();
    void productType();

    void pageVisibility_data();
    void pageVisibility();
    void pageVisibilityWithoutConfiguration();
    void pageVisibleEx_data();
    void pageVisibleEx();
    void bandVisible_data();
    void bandVisible();
    void functionSwitchesFollowCardKind_data();
    void functionSwitchesFollowCardKind();
    void functionSwitchesWithoutConfiguration();
    void hostFeatureSwitches_data();
    void hostFeatureSwitches();
    void hostSettingValues_data();
    void hostSettingValues();
    void savedSettingsReadBack_data();
    void savedSettingsReadBack();
    void failedSettingWriteIsTolerated();
};

void TestLogicCore::getInstanceKeepsOneInstance()
{
    NetSettingUILogic* first = NetSettingUILogic::GetInstance();
    QVERIFY(first);
    QCOMPARE(NetSettingUILogic::GetInstance(), first);
    // Without a parent no other QObject deletes the instance, so its life ends with Destroy().
    QVERIFY(!first->parent());
}

void TestLogicCore::destroyEndsTheInstance()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The count is taken before the band lists are fetched. The check that it rises afterwards
    // matters: without it the final comparison would also pass if the logic had never held any
    // library storage.
    const int storageBefore = SimCard::liveStorageCount();
    LteCapacity cap{};
    logic->GetBandListAndOrderEx(cap);
    QVERIFY(SimCard::liveStorageCount() > storageBefore);
    // The destroyed signal comes from the QObject destructor. Finding it right after Destroy(),
    // with no event loop in between, shows that the deletion is immediate and not deferred.
    QSignalSpy destroyed(logic, &QObject::destroyed);
    logic->Destroy();
    QCOMPARE(destroyed.count(), 1);
    // The band lists went back to the library and no worker is left.
    QCOMPARE(SimCard::liveStorageCount(), storageBefore);
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    // Callbacks reach the pointer directly and find it empty.
    QCOMPARE(NetSettingUILogic::OnDevMgrEventNetSettingsCB(KORV_EVENT_DEV_DEVICE_INIT_FINISH, nullptr), 1);
}

void TestLogicCore::initLoadsConfigurationAndNames()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The logic does not own private copies: after Init() its reader and its operator list are the
    // shared instances of their classes.
    QCOMPARE(Access::config(logic), NetSettingConfigParse::GetInstance());
    QCOMPARE(Access::config(logic)->GetLoadFileName(), QStringLiteral("NetSettingConfig.xml"));
    QCOMPARE(Access::opList(logic), StatusBarOpListParse::GetInstance());
    // The list is compared in order as well as in content, so a name that is added or moved has to
    // be changed here too. The settings tests further down store their values under these same
    // names.
    const QStringList expected = {"IMSIROAM", "ROAMINGCHECK",    "enable",   "true",
                                  "false",    "AUTODIALONSTART", "checkbox", "1"};
    QCOMPARE(Access::settingNames(logic), expected);
}

void TestLogicCore::initTwiceKeepsOneReader()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    NetSettingConfigParse* reader = Access::config(logic);
    // The device name is asked for once per configuration load, so this counter tells whether the
    // second Init() loaded again even though the reader object stays the same.
    const int namesRead = SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDeviceName"));
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(Access::config(logic), reader);
    // The second Init read the configuration again.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDeviceName")), namesRead + 1);
}

void TestLogicCore::registerCallbacks_data()
{
    // "failing" names the library call to break, and an empty string breaks none. "registered" is
    // the number of callbacks the library then holds: three calls with one failure leave two.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("registered");
    QTest::newRow("all succeed") << QString() << 0 << 3;
    QTest::newRow("network fails") << "KORV_NetSrv_RegisterNetSrvEvent" << 1 << 2;
    QTest::newRow("device init fails") << "KORV_DevSrv_RegisterDevInitEventCallback" << 1 << 2;
    QTest::newRow("device manager fails") << "KORV_DevSrv_RegisterDevMgrCallback" << 1 << 2;
}

void TestLogicCore::registerCallbacks()
{
    QFETCH(QString, failing);
    QFETCH(int, result);
    QFETCH(int, registered);
    if (!failing.isEmpty())
        SimCard::failNext(failing);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // The result is 1 as soon as one of the three registrations fails, whichever it is. The call
    // counts below show that all three were tried even so.
    QCOMPARE(logic->RegisterCallbacks(), result);
    QCOMPARE(SimCard::registeredCallbackCount(), registered);
    // A failure does not stop the other registrations.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_RegisterNetSrvEvent")), 1);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_RegisterDevInitEventCallback")), 1);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_RegisterDevMgrCallback")), 1);
}

void TestLogicCore::unregisterCallbacks_data()
{
    // "left" counts the callbacks still registered afterwards. A failed removal leaves exactly its
    // own callback behind, because the other two are still withdrawn.
    QTest::addColumn<QString>("failing");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("left");
    QTest::newRow("all succeed") << QString() << 0 << 0;
    QTest::newRow("network fails") << "KORV_NetSrv_UnRegisterNetSrvEvent" << 1 << 1;
    QTest::newRow("device init fails") << "KORV_DevSrv_UnRegisterDevInitEventCallback" << 1 << 1;
    QTest::newRow("device manager fails") << "KORV_DevSrv_UnRegisterDevMgrCallback" << 1 << 1;
}

void TestLogicCore::unregisterCallbacks()
{
    QFETCH(QString, failing);
    QFETCH(int, result);
    QFETCH(int, left);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // All three callbacks must be registered first, otherwise the number left over would say
    // nothing. The failure is used up within the test, so cleanup() can withdraw the remaining
    // callback.
    QCOMPARE(logic->RegisterCallbacks(), 0);
    if (!failing.isEmpty())
        SimCard::failNext(failing);
    QCOMPARE(logic->UnRegisterCallbacks(), result);
    QCOMPARE(SimCard::registeredCallbackCount(), left);
}

// Device events delivered straight to one callback on the GUI thread, where
// the signals arrive at once.
void TestLogicCore::deviceEvents_data()
{
    // "result" is the callback's return value: 1 for an event number within the accepted ranges,
    // even if nothing is done with it, and 0 for a number outside them.
    QTest::addColumn<bool>("deviceManager");
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("devStatus");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<int>("disabled");
    // Both callbacks run through the same rows, since they differ only in how they treat 6601.
    for (bool manager : {false, true}) {
        const QByteArray kind = manager ? "device manager: " : "device init: ";
        // Event 6014 does not enable the page by itself. The device status is asked, and 3 leads
        // to enableUI while 2 leads to disableUI.
        QTest::newRow(kind + "6014 ready") << manager << 6014 << 3 << 1 << 1 << 0;
        QTest::newRow(kind + "6014 not ready") << manager << 6014 << 2 << 1 << 0 << 1;
        QTest::newRow(kind + "6000 ignored") << manager << 6000 << 3 << 1 << 0 << 0;
        QTest::newRow(kind + "6017 ignored") << manager << 6017 << 3 << 1 << 0 << 0;
        QTest::newRow(kind + "6500 ignored") << manager << 6500 << 3 << 1 << 0 << 0;
        QTest::newRow(kind + "6501 ignored") << manager << 6501 << 3 << 1 << 0 << 0;
        QTest::newRow(kind + "6600 ignored") << manager << 6600 << 3 << 1 << 0 << 0;
        QTest::newRow(kind + "6615 ignored") << manager << 6615 << 3 << 1 << 0 << 0;
        // These numbers sit directly beside the accepted ranges 6000 to 6017, 6500 to 6501 and
        // 6600 to 6615. The negative number shows that the sign is not dropped.
        for (int outside : {5999, 6018, 6499, 6502, 6599, 6616, -6014, 0})
            QTest::newRow(kind + QByteArray::number(outside) + " outside") << manager << outside << 3 << 0 << 0 << 0;
    }
    QTest::newRow("device init: 6601 does nothing") << false << 6601 << 3 << 1 << 0 << 0;
    // The status is 3 here, as in the ready row, yet the page is disabled: 6601 does not depend on
    // what the device reports.
    QTest::newRow("device manager: 6601 disables") << true << 6601 << 3 << 1 << 0 << 1;
}

void TestLogicCore::deviceEvents()
{
    QFETCH(bool, deviceManager);
    QFETCH(int, event);
    QFETCH(int, devStatus);
    QFETCH(int, result);
    QFETCH(int, enabled);
    QFETCH(int, disabled);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    SimCard::set(QStringLiteral("devStatus"), devStatus);
    PageProbe probe(logic);
    // The device callbacks work without data too, as slotOnGuiThreadMayDestroy() shows by passing
    // null. The network callback is different and refuses a null pointer.
    int dummy = 0;
    const int answer = deviceManager ? NetSettingUILogic::OnDevMgrEventNetSettingsCB(event, &dummy)
                                     : NetSettingUILogic::OnDevMgrInitEventNetSettingsCB(event, &dummy);
    QCOMPARE(answer, result);
    QCOMPARE(probe.enabled, enabled);
    QCOMPARE(probe.disabled, disabled);
    QCOMPARE(probe.total(), enabled + disabled);
}

void TestLogicCore::deviceEventsWithoutInstance_data()
{
    // Without an instance the return value still depends only on the event number: 6014 and 6601
    // are accepted with 1, 5999 is refused with 0.
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("result");
    QTest::newRow("6014") << 6014 << 1;
    QTest::newRow("6601") << 6601 << 1;
    QTest::newRow("5999") << 5999 << 0;
}

void TestLogicCore::deviceEventsWithoutInstance()
{
    QFETCH(int, event);
    QFETCH(int, result);
    // GetInstance() makes sure there is something to destroy, so the callbacks below surely find
    // no instance. The count is read after that, so calls made during the teardown do not disturb
    // it.
    NetSettingUILogic::GetInstance()->Destroy();
    const int before = SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDevStatus"));
    QCOMPARE(NetSettingUILogic::OnDevMgrInitEventNetSettingsCB(event, nullptr), result);
    QCOMPARE(NetSettingUILogic::OnDevMgrEventNetSettingsCB(event, nullptr), result);
    // No instance was created and the card was not asked.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDevStatus")), before);
}

void TestLogicCore::networkEvents_data()
{
    // Event numbers 0 to 13 are accepted and return 1. Only 0, 8, 9 and 10 lead to a signal, and 9
    // and 10 lead to the same one.
    QTest::addColumn<int>("event");
    QTest::addColumn<bool>("withData");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("unavailable");
    QTest::addColumn<int>("operatorLists");
    QTest::newRow("0 search finished") << 0 << true << 1 << 0 << 0 << 1;
    QTest::newRow("8 available") << 8 << true << 1 << 1 << 0 << 0;
    QTest::newRow("9 unavailable") << 9 << true << 1 << 0 << 1 << 0;
    QTest::newRow("10 as unavailable") << 10 << true << 1 << 0 << 1 << 0;
    // These rows lie beside the events that are handled, and 13 is the last accepted number.
    for (int ignored : {1, 7, 11, 13})
        QTest::newRow(QByteArray::number(ignored) + " ignored") << ignored << true << 1 << 0 << 0 << 0;
    QTest::newRow("14 outside") << 14 << true << 0 << 0 << 0 << 0;
    QTest::newRow("-1 outside") << -1 << true << 0 << 0 << 0 << 0;
    QTest::newRow("6014 outside") << 6014 << true << 0 << 0 << 0 << 0;
    // A null pointer is refused before the event is looked at, so even 0 and 8, which otherwise
    // emit a signal, return 0 and emit nothing.
    QTest::newRow("0 without data") << 0 << false << 0 << 0 << 0 << 0;
    QTest::newRow("8 without data") << 8 << false << 0 << 0 << 0 << 0;
}

void TestLogicCore::networkEvents()
{
    QFETCH(int, event);
    QFETCH(bool, withData);
    QFETCH(int, result);
    QFETCH(int, available);
    QFETCH(int, unavailable);
    QFETCH(int, operatorLists);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // Init() is needed for event 0, whose search result can only be converted with a configuration
    // loaded.
    QCOMPARE(logic->Init(), 0);
    PageProbe probe(logic);
    QByteArray payload = searchResult();
    QCOMPARE(NetSettingUILogic::OnNetSrvEventNetSettingsCB(event, withData ? payload.data() : nullptr), result);
    QCOMPARE(probe.available, available);
    QCOMPARE(probe.unavailable, unavailable);
    QCOMPARE(probe.operatorLists, operatorLists);
    QCOMPARE(probe.total(), available + unavailable + operatorLists);
}

// Without a configuration the search result cannot be converted: the
// callback takes the event but reports no list.
void TestLogicCore::operatorListNeedsConfiguration()
{
    // Init() is left out on purpose in this test, so the instance exists but has no configuration.
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    PageProbe probe(logic);
    QByteArray payload = searchResult();
    QCOMPARE(NetSettingUILogic::OnNetSrvEventNetSettingsCB(EVENT_NETSRV_PLMN_ALL, payload.data()), 1);
    QCOMPARE(probe.total(), 0);

    logic->Destroy();
    // With no instance at all the callback still returns 1, because the event number is valid and
    // data was passed.
    QCOMPARE(NetSettingUILogic::OnNetSrvEventNetSettingsCB(EVENT_SRV_MS_AVAILABLE, payload.data()), 1);
}

void TestLogicCore::eventsFromLibraryThreadArriveQueued()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->RegisterCallbacks(), 0);
    // The probe is connected before the first event is fired, so no signal can be missed.
    PageProbe probe(logic);
    SimCard::fireEvent(KORV_EVENT_DEV_DEVICE_INIT_FINISH);
    SimCard::fireEvent(KORV_EVENT_DEV_DEVICE_REMOVED);
    // The four zero bytes are there because the network callback refuses an event without data.
    SimCard::fireEvent(EVENT_SRV_MS_AVAILABLE, QByteArray(4, '\0'));
    SimCard::fireEvent(EVENT_NETSRV_PLMN_ALL, searchResult());
    // The flush waits for the library's thread, not for the page. The signals are still queued for
    // the GUI thread at this point, and waitFor() lets them arrive.
    SimCard::flushEvents();
    // 6014 reaches both device callbacks: the second enableUI finds the
    // first still on its way and is folded into it. 6601 only disables
    // through the device-manager callback.
    QVERIFY(TestSupport::waitFor([&] { return probe.total() == 4; }));
    QCOMPARE(probe.sequence, QByteArray("EDAL"));
}

// Events that come while their signals wait for the GUI thread are folded:
// each kind waits once, at the place of its latest event, so the page ends
// where handling every event in turn would have left it.
void TestLogicCore::repeatedDeviceEventsFoldInOrder()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->RegisterCallbacks(), 0);
    PageProbe probe(logic);
    // The default payload is empty, which is enough for the device events. The network event
    // passes four bytes of its own.
    auto fire = [](int event, int times, const QByteArray& payload = QByteArray()) {
        for (int i = 0; i < times; ++i)
            SimCard::fireEvent(event, payload);
    };
    // Traced by latest occurrence, the events end as removed, available, init finished. The two
    // earlier runs of 6014 are absorbed by the last one, which leaves "DAE" out of 801 events.
    fire(KORV_EVENT_DEV_DEVICE_INIT_FINISH, 200);
    fire(KORV_EVENT_DEV_DEVICE_REMOVED, 200);
    fire(KORV_EVENT_DEV_DEVICE_INIT_FINISH, 200);
    fire(EVENT_SRV_MS_AVAILABLE, 1, QByteArray(4, '\0'));
    fire(KORV_EVENT_DEV_DEVICE_INIT_FINISH, 200);
    SimCard::flushEvents();
    // A total of 3 needs each kind to wait only once. Without folding, the 200 repeats would each
    // reach the probe.
    QVERIFY(TestSupport::waitFor([&] { return probe.total() == 3; }));
    QCOMPARE(probe.sequence, QByteArray("DAE"));

    // Once handled, the next event is sent again.
    fire(KORV_EVENT_DEV_DEVICE_INIT_FINISH, 1);
    SimCard::flushEvents();
    QVERIFY(TestSupport::waitFor([&] { return probe.total() == 4; }));
    QCOMPARE(probe.sequence, QByteArray("DAEE"));
}

// Events keep arriving on the library's thread while the GUI thread
// destroys and recreates the logic; no callback may touch a deleted
// instance (checked by the sanitizer build).
void TestLogicCore::callbacksRacingDestroy()
{
    const QByteArray payload = searchResult();
    // The flag is read by the feeder and written by the GUI thread, so it has to be atomic.
    std::atomic<bool> firing{true};
    std::thread feeder([&] {
        // The feeder keeps running across all rounds, so events also arrive between Destroy() and
        // the next GetInstance(), when there is no instance.
        while (firing) {
            SimCard::fireEvent(KORV_EVENT_DEV_DEVICE_INIT_FINISH);
            SimCard::fireEvent(EVENT_NETSRV_PLMN_ALL, payload);
            SimCard::fireEvent(EVENT_SRV_MS_UNAVAILABLE, payload);
            SimCard::fireEvent(KORV_EVENT_DEV_DEVICE_REMOVED);
            std::this_thread::yield();
        }
    });
    // Each round goes through a whole life: create, load, register, receive and destroy. Many
    // rounds raise the chance that a callback falls into the middle of a teardown.
    for (int round = 0; round < 40; ++round) {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        QCOMPARE(logic->Init(), 0);
        QCOMPARE(logic->RegisterCallbacks(), 0);
        PageProbe probe(logic);
        // The short wait runs the GUI event loop, so queued signals are delivered while new events
        // keep coming in.
        QTest::qWait(2);
        // Destroyed while still registered: events meet the instance or none.
        logic->Destroy();
        // Handles what was still queued when the logic was destroyed. The probe is alive until the
        // end of the round, so only the sender is gone.
        QCoreApplication::processEvents();
    }
    // The order matters: the feeder is stopped and joined first, since otherwise it could add
    // events after the flush and the thread count could still be changing.
    firing = false;
    feeder.join();
    SimCard::flushEvents();
    QCOMPARE(CommonUtils::ThreadCount(), 0);
}

// A callback that runs on the GUI thread reaches the page's slot at once;
// the slot may tear the logic down without dead-locking on the callback.
void TestLogicCore::slotOnGuiThreadMayDestroy()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QSignalSpy destroyed(logic, &QObject::destroyed);
    // The slot goes through GetInstance() instead of capturing the pointer, and the teardown
    // happens while the callback that emitted the signal is still on the stack.
    connect(logic, &NetSettingUILogic::enableUI, logic, [] { NetSettingUILogic::GetInstance()->Destroy(); });
    QCOMPARE(NetSettingUILogic::OnDevMgrInitEventNetSettingsCB(KORV_EVENT_DEV_DEVICE_INIT_FINISH, nullptr), 1);
    // The instance is already gone when the callback returns, and the callback still reports 1.
    // After emitting, it must not touch the object again.
    QCOMPARE(destroyed.count(), 1);
    // The second event finds no instance. It must be accepted without creating a new one or
    // calling the slot again.
    QCOMPARE(NetSettingUILogic::OnDevMgrInitEventNetSettingsCB(KORV_EVENT_DEV_DEVICE_INIT_FINISH, nullptr), 1);
}

void TestLogicCore::deviceStatus_data()
{
    // Only status 3 counts as ready. If the query fails, the answer is "not ready", even though
    // the card itself holds 3 in that row.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("ready");
    QTest::newRow("3 ready") << 3 << false << true;
    QTest::newRow("2 not ready") << 2 << false << false;
    QTest::newRow("0 not ready") << 0 << false << false;
    QTest::newRow("query fails") << 3 << true << false;
}

void TestLogicCore::deviceStatus()
{
    QFETCH(int, status);
    QFETCH(bool, fail);
    QFETCH(bool, ready);
    SimCard::set(QStringLiteral("devStatus"), status);
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetDevStatus"));
    QCOMPARE(NetSettingUILogic::GetInstance()->IsDeviceStatusReady(), ready);
}

void TestLogicCore::simStatus_data()
{
    // Two questions are answered from one status. A SIM is available for any of the values here
    // except 255, but ready only for 1, so 0 and 2 give available without ready.
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("ready");
    QTest::newRow("1 ready") << 1 << false << true << true;
    QTest::newRow("0 present, not ready") << 0 << false << true << false;
    QTest::newRow("2 present, not ready") << 2 << false << true << false;
    QTest::newRow("255 no SIM") << 255 << false << false << false;
    QTest::newRow("query fails") << 1 << true << false << false;
}

void TestLogicCore::simStatus()
{
    QFETCH(int, status);
    QFETCH(bool, fail);
    QFETCH(bool, available);
    QFETCH(bool, ready);
    SimCard::set(QStringLiteral("simStatus"), status);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // Each of the two calls makes its own query, and an armed failure serves only one of them. It
    // is therefore armed again before the second call.
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetSimStatus"));
    QCOMPARE(logic->IsSimAvailable(), available);
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetSimStatus"));
    QCOMPARE(logic->IsSimStatusReady(), ready);
}

void TestLogicCore::pinStatus()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    SimCard::set(QStringLiteral("pinReady"), true);
    QVERIFY(logic->IsPinStatusReady());
    SimCard::set(QStringLiteral("pinReady"), false);
    QVERIFY(!logic->IsPinStatusReady());
    // The PIN is set back to ready first, so the false below can only come from the missing device
    // manager.
    SimCard::set(QStringLiteral("pinReady"), true);
    StandInSiblings::setDeviceMgrRegistered(false);
    QVERIFY(!logic->IsPinStatusReady());
    // The registration is put back by hand for the tests that follow.
    StandInSiblings::setDeviceMgrRegistered(true);
}

void TestLogicCore::cardLock_data()
{
    // Only 2 means locked. A failed query counts as unlocked, so an unreachable card does not
    // appear as a locked one.
    QTest::addColumn<int>("lock");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("locked");
    QTest::newRow("2 locked") << 2 << false << true;
    QTest::newRow("0 unlocked") << 0 << false << false;
    QTest::newRow("1 unlocked") << 1 << false << false;
    QTest::newRow("query fails") << 2 << true << false;
}

void TestLogicCore::cardLock()
{
    QFETCH(int, lock);
    QFETCH(bool, fail);
    QFETCH(bool, locked);
    SimCard::set(QStringLiteral("cardLock"), lock);
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetCardLockStatus"));
    QCOMPARE(NetSettingUILogic::GetInstance()->IsCardLocked(), locked);
}

void TestLogicCore::rfSwitch_data()
{
    // The last column is the value of IsRFSwitchEnabled(), which is true when the radio is
    // switched off. Either switch at 0 is enough for that, so only (1,1) gives false.
    QTest::addColumn<int>("software");
    QTest::addColumn<int>("hardware");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("switchedOff");
    QTest::newRow("(1,1) on") << 1 << 1 << false << false;
    QTest::newRow("(1,0) off") << 1 << 0 << false << true;
    QTest::newRow("(0,1) off") << 0 << 1 << false << true;
    QTest::newRow("(0,0) off") << 0 << 0 << false << true;
    // Both switches are at 0 here, which would read as off. The failed query wins and the radio
    // counts as on.
    QTest::newRow("query fails: on") << 0 << 0 << true << false;
}

void TestLogicCore::rfSwitch()
{
    QFETCH(int, software);
    QFETCH(int, hardware);
    QFETCH(bool, fail);
    QFETCH(bool, switchedOff);
    // The list holds the software switch first and the hardware switch second.
    SimCard::set(QStringLiteral("rfSwitch"), QVariantList{software, hardware});
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetRFSwitch"));
    QCOMPARE(NetSettingUILogic::GetInstance()->IsRFSwitchEnabled(), switchedOff);
}

void TestLogicCore::netConnected_data()
{
    // One connection is enough to be connected. If the query fails the answer is false, even with
    // two connections on the card.
    QTest::addColumn<int>("connections");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<bool>("connected");
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("one") << 1 << false << true;
    QTest::newRow("two") << 2 << false << true;
    QTest::newRow("query fails") << 2 << true << false;
}

void TestLogicCore::netConnected()
{
    QFETCH(int, connections);
    QFETCH(bool, fail);
    QFETCH(bool, connected);
    SimCard::set(QStringLiteral("connections"), connections);
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_NetConnectSrv_GetConnectionStatus"));
    // The count is compared after every row, so the list must also be given back when there are no
    // connections or when the query has failed.
    const int storageBefore = SimCard::liveStorageCount();
    QCOMPARE(NetSettingUILogic::GetInstance()->IsNetConnected(), connected);
    // The list the library handed out went back to it.
    QCOMPARE(SimCard::liveStorageCount(), storageBefore);
}

void TestLogicCore::callsAreNeverReported()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // A call is reported as active, and still both answers must be false. The count of zero shows
    // that the device status is not asked either.
    StandInSiblings::setInCall(true);
    SimCard::resetCallCounts();
    QVERIFY(!logic->IsCalling());
    QVERIFY(!logic->IsVideoCalling());
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDevStatus")), 0);
}

void TestLogicCore::productType_data()
{
    // The values 0 to 2 are passed through, and 3 stands for unknown. A number outside the
    // enumeration, such as 7, and a failed query both end as 3, so callers never get an undefined
    // value.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("fail");
    QTest::addColumn<int>("expected");
    QTest::newRow("WCDMA") << 0 << false << 0;
    QTest::newRow("CDMA") << 1 << false << 1;
    QTest::newRow("TD-SCDMA") << 2 << false << 2;
    QTest::newRow("unknown") << 3 << false << 3;
    QTest::newRow("value outside the enumeration") << 7 << false << 3;
    QTest::newRow("query fails") << 1 << true << 3;
}

void TestLogicCore::productType()
{
    QFETCH(int, type);
    QFETCH(bool, fail);
    QFETCH(int, expected);
    SimCard::set(QStringLiteral("productType"), type);
    if (fail)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetProductType"));
    QCOMPARE(int(NetSettingUILogic::GetInstance()->GetProductType()), expected);
}

void TestLogicCore::pageVisibility_data()
{
    // A page is shown only if the configuration lists it with a value other than 0. One that is
    // missing from the table, or a page number that is not known, is hidden.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("visible");
    QTest::newRow("network type listed 1") << int(EN_PAGE_NETTYPE) << true;
    QTest::newRow("registration listed 0") << int(EN_PAGE_NETSEARCH) << false;
    QTest::newRow("CDMA page not listed") << int(EN_PAGE_NETSELECT) << false;
    QTest::newRow("unknown page") << 7 << false;
}

void TestLogicCore::pageVisibility()
{
    QFETCH(int, page);
    QFETCH(bool, visible);
    // The configuration is replaced before Init(), which is the call that loads it.
    TestSupport::usePluginConfig(kVisibilityConfig);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->IsPageVisible(static_cast<_EN_PAGE>(page)), visible);
}

void TestLogicCore::pageVisibilityWithoutConfiguration()
{
    // Init() has not run, so no tables exist. Each of the three queries must then answer "hidden"
    // instead of reaching for a reader that is not there.
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QVERIFY(!logic->IsPageVisible(EN_PAGE_NETTYPE));
    QVERIFY(!logic->IsPageVisibleEx(PRODUCT_TYPE_WCDMA, QStringLiteral("ShowDualModeNetType")));
    QVERIFY(!logic->IsBandVisible());
}

void TestLogicCore::pageVisibleEx_data()
{
    // The product type picks the table and the name is looked up only there. ShowDualModeNetType
    // is visible for type 0, where its value is 2, but not for type 1, whose table holds
    // ShowDualModeNetSelect alone.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("visible");
    QTest::newRow("WCDMA mode, value 2") << 0 << "ShowDualModeNetType" << true;
    QTest::newRow("WCDMA mode, value 0") << 0 << "ShowDualModeNetSearch" << false;
    QTest::newRow("CDMA mode") << 1 << "ShowDualModeNetSelect" << true;
    QTest::newRow("CDMA table lacks WCDMA page") << 1 << "ShowDualModeNetType" << false;
    QTest::newRow("TD-SCDMA table empty") << 2 << "ShowDualModeNetType" << false;
    QTest::newRow("unknown product type") << 3 << "ShowDualModeNetType" << false;
}

void TestLogicCore::pageVisibleEx()
{
    QFETCH(int, type);
    QFETCH(QString, page);
    QFETCH(bool, visible);
    // The profile set by init() is a single-mode card, so it is changed to the multi-mode one
    // before the configuration is put in place and loaded.
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    TestSupport::usePluginConfig(kVisibilityConfig);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->IsPageVisibleEx(static_cast<_KORV_EN_PRODUCT_TYPE>(type), page), visible);
}

void TestLogicCore::bandVisible_data()
{
    // The text is taken as a number and anything other than 0 shows the bands. Text that is not a
    // number hides them, just like "0".
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("2 counts as visible") << "2" << true;
    QTest::newRow("0 hides") << "0" << false;
    QTest::newRow("not a number hides") << "abc" << false;
}

void TestLogicCore::bandVisible()
{
    QFETCH(QString, value);
    QFETCH(bool, visible);
    TestSupport::usePluginConfig(bandVisibleConfig(value));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->IsBandVisible(), visible);
}

void TestLogicCore::functionSwitchesFollowCardKind_data()
{
    // "multiModeTable" tells which of the reader's two tables is expected. If the card status
    // cannot be read, a multi-mode card is treated as a single-mode one.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("statusFails");
    QTest::addColumn<bool>("multiModeTable");
    QTest::newRow("single-mode card") << "lte" << false << false;
    QTest::newRow("multi-mode card") << "multimode" << false << true;
    QTest::newRow("multi-mode card, status fails") << "multimode" << true << false;
}

void TestLogicCore::functionSwitchesFollowCardKind()
{
    QFETCH(QString, profile);
    QFETCH(bool, statusFails);
    QFETCH(bool, multiModeTable);
    TestSupport::resetEnvironment(profile);
    TestSupport::usePluginConfig(kVisibilityConfig);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The failure is armed after Init(), so it meets the status query made by the lookup below and
    // cannot be used up earlier.
    if (statusFails)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    const QHash<QString, int> switches = logic->GetWCDMAFunctionValueList();
    NetSettingConfigParse* config = Access::config(logic);
    // The reader is asked for the expected table directly, so this checks the choice between the
    // tables and not how they were parsed.
    QCOMPARE(switches, multiModeTable ? config->GetWCDMAFunction() : config->GetFunctionsList());
    // Two empty tables would also compare equal above. These two values from the test
    // configuration make sure that the chosen one was filled.
    QCOMPARE(switches.value(QStringLiteral("2G3GSEPARATE")), 1);
    QCOMPARE(switches.value(QStringLiteral("PNN")), 2);
}

void TestLogicCore::functionSwitchesWithoutConfiguration()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // With the counters cleared, the zero below proves that a missing configuration ends the
    // lookup before the card is asked.
    SimCard::resetCallCounts();
    QVERIFY(logic->GetWCDMAFunctionValueList().isEmpty());
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus")), 0);
}

void TestLogicCore::hostFeatureSwitches_data()
{
    // A feature is offered only if its stored text is exactly "1". Neither "true" nor "2" is
    // enough, and a setting that was never stored means not offered.
    QTest::addColumn<QString>("roamingCheck");
    QTest::addColumn<QString>("autoDialCheckbox");
    QTest::addColumn<bool>("roamOffered");
    QTest::addColumn<bool>("autoDialOffered");
    QTest::newRow("both offered") << "1"
                                  << "1" << true << true;
    QTest::newRow("none stored") << QString() << QString() << false << false;
    QTest::newRow("other values") << "true"
                                  << "2" << false << false;
    QTest::newRow("roaming only") << "1"
                                  << "0" << true << false;
}

void TestLogicCore::hostFeatureSwitches()
{
    QFETCH(QString, roamingCheck);
    QFETCH(QString, autoDialCheckbox);
    QFETCH(bool, roamOffered);
    QFETCH(bool, autoDialOffered);
    // A null string means that nothing is stored for this row, which is different from storing an
    // empty text.
    if (!roamingCheck.isNull())
        CommonUtils::SetSettings(QStringLiteral("ROAMINGCHECK"), QStringLiteral("enable"), roamingCheck);
    if (!autoDialCheckbox.isNull())
        CommonUtils::SetSettings(QStringLiteral("AUTODIALONSTART"), QStringLiteral("checkbox"), autoDialCheckbox);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->IsRoamCheckFeatureEnabled(), roamOffered);
    QCOMPARE(logic->IsAutoDialOnStartFeatureEnabled(), autoDialOffered);
}

void TestLogicCore::hostSettingValues_data()
{
    // The two settings have opposite defaults. The roaming check is on unless the text is "false"
    // or "0", while automatic dialling is off unless it is "true" or "1". Any other text therefore
    // gives true for the first and false for the second.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("roamCheck");
    QTest::addColumn<bool>("autoDial");
    QTest::newRow("absent") << QString() << true << false;
    // This string is empty but not null, so it is really written to the store. The row above
    // leaves the setting out altogether, and both must end at the defaults.
    QTest::newRow("empty") << "" << true << false;
    QTest::newRow("true") << "true" << true << true;
    QTest::newRow("1") << "1" << true << true;
    QTest::newRow("false") << "false" << false << false;
    QTest::newRow("0") << "0" << false << false;
    // The comparison is case-sensitive. "FALSE" is not recognised, so the roaming check falls back
    // to its default and stays on.
    QTest::newRow("FALSE is not false") << "FALSE" << true << false;
    QTest::newRow("TRUE is not true") << "TRUE" << true << false;
}

void TestLogicCore::hostSettingValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, roamCheck);
    QFETCH(bool, autoDial);
    if (!stored.isNull()) {
        // The same text goes into both settings, so one row shows how differently the two readers
        // take it.
        CommonUtils::SetSettings(QStringLiteral("IMSIROAM"), QStringLiteral("enable"), stored);
        CommonUtils::SetSettings(QStringLiteral("AUTODIALONSTART"), QStringLiteral("enable"), stored);
    }
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->IsRoamCheckEnabled(), roamCheck);
    QCOMPARE(logic->IsAutoDialOnStartEnabled(), autoDial);
}

void TestLogicCore::savedSettingsReadBack_data()
{
    // Both rows are needed because of the defaults: a roaming check that was never saved would
    // still read as on, and an automatic dial setting that was never saved would still read as
    // off.
    QTest::addColumn<bool>("on");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestLogicCore::savedSettingsReadBack()
{
    QFETCH(bool, on);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    logic->SaveRoamCheckSetting(on);
    logic->SaveDialupCheckSetting(on);
    // The setting is stored as a word and not as 1 or 0. The raw text is checked first, and after
    // that the logic's own reading of it.
    const QString word = on ? QStringLiteral("true") : QStringLiteral("false");
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("IMSIROAM"), QStringLiteral("enable")), word);
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("AUTODIALONSTART"), QStringLiteral("enable")), word);
    QCOMPARE(logic->IsRoamCheckEnabled(), on);
    QCOMPARE(logic->IsAutoDialOnStartEnabled(), on);
}

void TestLogicCore::failedSettingWriteIsTolerated()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    logic->SaveRoamCheckSetting(true);
    // Armed after the first save, so that save goes through and the store holds "true" when the
    // second write fails.
    SimCard::failNext(QStringLiteral("KORV_SetSettings"));
    logic->SaveRoamCheckSetting(false);
    // The store keeps what it held.
    QVERIFY(logic->IsRoamCheckEnabled());
    // Two calls in all: the failing write was attempted, and it was not repeated.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_SetSettings")), 2);
}

// The macro supplies main() with an application object, which the queued signals and waitFor()
// depend on. The moc file is included below because the test class is declared in this source file
// and not in a header.
QTEST_MAIN(TestLogicCore)
#include "tst_logic_core.moc"
