// End to end: the stand-in host loads the built plugin file, opens its page
// in the Settings dialog and the user works through the main flow of each
// card kind; the simulated card shows what arrived. The device panel plays
// the rest of the host (plugging, calls, dial-up, language, mode changes).
//
// The loaded plugin file keeps the product's waiting times (the tests cannot
// shorten them), and the waits here allow for them: the registration worker
// asks the card once a second, a result stays on screen for two seconds, and
// a mode change ends with the panel's 4101 well before the page's five-second
// wait would.
#include "HostAppFixture.h"

#include "Change.h"
#include "StandInSiblings.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>

using namespace HostAppFixture;

namespace
{
// Reads one value of the simulated card as text. A missing key yields an empty string if the card
// hands back an invalid variant, so a mistyped key shows up as a failed comparison and not as a
// crash.
QString cardText(const char* key)
{
    return SimCard::get(QLatin1String(key)).toString();
}

// The dialog is looked up afresh on each call because it may not exist yet. Absent and hidden both
// count as closed, so a wait for "closed" is also satisfied before the dialog has ever opened;
// callers pair it with a second condition or wait for an earlier event first.
bool infoDialogOpen(const HostRun& host)
{
    QWidget* info = host.find<QWidget>(QStringLiteral("NetSettingUI_InfoDlg"));
    return info && info->isVisible();
}
}

// Each test builds its own HostRun as a local, so leaving the test, even through a failed QVERIFY,
// tears the host down before cleanup() runs. Because the class is declared in a .cpp file, the
// .moc include at the end is needed for its slots to be found.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void networkTypeReachesTheCard_data();
    void networkTypeReachesTheCard();
    void manualRegistrationOnAnLteCard();
    void cdmaPreferredMode();
    void multiModeSwitchAndAdvancedDialog();
    void pluggingAnotherCardRebuildsThePage();
    void unpluggingDisablesThePage();
    void callLocksThePage();
    void dialupLocksThePage();
    void languageSwitch();
    void multiModeStatusChangeRebuildsTheButtons();
};

// Qt Test calls this before each test function and before each data row, so every row starts from
// a reset environment and cannot inherit the card state or message-box record of the previous one.
void TestEndToEnd::init()
{
    TestSupport::resetEnvironment();
}

// Runs after each test and each data row. A failing comparison here fails the test that just
// ended, which ties a leftover thread or callback to its cause.
void TestEndToEnd::cleanup()
{
    // Every host run has ended: its workers and callbacks with it.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
}

// Qt Test pairs this with the function of the same name without "_data". The column names and
// types must match the QFETCH lines there, and each row must stream its values in column order.
void TestEndToEnd::networkTypeReachesTheCard_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("orderKey");
    // The code expected on the card is a run of two-digit groups in order of preference. Among the
    // rows, 01 alone is GSM only and 02 alone is 3G only, so "0102" puts 2G before 3G and "0201"
    // the reverse.
    QTest::addColumn<QString>("code");
    // True confirms with the dialog's OK button, which also closes the dialog; false uses the
    // page's own Apply button, which leaves it open.
    QTest::addColumn<bool>("byOk");

    QTest::newRow("wcdma: 2G preferred with Apply") << "wcdma"
                                                    << "IDS_ORDER_2G_PREFERRED"
                                                    << "0102" << false;
    QTest::newRow("wcdma: 3G only with OK") << "wcdma"
                                            << "IDS_ORDER_3G_ONLY"
                                            << "02" << true;
    QTest::newRow("lte: LTE only with Apply") << "lte"
                                              << "IDS_ORDER_LTE_ONLY"
                                              << "03" << false;
    QTest::newRow("lte: 3G preferred with OK") << "lte"
                                               << "IDS_ORDER_3G_PREFERRED"
                                               << "0201" << true;
    QTest::newRow("tdscdma: GSM only with Apply") << "tdscdma"
                                                  << "IDS_ORDER_GSM_ONLY"
                                                  << "01" << false;
}

