// The multi-mode tab against the simulated multi-mode card: which mode
// buttons it shows, and a mode change from the click to the card's new mode.
#include "MultiModeFixture.h"

#include "Change.h"
#include "StandInSiblings.h"

#include <QElapsedTimer>
#include <QPointer>

using namespace MultiModeFixture;

// Each test opens the page on a simulated card that init() puts in LTE mode, then works through
// clicks and host messages. A mode change passes through a question, a waiting dialog and a worker
// thread that writes the configuration and then waits for the host's report or a timeout. The
// tests therefore poll with waitFor() instead of checking at once.
class TestPageMultiNet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsOneButtonPerDisplayedMode_data();
    void showsOneButtonPerDisplayedMode();
    void buttonsCarryTheModeNames();
    void applyFollowsTheClickedMode();
    void advancedButtonHiddenWithoutModePages();
    void advancedButtonOnlyForTheCurrentMode_data();
    void advancedButtonOnlyForTheCurrentMode();
    void fullModeChange();
    void answeringNoLeavesTheCardAlone();
    void failedChangeShowsTheFailureBriefly();
    void resultWithoutWakeUpArrivesAfterTheWait_data();
    void resultWithoutWakeUpArrivesAfterTheWait();
    void doneMessageWhileWaitingOnlyWakes();
    void doneMessageWithoutWaitShowsItBriefly();
    void applyWithCurrentModeCheckedDoesNothing();
    void applyWithNoModeCheckedDoesNothing();
    void okOfTheSettingsDialogAppliesTheMode();
    void callDisablesTheModeButtons();
    void statusMessageRebuildsOnlyOnChange_data();
    void statusMessageRebuildsOnlyOnChange();
    void languageChangeRenamesTheTab();
    void tearDownWhileTheWorkerWaits();
    void rendersTheTab();
};

void TestPageMultiNet::init()
{
    useDefaultCard();
}

void TestPageMultiNet::cleanup()
{
    // A worker thread still running here would reach into the next test, so every test has to let
    // its mode change finish or tear the page down.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    // Some tests raise netModeWaitMs in the shared timings; this brings the short values back for
    // the next one.
    TestSupport::useShortTimings();
}

void TestPageMultiNet::showsOneButtonPerDisplayedMode_data()
{
    // `cardModes` is what the library offers, `current` the mode the card is in, `shown` the
    // expected buttons in their order and `checked` the one button selected.
    QTest::addColumn<QList<int>>("cardModes");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("checked");

    // Global, 0, is put first. GSM 1, WCDMA 3 and LTE 6 form one family with a single button, here
    // LTE, and CDMA 2 follows: 1, 3, 6, 2 becomes 0, 6, 2.
    QTest::newRow("GSM, WCDMA, LTE and CDMA: LTE stands for the family")
        << QList<int>{1, 3, 6, 2} << int(CARDMODE_LTE) << QList<int>{0, 6, 2} << 6;
    // Mode 1 has no button of its own here, so the selection has to be mapped to the family's
    // button, 6, or none would be checked.
    QTest::newRow("card in GSM mode checks the family's LTE button")
        << QList<int>{1, 3, 6, 2} << int(CARDMODE_GSM) << QList<int>{0, 6, 2} << 6;
    QTest::newRow("card in WCDMA mode checks the family's LTE button")
        << QList<int>{1, 3, 6, 2} << int(CARDMODE_WCDMA) << QList<int>{0, 6, 2} << 6;
    QTest::newRow("only WCDMA") << QList<int>{3} << int(CARDMODE_WCDMA) << QList<int>{0, 3} << 3;
    // Without LTE in the list, WCDMA is next in line for the family, so the card's GSM mode is
    // shown as 3.
    QTest::newRow("GSM and WCDMA: WCDMA stands for the family")
        << QList<int>{1, 3} << int(CARDMODE_GSM) << QList<int>{0, 3} << 3;
    QTest::newRow("CDMA then TD-SCDMA keeps the library's order")
        << QList<int>{2, 4} << int(CARDMODE_CDMA) << QList<int>{0, 2, 4} << 2;
    QTest::newRow("TD-SCDMA then CDMA keeps the library's order")
        << QList<int>{4, 2} << int(CARDMODE_TD_SCDMA) << QList<int>{0, 4, 2} << 4;
    // The page adds global itself, so the 0 in the library's list must not produce a second
    // button.
    QTest::newRow("global offered by the library is shown once")
        << QList<int>{0, 1, 3, 6, 2} << int(CARDMODE_GLOBAL) << QList<int>{0, 6, 2} << 0;
    // GSM is the only family member and is offered last, yet it moves up behind global; 2 and 5
    // keep their order after it.
    QTest::newRow("family member after the other modes still comes second")
        << QList<int>{2, 5, 1} << int(CARDMODE_WIMAX) << QList<int>{0, 1, 2, 5} << 5;
    // The second 2 is dropped. WCDMA 3 goes ahead of CDMA as the family's button, which gives 0,
    // 3, 2.
    QTest::newRow("a mode offered twice gets one button")
        << QList<int>{2, 3, 2} << int(CARDMODE_CDMA) << QList<int>{0, 3, 2} << 2;
    QTest::newRow("modes without a name get no button")
        << QList<int>{3, 7, 9, 2} << int(CARDMODE_WCDMA) << QList<int>{0, 3, 2} << 3;
}

