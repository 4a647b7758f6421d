// The advanced dialog of the multi-mode page against the simulated
// multi-mode card: the tabs of the card's mode, OK and Cancel, and Advanced
// pressed before the chosen mode was applied.
#include "MultiModeFixture.h"

#include <QComboBox>
#include <QPointer>

using namespace MultiModeFixture;

namespace
{
// Null as long as no dialog has been created, for example after a refused request.
ExtendDialog* advancedDialog(const PageHarness& page)
{
    return Access::advancedDlg(page.service());
}

// The dialog can exist while hidden, since closing it does not have to delete it. A null check
// alone would therefore not tell whether the user sees it.
bool advancedShown(const PageHarness& page)
{
    return advancedDialog(page) && advancedDialog(page)->isVisible();
}

// Object names of the dialog's tab pages, in tab order.
QStringList advancedTabNames(const PageHarness& page)
{
    // Without a tab widget the loop condition is false at once and the list stays empty, so
    // callers can compare the result without checking for a dialog first.
    QStringList names;
    QTabWidget* tabs = Access::advancedTabs(page.service());
    for (int i = 0; tabs && i < tabs->count(); ++i)
        names.append(tabs->widget(i)->objectName());
    return names;
}

// Titles come in the same order as advancedTabNames(), so the two lists can be compared with one
// expected tab list.
QStringList advancedTabTitles(const PageHarness& page)
{
    QStringList titles;
    QTabWidget* tabs = Access::advancedTabs(page.service());
    for (int i = 0; tabs && i < tabs->count(); ++i)
        titles.append(tabs->tabText(i));
    return titles;
}

// A disabled button ignores the click. Tests of states where Advanced is not offered therefore
// call the service directly.
void clickAdvanced(const PageHarness& page)
{
    QTest::mouseClick(advancedButton(page), Qt::LeftButton);
    PageHarness::settle();
}

// The name must belong to an existing button, because the result of the search is passed on
// unchecked.
void clickDialogButton(const PageHarness& page, const char* name)
{
    QTest::mouseClick(page.find<QPushButton>(name), Qt::LeftButton);
    PageHarness::settle();
}

// These are compared as text with the pages' object names, and a test also derives the expected
// titles from them.
const char* const kNetworkTab = "NetSettingUI_WidgetNetworkTab";
const char* const kRegistrationTab = "NetSettingUI_WidgetRegistrationTab";
const char* const kCdmaTab = "NetSettingUI_WidgetCdmaTab";
}

// A test prepares the card and the configuration, opens a page of its own and then presses buttons
// or sends host messages as the host would. Results are read from three places: the widgets, the
// service's inner state through Access, and the simulated card with its count of configuration
// writes. The default card starts in LTE mode with both the network and the registration tab on
// offer. The order matters: what the page reads while opening must be set before open().
class TestPageAdvanced : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogShowsTheTabsOfTheMode_data();
    void dialogShowsTheTabsOfTheMode();
    void shippedConfigurationOffersTheOperatorsChoices();
    void dialogFrame();
    void globalModeOpensWithoutTabs();
    void unknownModeOpensNothing();
    void switchingModesReplacesTheTabs();
    void okAppliesTheNetworkTypeTab();
    void okAppliesTheCdmaTab();
    void okOnTheRegistrationTabAppliesNothing();
    void cancelRereadsTheCdmaMode();
    void advancedWithUnappliedChoiceChangesTheModeFirst();
    void advancedWithUnappliedChoiceDeclined();
    void advancedWithUnappliedChoiceFailing();
    void advancedAfterARebuildAsksOnce();
    void tdscdmaModeHasNoAdvancedSettings();
    void statusMessageClosesTheDialog_data();
    void statusMessageClosesTheDialog();
    void doneMessageClosesTheDialog();
    void callDisablesTheOpenTabs();
    void tearDownWithTheDialogOpen();
    void rendersTheDialog();
};

void TestPageAdvanced::init()
{
    // Puts the same card in place before each test and data row, so a mode or a failure set by one
    // does not reach the next.
    useDefaultCard();
}

