// Every flow of the page done with the keyboard alone, in the stand-in host's
// Settings dialog: Tab from control to control, arrows in combo boxes, radio
// groups and the operator table, Space on buttons, Return on a row, Ctrl+Tab
// between tabs, and the host's message boxes answered by keys. What counts
// is what the simulated card received.
#include "HostAppFixture.h"
#include "KeyboardUser.h"

#include <QTabBar>
#include <QTabWidget>

using namespace HostAppFixture;

namespace
{
// The value comes back as text whatever type was stored, so regMode, set below as the number 1,
// can be compared with the string "0".
QString cardValue(const char* key)
{
    return SimCard::get(QLatin1String(key)).toString();
}

QString text(const char* key)
{
    return TestSupport::text(QLatin1String(key));
}

// Searches all descendants of the window, including those on a tab not shown yet. The result is
// null for a null window or when no child has both this type and this name.
template <class T>
T* in(QWidget* window, const char* name)
{
    return window ? window->findChild<T*>(QLatin1String(name)) : nullptr;
}

// Visibility counts because a closed dialog can stay in the list of top-level widgets. Null
// therefore means "not open", which the advanced flow uses both to find the dialog and to prove
// that OK closed it.
QWidget* advancedDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingAdvancedSettingDlg_DialogAdvanceSetting")
            && window->isVisible())
            return window;
    return nullptr;
}

bool infoDialogOpen()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingUI_InfoDlg") && window->isVisible())
            return true;
    return false;
}

// Chooses the entry shown as `entry` in the focused combo box with the arrow keys.
bool chooseByKeys(const KeyboardUser& user, QComboBox* combo, const QString& entry)
{
    // A missing entry gives index -1, which the next line would take for one above the current
    // entry, so it is refused here. The focus must already be on the combo box, or the arrows
    // would go to another control.
    if (!combo || user.focus() != combo || combo->findText(entry) < 0)
        return false;
    // With entry 2 current and the wanted one at 0, 0 > 2 is false and Up is pressed; from 0 to 2
    // it is Down.
    const int key = combo->findText(entry) > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up;
    return user.pressUntil(key, [&] { return combo->currentText() == entry; });
}

// The order combo set to `entry`, then Apply pressed with Space.
bool applyOrder(const KeyboardUser& user, QWidget* view, const char* entry)
{
    auto* order = in<QComboBox>(view, "NetSettingUI_ComboBoxNetworkSelect");
    if (!user.tabTo(order) || !chooseByKeys(user, order, text(entry)))
        return false;
    if (!user.tabTo(in<QPushButton>(view, "NetSettingUI_ButtonApply")))
        return false;
    user.press(Qt::Key_Space);
    // True says only that the keys could be pressed. Whether the card got the order is checked by
    // the test function's wait.
    return true;
}

// From the network type tab to the registration tab: Tab to the tab bar,
// then the right arrow.
bool toRegistrationTab(const KeyboardUser& user, QWidget* view)
{
    auto* tabs = in<QTabWidget>(view, "NetSettingUI_TabWidget");
    if (!tabs || !user.tabTo(tabs->tabBar()))
        return false;
    user.press(Qt::Key_Right);
    // One arrow press moves one tab, so this holds only when the registration tab is the
    // right-hand neighbour of the tab that was current.
    return tabs->currentWidget() == in<QWidget>(view, "NetSettingUI_WidgetRegistrationTab");
}

// Manual registration, a search with Refresh, the focus on the results; the
// current row then moved to the Brightnet network on LTE.
bool searchAndGoToBrightnet(const KeyboardUser& user, QWidget* view)
{
    auto* manual = in<QRadioButton>(view, "NetSettingUI_RadioButtonManual");
    auto* table = in<QTableWidget>(view, "NetSettingUI_TableWidget");
    // This needs automatic registration to be the checked choice at the start, as Tab enters a
    // radio group at its checked button. Down then moves to Manual and checks it in one step.
    if (!toRegistrationTab(user, view) || !user.tabTo(in<QRadioButton>(view, "NetSettingUI_RadioButtonAuto")))
        return false;
    user.press(Qt::Key_Down);
    if (!manual->isChecked() || !user.tabTo(in<QPushButton>(view, "NetSettingUI_ButtonRefresh")))
        return false;
    user.press(Qt::Key_Space);
    // The search is over once the table has rows and the info dialog is gone. The focus must then
    // be on the table by itself: no Tab is pressed to get there.
    if (!TestSupport::waitFor([&] { return table->rowCount() > 0 && !infoDialogOpen(); }) || user.focus() != table)
        return false;
    const auto onBrightnet = [&] {
        // With no current row, currentRow() is -1 and item() returns null, hence the check of the
        // name before its text is read.
        const QTableWidgetItem* name = table->item(table->currentRow(), 0);
        // Both parts are needed, as the name alone would also accept a Brightnet row of another
        // network type.
        return name && name->text().startsWith(QLatin1String("Brightnet")) && name->text().contains("(LTE)");
    };
    // Going up to row 0 first lets the way down pass every row. Starting at row 2 with the network
    // in row 1, Down alone would never meet it.
    return user.pressUntil(Qt::Key_Up, [&] { return table->currentRow() == 0; })
           && user.pressUntil(Qt::Key_Down, onBrightnet);
}

