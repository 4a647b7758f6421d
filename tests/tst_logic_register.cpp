// Network registration against the simulated card: automatic, manual with
// the worker polling the card, 2G/3G separation, re-selecting the registered
// network, the registration data the page shows, and requests made while an
// attempt still runs.
#include "OperatorRegistrationSupport.h"

#include "NetSettingTimings.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace OperatorTest;
using NetSettingRecords::fieldBytes;
using NetSettingRecords::orderCode;
using NetSettingRecords::zeroed;

namespace
{
// A negative cops4 leaves the key out altogether, so that a missing switch can be told from one
// that is present with another value.
QMap<QString, int> separationSwitches(int cops4)
{
    QMap<QString, int> switches{{QStringLiteral("2G3GSEPARATE"), 1}};
    if (cops4 >= 0)
        switches.insert(QStringLiteral("COPS4"), cops4);
    return switches;
}

// Takes the code out of the fixed-size field, so that tests can compare it as text.
QString codeOf(const _KORV_ST_PLMNTYPE& plmn)
{
    return QString::fromLatin1(fieldBytes(plmn.szNumeric, sizeof plmn.szNumeric));
}

// Counts run from the last reset of the call counts. A test that expects an exact number resets
// after its search, so that earlier calls stay out.
int calls(const char* function)
{
    return SimCard::callCount(QLatin1String(function));
}
}