// Follows one choice all the way: combo box, button, card write, notification to the host, and
// finally the panel's view of the card.
void TestEndToEnd::networkTypeReachesTheCard()
{
    QFETCH(QString, profile);
    QFETCH(QString, orderKey);
    QFETCH(QString, code);
    QFETCH(bool, byOk);

    HostRun host(profile);
    QVERIFY(host.started());
    QCOMPARE(host.dialog()->currentPage(), SettingsDialog::PluginPage);
    QCOMPARE(host.dialog()->pluginEntryText(), TestSupport::text("IDS_SETTING_NAME"));
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    auto* apply = host.find<QPushButton>("NetSettingUI_ButtonApply");
    QVERIFY(order && apply);
    QVERIFY(order->isEnabled());

    // Takes a baseline, because only the writes caused by the click matter; the later check
    // expects exactly one more, so a doubled write fails as well as a missing one.
    const int writes = SimCard::callCount("KORV_NetSrv_SetNetConfigurationEx");
    // The row carries a text key, not the visible text, so the entry is found by whatever wording
    // the current language gives it.
    QVERIFY(choose(order, TestSupport::text(qPrintable(orderKey))));
    QVERIFY(apply->isEnabled());
    if (byOk)
        QTest::mouseClick(host.find<QPushButton>("HostSettingsOk"), Qt::LeftButton);
    else
        QTest::mouseClick(apply, Qt::LeftButton);
    HostRun::settle();

    QCOMPARE(cardText("acqOrderCode"), code);
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetNetConfigurationEx"), writes + 1);
    // Apply (byOk false) must leave the dialog visible, OK (byOk true) must have hidden it.
    QCOMPARE(host.dialog()->isVisible(), !byOk);
    // Apply goes back to disabled once the choice is stored. This is read after OK too, so the
    // page's widgets have to outlive the closing of the dialog.
    QVERIFY(!apply->isEnabled());
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QVERIFY(host.logContains(QStringLiteral("plugin -> network-settings receiver: 1025 network settings changed")));
    // Polls by hand so that the panel's text is current now, without waiting for its next timed
    // refresh.
    host.panel()->poll();
    QCOMPARE(host.panel()->stateText("acqOrderCode"), code);
    QVERIFY(host.logContains(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx")));
}

// Searches for networks, picks one in the list and registers on it. The search and the
// registration finish later than the click that starts them, hence the waits on conditions.
void TestEndToEnd::manualRegistrationOnAnLteCard()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    // Pins the starting network: the later wait for 00102 proves a change only because the card
    // begins on 00101.
    QCOMPARE(cardText("registeredCode"), QStringLiteral("00101"));
    auto* tabs = host.find<QTabWidget>("NetSettingUI_TabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    // Tab indexes count from zero, so 1 is the second of the two tabs.
    tabs->setCurrentIndex(1);
    HostRun::settle();

    click(host.find<QRadioButton>("NetSettingUI_RadioButtonManual"));
    click(host.find<QPushButton>("NetSettingUI_ButtonRefresh"));
    auto* table = host.find<QTableWidget>("NetSettingUI_TableWidget");
    QVERIFY(table);
    // Both conditions are needed. Before the search shows its dialog, "closed" is already true,
    // and rows alone could appear while the dialog is still up.
    QVERIFY(TestSupport::waitFor([&] { return table->rowCount() > 0 && !infoDialogOpen(host); }));
    // Stays at -1 if no row matches, which the check after the loop turns into a clear failure
    // before the index is used.
    int brightnetLte = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString name = table->item(row, 0)->text();
        // The network name alone is not enough, since the access technology is part of the row's
        // text. There is no break, so the last matching row would win.
        if (name.contains(QLatin1String("Brightnet")) && name.contains(QLatin1String("(LTE)")))
            brightnetLte = row;
    }
    QVERIFY2(brightnetLte >= 0, "Brightnet on LTE is listed");

    clickCell(table, brightnetLte);
    auto* registerButton = host.find<QPushButton>("NetSettingUI_ButtonRegiste");
    QVERIFY(registerButton->isEnabled());
    click(registerButton);
    QVERIFY(TestSupport::waitFor([] { return cardText("registeredCode") == QLatin1String("00102"); }));
    QCOMPARE(SimCard::get("registeredAct").toInt(), 7);
    QCOMPARE(SimCard::get("regMode").toInt(), 1);
    // The page hears of the success from its worker and says so.
    QVERIFY(TestSupport::waitFor([&] {
        // Looked up again on every try; a null label just means "not yet". The message is shown
        // for a limited time, so the wait must start right after the card checks.
        auto* label = host.find<QLabel>("NetSettingUI_InfoLabel");
        return label && label->text() == TestSupport::text("IDS_REGISTER_SUCCESS");
    }));
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QVERIFY(host.logContains(QStringLiteral("1025 network settings changed")));
    host.panel()->poll();
    QCOMPARE(host.panel()->stateText("registeredCode"), QStringLiteral("00102 on LTE, manual"));
}

// Changes the mode from 8, shown as the Hybrid button, to 4, which the panel spells out as EVDO
// only.
void TestEndToEnd::cdmaPreferredMode()
{
    HostRun host(QStringLiteral("cdma"));
    QVERIFY(host.started());
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 8);
    auto* evdo = host.find<QRadioButton>("NetSettingUI_RadioBtnEvdo");
    auto* apply = host.find<QPushButton>("NetSettingUI_ButtonCdmaApply");
    QVERIFY(evdo && apply);
    QCOMPARE(evdo->text(), TestSupport::text("IDS_CDMA_MODE_EVDO_ONLY"));
    QVERIFY(host.find<QRadioButton>("NetSettingUI_RadioBtnHybrid")->isChecked());

    click(evdo);
    QVERIFY(apply->isEnabled());
    QTest::mouseClick(apply, Qt::LeftButton);
    HostRun::settle();
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 4);
    QVERIFY(!apply->isEnabled());
    host.panel()->poll();
    QCOMPARE(host.panel()->stateText("cdmaPrefMode"), QStringLiteral("4 EVDO only"));
}