// The data table carries these as int, and the test function casts them back for run().
enum Flow
{
    NetworkTypeAndApply,
    NetworkTypeAndOk,
    Band,
    ManualRegistrationByReturn,
    ManualRegistrationByRegister,
    AutomaticRegistration,
    CdmaMode,
    MultiModeSwitch,
    AdvancedDialog,
};

// Returns false as soon as a control cannot be reached or a step has no effect. True leaves the
// card's value still to be compared by the caller.
bool run(Flow flow, HostRun& host)
{
    SettingsDialog* dialog = host.dialog();
    KeyboardUser user(dialog);
    switch (flow) {
    case NetworkTypeAndApply:
        return applyOrder(user, dialog, "IDS_ORDER_LTE_ONLY");
    case NetworkTypeAndOk: {
        auto* order = in<QComboBox>(dialog, "NetSettingUI_ComboBoxNetworkSelect");
        if (!user.tabTo(order) || !chooseByKeys(user, order, text("IDS_ORDER_2G_PREFERRED")))
            return false;
        if (!user.tabTo(in<QPushButton>(dialog, "HostSettingsOk")))
            return false;
        user.press(Qt::Key_Space);
        // OK has to close the dialog as well; the card's order code is compared afterwards, with
        // the dialog already hidden.
        return !dialog->isVisible();
    }
    case Band: {
        auto* band = in<QComboBox>(dialog, "NetSettingUI_ComboBoxBandSelect");
        // Matched by its literal text and not through a string id, so it has to be spelled just as
        // the combo box shows it.
        if (!user.tabTo(band) || !chooseByKeys(user, band, QStringLiteral("GSM 900")))
            return false;
        if (!user.tabTo(in<QPushButton>(dialog, "NetSettingUI_ButtonApply")))
            return false;
        user.press(Qt::Key_Space);
        return true;
    }
    case ManualRegistrationByReturn: {
        auto* table = in<QTableWidget>(dialog, "NetSettingUI_TableWidget");
        if (!searchAndGoToBrightnet(user, dialog))
            return false;
        // Shift+Tab leaves the table, Tab comes back to the same row.
        user.press(Qt::Key_Backtab, Qt::ShiftModifier);
        // The first half proves that the keyboard can get out of the table. If the way back
        // changed the current row, Return would register another network and the card would not
        // hold 00102.
        if (user.focus() == table || !user.tabTo(table))
            return false;
        user.press(Qt::Key_Return);
        return true;
    }
    case ManualRegistrationByRegister:
        // Tab leaves the table for the Register button.
        if (!searchAndGoToBrightnet(user, dialog) || !user.tabTo(in<QPushButton>(dialog, "NetSettingUI_ButtonRegiste")))
            return false;
        user.press(Qt::Key_Space);
        return true;
    case AutomaticRegistration:
        // Set before the tab is opened, so that Manual is the checked button Tab lands on. The row
        // expects 0, and starting from 1 makes the change visible.
        SimCard::set("regMode", 1);
        if (!toRegistrationTab(user, dialog) || !user.tabTo(in<QRadioButton>(dialog, "NetSettingUI_RadioButtonManual")))
            return false;
        // No button is pressed after this, so moving to Automatic must itself send the mode to the
        // card.
        user.press(Qt::Key_Up);
        return in<QRadioButton>(dialog, "NetSettingUI_RadioButtonAuto")->isChecked();
    case CdmaMode:
        // Tab into the group lands on the checked mode (hybrid).
        if (!user.tabTo(in<QRadioButton>(dialog, "NetSettingUI_RadioBtnHybrid")))
            return false;
        // Up moves the check to the mode before hybrid; Apply is still needed to send it.
        user.press(Qt::Key_Up);
        if (!user.tabTo(in<QPushButton>(dialog, "NetSettingUI_ButtonCdmaApply")))
            return false;
        user.press(Qt::Key_Space);
        return true;
    case MultiModeSwitch:
        if (!user.tabTo(in<QRadioButton>(dialog, "NetSettingUI_RadioBtnMultiNet6")))
            return false;
        user.press(Qt::Key_Down);
        if (!user.tabTo(in<QPushButton>(dialog, "NetSettingUI_ButtonMultiApply")))
            return false;
        // The answer is prepared before the press, since a message box running its own event loop
        // would keep press() from returning until it is answered.
        KeyboardUser::answerNextMessageBox(TestSupport::text(QStringLiteral("IDS_YES")));
        user.press(Qt::Key_Space);
        // The switch goes on after the box is answered, so this waits for the info dialog to close
        // and the card to report mode 2. The order code is compared later by the caller.
        return TestSupport::waitFor([] { return !infoDialogOpen() && cardValue("currentMode") == QLatin1String("2"); });
    case AdvancedDialog: {
        if (!user.tabTo(in<QPushButton>(dialog, "NetSettingUI_ButtonAdvance")))
            return false;
        user.press(Qt::Key_Space);
        // Looked up right after the press without waiting, so the dialog has to be visible by the
        // time press() returns.
        QWidget* advanced = advancedDialog();
        if (!advanced)
            return false;
        // From here the keys and the focus belong to the advanced dialog; Tab would otherwise be
        // tried in the Settings dialog.
        user.use(advanced);
        // Searched from the advanced dialog because other flows use the same object name in the
        // Settings dialog itself.
        auto* order = in<QComboBox>(advanced, "NetSettingUI_ComboBoxNetworkSelect");
        if (!user.tabTo(order) || !chooseByKeys(user, order, text("IDS_ORDER_LTE_ONLY")))
            return false;
        // OK applies the tab shown and closes the dialog.
        if (!user.tabTo(in<QPushButton>(advanced, "NetSettingUI_ButtonAdvancedOk")))
            return false;
        user.press(Qt::Key_Space);
        return !advancedDialog();
    }
    }
    // Every case above returns, so only a number outside the enum gets here.
    return false;
}
}