// A manual request has two answers. The return value comes at once: 0 for accepted, 1 when the
// configuration could not be read or written, 13 when there is no configuration or an attempt is
// running, 23 for a bad index. Whether the card got onto the network comes later through
// registerResult, which ResultRecorder collects. A test has to check both, since a request
// answered with 0 can still fail and one answered with 1 can still register.
class TestLogicRegister : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first init. If it fails, Qt Test skips all the test functions.
    void initTestCase() { QVERIFY(useTestProviders()); }

    // The card is registered on Opal (00101, GSM) and sees Brightnet (00102)
    // on all three technologies and a forbidden Northwind (99901).
    void init()
    {
        resetQuickCard();
        // Contains the single orders 01, 02 and 03 that the separation forces, next to the longer
        // ones a card may start with.
        SimCard::set(QStringLiteral("supportedOrders"), QStringList{"030201", "0201", "0102", "01", "02", "03"});
        SimCard::set(QStringLiteral("acqOrderCode"), QStringLiteral("030201"));
        // Without separation the three Brightnet entries share the row "Brightnet (2G) (3G)
        // (LTE)", and with it each has a row of its own. The row names and indexes in the tests
        // depend on this list, so change them together.
        SimCard::set(QStringLiteral("networks"),
                     QVariantList{network("00101", "Opal", "Opal Telecom", KORV_ACT_GSM, KORV_PLMN_STATUS_CURRENT),
                                  network("00102", "Brightnet", "Brightnet Ltd", KORV_ACT_GSM),
                                  network("00102", "Brightnet", "Brightnet Ltd", KORV_ACT_UTRAN),
                                  network("00102", "Brightnet", "Brightnet Ltd", KORV_ACT_EUTRAN),
                                  network("99901", "Northwind", "Northwind Mobile", KORV_ACT_UTRAN,
                                          KORV_PLMN_STATUS_FORBIDDEN)});
        CommonUtils::SetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"), QStringLiteral("short"));
    }

    void cleanup()
    {
        stopLogic();
        QCOMPARE(CommonUtils::ThreadCount(), 0);
        // The attempt flag is checked besides the thread count, because a flag left set would make
        // the next test's requests answer 13.
        QVERIFY(!RegisterThread::IsAttemptRunning());
    }

    void automaticRegistration()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QCOMPARE(logic->AutoReg(), 0);
        // Starts at a value that is no registration mode, so a mode that was never filled in fails
        // the comparison.
        int mode = -1;
        const _KORV_ST_PLMNTYPE selected = lastSelected(&mode);
        QCOMPARE(mode, int(KORV_REGMODE_AUTO));
        const _KORV_ST_PLMNTYPE zero = zeroed<_KORV_ST_PLMNTYPE>();
        // An automatic registration names no network, so the whole record has to be zero, the code
        // and the technology included.
        QCOMPARE(memcmp(&selected, &zero, sizeof zero), 0);

        // Only the next selection fails. AutoReg passes that on in its return value, while
        // ManualReg reports a refused selection through the result.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_SelectCurPlmn"));
        QCOMPARE(logic->AutoReg(), 1);
    }

    void registersAfterADelay()
    {
        SimCard::set(QStringLiteral("registerDelayMs"), 200);
        // The card's answer, not the limit, ends the attempt, however late
        // a loaded machine lets the worker look.
        NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        ResultRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        // The 0 means only that the attempt was accepted; the card needs another 200 ms to
        // register.
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Brightnet (2G) (3G) (LTE)")), 0);
        // The flag is already set when ManualReg returns, which leaves no gap in which a second
        // request could slip in.
        QVERIFY(RegisterThread::IsAttemptRunning());
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{true});
        // The clock started before the request and the card answers after 200 ms, so a shorter
        // time would mean a result given before the card was registered.
        QVERIFY(clock.elapsed() >= 200);

        int mode = -1;
        const _KORV_ST_PLMNTYPE selected = lastSelected(&mode);
        QCOMPARE(mode, int(KORV_REGMODE_MANUAL));
        QCOMPARE(codeOf(selected), QStringLiteral("00102"));
        QCOMPARE(int(selected.ucAccessTech), 1);
        QCOMPARE(SimCard::get(QStringLiteral("registeredCode")).toString(), QStringLiteral("00102"));
        // The network the card was on before is kept for the way back.
        QCOMPARE(codeOf(NetSettingLogicTestAccess::currentPlmn(logic)), QStringLiteral("00101"));
        // The technology is kept along with the code, because the way back needs both.
        QCOMPARE(int(NetSettingLogicTestAccess::currentPlmn(logic).ucAccessTech), int(KORV_ACT_GSM));
        // With the separation off, the configuration record is neither read nor written.
        QCOMPARE(calls("KORV_NetSrv_GetNetConfigurationEx") + calls("KORV_NetSrv_SetNetConfigurationEx"), 0);
    }

    // Failed attempts: the card stays where it is, its service status cannot
    // be read, or it refuses the selection.
    void failedAttempt_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("failing");
        // True when the attempt has to use up its whole limit, false when it has to end at once.
        QTest::addColumn<bool>("fullWait");
        QTest::addColumn<QString>("cardOn");
        QTest::newRow("stays on another network") << "Northwind (3G)"
                                                  << "" << true << "00101";
        // The card does move to Brightnet here, but the worker cannot confirm it while the status
        // query fails, so the result is still false.
        QTest::newRow("service status unreadable") << "Brightnet (2G) (3G) (LTE)"
                                                   << "KORV_NetSrv_GetSrvStatus" << true << "00102";
        // A refused selection leaves nothing to wait for, so this row must not use up the limit.
        QTest::newRow("selection refused") << "Brightnet (2G) (3G) (LTE)"
                                           << "KORV_NetSrv_SelectCurPlmn" << false << "00101";
    }

    void failedAttempt()
    {
        QFETCH(QString, row);
        QFETCH(QString, failing);
        QFETCH(bool, fullWait);
        QFETCH(QString, cardOn);
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        const int index = rowNamed(logic, row);
        QVERIFY(index >= 0);
        // The failure has to last for the whole attempt, as the worker asks the card repeatedly
        // and a single failed query would be made good by the next one.
        if (!failing.isEmpty())
            SimCard::failNext(failing, -1);
        SimCard::resetCallCounts();
        // An attempt that ends at once must end well before its limit.
        if (!fullWait)
            NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;

        ResultRecorder recorder;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(logic->ManualReg(index), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{false});
        // Read back from the settings, since the limit in force is either the short one from the
        // set-up or the long one set above.
        const int limit = NetSettingTimings::current().registerLimitMs;
        if (fullWait)
            QVERIFY2(clock.elapsed() >= limit, qPrintable(QString::number(clock.elapsed())));
        else
            QVERIFY2(clock.elapsed() < limit / 2, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(SimCard::get(QStringLiteral("registeredCode")).toString(), cardOn);
        // The card has service in all three rows, also where it stayed on Opal. Service alone
        // therefore proves nothing about the attempt; the registered code has to match the
        // requested one too.
        QCOMPARE(SimCard::get(QStringLiteral("srvStatus")).toInt(), int(KORV_SRV_STATUS_REGISTERED));
        // Once the selection is refused, the worker must not ask for the status at all.
        if (!fullWait)
            QCOMPARE(calls("KORV_NetSrv_GetSrvStatus"), 0);
    }

    void invalidRequests_data()
    {
        QTest::addColumn<bool>("searched");
        QTest::addColumn<int>("index");
        QTest::newRow("negative index") << true << -1;
        // Without separation the list has three rows, Brightnet, Opal and Northwind, with indexes
        // 0 to 2, so 3 is the first index outside it.
        QTest::newRow("index past the list") << true << 3;
        QTest::newRow("empty list") << false << 0;
    }

    void invalidRequests()
    {
        QFETCH(bool, searched);
        QFETCH(int, index);
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        if (searched)
            QVERIFY(search(logic));
        SimCard::resetCallCounts();
        // The index is checked before anything is sent, so a bad one causes neither a selection
        // nor an attempt.
        QCOMPARE(logic->ManualReg(index), 23);
        QCOMPARE(calls("KORV_NetSrv_SelectCurPlmn"), 0);
        QVERIFY(!RegisterThread::IsAttemptRunning());
    }

    void withoutConfigurationReader()
    {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        // The list is empty as well, which would give 23. The 13 shows that the missing
        // configuration is noticed first.
        QCOMPARE(logic->ManualReg(0), 13);
        QCOMPARE(logic->ProcessWithRegistered(), 13);
        QCOMPARE(calls("KORV_NetSrv_SelectCurPlmn"), 0);
    }

    void longCodeIsCut()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        ListRecorder lists(logic);
        // The event delivers a made-up list directly, as the code is longer than any in the card's
        // own networks.
        SimCard::fireEvent(EVENT_NETSRV_PLMN_ALL, searchPayload({Entry{"00101999", "Long", "", KORV_ACT_GSM}}));
        QVERIFY(lists.waitForList());
        ResultRecorder recorder;
        QCOMPARE(logic->ManualReg(0), 0);
        QVERIFY(recorder.waitForResult());
        const _KORV_ST_PLMNTYPE selected = lastSelected();
        // The code 00101999 has eight characters and seven of them reach the card, 0010199.
        // QByteArray reads up to the terminating zero, so the comparison also fails if the cut
        // code was left without one.
        QCOMPARE(QByteArray(selected.szNumeric), QByteArray("0010199"));
    }

    // What the separation step forces and what reaches the card.
    void separation_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("cops4"); // -1: absent
        QTest::addColumn<QString>("cardCode");
        QTest::addColumn<QString>("written"); // empty: nothing written
        QTest::addColumn<int>("accessTech");
        // Mode and order are the values the logic keeps in regNetConfig after choosing a
        // technology, whether or not the card had to be written.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("registered");

        QTest::newRow("3G forced") << "Brightnet (3G)" << -1 << "030201"
                                   << "02" << 1 << 14 << 2 << true;
        // The card already has 02, so the write is left out, yet mode and order are the same as in
        // the forced row.
        QTest::newRow("3G already in place") << "Brightnet (3G)" << -1 << "02"
                                             << "" << 1 << 14 << 2 << true;
        // COPS4 takes the place of the forced order: the request carries technology 2, nothing is
        // written, and mode and order stay 0.
        QTest::newRow("3G with COPS4") << "Brightnet (3G)" << 1 << "030201"
                                       << "" << 2 << 0 << 0 << true;
        // Only the value 1 switches COPS4 on, so 2 gives the same results as a missing key.
        QTest::newRow("3G with COPS4 = 2") << "Brightnet (3G)" << 2 << "030201"
                                           << "02" << 1 << 14 << 2 << true;
        QTest::newRow("2G forced") << "Brightnet (2G)" << -1 << "030201"
                                   << "01" << 1 << 13 << 1 << true;
        QTest::newRow("2G with COPS4") << "Brightnet (2G)" << 1 << "030201"
                                       << "" << 0 << 0 << 0 << true;
        // The card starts without LTE, at 0201, and can reach the LTE network only because 03 is
        // forced. Both LTE rows end with mode 2 and order 2, whereas for 3G and 2G these go back
        // to 0 with COPS4.
        QTest::newRow("LTE forced") << "Brightnet (LTE)" << -1 << "0201"
                                    << "03" << 1 << 2 << 2 << true;
        // The technology travels with the request; the card's order, which
        // leaves LTE out, stays as it is.
        QTest::newRow("LTE with COPS4") << "Brightnet (LTE)" << 1 << "0201"
                                        << "" << 7 << 2 << 2 << false;
    }

    void separation()
    {
        QFETCH(QString, row);
        QFETCH(int, cops4);
        QFETCH(QString, cardCode);
        QFETCH(QString, written);
        QFETCH(int, accessTech);
        QFETCH(int, mode);
        QFETCH(int, order);
        QFETCH(bool, registered);

        // Set before the record is read below, so that the seeded record already carries this
        // row's order code.
        SimCard::set(QStringLiteral("acqOrderCode"), cardCode);
        // Opaque words on the card that the chosen configuration carries.
        _KORV_ST_NETCONFIGURATIONEX seeded = zeroed<_KORV_ST_NETCONFIGURATIONEX>();
        QCOMPARE(KORV_NetSrv_GetNetConfigurationEx(&seeded), 0);
        seeded.ulParam1 = 11;
        seeded.ulParam2 = 12;
        // Written back through the card's own interface, so the logic later reads 11 and 12 as
        // part of the card's record. The call counts are reset further down to leave this write
        // out.
        QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(seeded), 0);
        NetSettingUILogic* logic = startLogic(pluginConfig(separationSwitches(cops4)));
        QVERIFY(search(logic));
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        // Accepted in each row, also in the last one, where the registration itself fails.
        QCOMPARE(logic->ManualReg(rowNamed(logic, row)), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{registered});

        // An order that is already right, or a technology sent with the request, must not cost a
        // write.
        QCOMPARE(calls("KORV_NetSrv_SetNetConfigurationEx"), written.isEmpty() ? 0 : 1);
        QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), written.isEmpty() ? cardCode : written);
        if (!written.isEmpty()) {
            // The card's own record with only the order code replaced.
            _KORV_ST_NETCONFIGURATIONEX expected = NetSettingLogicTestAccess::savedNetConfigEx(logic);
            NetSettingRecords::setOrderCode(expected, written);
            const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
            QCOMPARE(memcmp(&record, &expected, sizeof record), 0);
        }
        // The saved record keeps the order from before the attempt, since the restore depends on
        // it.
        QCOMPARE(orderCode(NetSettingLogicTestAccess::savedNetConfigEx(logic)), cardCode);
        // With the separation switched on, the record is read in every row, even where COPS4 means
        // it is not changed.
        QCOMPARE(NetSettingLogicTestAccess::savedNetConfigExRead(logic), true);
        // This flag marks a forced record that really went to the card. An order found in place
        // does not set it.
        QCOMPARE(NetSettingLogicTestAccess::regNetConfigExRead(logic), !written.isEmpty());
        QCOMPARE(int(lastSelected().ucAccessTech), accessTech);
        QCOMPARE(int(NetSettingLogicTestAccess::regNetConfig(logic).mode), mode);
        QCOMPARE(int(NetSettingLogicTestAccess::regNetConfig(logic).acqOrder), order);
        // Band and both parameters are taken over from the card's record, so that choosing a
        // technology does not alter the rest.
        QCOMPARE(NetSettingLogicTestAccess::regNetConfig(logic).band,
                 NetSettingLogicTestAccess::savedNetConfigEx(logic).band);
        QCOMPARE(NetSettingLogicTestAccess::regNetConfig(logic).ulParam1, 11u);
        QCOMPARE(NetSettingLogicTestAccess::regNetConfig(logic).ulParam2, 12u);
    }

    void noSeparationReadsNoConfiguration()
    {
        // COPS4 alone, without the separation switch. Here the record is not even read, unlike the
        // COPS4 rows of separation, where both switches are on.
        NetSettingUILogic* logic = startLogic(pluginConfig({{"COPS4", 1}}));
        QVERIFY(search(logic));
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        QCOMPARE(logic->ManualReg(0), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(calls("KORV_NetSrv_GetNetConfigurationEx"), 0);
        QCOMPARE(calls("KORV_NetSrv_SetNetConfigurationEx"), 0);
    }

    // Without the card's record nothing is forced: a made-up record never
    // reaches the card. The registration goes on.
    void separationWithoutRecord()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig(separationSwitches(-1)));
        QVERIFY(search(logic));
        SimCard::resetCallCounts();
        // Fails just the next read, which is the one the separation step makes.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
        ResultRecorder recorder;
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Brightnet (3G)")), 1);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(calls("KORV_NetSrv_SetNetConfigurationEx"), 0);
        // Exactly one selection: the failed read neither stops the registration nor makes it run
        // twice.
        QCOMPARE(calls("KORV_NetSrv_SelectCurPlmn"), 1);
        QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), QStringLiteral("030201"));
        QVERIFY(!NetSettingLogicTestAccess::savedNetConfigExRead(logic));
        QVERIFY(!NetSettingLogicTestAccess::regNetConfigExRead(logic));
        // With no record to start from, no mode is chosen and the field keeps its zero.
        QCOMPARE(int(NetSettingLogicTestAccess::regNetConfig(logic).mode), 0);
    }

    void separationWriteRefused()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig(separationSwitches(-1)));
        QVERIFY(search(logic));
        SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
        ResultRecorder recorder;
        // As with a failed read, the 1 tells of the configuration only, and the registration still
        // reports a result.
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Brightnet (3G)")), 1);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), QStringLiteral("030201"));
        // The read went well, so the saved record counts as valid, while the forced one does not
        // because the card refused it.
        QVERIFY(NetSettingLogicTestAccess::savedNetConfigExRead(logic));
        QVERIFY(!NetSettingLogicTestAccess::regNetConfigExRead(logic));
    }

    // While an attempt runs, further requests are refused and change nothing.
    void secondRequestRefused()
    {
        SimCard::set(QStringLiteral("registerDelayMs"), 300);
        // The card's answer, not the limit, ends the attempt, however late
        // a loaded machine lets the worker look.
        NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;
        NetSettingUILogic* logic = startLogic(pluginConfig(separationSwitches(-1)));
        QVERIFY(search(logic));
        ResultRecorder recorder;
        QVERIFY(startAttemptOn(logic, "Brightnet (3G)"));
        // Copied before the further requests are made, so that the comparisons below can notice a
        // change.
        const _KORV_ST_PLMNTYPE target = NetSettingLogicTestAccess::plmnToRegister(logic);
        const _KORV_ST_PLMNTYPE previous = NetSettingLogicTestAccess::currentPlmn(logic);
        const _KORV_ST_NETCONFIGURATIONTYPE forced = NetSettingLogicTestAccess::regNetConfig(logic);

        // Another row than the running one is asked for on purpose. Both have the code 00102, but
        // 2G would set mode 13 where the 3G attempt has 14, so overwritten fields would show.
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Brightnet (2G)")), 13);
        QCOMPARE(logic->ProcessWithRegistered(), 13);
        QCOMPARE(memcmp(&NetSettingLogicTestAccess::plmnToRegister(logic), &target, sizeof target), 0);
        QCOMPARE(memcmp(&NetSettingLogicTestAccess::currentPlmn(logic), &previous, sizeof previous), 0);
        QCOMPARE(memcmp(&NetSettingLogicTestAccess::regNetConfig(logic), &forced, sizeof forced), 0);
        // The running attempt made its own selection and its write of 02 before this point; zero
        // here means that the refused requests added none.
        QCOMPARE(calls("KORV_NetSrv_SelectCurPlmn"), 0);
        QCOMPARE(calls("KORV_NetSrv_SetNetConfigurationEx"), 0);

        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{true});
        // The first attempt still reaches its target, undisturbed by the two requests.
        QCOMPARE(SimCard::get(QStringLiteral("registeredCode")).toString(), QStringLiteral("00102"));
    }

    // A request made as soon as the result arrives is accepted, although the
    // worker may still be winding down.
    void requestRightAfterTheResult()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        // Looked up in advance, so that the handler below only has to make the request.
        const int again = rowNamed(logic, "Opal (2G)");
        QList<int> answers;
        // Ties the connection to this test and to its thread. It is declared after the list the
        // handler fills and so is destroyed first, which ends the connection while that list still
        // exists.
        QObject context;
        QObject::connect(RegisterThread::GetInstance(), &RegisterThread::registerResult, &context, [&](bool) {
            // Only the first result may start a request; without the check the second result would
            // start a third attempt.
            if (answers.isEmpty())
                answers << logic->ManualReg(again);
        });
        ResultRecorder recorder;
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Northwind (3G)")), 0);
        // Waits for both results: false from the forbidden Northwind, then true from the request
        // for Opal made in the handler.
        QVERIFY(TestSupport::waitFor([&] { return recorder.results.size() == 2; }));
        QCOMPARE(answers, QList<int>{0});
        QCOMPARE(recorder.results, (QList<bool>{false, true}));
        QCOMPARE(selectedCode(), QStringLiteral("00101"));
    }

    void reselectRegistered_data()
    {
        QTest::addColumn<int>("cops4");
        QTest::addColumn<int>("accessTech");
        // Without COPS4 the request carries 1, as a manual registration does; with it, the
        // technology of the registered network.
        QTest::newRow("COPS4 absent") << -1 << 1;
        QTest::newRow("COPS4 on") << 1 << int(KORV_ACT_GSM);
    }

    void reselectRegistered()
    {
        QFETCH(int, cops4);
        QFETCH(int, accessTech);
        QMap<QString, int> switches;
        if (cops4 >= 0)
            switches.insert(QStringLiteral("COPS4"), cops4);
        NetSettingUILogic* logic = startLogic(pluginConfig(switches));
        ResultRecorder recorder;
        // No search comes first: the network is taken from the card's present registration, not
        // from the list.
        QCOMPARE(logic->ProcessWithRegistered(), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(recorder.results, QList<bool>{true});
        QCOMPARE(selectedCode(), QStringLiteral("00101"));
        QCOMPARE(int(lastSelected().ucAccessTech), accessTech);
        QCOMPARE(codeOf(NetSettingLogicTestAccess::currentPlmn(logic)), QStringLiteral("00101"));
        // The names are stored under the network's code along the way, so they are available
        // although no list was ever received.
        QCOMPARE(NetSettingLogicTestAccess::shortNames(logic).value("00101"), QStringLiteral("Opal"));
        QCOMPARE(NetSettingLogicTestAccess::longNames(logic).value("00101"), QStringLiteral("Opal Telecom"));
    }

    // With separation in force and no separated registration before, there
    // is no forced record to follow: nothing is written.
    void reselectWritesNoMadeUpRecord()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig(separationSwitches(-1)));
        SimCard::resetCallCounts();
        ResultRecorder recorder;
        // The return value is 0, because having no record to write is not an error.
        QCOMPARE(logic->ProcessWithRegistered(), 0);
        QVERIFY(recorder.waitForResult());
        QCOMPARE(calls("KORV_NetSrv_SetNetConfigurationEx"), 0);
    }

    void registrationData_data()
    {
        QTest::addColumn<int>("regMode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("act");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");

        // In automatic mode the name is left as the caller passed it, so the caller must not
        // expect it to be cleared.
        QTest::newRow("automatic") << 0 << "00101" << 0 << "short" << 0 << 0 << "unchanged";
        QTest::newRow("manual on GSM") << 1 << "00101" << 0 << "short" << 0 << 1 << "Opal (2G)";
        // The name follows the preference and the ending follows the registered technology: 7
        // gives (LTE) and 0 gives (2G).
        QTest::newRow("manual on LTE, long name") << 1 << "00102" << 7 << "long" << 0 << 1 << "Brightnet Ltd (LTE)";
        // The host table's name for 00101 differs from both names on the card, Opal and Opal
        // Telecom, so the row shows which source was used.
        QTest::newRow("manual, host table") << 1 << "00101" << 0 << "" << 0 << 1 << "Northwind Mobile (2G)";
        // Technology 3 is none of the three with an ending, so the name stands alone.
        QTest::newRow("manual, other technology") << 1 << "00103" << 3 << "short" << 0 << 1 << "Other";
        // The call reports 1 and leaves the name alone, but still sets the mode to automatic
        // although the card's own mode is manual.
        QTest::newRow("not registered") << 1 << "" << 0 << "short" << 1 << 0 << "unchanged";
    }

    void registrationData()
    {
        QFETCH(int, regMode);
        QFETCH(QString, code);
        QFETCH(int, act);
        QFETCH(QString, preference);
        QFETCH(int, result);
        QFETCH(int, mode);
        QFETCH(QString, name);

        CommonUtils::SetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"), preference);
        QVariantList networks = SimCard::get(QStringLiteral("networks")).toList();
        // Added to the networks from init, so that the rows for 00101 and 00102 still find theirs.
        networks << network("00103", "Other", "Other Net", 3);
        SimCard::set(QStringLiteral("networks"), networks);
        SimCard::set(QStringLiteral("regMode"), regMode);
        // The registration is put straight into the card's state, so no attempt runs and only the
        // reading is tested.
        SimCard::set(QStringLiteral("registeredCode"), code);
        SimCard::set(QStringLiteral("registeredAct"), act);

        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        // Starts at the opposite of the expected mode, so a match proves that the call wrote the
        // value, also when it returns 1.
        _EN_REGMODE shownMode = mode == EN_REGMODE_AUTO ? EN_REGMODE_MANUAL : EN_REGMODE_AUTO;
        QString shownName = QStringLiteral("unchanged");
        QCOMPARE(logic->GetRegistrationData(shownMode, shownName), result);
        QCOMPARE(int(shownMode), mode);
        QCOMPARE(shownName, name);
    }

    // Without configuration the network's own short name is shown.
    void registrationDataWithoutReader()
    {
        SimCard::set(QStringLiteral("regMode"), 1);
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        // Starts as automatic, so that the manual mode below can only come from the card.
        _EN_REGMODE mode = EN_REGMODE_AUTO;
        QString name;
        QCOMPARE(logic->GetRegistrationData(mode, name), 0);
        QCOMPARE(int(mode), int(EN_REGMODE_MANUAL));
        QCOMPARE(name, QStringLiteral("Opal (2G)"));
    }

    void serviceStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("registered");
        QTest::newRow("registered") << 2 << false << true;
        QTest::newRow("searching") << 1 << false << false;
        QTest::newRow("no service") << 0 << false << false;
        // The status is still 2, registered, so the false can only come from the failed query.
        QTest::newRow("query fails") << 2 << true << false;
    }

    void serviceStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, failing);
        QFETCH(bool, registered);
        SimCard::set(QStringLiteral("srvStatus"), status);
        if (failing)
            SimCard::failNext(QStringLiteral("KORV_NetSrv_GetSrvStatus"));
        // Asks the card directly and needs no configuration, hence no startLogic.
        QCOMPARE(NetSettingUILogic::GetInstance()->IsRegisterSuccessful(), registered);
    }

    void workerIsCounted()
    {
        // Keeps the worker alive long enough for its count to be seen.
        SimCard::set(QStringLiteral("registerDelayMs"), 200);
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        ResultRecorder recorder;
        QCOMPARE(logic->ProcessWithRegistered(), 0);
        // The count may go up only after the request has returned, so it is waited for and not
        // compared at once.
        QVERIFY(TestSupport::waitFor([] { return CommonUtils::ThreadCount() == 1; }));
        QVERIFY(recorder.waitForResult());
        // The result is sent before the thread has ended, so the count can still be 1 for a moment
        // here.
        QVERIFY(TestSupport::waitFor([] { return CommonUtils::ThreadCount() == 0; }));
    }

    // Tearing down during a long attempt waits for the worker and never
    // deletes it while it runs; the abandoned attempt reports nothing.
    void destroyWhileRunning()
    {
        // The attempt must not end by itself: Northwind is forbidden and never registers, so only
        // the tear-down can end it.
        NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        bool reported = false;
        QObject context;
        QObject::connect(RegisterThread::GetInstance(), &RegisterThread::registerResult, &context,
                         [&](bool) { reported = true; });
        QCOMPARE(logic->ManualReg(rowNamed(logic, "Northwind (3G)")), 0);
        // Gives the worker time to get into its waiting before the tear-down begins.
        QTest::qWait(100);
        QElapsedTimer clock;
        clock.start();
        stopLogic();
        // The tear-down's own limit for the worker, not the attempt's.
        QVERIFY(clock.elapsed() >= 4500);
        // Staying below half the attempt's limit shows that the tear-down did not simply sit the
        // attempt out.
        QVERIFY(clock.elapsed() < HangGuard::kLongWaitMs / 2);
        QCOMPARE(CommonUtils::ThreadCount(), 0);
        // Runs the event loop once more, so that a result still queued would be delivered and
        // noticed.
        QTest::qWait(50);
        QVERIFY(!reported);
    }
};

// The macro also creates the application object, whose event loop delivers the worker's results
// while a test waits.
QTEST_MAIN(TestLogicRegister)
#include "tst_logic_register.moc"
