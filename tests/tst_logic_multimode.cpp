// Network mode of a multi-mode card: the status query, the mode derived from
// the card's order code, and the mode change through its worker.
#include "CommonUtils.h"
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetConfigWrites.h"
#include "NetSettingTimings.h"
#include "NetSettingUILogic.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QtTest>

#include <cstring>

namespace
{
using NetConfigWrites::writes;
using NetConfigWrites::writtenRecord;

// Compares both reserved areas with 256 zero bytes. The length comes from sizeof zero, so each
// area must hold at least that many bytes; if the fields shrank, this array would have to shrink
// with them.
bool reservedIsZero(const _KORV_ST_NETCONFIGURATIONEX& record)
{
    static const unsigned char zero[256] = {};
    return memcmp(record.aucReserved1, zero, sizeof zero) == 0 && memcmp(record.aucReserved2, zero, sizeof zero) == 0;
}

// Receives the worker's result as the page does: queued on the GUI thread.
class ResultProbe : public QObject
{
public:
    // Connects to the worker that exists when the probe is made. A probe does not hear a worker
    // created later, so destroyThreadAlone makes its probe after the calls to Destroy.
    ResultProbe()
    {
        // Passing this as the context object runs the lambda in the probe's thread and ends the
        // connection together with the probe, so results needs no lock. The event loop has to run
        // before a result can arrive; a test that merely slept would see none.
        connect(SetNetModeThread::GetInstance(), &SetNetModeThread::SetCurrentNetModeResult, this,
                [this](bool ok) { results.append(ok); });
    }
    // One entry per signal, in order of arrival. The tests compare the whole list, so a second
    // signal for the same change would show up as an extra entry.
    QList<bool> results;
};

// Holds the two band lists and no order list. Tests that depend on acquisition orders set them on
// the card through lteOrders instead.
const QString kMultiModeConfig = ConfigXml::commonModule(
    QStringLiteral("WCDMA"), ConfigXml::list(QStringLiteral("band"), {{"Band A", "80", ""}})
                                 + ConfigXml::list(QStringLiteral("lteband"), {{"LTE X", "1", ""}}));
}

class TestLogicMultiMode : public QObject
{
    Q_OBJECT

private slots:
    // Leaves the configuration unloaded: a test that needs it calls Init itself, and others rely
    // on the state before Init, such as currentAcqordersWithoutConfiguration.
    void init()
    {
        TestSupport::resetEnvironment(QStringLiteral("multimode"));
        TestSupport::usePluginConfig(kMultiModeConfig);
    }
    // Destroy comes first because it ends the worker; the thread count can be zero only after
    // that, also for a test that left a change pending.
    void cleanup()
    {
        NetSettingUILogic::GetInstance()->Destroy();
        QCOMPARE(CommonUtils::ThreadCount(), 0);
        // A fresh object drops what a test changed, such as a netModeWaitMs of 5000, before the
        // short timings are put on again. Without it one test's long wait would carry over into
        // the next.
        NetSettingTimings::current() = NetSettingTimings();
        TestSupport::useShortTimings();
    }

    void status();
    void statusOfSingleModeCard();
    void statusRetriesWithNeededSize();
    void statusRetryFails();
    void statusQueryFailsOnce();
    void statusWithoutModes();
    void statusDropsUnknownModes();

    // Qt Test runs the slot with the _data suffix first and then calls the test of the same name
    // once per row.
    void modeFromOrderCode_data();
    void modeFromOrderCode();
    void modeWhenReadFails();

    void currentAcqorders_data();
    void currentAcqorders();
    void currentAcqordersWithoutConfiguration();

    void setMode_data();
    void setMode();
    void setModeWithoutConfiguration_data();
    void setModeWithoutConfiguration();
    void modeChangeAnsweredByWakeup();
    void modeChangeTimesOut();
    void modeChangeWriteFails();
    void modeChangeWhilePending();
    void destroyEndsWorker_data();
    void destroyEndsWorker();
    void destroyThreadAlone();
    void workerRunsAgain();
};