// The device panel reports the end of the mode change (4101) on its own,
// shortly after the card's write, well before the page would give up.
void TestEndToEnd::multiModeSwitchAndAdvancedDialog()
{
    HostRun host(QStringLiteral("multimode"));
    QVERIFY(host.started());
    QCOMPARE(SimCard::get("currentMode").toInt(), 6);
    auto* cdma = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet2");
    auto* apply = host.find<QPushButton>("NetSettingUI_ButtonMultiApply");
    QVERIFY(cdma && apply);

    click(cdma);
    QVERIFY(apply->isEnabled());
    // The answer must be queued before the click, because the question is asked while the click is
    // being handled: the checks right after it find the box already recorded.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    // Started before the click, so the measured time covers the whole change, including the
    // confirmation.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().text,
             TestSupport::text("IDS_SETTING_QUERY_USER_TO_CHANGEMODE"));

    // The number at the end of a button's name matches the card's mode: choosing MultiNet2 takes
    // currentMode from 6 to 2.
    QVERIFY(TestSupport::waitFor([] { return SimCard::get("currentMode").toInt() == 2; }));
    QCOMPARE(cardText("acqOrderCode"), QStringLiteral("0407"));
    QVERIFY(TestSupport::waitFor([&] { return host.logContains(QStringLiteral("host -> plugin: 4101")); }));
    // Checked after the 4101 log line, so "closed" here means closed after the report and not "not
    // opened yet".
    QVERIFY(TestSupport::waitFor([&] { return !infoDialogOpen(host); }));
    // Had the page run into its own time limit, the elapsed time would have reached
    // kModeChangeWaitMs; staying below it shows that the report ended the wait.
    QVERIFY2(clock.elapsed() < kModeChangeWaitMs, "4101 ended the wait early");
    QVERIFY(cdma->isChecked());
    QVERIFY(!apply->isEnabled());

    auto* advanced = host.find<QPushButton>("NetSettingUI_ButtonAdvance");
    QVERIFY(advanced && advanced->isEnabled());
    QTest::mouseClick(advanced, Qt::LeftButton);
    HostRun::settle();
    auto* dialog = host.find<QDialog>("NetSettingAdvancedSettingDlg_DialogAdvanceSetting");
    QVERIFY(dialog && dialog->isVisible());
    // In CDMA mode the advanced dialog offers the CDMA preferred mode.
    auto* evdo = dialog->findChild<QRadioButton*>("NetSettingUI_RadioBtnEvdo");
    QVERIFY(evdo);
    click(evdo);
    QTest::mouseClick(dialog->findChild<QPushButton*>("NetSettingUI_ButtonAdvancedOk"), Qt::LeftButton);
    HostRun::settle();
    QVERIFY(TestSupport::waitFor([&] { return !dialog || !dialog->isVisible(); }));
    // A multi-mode card takes the CDMA sub-mode as its order code; the mode
    // stays CDMA, so the panel reports no further mode change.
    QCOMPARE(cardText("acqOrderCode"), QStringLiteral("07"));
    QCOMPARE(SimCard::get("currentMode").toInt(), 2);
    // Absence cannot be waited for as a condition, so this sits out one full poll plus the report
    // delay, with 100 ms to spare, giving an unwanted second report time to appear.
    QTest::qWait(DevicePanel::kPollMs + DevicePanel::kModeChangeReportMs + 100);
    // The single line is the one from the first switch, from mode 6 to 2.
    QCOMPARE(host.panel()->logLines().filter(QStringLiteral("host -> plugin: 4101")).size(), 1);
}