void TestPageAdvanced::cleanup()
{
    // The test's page is already destroyed here, so a thread that is still counted has outlived it
    // and could work on the next test's card.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    TestSupport::useShortTimings();
}

void TestPageAdvanced::dialogShowsTheTabsOfTheMode_data()
{
    // The two switches turn the network and registration tabs on and off separately. The CDMA row
    // has both on and still expects the CDMA tab alone, so the card's mode decides before the
    // switches do.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("netType");
    QTest::addColumn<bool>("netSearch");
    QTest::addColumn<QStringList>("tabs");

    QTest::newRow("LTE") << int(CARDMODE_LTE) << true << true << QStringList{kNetworkTab, kRegistrationTab};
    QTest::newRow("WCDMA") << int(CARDMODE_WCDMA) << true << true << QStringList{kNetworkTab, kRegistrationTab};
    QTest::newRow("LTE, registration only") << int(CARDMODE_LTE) << false << true << QStringList{kRegistrationTab};
    QTest::newRow("LTE, network type only") << int(CARDMODE_LTE) << true << false << QStringList{kNetworkTab};
    QTest::newRow("CDMA") << int(CARDMODE_CDMA) << true << true << QStringList{kCdmaTab};
}

void TestPageAdvanced::dialogShowsTheTabsOfTheMode()
{
    QFETCH(int, mode);
    QFETCH(bool, netType);
    QFETCH(bool, netSearch);
    QFETCH(QStringList, tabs);
    TestSupport::usePluginConfig(config(netType, netSearch, true));
    setCardModes(mode == CARDMODE_WCDMA ? QList<int>{0, 3, 2} : QList<int>{0, 1, 3, 6, 2});
    setCardMode(_CARDMODE(mode));

    PageHarness page;
    QVERIFY(page.open());
    QVERIFY(advancedButton(page)->isEnabled());
    clickAdvanced(page);
    QVERIFY(advancedShown(page));
    QCOMPARE(advancedDialog(page)->windowModality(), Qt::WindowModal);
    QCOMPARE(advancedTabNames(page), tabs);

    QStringList titles;
    for (const QString& name : tabs)
        titles.append(TestSupport::text(name == kNetworkTab        ? "IDS_NET_SELECT"
                                        : name == kRegistrationTab ? "IDS_SETTING_STATIC_GROUP_SEARCH"
                                                                   : "IDS_GROUP_NETSELECT"));
    QCOMPARE(advancedTabTitles(page), titles);

    // The tabs show the card's values and start without pending changes.
    if (tabs.contains(kNetworkTab)) {
        auto* order = page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->count() > 0 && order->isEnabled());
        QVERIFY(!page.find<QPushButton>("NetSettingUI_ButtonApply")->isEnabled());
    }
    if (tabs.contains(kCdmaTab)) {
        QVERIFY(page.find<QRadioButton>("NetSettingUI_RadioBtnCdma")->isEnabled());
        QVERIFY(!page.find<QPushButton>("NetSettingUI_ButtonCdmaApply")->isEnabled());
    }
}

void TestPageAdvanced::shippedConfigurationOffersTheOperatorsChoices()
{
    TestSupport::useShippedPluginConfig();
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    QCOMPARE(advancedTabNames(page), (QStringList{kNetworkTab, kRegistrationTab}));
    auto* order = page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    QStringList orders;
    for (int i = 0; i < order->count(); ++i)
        orders.append(order->itemText(i));
    QCOMPARE(orders,
             (QStringList{"AUTO", TestSupport::text("IDS_ORDER_LTE_ONLY"), TestSupport::text("IDS_ORDER_3G_PREFERRED"),
                          TestSupport::text("IDS_ORDER_3G_ONLY")}));
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedCancel");

    QVERIFY(finishModeChange(page, chooseMode(page, CARDMODE_CDMA)));
    clickAdvanced(page);
    QCOMPARE(advancedTabNames(page), QStringList{kCdmaTab});
    QCOMPARE(page.find<QRadioButton>("NetSettingUI_RadioBtnEvdo")->text(),
             TestSupport::text("IDS_CDMA_MODE_EVDO_ONLY"));
}