void TestPageMultiNet::showsOneButtonPerDisplayedMode()
{
    QFETCH(QList<int>, cardModes);
    QFETCH(int, current);
    QFETCH(QList<int>, shown);
    QFETCH(int, checked);
    // Modes and current mode are set before the page opens, since the buttons are built from them.
    setCardModes(cardModes);
    setCardMode(_CARDMODE(current));

    PageHarness page;
    QVERIFY(page.open());
    QCOMPARE(page.find<QTabWidget>("NetSettingUI_TabWidgetMultiNet")->count(), 1);
    QCOMPARE(shownModes(page), shown);
    // Comparing the whole list also shows that no second button is checked.
    QCOMPARE(checkedModes(page), QList<int>{checked});
    QVERIFY(!applyButton(page)->isEnabled());
    // The ordinary tabs are not on the page of a multi-mode card.
    QVERIFY(!page.find<QTabWidget>("NetSettingUI_TabWidget"));
}

void TestPageMultiNet::buttonsCarryTheModeNames()
{
    // WCDMA and LTE are left out, so that GSM gets the family's button and its name can be
    // checked.
    setCardModes({1, 2, 4, 5});
    PageHarness page;
    QVERIFY(page.open());
    const QList<QPair<int, const char*>> names = {{0, "IDS_MULTINET_NETMODE_GLOBAL"},
                                                  {1, "IDS_MULTINET_NETMODE_GSM"},
                                                  {2, "IDS_MULTINET_NETMODE_CDMA"},
                                                  {4, "IDS_MULTINET_NETMODE_TD_SCDMA"},
                                                  {5, "IDS_MULTINET_NETMODE_WiMAX"}};
    for (const auto& name : names)
        QCOMPARE(radio(page, name.first)->text(), TestSupport::text(name.second));
    auto* tabs = page.find<QTabWidget>("NetSettingUI_TabWidgetMultiNet");
    QCOMPARE(tabs->tabText(0), TestSupport::text("IDS_NETWORKMODE"));
    QCOMPARE(advancedButton(page)->text(), TestSupport::text("IDS_ADVANCED"));
    QCOMPARE(applyButton(page)->size(), QSize(120, 25));
    QCOMPARE(advancedButton(page)->size(), QSize(145, 25));
}

void TestPageMultiNet::applyFollowsTheClickedMode()
{
    PageHarness page;
    QVERIFY(page.open());
    // The card is in LTE mode, so Apply becomes enabled for CDMA, disabled again on returning to
    // LTE and enabled for global. It follows the difference from the card's mode, not the mere
    // fact of a click.
    PageHarness::click(radio(page, CARDMODE_CDMA));
    QVERIFY(applyButton(page)->isEnabled());
    PageHarness::click(radio(page, CARDMODE_LTE));
    QVERIFY(!applyButton(page)->isEnabled());
    PageHarness::click(radio(page, CARDMODE_GLOBAL));
    QVERIFY(applyButton(page)->isEnabled());
    QCOMPARE(PageHarness::configurationWrites(), 0);
}

void TestPageMultiNet::advancedButtonHiddenWithoutModePages()
{
    // The switches are network type, registration and CDMA page, in that order. With all three off
    // there is no page to open, so the button is hidden and not just disabled.
    TestSupport::usePluginConfig(config(false, false, false));
    PageHarness page;
    QVERIFY(page.open());
    QVERIFY(advancedButton(page)->isHidden());
    QCOMPARE(shownModes(page), (QList<int>{0, 6, 2}));
}