// Swaps an LTE card for a CDMA one while the dialog is open. Widgets found before the swap may be
// gone afterwards, so each is looked up again.
void TestEndToEnd::pluggingAnotherCardRebuildsThePage()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    QVERIFY(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"));

    host.panel()->plugIn(QStringLiteral("cdma"));
    QVERIFY(TestSupport::waitFor([&] { return host.find<QRadioButton>("NetSettingUI_RadioBtnEvdo") != nullptr; }));
    HostRun::settle();
    // The old card's combo box must be gone, not merely hidden behind the new page.
    QVERIFY(!host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"));
    auto* evdo = host.find<QRadioButton>("NetSettingUI_RadioBtnEvdo");
    QVERIFY(evdo->isVisible());
    // window() gives the top-level ancestor, so this shows that the rebuilt page sits inside the
    // Settings dialog and did not open as a window of its own.
    QCOMPARE(evdo->window(), host.dialog());
    QVERIFY(host.dialog()->isPluginEntryVisible());
    QVERIFY(host.logContains(QStringLiteral("host -> plugin: 585 device arrival (0, 0) returned 0")));
    QVERIFY(host.logContains(QStringLiteral("plugin -> page-content receiver: 546 page has content (0, 0)")));
    QCOMPARE(SimCard::profileName(), QStringLiteral("cdma"));
    // The panel's delays survive the new profile.
    QCOMPARE(SimCard::get("searchDelayMs").toInt(), kCardDelayMs);
}

// Unlike plugging in another card, unplugging is expected to keep the page and only disable it;
// the test goes on reading the same combo box pointer.
void TestEndToEnd::unpluggingDisablesThePage()
{
    HostRun host(QStringLiteral("wcdma"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    QVERIFY(order->isEnabled());
    click(host.find<QPushButton>("HostPanelUnplug"));
    QVERIFY(TestSupport::waitFor([&] { return !order->isEnabled(); }));
    host.panel()->poll();
    QCOMPARE(host.panel()->stateText("device"), QStringLiteral("unplugged"));
}

void TestEndToEnd::callLocksThePage()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    QVERIFY(order->isEnabled());
    // The call reaches the plugin as a broadcast, so its registration for event 784 is checked
    // first; without it the lock below could not happen. The "u" suffix makes the pair's second
    // type unsigned.
    QVERIFY(StandInSiblings::registrations().contains(qMakePair(QStringLiteral(CLSID_NETSETTING_PLUGIN), 784u)));

    QTest::mouseClick(host.find<QPushButton>("HostPanelCallStart"), Qt::LeftButton);
    QVERIFY(TestSupport::waitFor([&] { return !order->isEnabled(); }));
    QVERIFY(host.logContains(QStringLiteral("784 call started (0, 0) broadcast")));
    QTest::mouseClick(host.find<QPushButton>("HostPanelCallEnd"), Qt::LeftButton);
    QVERIFY(TestSupport::waitFor([&] { return order->isEnabled(); }));
}

// State 6 locks the page and state 9 releases it. One settle() is enough before each check, while
// the call test polls for its result.
void TestEndToEnd::dialupLocksThePage()
{
    HostRun host(QStringLiteral("wcdma"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    host.panel()->setDialupState(6, 0);
    HostRun::settle();
    QVERIFY(!order->isEnabled());
    QVERIFY(host.logContains(QStringLiteral("529 dial-up state (6, 0) returned 0")));
    host.panel()->setDialupState(9, 0);
    HostRun::settle();
    QVERIFY(order->isEnabled());
}

void TestEndToEnd::languageSwitch()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    auto* language = host.find<QComboBox>("HostPanelLanguage");
    language->setCurrentIndex(language->findData(QStringLiteral("zh_CN")));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex(), so the
    // test emits it to stand in for the user's pick.
    emit language->activated(language->currentIndex());
    HostRun::settle();

    QCOMPARE(Change::Language(), QStringLiteral("zh_CN"));
    QCOMPARE(host.dialog()->pluginEntryText(), QStringLiteral("网络"));
    QCOMPARE(host.find<QPushButton>("HostSettingsOk")->text(), QStringLiteral("确定"));
    QCOMPARE(host.find<QPushButton>("NetSettingUI_ButtonApply")->text(), TestSupport::text("IDS_APPLY"));
    // Anchors the previous comparison: button and lookup could agree while both were still in the
    // old language, so the looked-up text is compared with a fixed Chinese word too.
    QCOMPARE(TestSupport::text("IDS_APPLY"), QStringLiteral("应用"));
    QVERIFY(host.logContains(QStringLiteral("320 language changed")));
}

void TestEndToEnd::multiModeStatusChangeRebuildsTheButtons()
{
    HostRun host(QStringLiteral("multimode"));
    QVERIFY(host.started());
    QVERIFY(host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet6"));
    // The card is changed before the status is announced, so that a page rebuilding itself on the
    // announcement already reads mode 3.
    SimCard::set("acqOrderCode", QStringLiteral("0201"));
    SimCard::set("currentMode", 3);
    // The new list holds 3 and 2 but no 6, so the MultiNet6 button must vanish, and MultiNet3 must
    // appear checked because the card is in mode 3.
    host.panel()->setMultiModeStatus(true, {0, 3, 2});
    HostRun::settle();
    QVERIFY(!host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet6"));
    auto* wcdma = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet3");
    QVERIFY(wcdma && wcdma->isVisible());
    QVERIFY(wcdma->isChecked());

    // No longer a multi-mode card: the ordinary tabs.
    host.panel()->setMultiModeStatus(false, {});
    HostRun::settle();
    QVERIFY(!host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet3"));
    QVERIFY(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_end_to_end.moc"