void TestPageAdvanced::dialogFrame()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    ExtendDialog* dialog = advancedDialog(page);
    QVERIFY(dialog);
    QCOMPARE(dialog->objectName(), QStringLiteral("NetSettingAdvancedSettingDlg_DialogAdvanceSetting"));
    QCOMPARE(dialog->size(), QSize(430, 460));
    QCOMPARE(dialog->parentWidget(), page.mainWindow());
    QCOMPARE(page.find<QPushButton>("NetSettingUI_ButtonAdvancedOk")->text(), TestSupport::text("IDS_OK"));
    QCOMPARE(page.find<QPushButton>("NetSettingUI_ButtonAdvancedCancel")->text(), TestSupport::text("IDS_CANCEL"));
}

void TestPageAdvanced::globalModeOpensWithoutTabs()
{
    setCardMode(CARDMODE_GLOBAL);
    PageHarness page;
    QVERIFY(page.open());
    // Global has no settings of its own: no Advanced button to press.
    QVERIFY(!advancedButton(page)->isEnabled());
    // The call bypasses the disabled button. It reports success with 0 and opens an empty dialog,
    // unlike the unknown mode below, where the result is 1 and no dialog is created.
    QCOMPARE(page.service()->ShowAdvancedDlg(), 0);
    QVERIFY(advancedShown(page));
    QVERIFY(advancedTabNames(page).isEmpty());
}

void TestPageAdvanced::unknownModeOpensNothing()
{
    PageHarness page;
    QVERIFY(page.open());
    QRadioButton* current = radio(page, CARDMODE_LTE);
    // Qt refuses to uncheck the checked button of an exclusive group. Without this line the next
    // one would have no effect, and the page would still count as being in LTE mode.
    current->setAutoExclusive(false);
    current->setChecked(false);
    QCOMPARE(page.service()->ShowAdvancedDlg(), 1);
    QVERIFY(!advancedDialog(page));
}

void TestPageAdvanced::switchingModesReplacesTheTabs()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // These pointers turn null when the widget is destroyed, which tells deletion from mere
    // hiding. They are checked for being set first, as a null from the start would make the later
    // checks pass for nothing.
    QPointer<QWidget> networkTab = Access::networkTab(page.service());
    QPointer<QWidget> registrationTab = Access::registrationTab(page.service());
    QVERIFY(networkTab && registrationTab);
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedCancel");
    QVERIFY(!advancedShown(page));

    QVERIFY(finishModeChange(page, chooseMode(page, CARDMODE_CDMA)));
    clickAdvanced(page);
    QCOMPARE(advancedTabNames(page), QStringList{kCdmaTab});
    // Three things must agree after the switch: the old widgets are destroyed, the service no
    // longer points to them, and a search by name finds no leftover control.
    QVERIFY(networkTab.isNull());
    QVERIFY(registrationTab.isNull());
    QVERIFY(!Access::networkTab(page.service()));
    QVERIFY(!Access::registrationTab(page.service()));
    QVERIFY(!page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"));
    QPointer<QWidget> cdmaTab = Access::cdmaTab(page.service());
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedCancel");

    // Going back proves that the tabs can be built again after deletion, with the order list
    // filled anew.
    QVERIFY(finishModeChange(page, chooseMode(page, CARDMODE_LTE)));
    clickAdvanced(page);
    QCOMPARE(advancedTabNames(page), (QStringList{kNetworkTab, kRegistrationTab}));
    QVERIFY(cdmaTab.isNull());
    QVERIFY(!Access::cdmaTab(page.service()));
    QVERIFY(page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect")->count() > 0);
}

void TestPageAdvanced::okAppliesTheNetworkTypeTab()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    auto* order = page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    QVERIFY(order->count() > 1);
    // Takes the next entry and wraps at the end: with four entries and index 3 selected, (3 + 1) %
    // 4 gives 0. With more than one entry the result always differs from the current index, and
    // the box signals a change only then.
    const int chosen = (order->currentIndex() + 1) % order->count();
    order->setCurrentIndex(chosen);
    QVERIFY(page.find<QPushButton>("NetSettingUI_ButtonApply")->isEnabled());
    // Looks the code up by position, so the box must list its entries in the order of the table.
    const QString chosenCode = Access::logic(page.service())->GetLteOrderTable().values().value(chosen).strValue;
    const int writes = PageHarness::configurationWrites();

    clickDialogButton(page, "NetSettingUI_ButtonAdvancedOk");
    QVERIFY(!advancedShown(page));
    // Exactly one more write, then the same code both in the written record and in the card. This
    // separates a wrong request from a card that did not take it.
    QCOMPARE(PageHarness::configurationWrites(), writes + 1);
    QCOMPARE(PageHarness::writtenOrderCode(), chosenCode);
    QCOMPARE(SimCard::get("acqOrderCode").toString(), chosenCode);
}

