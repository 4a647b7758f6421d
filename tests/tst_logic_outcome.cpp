// What follows a manual registration: the configured failure reaction, the
// way back to the previous network with the technology it used, and the
// restoring of the acquisition order a separated registration forced, all
// checked on what the simulated card received.
#include "OperatorRegistrationSupport.h"

#include "NetSettingTimings.h"

#include <QtTest>

using namespace OperatorTest;
using NetSettingRecords::orderCode;

namespace
{
// Only the value 1 switches the separation on; separationNotInForce shows that 2 leaves the card's
// order alone.
const QString kSeparate = QStringLiteral("2G3GSEPARATE");
const QString kCops4 = QStringLiteral("COPS4");
// Two digits per technology, in order of preference: 03 is LTE, 02 is 3G and 01 is 2G, as the rows
// of backToPreviousNetwork show. A forced attempt leaves a single pair, such as 02, on the card.
const QString kCardOrder = QStringLiteral("030201");

// Reads the order from the simulated card itself and not from the logic's copies, so a refused
// write shows up as an unchanged order.
QString cardOrder()
{
    return SimCard::get(QStringLiteral("acqOrderCode")).toString();
}

// Has to give the same ending as the row labels, because registerOnTarget looks rows up by their
// full text. Any value other than GSM and UTRAN ends up as LTE, so pass only the three
// technologies used here.
QString suffixOf(int act)
{
    return act == KORV_ACT_GSM ? " (2G)" : act == KORV_ACT_UTRAN ? " (3G)" : " (LTE)";
}

// The card registered on Opal (00101) with `previousAct`, and Brightnet
// (00102) visible with `targetAct`, forbidden unless `reachable`.
void setNetworks(int previousAct, int targetAct, bool reachable)
{
    // Replaces the whole network list, so it has to run before the search that registerOnTarget
    // makes. A forbidden target stays in the list as a row that can be chosen; only the attempt on
    // it fails.
    SimCard::set(QStringLiteral("networks"),
                 QVariantList{network("00101", "Opal", "Opal Telecom", previousAct, KORV_PLMN_STATUS_CURRENT),
                              network("00102", "Brightnet", "Brightnet Ltd", targetAct,
                                      reachable ? KORV_PLMN_STATUS_AVAILABLE : KORV_PLMN_STATUS_FORBIDDEN)});
}

// A manual registration on Brightnet; returns its result.
bool registerOnTarget(NetSettingUILogic* logic, int targetAct)
{
    // False also covers a failed search, a missing row, a refused request and a result that never
    // came. A test that expects failure therefore needs a further check, such as the forced order
    // in backToPreviousNetwork, to know that the attempt got that far.
    if (!search(logic))
        return false;
    // Created before the request, so that a result arriving early is not missed.
    ResultRecorder recorder;
    const int index = rowNamed(logic, "Brightnet" + suffixOf(targetAct));
    if (index < 0 || logic->ManualReg(index) != 0 || !recorder.waitForResult())
        return false;
    // value(0) yields false for an empty list, where an index would assert.
    return recorder.results.value(0);
}

// Compares the whole record byte by byte, so a change in a field that no test names is noticed as
// well.
bool sameRecord(const _KORV_ST_NETCONFIGURATIONEX& a, const _KORV_ST_NETCONFIGURATIONEX& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}
}