void TestLogicMultiMode::status()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 0;
    QList<_CARDMODE> modes;
    // Starts at a value other than the expected one, so the comparison below proves that the call
    // wrote it.
    _CARDMODE current = CARDMODE_UNKNOWN;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 0);
    QCOMPARE(int(multiMode), 1);
    // The modes keep the card's order and are not sorted by value: CARDMODE_CDMA is 2 but stands
    // last, after CARDMODE_LTE with 6.
    QCOMPARE(modes, (QList<_CARDMODE>{CARDMODE_GLOBAL, CARDMODE_GSM, CARDMODE_WCDMA, CARDMODE_LTE, CARDMODE_CDMA}));
    QCOMPARE(current, CARDMODE_LTE);
    // Five modes fit into the first query, so there is no second call. statusRetriesWithNeededSize
    // covers the list that does not fit.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus")), 1);
}

void TestLogicMultiMode::statusOfSingleModeCard()
{
    // Replaces the multi-mode card that init set up. This has to happen before the query, and the
    // start values 7 and CARDMODE_GSM differ from what is expected, so both outputs are seen to be
    // written.
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 7;
    QList<_CARDMODE> modes;
    _CARDMODE current = CARDMODE_GSM;
    // No modes: an error, though the flag and mode were handed out.
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 1);
    QCOMPARE(int(multiMode), 0);
    QVERIFY(modes.isEmpty());
    QCOMPARE(current, CARDMODE_UNKNOWN);
}

void TestLogicMultiMode::statusRetriesWithNeededSize()
{
    // Twelve modes exceed the capacity of the first query. The values 0 to 4 occur twice, which
    // shows that duplicates are kept.
    const QVariantList twelve{0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4};
    SimCard::set(QStringLiteral("modes"), twelve);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 0;
    QList<_CARDMODE> modes{CARDMODE_WIMAX};
    _CARDMODE current = CARDMODE_UNKNOWN;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 0);
    // The first call learns the needed size and the second one fetches the modes with it.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus")), 2);
    // Appended to what the list held.
    QCOMPARE(modes.size(), 13);
    // Entry 0 is the CARDMODE_WIMAX the list started with, so mode i of the card is found at i +
    // 1.
    for (int i = 0; i < twelve.size(); ++i)
        QCOMPARE(int(modes[i + 1]), twelve[i].toInt());
}

void TestLogicMultiMode::statusRetryFails()
{
    // Refuses two calls in a row, the first query and its repetition. With one refusal the query
    // would still succeed, as statusQueryFailsOnce shows.
    SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"), 2);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 9;
    QList<_CARDMODE> modes;
    _CARDMODE current = CARDMODE_GSM;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 1);
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus")), 2);
    // When no query succeeds the outputs keep their old values. That differs from a query that
    // answers without modes, which also returns 1 but does hand out the flag and the current mode.
    QCOMPARE(int(multiMode), 9);
    QVERIFY(modes.isEmpty());
    QCOMPARE(current, CARDMODE_GSM);
}

// A refused first call leaves the capacity as it was; the second call with
// that capacity answers.
void TestLogicMultiMode::statusQueryFailsOnce()
{
    SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 0;
    QList<_CARDMODE> modes;
    _CARDMODE current = CARDMODE_UNKNOWN;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 0);
    QCOMPARE(modes.size(), 5);
}

void TestLogicMultiMode::statusWithoutModes()
{
    // The query itself succeeds here; the result 1 comes from the empty list alone, and the flag
    // and current mode are still filled in.
    SimCard::set(QStringLiteral("modes"), QVariantList());
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 0;
    QList<_CARDMODE> modes;
    _CARDMODE current = CARDMODE_UNKNOWN;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 1);
    QCOMPARE(int(multiMode), 1);
    QCOMPARE(current, CARDMODE_LTE);
}