void TestPageAdvanced::okAppliesTheCdmaTab()
{
    setCardMode(CARDMODE_CDMA);
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // Only the button is chosen here; the tab's own Apply is left alone, so the write must come
    // from OK.
    PageHarness::click(page.find<QRadioButton>("NetSettingUI_RadioBtnEvdo"));
    QVERIFY(page.find<QPushButton>("NetSettingUI_ButtonCdmaApply")->isEnabled());

    const int writes = PageHarness::configurationWrites();
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedOk");
    QVERIFY(!advancedShown(page));
    // A multi-mode card takes the preferred mode as its acquisition order.
    QCOMPARE(PageHarness::configurationWrites(), writes + 1);
    QCOMPARE(PageHarness::writtenOrderCode(), QStringLiteral("07"));
    // The page's own copy of the mode has to follow the write, or the tab would show an outdated
    // choice.
    QCOMPARE(Access::cdmaPrefMode(page.service()), int(CDMAPREFMODE_EVDO_ONLY));
    // The card's mode is re-read into the page after OK.
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_CDMA});
}

void TestPageAdvanced::okOnTheRegistrationTabAppliesNothing()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    auto* order = page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    // Leaves a change pending on the first tab. Without it there would be nothing to write, and
    // the test would pass whatever OK did.
    order->setCurrentIndex((order->currentIndex() + 1) % order->count());
    // OK acts on the tab in front, so the pending order on the hidden network tab is not written.
    Access::advancedTabs(page.service())->setCurrentIndex(1);
    const int writes = PageHarness::configurationWrites();
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedOk");
    QVERIFY(!advancedShown(page));
    QCOMPARE(PageHarness::configurationWrites(), writes);
}

void TestPageAdvanced::cancelRereadsTheCdmaMode()
{
    setCardMode(CARDMODE_CDMA);
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    _EN_NETSETTING_CDMAPREFMODE cardMode = CDMAPREFMODE_NONE;
    QCOMPARE(Access::logic(page.service())->GetCDMAPrefMode(&cardMode), 0);
    const _EN_NETSETTING_CDMAPREFMODE other =
        cardMode == CDMAPREFMODE_HYBRID ? CDMAPREFMODE_CDMA_ONLY : CDMAPREFMODE_HYBRID;
    PageHarness::click(page.find<QRadioButton>(other == CDMAPREFMODE_HYBRID ? "NetSettingUI_RadioBtnHybrid"
                                                                            : "NetSettingUI_RadioBtnCdma"));
    QCOMPARE(Access::cdmaPrefMode(page.service()), int(other));
    const int writes = PageHarness::configurationWrites();

    clickDialogButton(page, "NetSettingUI_ButtonAdvancedCancel");
    QVERIFY(!advancedShown(page));
    QCOMPARE(Access::cdmaPrefMode(page.service()), int(cardMode));
    QCOMPARE(PageHarness::configurationWrites(), writes);

    // Opening again shows the card's mode with nothing pending.
    clickAdvanced(page);
    QVERIFY(!page.find<QPushButton>("NetSettingUI_ButtonCdmaApply")->isEnabled());
}