void TestPageMultiNet::advancedButtonOnlyForTheCurrentMode_data()
{
    QTest::addColumn<bool>("netType");
    QTest::addColumn<bool>("netSearch");
    QTest::addColumn<bool>("netSelect");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("LTE with the network type page") << true << false << false << int(CARDMODE_LTE) << true;
    QTest::newRow("LTE with the registration page") << false << true << false << int(CARDMODE_LTE) << true;
    // A page that belongs to another mode does not count: LTE needs the network type or the
    // registration page, CDMA needs the CDMA page.
    QTest::newRow("LTE with only the CDMA page") << false << false << true << int(CARDMODE_LTE) << false;
    QTest::newRow("CDMA with the CDMA page") << false << false << true << int(CARDMODE_CDMA) << true;
    QTest::newRow("CDMA without the CDMA page") << true << true << false << int(CARDMODE_CDMA) << false;
    // All three pages are on here, so the result depends on the mode alone.
    QTest::newRow("global never has settings") << true << true << true << int(CARDMODE_GLOBAL) << false;
}

void TestPageMultiNet::advancedButtonOnlyForTheCurrentMode()
{
    QFETCH(bool, netType);
    QFETCH(bool, netSearch);
    QFETCH(bool, netSelect);
    QFETCH(int, current);
    QFETCH(bool, enabled);
    TestSupport::usePluginConfig(config(netType, netSearch, netSelect));
    setCardMode(_CARDMODE(current));

    PageHarness page;
    QVERIFY(page.open());
    // One page switched on is enough to show the button, even in the rows where it stays disabled
    // for the current mode.
    QVERIFY(!advancedButton(page)->isHidden());
    QCOMPARE(advancedButton(page)->isEnabled(), enabled);
    // Another mode checked: its settings are not the card's yet.
    const int other = current == CARDMODE_GLOBAL ? CARDMODE_CDMA : CARDMODE_GLOBAL;
    PageHarness::click(radio(page, other));
    QVERIFY(!advancedButton(page)->isEnabled());
    // Returning to the card's mode has to restore the same state as after opening, including
    // disabled for global.
    PageHarness::click(radio(page, current));
    QCOMPARE(advancedButton(page)->isEnabled(), enabled);
}

void TestPageMultiNet::fullModeChange()
{
    // A long wait shows that message 4101 ends it early.
    NetSettingTimings::current().netModeWaitMs = HangGuard::kLongWaitMs;
    PageHarness page;
    QVERIFY(page.open());
    // Opening the page may already have caused PIN checks, so later counts are compared with this
    // value and not with zero.
    const int pinChecks = StandInSiblings::checkPinCalls();

    chooseMode(page, CARDMODE_CDMA);
    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::Information));
    QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
    QCOMPARE(asked[0].text, TestSupport::text("IDS_SETTING_QUERY_USER_TO_CHANGEMODE"));
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_YES", "IDS_NO", ""}));
    QVERIFY(infoShows(page, "IDS_MULTINET_CHANGENETMODE_WAIT"));
    QVERIFY(!applyButton(page)->isEnabled());

    // The write is made by the worker thread, so it is waited for. Reporting the end before that
    // would be too early, as there would be no waiting worker to wake.
    QVERIFY(TestSupport::waitFor([] { return PageHarness::configurationWrites() == 1; }));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(reportEndUntilDone(page));
    // Had the wait run to its timeout, at least the full kLongWaitMs would have passed; half of it
    // leaves room for a slow machine.
    QVERIFY2(clock.elapsed() < HangGuard::kLongWaitMs / 2, "4101 ended the wait");

    QCOMPARE(PageHarness::writtenOrderCode(), QStringLiteral("0407"));
    QCOMPARE(SimCard::get("currentMode").toInt(), int(CARDMODE_CDMA));
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_CDMA});
    // Besides the card and the button, the service's own record of the mode has to move on, since
    // Apply and the advanced button are judged against the current mode.
    QCOMPARE(Access::currentNetMode(page.service()), int(CARDMODE_CDMA));
    QVERIFY(!applyButton(page)->isEnabled());
    QVERIFY(advancedButton(page)->isEnabled());
    QCOMPARE(StandInSiblings::checkPinCalls(), pinChecks + 1);
    // A running timer would mean that the closing of a result dialog was still to come.
    QVERIFY(!Access::multiCardTimer(page.service())->isActive());
}