// The page names modes by their value; values that are no mode stay out.
void TestLogicMultiMode::statusDropsUnknownModes()
{
    // Of these values 3 and 6 are kept as WCDMA and LTE. The 7 lies between valid values and is
    // still no mode, so a plain range check would not do; 8 is the unknown mode and is dropped
    // from the list too.
    SimCard::set(QStringLiteral("modes"), QVariantList{3, 7, 8, -1, 99, 6});
    // A current mode of 42 becomes CARDMODE_UNKNOWN without making the call fail, since two usable
    // modes remain.
    SimCard::set(QStringLiteral("currentMode"), 42);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    unsigned char multiMode = 0;
    QList<_CARDMODE> modes;
    _CARDMODE current = CARDMODE_GSM;
    QCOMPARE(logic->GetMultiModeCardStatus(multiMode, modes, current), 0);
    QCOMPARE(modes, (QList<_CARDMODE>{CARDMODE_WCDMA, CARDMODE_LTE}));
    QCOMPARE(current, CARDMODE_UNKNOWN);
}

void TestLogicMultiMode::modeFromOrderCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    // Codes are read in pairs of digits. A code made up of 04 and 07 alone is CDMA, in either
    // order.
    QTest::newRow("0407 CDMA") << "0407" << 2 << 0;
    QTest::newRow("0704 CDMA") << "0704" << 2 << 0;
    QTest::newRow("07 CDMA") << "07" << 2 << 0;
    QTest::newRow("04 CDMA") << "04" << 2 << 0;
    // As soon as 04 stands beside 02 or 00 the mode is global, so "0402" gives 0 and not 2 or 3.
    QTest::newRow("0402 global") << "0402" << 0 << 0;
    QTest::newRow("03020104 global") << "03020104" << 0 << 0;
    QTest::newRow("0400 global") << "0400" << 0 << 0;
    QTest::newRow("00 global") << "00" << 0 << 0;
    // Without 04 or 07 the highest generation decides, wherever it stands: "030201" is LTE because
    // of 03, and "0102" and "0201" are both WCDMA because of 02.
    QTest::newRow("030201 LTE") << "030201" << 6 << 0;
    QTest::newRow("03 LTE") << "03" << 6 << 0;
    QTest::newRow("0102 WCDMA") << "0102" << 3 << 0;
    QTest::newRow("0201 WCDMA") << "0201" << 3 << 0;
    QTest::newRow("02 WCDMA") << "02" << 3 << 0;
    QTest::newRow("01 GSM") << "01" << 1 << 0;
    QTest::newRow("0105 GSM") << "0105" << 1 << 0;
    QTest::newRow("05 TD-SCDMA") << "05" << 4 << 0;
    QTest::newRow("06 WiMAX") << "06" << 5 << 0;
    // 05 and 06 count on their own but not together. Such a code gives mode 8 and result 1, the
    // same as an empty or unlisted code.
    QTest::newRow("0506 unknown") << "0506" << 8 << 1;
    QTest::newRow("empty") << "" << 8 << 1;
    QTest::newRow("99") << "99" << 8 << 1;
    QTest::newRow("08") << "08" << 8 << 1;
}

void TestLogicMultiMode::modeFromOrderCode()
{
    QFETCH(QString, code);
    QFETCH(int, mode);
    QFETCH(int, result);
    SimCard::set(QStringLiteral("acqOrderCode"), code);
    _CARDMODE current = CARDMODE_GSM;
    // Init is not called: the mode is derived from the record read from the card and needs no
    // configuration.
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCurrentNetMode(current), result);
    QCOMPARE(int(current), mode);
}

void TestLogicMultiMode::modeWhenReadFails()
{
    // This code would give LTE, so CARDMODE_UNKNOWN below can come only from the refused read.
    SimCard::set(QStringLiteral("acqOrderCode"), QStringLiteral("030201"));
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    _CARDMODE current = CARDMODE_GSM;
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCurrentNetMode(current), 1);
    QCOMPARE(current, CARDMODE_UNKNOWN);
}