void TestPageAdvanced::advancedWithUnappliedChoiceChangesTheModeFirst()
{
    PageHarness page;
    QVERIFY(page.open());
    // Selects CDMA without applying it, so the page and the card now disagree about the mode.
    PageHarness::click(radio(page, CARDMODE_CDMA));
    QVERIFY(applyButton(page)->isEnabled());

    // The answer is queued before the request, because the question is asked while the call below
    // is still running.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    // Calls the slot by name on the same thread, so it has returned before the checks start. A
    // missing slot makes the call return false and fails the test.
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onAdvanceButtonClicked"));
    PageHarness::settle();
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    // The request for the dialog is only remembered here. Opening it now would show the tabs of
    // the old mode.
    QVERIFY(Access::advancedPending(page.service()));
    QVERIFY(!advancedShown(page));
    QVERIFY(infoShows(page, "IDS_MULTINET_CHANGENETMODE_WAIT"));

    // Once the change is complete the remembered request opens the dialog with the tabs of the new
    // mode.
    QVERIFY(finishModeChange(page, 0));
    QCOMPARE(SimCard::get("currentMode").toInt(), int(CARDMODE_CDMA));
    QVERIFY(advancedShown(page));
    QCOMPARE(advancedTabNames(page), QStringList{kCdmaTab});
    // The request is used up when the dialog opens, so it does not stay behind for a later mode
    // change.
    QVERIFY(!Access::advancedPending(page.service()));
}

void TestPageAdvanced::advancedWithUnappliedChoiceDeclined()
{
    PageHarness page;
    QVERIFY(page.open());
    PageHarness::click(radio(page, CARDMODE_CDMA));
    // The second button declines: nothing is written, no request stays pending and the selection
    // returns to the card's mode.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onAdvanceButtonClicked"));
    PageHarness::settle();
    QVERIFY(!Access::advancedPending(page.service()));
    QVERIFY(!advancedShown(page));
    QCOMPARE(PageHarness::configurationWrites(), 0);
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
}

void TestPageAdvanced::advancedWithUnappliedChoiceFailing()
{
    // Makes the configuration write of the mode change fail; it is armed before the page opens and
    // takes effect when Advanced triggers the write.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
    PageHarness page;
    QVERIFY(page.open());
    PageHarness::click(radio(page, CARDMODE_CDMA));
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onAdvanceButtonClicked"));
    PageHarness::settle();
    QVERIFY(TestSupport::waitFor([&] { return infoShows(page, "IDS_MULTINET_CHANGENETMODE_FAILED"); }));
    // Checked while the failure text shows and once more after it has closed, because a request
    // that was still pending could open the dialog at either point.
    QVERIFY(!advancedShown(page));
    QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
    QVERIFY(!advancedShown(page));
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_LTE});
}

void TestPageAdvanced::advancedAfterARebuildAsksOnce()
{
    PageHarness page;
    QVERIFY(page.open());
    // A different mode list makes the status message rebuild the page, so the rest of the test
    // runs on new buttons.
    setCardModes({0, 6, 2});
    page.notify(HOST_MSG_MULTIMODE_STATUS);
    page.showPage();

    PageHarness::click(radio(page, CARDMODE_CDMA));
    // Two answers wait although one question is expected. A wrongly repeated question would then
    // be answered and counted, and the check for one would fail.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST, HOST_MSGBOX_FIRST});
    QVERIFY(QMetaObject::invokeMethod(page.service(), "onAdvanceButtonClicked"));
    PageHarness::settle();
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    HostTestHooks::queueMessageBoxAnswers({});
    QVERIFY(finishModeChange(page, 0));
    // A repeated reaction to the request would also show up here, as a second write.
    QCOMPARE(PageHarness::configurationWrites(), 1);
    QVERIFY(advancedShown(page));
}

void TestPageAdvanced::tdscdmaModeHasNoAdvancedSettings()
{
    setCardModes({0, 2, 4});
    setCardMode(CARDMODE_TD_SCDMA);
    PageHarness page;
    QVERIFY(page.open());
    QCOMPARE(checkedModes(page), QList<int>{CARDMODE_TD_SCDMA});
    // Asks the rule itself as well as the button, since the button alone could be disabled for
    // another reason.
    QVERIFY(!page.service()->IsEnableAdvancedButton(CARDMODE_TD_SCDMA));
    QVERIFY(!advancedButton(page)->isEnabled());
}