void TestPageMultiNet::answeringNoLeavesTheCardAlone()
{
    PageHarness page;
    QVERIFY(page.open());
    // The second button is "no", which has to undo the click as well as skip the change.
    chooseMode(page, CARDMODE_GLOBAL, HOST_MSGBOX_SECOND);
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    // Gives a worker started by mistake time to write; without the pause the zero below could pass
    // too early.
    QTest::qWait(50);
    QCOMPARE(PageHarness::configurationWrites(), 0);
    QCOMPARE(SimCard::get("currentMode").toInt(), int(CARDMODE_LTE));
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
    QVERIFY(!applyButton(page)->isEnabled());
    QVERIFY(infoClosed(page));
    QVERIFY(!Access::advancedPending(page.service()));
}

void TestPageMultiNet::failedChangeShowsTheFailureBriefly()
{
    // Armed before the page opens and used up by the first configuration write, which is the one
    // made by the mode change.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
    PageHarness page;
    QVERIFY(page.open());
    const int pinChecks = StandInSiblings::checkPinCalls();

    // Started before the choice, so that the measured time covers both the worker's wait and the
    // showing of the result.
    QElapsedTimer clock;
    clock.start();
    chooseMode(page, CARDMODE_GLOBAL);
    QVERIFY(TestSupport::waitFor([&] { return infoShows(page, "IDS_MULTINET_CHANGENETMODE_FAILED"); }));
    // The selection is back on LTE while the failure is still on screen, not just after it closes.
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
    QCOMPARE(SimCard::get("currentMode").toInt(), int(CARDMODE_LTE));

    // The failure comes after the worker's wait and closes by itself; then
    // the device manager re-checks the PIN.
    QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
    const NetSettingTimings& timings = NetSettingTimings::current();
    // Both periods have to pass one after the other, with 50 ms allowed for timer inaccuracy. With
    // periods of, say, 300 and 200 ms, at least 450 ms would be required.
    QVERIFY(clock.elapsed() >= timings.netModeWaitMs + timings.resultDialogMs - 50);
    QCOMPARE(StandInSiblings::checkPinCalls(), pinChecks + 1);
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
}

void TestPageMultiNet::resultWithoutWakeUpArrivesAfterTheWait_data()
{
    QTest::addColumn<bool>("doneBeforeTheChange");
    // Two ways to miss the wake-up: no report at all, or one that comes before any worker is
    // waiting. Both have to end by timeout with the same result.
    QTest::newRow("host never reports the end") << false;
    QTest::newRow("host reports before the worker waits") << true;
}

void TestPageMultiNet::resultWithoutWakeUpArrivesAfterTheWait()
{
    QFETCH(bool, doneBeforeTheChange);
    PageHarness page;
    QVERIFY(page.open());
    if (doneBeforeTheChange) {
        // No worker waits yet: the wake-up is lost.
        page.notify(HOST_MSG_NETMODE_CHANGE_DONE);
        // The early report opens a dialog of its own. It has to be gone first, or the check for
        // the waiting dialog below could find this one.
        QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
    }

    QElapsedTimer clock;
    clock.start();
    chooseMode(page, CARDMODE_GLOBAL);
    QVERIFY(infoShows(page, "IDS_MULTINET_CHANGENETMODE_WAIT"));
    QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
    // Shows that the early report was not saved up: a remembered one would have ended the wait at
    // once.
    QVERIFY(clock.elapsed() >= NetSettingTimings::current().netModeWaitMs - 50);
    // A write the card accepted is a success even without the host's report.
    QCOMPARE(PageHarness::writtenOrderCode(), QStringLiteral("00"));
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_GLOBAL});
}