void TestLogicMultiMode::currentAcqorders_data()
{
    QTest::addColumn<QStringList>("deviceOrders");
    QTest::addColumn<QString>("expected");
    // The codes are joined in ascending text order and "00" is left out: "01", "02" and "0201"
    // become "01020201".
    QTest::newRow("00 01 02 0201") << QStringList{"00", "01", "02", "0201"} << "01020201";
    // The result is sorted, not in the card's order: "0201" comes before "03", which gives
    // "020103".
    QTest::newRow("99 left out") << QStringList{"99", "03", "0201"} << "020103";
    QTest::newRow("none") << QStringList{} << "";
}

void TestLogicMultiMode::currentAcqorders()
{
    QFETCH(QStringList, deviceOrders);
    QFETCH(QString, expected);
    SimCard::set(QStringLiteral("lteOrders"), deviceOrders);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The old text must be replaced, not extended.
    QString orders = QStringLiteral("stale");
    QCOMPARE(logic->GetCurrentAcqorders(orders), 0);
    QCOMPARE(orders, expected);
}

void TestLogicMultiMode::currentAcqordersWithoutConfiguration()
{
    QString orders = QStringLiteral("stale");
    // Without Init the call returns 13 and still clears the string, so a caller that ignores the
    // result does not go on with an old list.
    QCOMPARE(NetSettingUILogic::GetInstance()->GetCurrentAcqorders(orders), 13);
    QVERIFY(orders.isEmpty());
}

void TestLogicMultiMode::setMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("deviceOrders");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accepted");
    const QStringList full{"00", "01", "02", "03", "0201", "030201", "04", "07", "0407"};
    QTest::newRow("global") << 0 << full << "00" << true;
    QTest::newRow("GSM") << 1 << full << "01" << true;
    QTest::newRow("CDMA") << 2 << full << "0407" << true;
    // WCDMA and LTE have a combined and a plain code, and the card's orders decide between them:
    // "0201" with the full list, "02" for a card that lists just 02 and 03.
    QTest::newRow("WCDMA with 2G") << 3 << full << "0201" << true;
    QTest::newRow("WCDMA without 2G") << 3 << QStringList{"02", "03"} << "02" << true;
    QTest::newRow("WCDMA, no orders") << 3 << QStringList{} << "02" << true;
    // The code is still prepared and written; it is the card that refuses it. The caller learns
    // this from the worker's result and not from SetCurrentNetMode.
    QTest::newRow("TD-SCDMA") << 4 << full << "05" << false;
    QTest::newRow("WiMAX") << 5 << full << "06" << false;
    QTest::newRow("LTE with 2G and 3G") << 6 << full << "030201" << true;
    QTest::newRow("LTE with 2G only") << 6 << QStringList{"01", "03"} << "03" << true;
    // A value without a code of its own is written as "99", which this card turns down as well.
    QTest::newRow("7 is no mode") << 7 << full << "99" << false;
    QTest::newRow("unknown") << 8 << full << "99" << false;
}

void TestLogicMultiMode::setMode()
{
    QFETCH(int, mode);
    QFETCH(QStringList, deviceOrders);
    QFETCH(QString, code);
    QFETCH(bool, accepted);
    SimCard::set(QStringLiteral("lteOrders"), deviceOrders);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    // A return of 0 says that the change was started. Whether the card took it arrives later
    // through the probe.
    QCOMPARE(logic->SetCurrentNetMode(static_cast<_CARDMODE>(mode)), 0);

    const _KORV_ST_NETCONFIGURATIONEX prepared = logic->GetNetModeConfigEx();
    QCOMPARE(QByteArray(prepared.acqOrderCode), code.toLatin1());
    QVERIFY(TestSupport::waitFor([&] { return !probe.results.isEmpty(); }));
    QCOMPARE(probe.results, QList<bool>{accepted});
    QCOMPARE(writes(), 1);
    const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
    QCOMPARE(QByteArray(record.acqOrderCode), code.toLatin1());
    // The mode change puts fixed values in the bands and parameters and zeroes the reserved areas,
    // unlike SaveSettings, which keeps the parameters and reserved areas it read from the card.
    QCOMPARE(quint64(record.band), 0x40000000ULL);
    QCOMPARE(record.ulParam1, 2u);
    QCOMPARE(record.ulParam2, 4u);
    QCOMPARE(quint64(record.lteBand), 0x40000000ULL);
    QVERIFY(reservedIsZero(record));
    // Compares the full structs byte for byte, so the worker has to write the prepared record
    // unaltered.
    QVERIFY(memcmp(&record, &prepared, sizeof record) == 0);
    if (accepted)
        QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), code);
}