void TestPageAdvanced::statusMessageClosesTheDialog_data()
{
    // The first list equals the default card's modes, so the page has no cause to rebuild; the
    // second drops two modes and forces it.
    QTest::addColumn<QList<int>>("newModes");
    QTest::addColumn<bool>("rebuilt");
    QTest::newRow("same modes") << QList<int>{0, 1, 3, 6, 2} << false;
    QTest::newRow("other modes") << QList<int>{0, 3, 2} << true;
}

void TestPageAdvanced::statusMessageClosesTheDialog()
{
    QFETCH(QList<int>, newModes);
    QFETCH(bool, rebuilt);
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // Watches the dialog object itself, as the service's pointer cannot show whether the old
    // dialog was deleted or replaced.
    QPointer<QWidget> dialog = advancedDialog(page);
    QVERIFY(dialog && dialog->isVisible());

    // The card changes before the message is sent, because the page reads the mode list in
    // reaction to it.
    setCardModes(newModes);
    page.notify(HOST_MSG_MULTIMODE_STATUS);
    // With the same modes the dialog is kept but hidden; with other modes it is destroyed along
    // with the old page.
    QCOMPARE(dialog.isNull(), rebuilt);
    QVERIFY(!advancedShown(page));
    if (!rebuilt) {
        // Reopening the kept dialog refills it.
        clickAdvanced(page);
        QCOMPARE(advancedTabNames(page), (QStringList{kNetworkTab, kRegistrationTab}));
    }
}

void TestPageAdvanced::doneMessageClosesTheDialog()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    QVERIFY(advancedShown(page));
    // The host reports a finished mode change that this page did not start; open settings could
    // belong to the former mode, so they must close.
    page.notify(HOST_MSG_NETMODE_CHANGE_DONE);
    QVERIFY(!advancedShown(page));
    QVERIFY(infoShows(page, "IDS_MULTINET_CHANGENETMODE_WAIT"));
    // Waits until the message has gone, so that the page is not torn down in the middle of its
    // work.
    QVERIFY(TestSupport::waitFor([&] { return infoClosed(page); }));
}

void TestPageAdvanced::callDisablesTheOpenTabs()
{
    setCardMode(CARDMODE_CDMA);
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // The message must reach controls inside the open dialog, not just those on the page beneath
    // it.
    page.notify(HOST_MSG_CALL_STARTED);
    QVERIFY(!page.find<QRadioButton>("NetSettingUI_RadioBtnEvdo")->isEnabled());
    page.notify(HOST_MSG_CALL_ENDED);
    QVERIFY(page.find<QRadioButton>("NetSettingUI_RadioBtnEvdo")->isEnabled());
}

void TestPageAdvanced::tearDownWithTheDialogOpen()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // Both pointers are taken while the objects exist. The dialog's parent is the main window, so
    // it must not be left behind there when the page goes.
    QPointer<QWidget> dialog = advancedDialog(page);
    QPointer<QWidget> networkTab = Access::networkTab(page.service());
    page.tearDown();
    QVERIFY(dialog.isNull());
    QVERIFY(networkTab.isNull());
}

void TestPageAdvanced::rendersTheDialog()
{
    PageHarness page;
    QVERIFY(page.open());
    clickAdvanced(page);
    // An empty result means that no picture was made. The pictures are for viewing; their content
    // is not compared here.
    QVERIFY(!page.screenshot(QStringLiteral("advanced_lte"), advancedDialog(page)).isEmpty());
    clickDialogButton(page, "NetSettingUI_ButtonAdvancedCancel");

    QVERIFY(finishModeChange(page, chooseMode(page, CARDMODE_CDMA)));
    clickAdvanced(page);
    QVERIFY(!page.screenshot(QStringLiteral("advanced_cdma"), advancedDialog(page)).isEmpty());
}

// Starts a full widget application, which the page and its dialog need.
QTEST_MAIN(TestPageAdvanced)
#include "tst_page_advanced.moc"