// The tests set the card up, start the logic, run one attempt and then reset the call counts, so
// that writes() covers only the step under test. Keep that order when adding a test: a forced
// attempt writes once itself and would otherwise be counted.
class TestLogicOutcome : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetQuickCard();
        // The list holds each order these tests force or put back: the full one and the three
        // single ones. A new row that forces another order needs its code added here.
        SimCard::set(QStringLiteral("supportedOrders"), QStringList{kCardOrder, "0201", "01", "02", "03"});
        SimCard::set(QStringLiteral("acqOrderCode"), kCardOrder);
        // The rows are looked up by short name, as in "Brightnet (3G)", so the preference is fixed
        // for each test.
        CommonUtils::SetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"), QStringLiteral("short"));
    }

    void cleanup()
    {
        // The logic is stopped first, since the thread count can be relied on to be zero only once
        // the worker has ended. Qt Test runs this after a failed test too, so a worker left over
        // is reported with the test that started it.
        stopLogic();
        QCOMPARE(CommonUtils::ThreadCount(), 0);
    }

    // Values 1 to 4 are taken as they are and the others tested become 1. A missing key is a case
    // of its own and gives 3, so it must not be treated like an invalid value.
    void failureReaction_data()
    {
        QTest::addColumn<int>("configured"); // -100: key absent
        QTest::addColumn<int>("reaction");
        QTest::newRow("absent") << -100 << 3;
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 2;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 4;
        QTest::newRow("5") << 5 << 1;
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("-1") << -1 << 1;
    }

    void failureReaction()
    {
        QFETCH(int, configured);
        QFETCH(int, reaction);
        QMap<QString, int> netSearch;
        // The marker -100 must not reach the configuration: inserted, it would be one more value
        // out of range and the missing key would go untested.
        if (configured != -100)
            netSearch.insert(QStringLiteral("processRegfailure"), configured);
        NetSettingUILogic* logic = startLogic(pluginConfig({}, netSearch));
        QCOMPARE(logic->GetRegFailHandle(), reaction);
    }

    // GetInstance is used in place of startLogic, so the logic has no configuration to read. The
    // reaction is then 4, not the 3 that a configuration without the key gives, and the requests
    // answer 13.
    void withoutConfigurationReader()
    {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        SimCard::resetCallCounts();
        QCOMPARE(logic->GetRegFailHandle(), 4);
        QCOMPARE(logic->getFunctionEnabled(), 13);
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 13);
        // The restore returns nothing to check, so only the call counts show that it left the card
        // alone.
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 0);
        QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_SelectCurPlmn")), 0);
    }

    // A failed separated attempt, then back to the previous network with the
    // technology it was registered with, then the page's restore.
    void backToPreviousNetwork_data()
    {
        QTest::addColumn<int>("previousAct");
        QTest::addColumn<int>("targetAct");
        QTest::addColumn<QString>("forced");
        QTest::addColumn<QString>("wayBack");
        // The count is 1 when the order for the way back is the one already forced, as with 01 and
        // 01 in the last row, and 2 in the other rows.
        QTest::addColumn<int>("wayBackWrites");

        QTest::newRow("GSM before, 3G forced") << int(KORV_ACT_GSM) << int(KORV_ACT_UTRAN) << "02"
                                               << "01" << 2;
        QTest::newRow("UTRAN before, 2G forced") << int(KORV_ACT_UTRAN) << int(KORV_ACT_GSM) << "01"
                                                 << "02" << 2;
        // An LTE network is gone back to with the full order 030201, not with 03 alone, unlike the
        // 2G and 3G rows.
        QTest::newRow("LTE before, LTE forced")
            << int(KORV_ACT_EUTRAN) << int(KORV_ACT_EUTRAN) << "03" << kCardOrder << 2;
        QTest::newRow("GSM before, 2G forced") << int(KORV_ACT_GSM) << int(KORV_ACT_GSM) << "01"
                                               << "01" << 1;
    }

    void backToPreviousNetwork()
    {
        QFETCH(int, previousAct);
        QFETCH(int, targetAct);
        QFETCH(QString, forced);
        QFETCH(QString, wayBack);
        QFETCH(int, wayBackWrites);

        setNetworks(previousAct, targetAct, false);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(!registerOnTarget(logic, targetAct));
        // The failed attempt does not clean up after itself: the forced order stays on the card
        // until the way back or the restore changes it.
        QCOMPARE(cardOrder(), forced);
        // Copied by value, so the later comparisons use the record as it stood before the way
        // back.
        const _KORV_ST_NETCONFIGURATIONEX saved = NetSettingLogicTestAccess::savedNetConfigEx(logic);
        QCOMPARE(orderCode(saved), kCardOrder);

        SimCard::resetCallCounts();
        ResultRecorder recorder;
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        // The configuration is written before the call returns and only the registration finishes
        // later, so this check comes ahead of the wait.
        QCOMPARE(writes(), wayBackWrites);
        _KORV_ST_NETCONFIGURATIONEX expected = saved;
        // The expected record is the saved one with nothing but the order code exchanged, for
        // instance 030201 by 01 in the first row. Band and parameters have to stay the card's own.
        NetSettingRecords::setOrderCode(expected, wayBack);
        QVERIFY(sameRecord(writtenRecord(), expected));
        QCOMPARE(cardOrder(), wayBack);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{true});
        QCOMPARE(selectedCode(), QStringLiteral("00101"));
        // Without COPS4 the request carries 1 in all four rows, whatever the previous technology
        // was; here the order code alone steers the technology.
        QCOMPARE(int(lastSelected().ucAccessTech), 1);

        // The restore puts back the record read before the registration,
        // once.
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), wayBackWrites + 1);
        QVERIFY(sameRecord(writtenRecord(), saved));
        QCOMPARE(cardOrder(), kCardOrder);
        // A second restore finds nothing left to put back. In the first row the count goes from 2
        // to 3 with the first restore and stays there.
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), wayBackWrites + 1);
    }

    void restoreAfterOutcome_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("after success") << true;
        QTest::newRow("after failure") << false;
    }

    void restoreAfterOutcome()
    {
        QFETCH(bool, reachable);
        setNetworks(KORV_ACT_UTRAN, KORV_ACT_GSM, reachable);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QCOMPARE(registerOnTarget(logic, KORV_ACT_GSM), reachable);
        // Success does not undo the forced order either. The card keeps 01 until
        // restoreNetworkTypeConfig is called, so the caller has to call it after both outcomes.
        QCOMPARE(cardOrder(), QStringLiteral("01"));

        SimCard::resetCallCounts();
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 1);
        QCOMPARE(orderCode(writtenRecord()), kCardOrder);
        QVERIFY(sameRecord(writtenRecord(), NetSettingLogicTestAccess::savedNetConfigEx(logic)));
        QCOMPARE(cardOrder(), kCardOrder);
    }

    // Once restored, the records are outdated: re-selecting the registered
    // network later writes neither of them.
    void restoredRecordsAreNotWrittenAgain()
    {
        setNetworks(KORV_ACT_UTRAN, KORV_ACT_GSM, true);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(registerOnTarget(logic, KORV_ACT_GSM));
        logic->restoreNetworkTypeConfig();
        // The reset follows the first restore, whose single write would otherwise be counted.
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        QCOMPARE(logic->ProcessWithRegistered(), 0);
        QVERIFY(recorder.waitForResult());
        // Called again so that the final count covers both records: the forced one, which the
        // re-selection might follow, and the saved one, which the restore might repeat.
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 0);
    }

    void separationNotInForce_data()
    {
        QTest::addColumn<QVariantMap>("switches");
        QTest::newRow("COPS4 on") << QVariantMap{{kSeparate, 1}, {kCops4, 1}};
        QTest::newRow("separation off") << QVariantMap{{kCops4, 1}};
        QTest::newRow("separation 2") << QVariantMap{{kSeparate, 2}};
    }

    // Neither the way back nor the restore writes any configuration.
    void separationNotInForce()
    {
        QFETCH(QVariantMap, switches);
        QMap<QString, int> functions;
        for (auto it = switches.constBegin(); it != switches.constEnd(); ++it)
            functions.insert(it.key(), it.value().toInt());
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, false);
        NetSettingUILogic* logic = startLogic(pluginConfig(functions));
        QVERIFY(!registerOnTarget(logic, KORV_ACT_UTRAN));
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        QVERIFY(recorder.waitForResult());
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 0);
        // The attempt came before the counts were reset, so the unchanged order is what shows that
        // it forced nothing either.
        QCOMPARE(cardOrder(), kCardOrder);
        QCOMPARE(selectedCode(), QStringLiteral("00101"));
    }

    void cops4KeepsThePreviousTechnology()
    {
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, false);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}, {kCops4, 1}}));
        QVERIFY(!registerOnTarget(logic, KORV_ACT_UTRAN));
        // With COPS4 on, the technology travels in the request itself: UTRAN on the way out and,
        // below, GSM on the way back.
        QCOMPARE(int(lastSelected().ucAccessTech), int(KORV_ACT_UTRAN));
        ResultRecorder recorder;
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(int(lastSelected().ucAccessTech), int(KORV_ACT_GSM));
    }

    // No separated registration has read the card's record yet: nothing is
    // written, and the way back still starts (on the code the logic starts
    // with, as nothing was read either).
    void nothingReadNothingWritten()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        SimCard::resetCallCounts();
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 0);
        ResultRecorder recorder;
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        QCOMPARE(writes(), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(selectedCode(), QStringLiteral("0"));
    }

    void unreadableRecordIsNotRestored()
    {
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, false);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(search(logic));
        // Set after the search, so that the failure meets the read that ManualReg makes before it
        // forces an order.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
        ResultRecorder recorder;
        // The 1 reports the failed read and does not stop the registration, so a result still
        // follows and has to be awaited.
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Brightnet (3G)")), 1);
        QVERIFY(recorder.waitForResult());
        SimCard::resetCallCounts();
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        QVERIFY(recorder.waitForResult());
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 0);
        QCOMPARE(cardOrder(), kCardOrder);
    }

    // The order was already in place, so the card was never forced: the way
    // back changes nothing, the restore writes back what was read.
    void orderAlreadyInPlace()
    {
        // Overrides the order from init before the logic starts. 02 is just what a 3G attempt
        // would force.
        SimCard::set(QStringLiteral("acqOrderCode"), QStringLiteral("02"));
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, false);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(!registerOnTarget(logic, KORV_ACT_UTRAN));
        // The mode is the one a forced 3G attempt gets, so the choice was made although no write
        // was needed.
        QCOMPARE(int(NetSettingLogicTestAccess::regNetConfig(logic).mode), 14);
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(writes(), 0);
        logic->restoreNetworkTypeConfig();
        QCOMPARE(writes(), 1);
        QCOMPARE(orderCode(writtenRecord()), QStringLiteral("02"));
    }

    void refusedWriteStillGoesBack()
    {
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, false);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(!registerOnTarget(logic, KORV_ACT_UTRAN));
        // With -1 the refusal outlasts a single call. The restore at the end is refused as well,
        // which is why the card still has 02 then.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"), -1);
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        // The refused write shows in the return value only; the re-registration on Opal still runs
        // and reports.
        QCOMPARE(logic->processRegFailureToPrevNetwork(), 1);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(selectedCode(), QStringLiteral("00101"));
        logic->restoreNetworkTypeConfig();
        QCOMPARE(cardOrder(), QStringLiteral("02"));
    }

    void refusedWhileAnAttemptRuns()
    {
        SimCard::set(QStringLiteral("registerDelayMs"), 300);
        // The card's answer, not the limit, ends the attempt, however late
        // a loaded machine lets the worker look.
        NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;
        setNetworks(KORV_ACT_GSM, KORV_ACT_UTRAN, true);
        NetSettingUILogic* logic = startLogic(pluginConfig({{kSeparate, 1}}));
        QVERIFY(search(logic));
        ResultRecorder recorder;
        QVERIFY(startAttemptOn(logic, "Brightnet (3G)"));
        // These are copies, not references, since the comparisons after the refused call would
        // otherwise set the fields against themselves.
        const _KORV_ST_PLMNTYPE target = NetSettingLogicTestAccess::plmnToRegister(logic);
        const _KORV_ST_NETCONFIGURATIONTYPE forced = NetSettingLogicTestAccess::regNetConfig(logic);

        QCOMPARE(logic->processRegFailureToPrevNetwork(), 13);
        // The attempt has already written 02 by now, so a zero here means the counts start after
        // its own calls.
        QCOMPARE(writes(), 0);
        QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_SelectCurPlmn")), 0);
        QCOMPARE(memcmp(&NetSettingLogicTestAccess::plmnToRegister(logic), &target, sizeof target), 0);
        QCOMPARE(memcmp(&NetSettingLogicTestAccess::regNetConfig(logic), &forced, sizeof forced), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{true});
        // The refused call left the order to the running attempt, so the card still has the forced
        // 02.
        QCOMPARE(cardOrder(), QStringLiteral("02"));
    }
};

QTEST_MAIN(TestLogicOutcome)
#include "tst_logic_outcome.moc"