void TestLogicMultiMode::setModeWithoutConfiguration_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("code");
    QTest::newRow("WCDMA") << 3 << "02";
    QTest::newRow("LTE") << 6 << "03";
}

// Without the device's orders the modes fall back to their plain codes.
void TestLogicMultiMode::setModeWithoutConfiguration()
{
    QFETCH(int, mode);
    QFETCH(QString, code);
    // Init is left out on purpose of the case: no orders are loaded, so WCDMA gives "02" and LTE
    // gives "03" instead of the combined codes.
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    ResultProbe probe;
    QCOMPARE(logic->SetCurrentNetMode(static_cast<_CARDMODE>(mode)), 0);
    QVERIFY(TestSupport::waitFor([&] { return !probe.results.isEmpty(); }));
    QCOMPARE(QByteArray(writtenRecord().acqOrderCode), code.toLatin1());
}

void TestLogicMultiMode::modeChangeAnsweredByWakeup()
{
    // With so long a wait, a result that comes early can only be the effect of WakeupThread.
    NetSettingTimings::current().netModeWaitMs = HangGuard::kLongWaitMs;
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_GSM), 0);
    QVERIFY(TestSupport::waitFor([] { return writes() == 1; }));
    // The host's completion message may come before the worker waits; the
    // page relays each one, so keep relaying until the result is there.
    QVERIFY(TestSupport::waitFor([&] {
        SetNetModeThread::GetInstance()->WakeupThread();
        return !probe.results.isEmpty();
    }));
    QVERIFY2(clock.elapsed() < HangGuard::kLongWaitMs / 2, "the wake-up ended the wait");
    QCOMPARE(probe.results, QList<bool>{true});
    // The result signal is sent before the thread has ended, so the test waits for the end before
    // it reads the thread count.
    QVERIFY(TestSupport::waitFor([] { return !SetNetModeThread::GetInstance()->isRunning(); }));
    QCOMPARE(CommonUtils::ThreadCount(), 0);
}

void TestLogicMultiMode::modeChangeTimesOut()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_GSM), 0);
    QVERIFY(TestSupport::waitFor([&] { return !probe.results.isEmpty(); }));
    // A missing completion message costs the whole wait, and is no failure.
    QVERIFY(clock.elapsed() >= NetSettingTimings::current().netModeWaitMs - 50);
    QCOMPARE(probe.results, QList<bool>{true});
}

void TestLogicMultiMode::modeChangeWriteFails()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    // Only the write is refused. The change still starts with 0, then reports false, and the card
    // keeps "030201".
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_WCDMA), 0);
    QVERIFY(TestSupport::waitFor([&] { return !probe.results.isEmpty(); }));
    QCOMPARE(probe.results, QList<bool>{false});
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), QStringLiteral("030201"));
}

void TestLogicMultiMode::modeChangeWhilePending()
{
    // Long enough for the second request to arrive while the first is still waiting.
    NetSettingTimings::current().netModeWaitMs = 5000;
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_GSM), 0);
    // The write shows that the worker is past preparing its record, so the next request does meet
    // a change in progress.
    QVERIFY(TestSupport::waitFor([] { return writes() == 1; }));
    // A second change while the first waits changes nothing.
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_CDMA), 0);
    QCOMPARE(QByteArray(logic->GetNetModeConfigEx().acqOrderCode), QByteArray("01"));
    QVERIFY(TestSupport::waitFor([&] {
        SetNetModeThread::GetInstance()->WakeupThread();
        return !probe.results.isEmpty();
    }));
    QCOMPARE(writes(), 1);
    QCOMPARE(QByteArray(writtenRecord().acqOrderCode), QByteArray("01"));
}