class TestKeyboardFlows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyFlowByKeysAlone_data();
    void everyFlowByKeysAlone();
};

void TestKeyboardFlows::init()
{
    // Runs before each row, so a value left by one cannot satisfy another: the first and the last
    // row both expect 03 in acqOrderCode.
    TestSupport::resetEnvironment();
}

// Runs after the test function has returned and its HostRun is destroyed, even for a failed row. A
// thread or card callback that outlives the host fails the row.
void TestKeyboardFlows::cleanup()
{
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
}

void TestKeyboardFlows::everyFlowByKeysAlone_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("flow");
    QTest::addColumn<QString>("cardKey");
    // Kept as text because leading zeros count: "03" and "3" are different codes.
    QTest::addColumn<QString>("received");

    QTest::newRow("network type, Apply") << "lte" << int(NetworkTypeAndApply) << "acqOrderCode"
                                         << "03";
    QTest::newRow("network type, OK") << "wcdma" << int(NetworkTypeAndOk) << "acqOrderCode"
                                      << "0102";
    QTest::newRow("band, Apply") << "wcdma" << int(Band) << "band"
                                 << "300";
    QTest::newRow("manual registration, Return on the row")
        << "lte" << int(ManualRegistrationByReturn) << "registeredCode"
        << "00102";
    // Expects the same code as the row above: Return and the Register button must choose the same
    // network.
    QTest::newRow("manual registration, Register") << "lte" << int(ManualRegistrationByRegister) << "registeredCode"
                                                   << "00102";
    QTest::newRow("automatic registration") << "lte" << int(AutomaticRegistration) << "regMode"
                                            << "0";
    QTest::newRow("CDMA preferred mode") << "cdma" << int(CdmaMode) << "cdmaPrefMode"
                                         << "4";
    QTest::newRow("multi-mode switch, confirmed") << "multimode" << int(MultiModeSwitch) << "acqOrderCode"
                                                  << "0407";
    QTest::newRow("advanced dialog, OK") << "multimode" << int(AdvancedDialog) << "acqOrderCode"
                                         << "03";
}

void TestKeyboardFlows::everyFlowByKeysAlone()
{
    QFETCH(QString, profile);
    QFETCH(int, flow);
    QFETCH(QString, cardKey);
    QFETCH(QString, received);

    HostRun host(profile);
    QVERIFY(host.started());
    QVERIFY2(run(Flow(flow), host), "the flow cannot be done with the keyboard alone");
    // The card may receive the value some time after the last key, so it is polled instead of read
    // once.
    QVERIFY2(TestSupport::waitFor([&] { return cardValue(qPrintable(cardKey)) == received; }),
             qPrintable(QStringLiteral("the card has %1 %2").arg(cardKey, cardValue(qPrintable(cardKey)))));
}

QTEST_MAIN(TestKeyboardFlows)
#include "tst_keyboard_flows.moc"