void TestPageMultiNet::doneMessageWhileWaitingOnlyWakes()
{
    NetSettingTimings::current().netModeWaitMs = HangGuard::kLongWaitMs;
    PageHarness page;
    QVERIFY(page.open());
    chooseMode(page, CARDMODE_CDMA);
    // The pointer is kept to prove later that the message left this very dialog in place and did
    // not open a new one.
    NetSettingDlg* waiting = Access::infoDlg(page.service());
    QVERIFY(waiting && waiting->isVisible());
    QVERIFY(TestSupport::waitFor([] { return PageHarness::configurationWrites() == 1; }));
    QElapsedTimer clock;
    clock.start();

    // Notify without letting the worker's result in yet: the same dialog
    // stays and no timer runs.
    page.notifier()->Notify(HOST_MSG_NETMODE_CHANGE_DONE, 0, 0);
    QCOMPARE(Access::infoDlg(page.service()), waiting);
    // Without a waiting worker the same message starts this timer, as
    // doneMessageWithoutWaitShowsItBriefly shows. Running now, it could close the dialog before
    // the result is in.
    QVERIFY(!Access::multiCardTimer(page.service())->isActive());
    // Lets the change run to its end, so that no worker is left for cleanup() to find.
    QVERIFY(reportEndUntilDone(page));
    QVERIFY2(clock.elapsed() < HangGuard::kLongWaitMs / 2, "4101 ended the wait");
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_CDMA});
}

void TestPageMultiNet::doneMessageWithoutWaitShowsItBriefly()
{
    PageHarness page;
    QVERIFY(page.open());
    const int pinChecks = StandInSiblings::checkPinCalls();
    page.notify(HOST_MSG_NETMODE_CHANGE_DONE);
    QVERIFY(infoShows(page, "IDS_MULTINET_CHANGENETMODE_WAIT"));
    // No worker will deliver a result here, so the timer is what closes the dialog again.
    QVERIFY(Access::multiCardTimer(page.service())->isActive());
    QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
    // Closing the dialog leads to one PIN check, the same as after a real mode change.
    QCOMPARE(StandInSiblings::checkPinCalls(), pinChecks + 1);
    QCOMPARE(PageHarness::configurationWrites(), 0);
}

void TestPageMultiNet::applyWithCurrentModeCheckedDoesNothing()
{
    PageHarness page;
    QVERIFY(page.open());
    // Starts as true so that the false below has to come from the slot's return value and not from
    // the initial value.
    bool asked = true;
    // Called by name because a disabled Apply button cannot be clicked. The return value is
    // available at once because the service lives in this thread and the call is direct.
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onMultiNetApplyButtonClicked", Q_RETURN_ARG(bool, asked)));
    QVERIFY(!asked);
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QCOMPARE(PageHarness::configurationWrites(), 0);
}

void TestPageMultiNet::applyWithNoModeCheckedDoesNothing()
{
    PageHarness page;
    QVERIFY(page.open());
    QRadioButton* current = radio(page, CARDMODE_LTE);
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so exclusion
    // is switched off first to reach a state that clicks cannot produce.
    current->setAutoExclusive(false);
    current->setChecked(false);
    QVERIFY(checkedModes(page).isEmpty());
    // With nothing checked the service reports an unknown mode, which must not be taken for a mode
    // that differs from the card's and then be written.
    QCOMPARE(page.service()->GetCurrentRadioChecked(), CARDMODE_UNKNOWN);
    bool asked = true;
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onMultiNetApplyButtonClicked", Q_RETURN_ARG(bool, asked)));
    QVERIFY(!asked);
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QCOMPARE(PageHarness::configurationWrites(), 0);
}

void TestPageMultiNet::okOfTheSettingsDialogAppliesTheMode()
{
    PageHarness page;
    QVERIFY(page.open());
    PageHarness::click(radio(page, CARDMODE_CDMA));
    // OK goes through the same question as Apply, so its answer has to be ready before pressOk().
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    QVERIFY(page.pressOk());
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    // pressOk() returns before the change is complete; the worker still has to write and deliver
    // its result.
    QVERIFY(finishModeChange(page, 0));
    QCOMPARE(SimCard::get("currentMode").toInt(), int(CARDMODE_CDMA));
}

void TestPageMultiNet::callDisablesTheModeButtons()
{
    PageHarness page;
    QVERIFY(page.open());
    page.notify(HOST_MSG_CALL_STARTED);
    // Goes through the buttons actually shown, so the check does not depend on a fixed list of
    // modes.
    for (int mode : shownModes(page))
        QVERIFY(!radio(page, mode)->isEnabled());
    QVERIFY(!advancedButton(page)->isEnabled());
    QVERIFY(!applyButton(page)->isEnabled());

    page.notify(HOST_MSG_CALL_ENDED);
    for (int mode : shownModes(page))
        QVERIFY(radio(page, mode)->isEnabled());
    QVERIFY(advancedButton(page)->isEnabled());
    // Disabling and enabling must not disturb the selection, or Apply would offer a change that
    // the user did not choose.
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
}