void TestLogicMultiMode::destroyEndsWorker_data()
{
    // True lets the worker reach its wait before Destroy is called; false calls Destroy straight
    // after the start.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("waiting");
    QTest::newRow("while the worker waits") << int(CARDMODE_LTE) << true;
    // The stop request reaches the worker even before it waits.
    QTest::newRow("right after the start") << int(CARDMODE_GSM) << false;
}

// The logic's tear-down ends a pending mode change instead of waiting it out.
void TestLogicMultiMode::destroyEndsWorker()
{
    QFETCH(int, mode);
    QFETCH(bool, waiting);
    NetSettingTimings::current().netModeWaitMs = HangGuard::kLongWaitMs;
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // QPointer becomes null when the object is deleted, so the check below shows that Destroy
    // deletes the worker before it returns.
    QPointer<SetNetModeThread> worker = SetNetModeThread::GetInstance();
    QCOMPARE(logic->SetCurrentNetMode(static_cast<_CARDMODE>(mode)), 0);
    if (waiting) {
        QVERIFY(TestSupport::waitFor([] { return writes() == 1; }));
        // The write is seen before the worker enters its wait; the pause gives it time to get
        // there.
        QTest::qWait(50);
        QVERIFY(worker->isRunning());
    }
    QElapsedTimer clock;
    clock.start();
    logic->Destroy();
    QVERIFY2(clock.elapsed() < HangGuard::kLongWaitMs / 2, "the worker was ended, not waited out");
    QVERIFY(worker.isNull());
    QCOMPARE(CommonUtils::ThreadCount(), 0);
}

// The page service ends the worker on its own as well.
void TestLogicMultiMode::destroyThreadAlone()
{
    NetSettingTimings::current().netModeWaitMs = 5000;
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_GSM), 0);
    QVERIFY(TestSupport::waitFor([] { return writes() == 1; }));
    SetNetModeThread::Destroy();
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    // A repeated call finds no worker and must return all the same.
    SetNetModeThread::Destroy();
    // A new change gets a new worker.
    ResultProbe probe;
    QCOMPARE(logic->SetCurrentNetMode(CARDMODE_WCDMA), 0);
    QVERIFY(TestSupport::waitFor([&] {
        SetNetModeThread::GetInstance()->WakeupThread();
        return !probe.results.isEmpty();
    }));
    // One write from the change that was cut short and one from the new worker.
    QCOMPARE(writes(), 2);
}

void TestLogicMultiMode::workerRunsAgain()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    ResultProbe probe;
    SetNetModeThread* worker = SetNetModeThread::GetInstance();
    for (_CARDMODE mode : {CARDMODE_GSM, CARDMODE_WCDMA, CARDMODE_GLOBAL}) {
        const int before = probe.results.size();
        QCOMPARE(logic->SetCurrentNetMode(mode), 0);
        // Waits for the thread to end as well as for the result. A change requested while the
        // worker still runs is ignored, so the next round could otherwise be lost.
        QVERIFY(TestSupport::waitFor([&] { return probe.results.size() == before + 1 && !worker->isRunning(); }));
    }
    // The same object is started again for each change; a new one is made only after Destroy.
    QCOMPARE(SetNetModeThread::GetInstance(), worker);
    QCOMPARE(writes(), 3);
    QCOMPARE(probe.results, (QList<bool>{true, true, true}));
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), QStringLiteral("00"));
}

// The macro supplies the application object, which the event loop for the queued results needs.
QTEST_MAIN(TestLogicMultiMode)
#include "tst_logic_multimode.moc"