void TestPageMultiNet::statusMessageRebuildsOnlyOnChange_data()
{
    QTest::addColumn<QList<int>>("newModes");
    QTest::addColumn<bool>("rebuilt");
    // The comparison covers the library's full list, not the buttons. The second row shows the
    // same 0, 6, 2 as before but is rebuilt because the order differs; the third loses CDMA and
    // shows 0, 6.
    QTest::newRow("same modes") << QList<int>{0, 1, 3, 6, 2} << false;
    QTest::newRow("same modes in another order") << QList<int>{0, 2, 1, 3, 6} << true;
    QTest::newRow("a mode less") << QList<int>{0, 1, 3, 6} << true;
}

void TestPageMultiNet::statusMessageRebuildsOnlyOnChange()
{
    QFETCH(QList<int>, newModes);
    QFETCH(bool, rebuilt);
    PageHarness page;
    QVERIFY(page.open());
    // QPointer becomes null when the widget is destroyed. A plain pointer could not tell a
    // rebuild, since a new tab may be placed at the same address.
    QPointer<QWidget> tab = Access::multiNetTab(page.service());
    QVERIFY(tab);

    setCardModes(newModes);
    page.notify(HOST_MSG_MULTIMODE_STATUS);
    QCOMPARE(tab.isNull(), rebuilt);
    QVERIFY(Access::multiNetTab(page.service()));
    const QList<int> expected = newModes.contains(2) ? QList<int>{0, 6, 2} : QList<int>{0, 6};
    QCOMPARE(shownModes(page), expected);
    // Exactly one tab widget: a rebuild must not leave the old one beside the new one.
    QCOMPARE(page.findAll<QTabWidget>("NetSettingUI_TabWidgetMultiNet").size(), 1);

    // The rebuilt page still changes the mode once per Apply.
    page.showPage();
    QVERIFY(finishModeChange(page, chooseMode(page, CARDMODE_GLOBAL)));
    // If the buttons were connected a second time by the rebuild, one click on Apply would ask or
    // write twice.
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(PageHarness::configurationWrites(), 1);
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_GLOBAL});
}

void TestPageMultiNet::languageChangeRenamesTheTab()
{
    PageHarness page;
    QVERIFY(page.open());
    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    page.notify(HOST_MSG_LANGUAGE_CHANGED);
    // The expected text is looked up after the switch, so it is in the new language like the
    // button.
    QCOMPARE(radio(page, CARDMODE_LTE)->text(), TestSupport::text("IDS_MULTINET_NETMODE_LTE"));
    QCOMPARE(page.find<QTabWidget>("NetSettingUI_TabWidgetMultiNet")->tabText(0), TestSupport::text("IDS_NETWORKMODE"));
    QCOMPARE(advancedButton(page)->text(), TestSupport::text("IDS_ADVANCED"));
    // If the lookup gave back the key itself, the comparison above could pass without any
    // translation.
    QVERIFY(TestSupport::text("IDS_ADVANCED") != QStringLiteral("IDS_ADVANCED"));
}

void TestPageMultiNet::tearDownWhileTheWorkerWaits()
{
    // Long enough for the worker to be still waiting when the page is torn down, yet short enough
    // not to hold up the run if the teardown waits it out.
    NetSettingTimings::current().netModeWaitMs = 1000;
    PageHarness page;
    QVERIFY(page.open());
    chooseMode(page, CARDMODE_CDMA);
    QVERIFY(TestSupport::waitFor([] { return PageHarness::configurationWrites() == 1; }));
    // Confirms the situation under test; with a finished worker the teardown below would prove
    // nothing.
    QVERIFY(Access::modeWorker(page.service())->isRunning());
    page.tearDown();
    // Checked directly after tearDown(), without polling: the thread must have ended by the time
    // it returns, because it works for a service that is going away.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    // Lets events that are still queued be delivered while the test is running, so that one aimed
    // at the removed page would show up here.
    PageHarness::settle();
}

void TestPageMultiNet::rendersTheTab()
{
    PageHarness page;
    QVERIFY(page.open());
    // CDMA is checked on an LTE card, so the picture shows the state before a change, with Apply
    // enabled and the advanced button disabled.
    PageHarness::click(radio(page, CARDMODE_CDMA));
    QVERIFY(!page.screenshot(QStringLiteral("multinet_tab")).isEmpty());
}

QTEST_MAIN(TestPageMultiNet)
#include "tst_page_multinet.moc"
