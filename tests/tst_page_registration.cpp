// Registration tab of the settings page against the simulated card: network
// search, manual and automatic registration, the failure reactions, 2G/3G
// separation and the table's click rules.
#include "PageHarness.h"

#include "Change.h"
#include "CommonUtils.h"
#include "ConfigXml.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "NetSettingTimings.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{
using Access = NetSettingPageTestAccess;

// A configuration with only the registration tab, the given "netsearch" and
// "function" items.
QString registrationConfig(const ConfigXml::Switches& netsearch = {}, const ConfigXml::Switches& functions = {})
{
    // Both switch lists are empty by default, so a test names only the switches it changes. A test
    // that needs just a "function" switch passes empty braces for the first argument.
    return ConfigXml::commonModule(
        QStringLiteral("WCDMA"), ConfigXml::switches(QStringLiteral("visible"), {{"NetType", "0"}, {"NetSearch", "1"}})
                                     + ConfigXml::switches(QStringLiteral("function"), functions)
                                     + ConfigXml::switches(QStringLiteral("netsearch"), netsearch));
}

// The value is text, as in the configuration, so that a test can also pass a number outside the
// known reactions, such as "7".
ConfigXml::Switches failureReaction(const QString& value)
{
    return {{QStringLiteral("processRegfailure"), value}};
}

// Short and long name are the same text. In the tests, act 0, 2 and 7 come out as the suffixes 2G,
// 3G and LTE, and status 1, 2 and 3 as the enabled, registered and forbidden texts.
QVariantMap network(const char* code, const char* name, int act, int status)
{
    return {{"code", code}, {"short", name}, {"long", name}, {"act", act}, {"status", status}};
}

// Rows as the page shows them, with the long names (display preference "long").
const QStringList kRowNames = {"Brightnet (2G)", "Opal Telecom (3G)", "Northwind Mobile (LTE)"};
// The row numbers follow the order of the networks in setUpCard() and of kRowNames. Whoever
// reorders one of the three has to change the others with it.
const int kBrightnetRow = 0;
const int kRegisteredRow = 1;
const int kNorthwindRow = 2;

// Three visible networks; the card is registered on "00101" (3G) in `regMode`.
void setUpCard(int regMode)
{
    // The middle entry has status 2 and must agree with registeredCode and registeredAct below:
    // the list and the registered network are set separately, and nothing here derives one from
    // the other.
    SimCard::set("networks", QVariantList{network("00102", "Brightnet", 0, 1), network("00101", "Opal Telecom", 2, 2),
                                          network("99901", "Northwind Mobile", 7, 3)});
    SimCard::set("homeNetwork", "00101");
    SimCard::set("registeredCode", "00101");
    SimCard::set("registeredAct", 2);
    SimCard::set("regMode", regMode);
    SimCard::set("srvStatus", 2);
    // With these delays an answer arrives shortly after its request. The tests check the waiting
    // texts and the forced order right after a click, before the outcome is handled.
    SimCard::set("searchDelayMs", 20);
    SimCard::set("registerDelayMs", 40);
    CommonUtils::SetSettings("PLMNDISPLAY", "COPS", "long");
}

// The network code inside the last record handed to KORV_NetSrv_SelectCurPlmn
// (4-byte mode, then the network record starting with its code).
QString lastSelectedCode()
{
    // The code occupies bytes 4 to 11, hence the minimum of 12 bytes. Building the string from
    // constData() stops at the first zero byte, so "00102" followed by zeros gives five characters
    // and not eight. With no record, or a short one, the result is a null string, which equals
    // none of the expected codes.
    const QByteArray record = SimCard::lastRecord("SelectCurPlmn");
    return record.size() < 12 ? QString() : QString::fromLatin1(record.mid(4, 8).constData());
}

int lastSelectedMode()
{
    // The mode is read in the byte order of the machine. The tests expect 1 for a manual and 0 for
    // an automatic registration, so -1 for a missing or short record cannot be mistaken for
    // either.
    const QByteArray record = SimCard::lastRecord("SelectCurPlmn");
    return record.size() < 4 ? -1 : *reinterpret_cast<const qint32*>(record.constData());
}

// The texts come in the order the boxes were asked and add up over a whole test: after two failed
// registrations in one test the list has two entries.
QStringList askedTexts()
{
    QStringList texts;
    for (const HostAskedMessageBox& box : HostTestHooks::askedMessageBoxes())
        texts.append(box.text);
    return texts;
}

// The opened page and its registration widgets.
class RegistrationPage
{
public:
    // The page opens as soon as the object is built, so configuration, card state and layout
    // direction that matter on opening must be set before it is declared. A failed open is only
    // remembered here; the test has to check opened() before anything else.
    RegistrationPage()
    {
        m_opened = m_harness.open();
        if (m_opened)
            m_harness.settle();
    }

    // Also requires the widgets of the tab to exist. After this check the tests use the accessors
    // below without testing for null.
    bool opened() const { return m_opened && table() && refresh() && registerButton() && autoRadio() && manualRadio(); }
    PageHarness& harness() { return m_harness; }
    CNetSettingUIService* service() const { return m_harness.service(); }

    // The widgets are looked up again on each call and not cached, so no pointer kept here can go
    // stale.
    QTableWidget* table() const { return m_harness.find<QTableWidget>("NetSettingUI_TableWidget"); }
    QPushButton* refresh() const { return m_harness.find<QPushButton>("NetSettingUI_ButtonRefresh"); }
    QPushButton* registerButton() const { return m_harness.find<QPushButton>("NetSettingUI_ButtonRegiste"); }
    QRadioButton* autoRadio() const { return m_harness.find<QRadioButton>("NetSettingUI_RadioButtonAuto"); }
    QRadioButton* manualRadio() const { return m_harness.find<QRadioButton>("NetSettingUI_RadioButtonManual"); }

    // An empty result means that there is no dialog or no label, so a test can compare with an
    // empty string to state that nothing is shown.
    QString infoText() const
    {
        QLabel* label = Access::infoLabel(service());
        return Access::infoDlg(service()) && label ? label->text() : QString();
    }
    // "Shown" means that the service holds a dialog; whether it is visible on the screen is not
    // looked at.
    bool infoShown() const { return Access::infoDlg(service()) != nullptr; }

    QStringList names() const { return column(0); }
    QStringList statuses() const { return column(1); }

    void click(QWidget* widget) { PageHarness::click(widget); }
    // The cell must have an item. The event goes to the viewport because visualItemRect() gives
    // viewport coordinates and item views take their mouse input there.
    void clickCell(int row, int column)
    {
        const QRect rect = table()->visualItemRect(table()->item(row, column));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Manual mode, Refresh, and the list shown.
    bool search()
    {
        // Refresh is disabled in automatic mode, so manual mode has to come first.
        if (!manualRadio()->isChecked())
            click(manualRadio());
        click(refresh());
        // The dialog goes away both when an answer arrives and when its timer runs out, so the row
        // count decides. An empty list therefore also counts as a failed search.
        return TestSupport::waitFor([this] { return !infoShown(); }) && table()->rowCount() > 0;
    }

    // Chooses `row`, presses Register and waits until the outcome is handled.
    bool registerOn(int row)
    {
        // Column 0 is clicked because a click in the status column disables Register. Any answer
        // to a message box must be queued before this call, since the question is asked while the
        // outcome is handled, that is, before the call returns.
        clickCell(row, 0);
        // Without this check the wait below could end at once on a thread that finished earlier,
        // and the call would report an outcome that never came.
        if (!registerButton()->isEnabled())
            return false;
        click(registerButton());
        return waitForOutcome();
    }

    // Waits until the registration thread has ended and its result was handled.
    bool waitForOutcome()
    {
        // A finished thread only means that the work is done; its result is handled by the event
        // processing in settle(). The comma expression turns that call into true, and it is
        // skipped when the wait times out. If handling the result starts another registration, as
        // OK at the failure question does, a second call is needed to wait for that one.
        return TestSupport::waitFor([] {
                   // No instance counts as not finished, so the wait goes on instead of
                   // dereferencing null.
                   RegisterThread* thread = RegisterThread::GetInstance();
                   return thread && thread->isFinished();
               })
               && (PageHarness::settle(), true);
    }

private:
    QStringList column(int c) const
    {
        // A missing item gives an empty text rather than being skipped, so the list has one entry
        // per row and comparing it also checks the row count.
        QStringList texts;
        for (int row = 0; row < table()->rowCount(); ++row)
            texts.append(table()->item(row, c) ? table()->item(row, c)->text() : QString());
        return texts;
    }

    // The page lives as long as this object, a local of each test, so it is closed before
    // cleanup() runs.
    PageHarness m_harness;
    bool m_opened = false;
};
}

// Qt Test runs each test slot between init() and cleanup(), and a slot with a "_data" partner once
// per row of that table, again with init() and cleanup() around every row. The class has no
// members: what the tests share is the simulated card, the settings, the timings and the message
// box hooks, so init() has to bring these to a known state.
class TestPageRegistration : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabStartsInAutomaticMode();
    void searchShowsListAndSelectsRegisteredRow();
    void searchWithoutAnswerIsClosedByTimer();
    void emptySearchResultLeavesTableEmpty();
    void manualRegistrationSucceeds();
    void registeredOnlyRowReselectsCurrentNetwork();
    void languageChangeRenamesOnlyTheRegisteredRow();
    void failureGoesBackToPreviousNetwork();
    void failedWayBackShowsTimeout();
    void cancelAtQuestionStaysOnFailedState();
    void failureReactions_data();
    void failureReactions();
    void separationForcesAndRestoresOrder_data();
    void separationForcesAndRestoresOrder();
    void clickBelowLastRowClearsSelection();
    void clickInStatusColumnDisablesRegister();
    void automaticModeDoesNotEnableRegister();
    void automaticRadioRegistersAutomatically();
    void automaticRegistrationFailureIsReported();
    void registeredRowFollowsLayoutDirection_data();
    void registeredRowFollowsLayoutDirection();
    void lockedPageOffersNoRegistration_data();
    void lockedPageOffersNoRegistration();
    void disabledWithoutDeviceFallsBackToAutomatic();
    void shippedConfigurationShowsSecondTab();
    void shippedOperatorCustomisationOffersAutomatic();
    void focusedRowIsFramed();
};

void TestPageRegistration::init()
{
    // The reset comes first and the configuration and card values follow. Tests that need another
    // device repeat the steps in this order before they open the page.
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(registrationConfig());
    // Mode 0 makes the page open in automatic mode. Tests that want it to open in manual mode,
    // with the registered network listed, set regMode to 1 before they build the page.
    setUpCard(0);
    // The card answers searches and registrations within milliseconds; the
    // page's limits, which only end what it never answers, must not beat it
    // on a loaded machine.
    NetSettingTimings::current().searchDialogMs = HangGuard::kLongWaitMs;
    NetSettingTimings::current().registerLimitMs = HangGuard::kLongWaitMs;
}

void TestPageRegistration::cleanup()
{
    // The layout direction belongs to the whole application. It is restored here and not in the
    // test, because a failed check leaves the test function early, while cleanup() still runs.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    // An answer left in the queue means that a question the test prepared for was never asked,
    // which the checks in the test itself may not notice.
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 0);
    // The page is gone: no registration worker may still run.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
}

void TestPageRegistration::tabStartsInAutomaticMode()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.harness().find<QWidget>("NetSettingUI_WidgetRegistrationTab"));
    QCOMPARE(page.autoRadio()->text(), TestSupport::text("IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO"));
    QCOMPARE(page.manualRadio()->text(), TestSupport::text("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND"));
    QCOMPARE(page.refresh()->text(), TestSupport::text("IDS_REFRESH"));
    QCOMPARE(page.registerButton()->text(), TestSupport::text("IDS_SETTING_BUTTON_REGISTER"));
    QCOMPARE(page.table()->columnCount(), 2);
    QCOMPARE(page.table()->horizontalHeaderItem(0)->text(), TestSupport::text("IDS_SETTING_TRADE_NAME"));
    QCOMPARE(page.table()->horizontalHeaderItem(1)->text(), TestSupport::text("IDS_NETSTATUS"));
    QCOMPARE(page.table()->columnWidth(0), 200);
    QCOMPARE(page.table()->columnWidth(1), 200);

    // The card is in mode 0, and the tab offers nothing but the way to manual mode: table, Refresh
    // and Register are all off.
    QVERIFY(page.autoRadio()->isChecked());
    QVERIFY(!page.manualRadio()->isChecked());
    QCOMPARE(page.table()->rowCount(), 0);
    QVERIFY(!page.table()->isEnabled());
    QVERIFY(!page.refresh()->isEnabled());
    QVERIFY(!page.registerButton()->isEnabled());

    // Going to manual mode unlocks the table and Refresh but starts no search, as the call count
    // shows. Register stays off because no row is chosen.
    page.click(page.manualRadio());
    QVERIFY(page.table()->isEnabled());
    QVERIFY(page.refresh()->isEnabled());
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetPLMNList"), 0);
    page.harness().screenshot("registration_automatic");
}

void TestPageRegistration::searchShowsListAndSelectsRegisteredRow()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    page.click(page.manualRadio());
    page.click(page.refresh());
    // Checked directly after the click, while the answer is still on its way.
    QVERIFY(page.infoShown());
    QCOMPARE(page.infoText(), TestSupport::text("IDS_PLEASE_WAIT"));
    QVERIFY(Access::infoTimer(page.service())->isActive());
    QCOMPARE(Access::infoTimer(page.service())->interval(), NetSettingTimings::current().searchDialogMs);

    // Waits for the rows and not for the dialog, so that the next two checks show that the dialog
    // and its timer are already gone once the list is filled.
    QVERIFY(TestSupport::waitFor([&] { return page.table()->rowCount() == 3; }));
    QVERIFY(!page.infoShown());
    QVERIFY(!Access::infoTimer(page.service())->isActive());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetPLMNList"), 1);
    QCOMPARE(page.names(), kRowNames);
    QCOMPARE(page.statuses(),
             (QStringList{TestSupport::text("IDS_NETSTATUS_ENABLE"), TestSupport::text("IDS_NETSTATUS_REGISTERED"),
                          TestSupport::text("IDS_NETSTATUS_FORBIDDEN")}));
    // Status cells must not be selectable, so that only name cells can stand for a chosen network.
    // The expected height is the larger of 16 and the header's minimum: a minimum of 23 gives 23,
    // one of 12 gives 16.
    for (int row = 0; row < 3; ++row) {
        QVERIFY(!(page.table()->item(row, 1)->flags() & Qt::ItemIsSelectable));
        // Rows are 16 pixels high unless the font needs more.
        QCOMPARE(page.table()->rowHeight(row), qMax(16, page.table()->verticalHeader()->minimumSectionSize()));
    }

    // Nobody clicked a row: the search itself chooses the registered network, and Register is
    // therefore enabled at once.
    QCOMPARE(page.table()->currentRow(), kRegisteredRow);
    QCOMPARE(page.table()->currentColumn(), 0);
    QCOMPARE(page.table()->selectedItems(), QList<QTableWidgetItem*>{page.table()->item(kRegisteredRow, 0)});
    // The service keeps its own number for the chosen row besides the table's current row, and the
    // two have to agree.
    QCOMPARE(Access::selectedRow(page.service()), kRegisteredRow);
    QVERIFY(page.registerButton()->isEnabled());
    QVERIFY(!Access::showsRegisteredOnly(page.service()));
    page.harness().screenshot("registration_search_result");
}

void TestPageRegistration::searchWithoutAnswerIsClosedByTimer()
{
    // Replaces the long limit from init(), because in this test the timer is what has to close the
    // dialog.
    NetSettingTimings::current().searchDialogMs = 200;
    RegistrationPage page;
    QVERIFY(page.opened());
    SimCard::failNext("KORV_NetSrv_GetPLMNList");
    page.click(page.manualRadio());
    // Started before the click, so the measured time covers the whole run of the timer. With 200
    // ms the lower bound is 200 * 95 / 100 = 190 ms.
    QElapsedTimer clock;
    clock.start();
    page.click(page.refresh());
    QCOMPARE(page.infoText(), TestSupport::text("IDS_PLEASE_WAIT"));
    QVERIFY(TestSupport::waitFor([&] { return !page.infoShown(); }));
    // Not before the timer (a coarse one may fire 5 % early).
    QVERIFY2(clock.elapsed() >= NetSettingTimings::current().searchDialogMs * 95 / 100,
             qPrintable(QStringLiteral("closed after %1 ms").arg(clock.elapsed())));
    QCOMPARE(page.table()->rowCount(), 0);
}

void TestPageRegistration::emptySearchResultLeavesTableEmpty()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    SimCard::set("networks", QVariantList());
    page.click(page.manualRadio());
    page.click(page.refresh());
    // Unlike a search without an answer, an empty answer closes the dialog itself; the limit from
    // init() is long. Refresh stays enabled, so the user can search again.
    QVERIFY(TestSupport::waitFor([&] { return !page.infoShown(); }));
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetPLMNList"), 1);
    QCOMPARE(page.table()->rowCount(), 0);
    QVERIFY(!page.registerButton()->isEnabled());
    QVERIFY(page.refresh()->isEnabled());
}

void TestPageRegistration::manualRegistrationSucceeds()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    // Drops what was posted during opening and the search, so that the comparison below sees only
    // the message of this registration.
    StandInSiblings::clearPosts();

    page.clickCell(kBrightnetRow, 0);
    QVERIFY(page.registerButton()->isEnabled());
    QCOMPARE(Access::selectedRow(page.service()), kBrightnetRow);
    page.click(page.registerButton());
    QCOMPARE(page.infoText(), TestSupport::text("IDS_REGISTER_WAIT"));
    // The change is posted when the registration starts, before its outcome is known. The failure
    // tests rely on the same rule: a failed manual attempt has also posted its message.
    QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});

    QVERIFY(TestSupport::waitFor([&] { return page.infoText() == TestSupport::text("IDS_REGISTER_SUCCESS"); }));
    QCOMPARE(SimCard::get("registeredCode").toString(), QStringLiteral("00102"));
    QCOMPARE(SimCard::get("regMode").toInt(), 1);
    QCOMPARE(lastSelectedMode(), 1);
    QCOMPARE(lastSelectedCode(), QStringLiteral("00102"));
    QCOMPARE(page.table()->currentRow(), kBrightnetRow);
    // The flag must be set after an outcome, or the next failure would not lead to a question.
    QVERIFY(Access::askOnRegFailure(page.service()));
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());

    // The success text closes by itself after the result time.
    QVERIFY(TestSupport::waitFor([&] { return !page.infoShown(); }));
}

void TestPageRegistration::registeredOnlyRowReselectsCurrentNetwork()
{
    // In mode 1 the page opens in manual mode and lists the registered network without a search,
    // as the call count of 0 below shows.
    SimCard::set("regMode", 1);
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.manualRadio()->isChecked());
    QCOMPARE(page.names(), QStringList{"Opal Telecom (3G)"});
    QCOMPARE(page.statuses(), QStringList{TestSupport::text("IDS_NETSTATUS_REGISTERED")});
    QVERIFY(Access::showsRegisteredOnly(page.service()));
    QVERIFY(page.registerButton()->isEnabled());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetPLMNList"), 0);

    // The single row is already chosen, so Register works without a click in the table, and
    // pressing it does not start a search either.
    page.click(page.registerButton());
    QVERIFY(page.waitForOutcome());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_GetPLMNList"), 0);
    QCOMPARE(lastSelectedCode(), QStringLiteral("00101"));
    QCOMPARE(page.infoText(), TestSupport::text("IDS_REGISTER_SUCCESS"));
    QCOMPARE(SimCard::get("registeredCode").toString(), QStringLiteral("00101"));
    page.harness().screenshot("registration_registered_only");
}

void TestPageRegistration::languageChangeRenamesOnlyTheRegisteredRow()
{
    SimCard::set("regMode", 1);
    RegistrationPage page;
    QVERIFY(page.opened());
    const QString english = TestSupport::text("IDS_NETSTATUS_REGISTERED");
    QCOMPARE(page.statuses(), QStringList{english});

    // The language has to change before the notification, as the page fetches its texts again when
    // it is told.
    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    QCOMPARE(page.harness().notify(HOST_MSG_LANGUAGE_CHANGED), 0);
    // Makes sure that the two languages differ here; with equal texts the comparison of the
    // statuses would prove nothing.
    QVERIFY(TestSupport::text("IDS_NETSTATUS_REGISTERED") != english);
    QCOMPARE(page.names(), QStringList{"Opal Telecom (3G)"});
    QCOMPARE(page.statuses(), QStringList{TestSupport::text("IDS_NETSTATUS_REGISTERED")});

    // A search result keeps the statuses it was listed with: its first row is
    // not the registered network.
    QVERIFY(page.search());
    // These statuses are in the second language. They must survive the change back to English
    // unaltered, although the page is notified again.
    const QStringList listed = page.statuses();
    QCOMPARE(listed.first(), TestSupport::text("IDS_NETSTATUS_ENABLE"));
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(page.harness().notify(HOST_MSG_LANGUAGE_CHANGED), 0);
    QCOMPARE(page.statuses(), listed);
}

void TestPageRegistration::failureGoesBackToPreviousNetwork()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    StandInSiblings::clearPosts();
    // Only the first selection fails, so the way back to "00101" succeeds. The answer queued below
    // is OK.
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});

    QVERIFY(page.registerOn(kBrightnetRow));
    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::Question));
    // This question belongs to the main widget, whereas the ones for the configured reactions 2
    // and 4 have the main window as parent.
    QCOMPARE(asked[0].parent, page.harness().mainWidget());
    QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
    QCOMPARE(asked[0].text, TestSupport::text("IDS_REGISTER_FAILED"));
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "IDS_CANCEL", ""}));

    // OK: the previous network is selected again in the background.
    QVERIFY(page.waitForOutcome());
    // One call is the failed attempt with "00102", the other the return to "00101". Each posted
    // its own change message, hence the two entries checked below.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SelectCurPlmn"), 2);
    QCOMPARE(lastSelectedCode(), QStringLiteral("00101"));
    QCOMPARE(SimCard::get("registeredCode").toString(), QStringLiteral("00101"));
    QCOMPARE(page.infoText(), TestSupport::text("IDS_REGISTER_SUCCESS"));
    QVERIFY(Access::askOnRegFailure(page.service()));
    QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY),
             (QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED, HOST_MSG_NETSETTING_CHANGED}));
}

void TestPageRegistration::failedWayBackShowsTimeout()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    // Both the attempt and the way back fail, but a single answer is queued, because only the
    // first failure may ask.
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn", 2);
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});

    QVERIFY(page.registerOn(kBrightnetRow));
    QVERIFY(page.waitForOutcome());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SelectCurPlmn"), 2);
    // The way back failing is reported, not asked about again.
    QCOMPARE(askedTexts(), QStringList{TestSupport::text("IDS_REGISTER_FAILED")});
    QCOMPARE(page.infoText(), TestSupport::text("IDS_REGISTER_TIMEOUT"));
    QVERIFY(Access::askOnRegFailure(page.service()));
    // A failure clears the chosen row, so a new attempt has to begin with a click on a row, as
    // registerOn() does.
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(page.table()->currentRow(), -1);
    page.harness().screenshot("registration_timeout", Access::infoDlg(page.service()));
    QVERIFY(TestSupport::waitFor([&] { return !page.infoShown(); }));

    // The next failure asks again.
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    // Cancel, so that no third registration starts. The two equal texts expected below are the
    // question from the first failure and this new one.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
    QVERIFY(page.registerOn(kBrightnetRow));
    QCOMPARE(askedTexts(),
             (QStringList{TestSupport::text("IDS_REGISTER_FAILED"), TestSupport::text("IDS_REGISTER_FAILED")}));
}

void TestPageRegistration::cancelAtQuestionStaysOnFailedState()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    StandInSiblings::clearPosts();
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});

    QVERIFY(page.registerOn(kBrightnetRow));
    // Gives a wrongly started way back the chance to show up before the calls are counted.
    PageHarness::settle();
    QCOMPARE(askedTexts(), QStringList{TestSupport::text("IDS_REGISTER_FAILED")});
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SelectCurPlmn"), 1);
    QVERIFY(!page.infoShown());
    QVERIFY(Access::askOnRegFailure(page.service()));
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(page.table()->currentRow(), -1);
    QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});
}

void TestPageRegistration::failureReactions_data()
{
    // An empty question means that no box is expected; the answer is then not used. The question
    // is the text key and is translated in the test, after the environment has been set up.
    QTest::addColumn<QString>("configured");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("becomesAutomatic");
    QTest::addColumn<bool>("postsExit");

    QTest::newRow("2, OK: automatic") << "2" << int(HOST_MSGBOX_FIRST) << "IDS_REGISTER_FAILED_TO_AUTO" << true
                                      << false;
    QTest::newRow("2, Cancel: stays manual")
        << "2" << int(HOST_MSGBOX_SECOND) << "IDS_REGISTER_FAILED_TO_AUTO" << false << false;
    QTest::newRow("4, OK: exit posted") << "4" << int(HOST_MSGBOX_FIRST) << "IDS_REGISTER_FAILED_TO_EXIT" << false
                                        << true;
    QTest::newRow("4, Cancel: nothing posted")
        << "4" << int(HOST_MSGBOX_SECOND) << "IDS_REGISTER_FAILED_TO_EXIT" << false << false;
    QTest::newRow("1: nothing asked") << "1" << 0 << "" << false << false;
    QTest::newRow("7 counts as 1") << "7" << 0 << "" << false << false;
}

void TestPageRegistration::failureReactions()
{
    QFETCH(QString, configured);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, becomesAutomatic);
    QFETCH(bool, postsExit);

    // Replaces the configuration from init() and has to come before the page is built.
    TestSupport::usePluginConfig(registrationConfig(failureReaction(configured)));
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    StandInSiblings::clearPosts();
    // Automatic registration is expected to end on the home network. Making it "00102" sets it
    // apart from the registered "00101", so the change can be seen.
    SimCard::set("homeNetwork", "00102");
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    // Queued only when a question is expected, as cleanup() fails on an answer that was not used.
    if (!question.isEmpty())
        HostTestHooks::queueMessageBoxAnswers({answer});

    QVERIFY(page.registerOn(kBrightnetRow));
    PageHarness::settle();
    if (question.isEmpty()) {
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    } else {
        const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, TestSupport::text(question));
        QCOMPARE(asked[0].icon, int(QMessageBox::Question));
        QCOMPARE(asked[0].parent, page.harness().mainWindow());
        QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "IDS_CANCEL", ""}));
    }
    // Becoming automatic selects once more, with mode 0. In the other cases the failed attempt
    // remains the only call.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SelectCurPlmn"), becomesAutomatic ? 2 : 1);
    QVERIFY(!page.infoShown());
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(page.table()->currentRow(), -1);

    QCOMPARE(page.autoRadio()->isChecked(), becomesAutomatic);
    if (becomesAutomatic) {
        QCOMPARE(lastSelectedMode(), 0);
        QCOMPARE(SimCard::get("regMode").toInt(), 0);
        QVERIFY(
            TestSupport::waitFor([] { return SimCard::get("registeredCode").toString() == QLatin1String("00102"); }));
        QCOMPARE(page.table()->rowCount(), 0);
        QVERIFY(!page.table()->isEnabled());
    } else {
        // The failure takes away the chosen row but keeps the search result.
        QCOMPARE(page.table()->rowCount(), 3);
    }
    // The exit request goes to another receiver than the change message. Only its presence is
    // tested, so other messages to that receiver do not matter.
    QCOMPARE(PageHarness::postedIds(CLSID_PAGE_CONTENT_RECEIVER).contains(HOST_MSG_REGISTER_FAILED_EXIT), postsExit);
}

void TestPageRegistration::separationForcesAndRestoresOrder_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("forcedOrder");
    QTest::addColumn<bool>("fails");

    // A 2G row has to force order "01" and an LTE row "03". The failing row shows that the order
    // is restored after a failure as well.
    QTest::newRow("2G row succeeds") << kBrightnetRow << "01" << false;
    QTest::newRow("LTE row succeeds") << kNorthwindRow << "03" << false;
    QTest::newRow("2G row fails") << kBrightnetRow << "01" << true;
}

void TestPageRegistration::separationForcesAndRestoresOrder()
{
    QFETCH(int, row);
    QFETCH(QString, forcedOrder);
    QFETCH(bool, fails);

    TestSupport::resetEnvironment(QStringLiteral("lte"));
    // Reaction 1 asks nothing, so the failing row needs no queued answer and ends with no text
    // shown.
    TestSupport::usePluginConfig(registrationConfig(failureReaction("1"), {{"2G3GSEPARATE", "1"}}));
    setUpCard(0);
    // The order the card has before the test is the one that must return. If it were already the
    // forced one, or the card did not support that one, the checks below could not show a change.
    const QString before = SimCard::get("acqOrderCode").toString();
    QVERIFY(before != forcedOrder);
    QVERIFY(SimCard::get("supportedOrders").toStringList().contains(forcedOrder));
    // Northwind gets status 1 here in place of 3, since its row is one of those registered on.
    SimCard::set("networks", QVariantList{network("00102", "Brightnet", 0, 1), network("00101", "Opal Telecom", 2, 2),
                                          network("99901", "Northwind Mobile", 7, 1)});

    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    // From here the configuration calls are those of the registration alone: one to force the
    // order and a second to restore it.
    SimCard::resetCallCounts();
    if (fails)
        SimCard::failNext("KORV_NetSrv_SelectCurPlmn");

    // The steps are done one by one instead of through registerOn(), which would return only after
    // the order has been restored.
    page.clickCell(row, 0);
    page.click(page.registerButton());
    // The order is forced before the card is asked to register.
    QCOMPARE(SimCard::get("acqOrderCode").toString(), forcedOrder);
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetNetConfigurationEx"), 1);

    QVERIFY(page.waitForOutcome());
    QCOMPARE(page.infoText(), fails ? QString() : TestSupport::text("IDS_REGISTER_SUCCESS"));
    QCOMPARE(SimCard::get("acqOrderCode").toString(), before);
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetNetConfigurationEx"), 2);
}

void TestPageRegistration::clickBelowLastRowClearsSelection()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    QVERIFY(page.registerButton()->isEnabled());

    const QRect last = page.table()->visualItemRect(page.table()->item(kNorthwindRow, 0));
    // A point 20 pixels below the last row, in the empty part of the table. The check that follows
    // makes sure it still lies inside the viewport; otherwise the click would test nothing.
    const QPoint below(last.center().x(), last.bottom() + 20);
    QVERIFY(below.y() < page.table()->viewport()->height());
    QTest::mouseClick(page.table()->viewport(), Qt::LeftButton, Qt::NoModifier, below);
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(page.table()->currentRow(), -1);
    QVERIFY(page.table()->selectedItems().isEmpty());

    // The right button too.
    page.clickCell(kBrightnetRow, 0);
    // The row must be chosen again first, or the second click would have nothing to clear.
    QVERIFY(page.registerButton()->isEnabled());
    QTest::mouseClick(page.table()->viewport(), Qt::RightButton, Qt::NoModifier, below);
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(page.table()->currentRow(), -1);
}

void TestPageRegistration::clickInStatusColumnDisablesRegister()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    QVERIFY(page.registerButton()->isEnabled());

    // Row 0 gets the focus but cannot be selected through its status cell, so the earlier choice
    // is withdrawn and not moved. The click on the name afterwards brings Register back.
    page.clickCell(kBrightnetRow, 1);
    QVERIFY(!page.registerButton()->isEnabled());
    QVERIFY(!page.table()->item(kBrightnetRow, 1)->isSelected());

    page.clickCell(kBrightnetRow, 0);
    QVERIFY(page.registerButton()->isEnabled());
    QCOMPARE(Access::selectedRow(page.service()), kBrightnetRow);
}

void TestPageRegistration::automaticModeDoesNotEnableRegister()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    // The radio group shows automatic while rows are still listed.
    page.autoRadio()->setChecked(true);
    // The button was checked by code and not clicked, since a click starts the automatic
    // registration and empties the table, as the next test shows. A row can thus still be clicked
    // in automatic mode.
    page.clickCell(kBrightnetRow, 0);
    QVERIFY(!page.registerButton()->isEnabled());
}

void TestPageRegistration::automaticRadioRegistersAutomatically()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    page.clickCell(kBrightnetRow, 0);
    // Gives the automatic registration a target other than the current "00101", so that its effect
    // shows on the card.
    SimCard::set("homeNetwork", "00102");
    StandInSiblings::clearPosts();

    page.click(page.autoRadio());
    QVERIFY(page.autoRadio()->isChecked());
    QCOMPARE(page.table()->rowCount(), 0);
    QVERIFY(!page.table()->isEnabled());
    QVERIFY(!page.refresh()->isEnabled());
    QVERIFY(!page.registerButton()->isEnabled());
    QCOMPARE(lastSelectedMode(), 0);
    QCOMPARE(SimCard::get("regMode").toInt(), 0);
    // The mode is set right after the click, but the network follows later, hence the wait.
    QVERIFY(TestSupport::waitFor([] { return SimCard::get("registeredCode").toString() == QLatin1String("00102"); }));
    QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
}

void TestPageRegistration::automaticRegistrationFailureIsReported()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    StandInSiblings::clearPosts();
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});

    // The box is asked and answered during the click, so the checks can follow without a wait.
    page.click(page.autoRadio());
    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(asked[0].parent, page.harness().mainWindow());
    QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
    QCOMPARE(asked[0].text, TestSupport::text("IDS_SAVE_FAILED"));
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "", ""}));
    QCOMPARE(page.table()->rowCount(), 0);
    QVERIFY(!page.table()->isEnabled());
    // A failed automatic selection posts no change, unlike a failed manual attempt. The table is
    // emptied all the same.
    QVERIFY(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY).isEmpty());
    QCOMPARE(SimCard::get("regMode").toInt(), 0);
}

void TestPageRegistration::registeredRowFollowsLayoutDirection_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestPageRegistration::registeredRowFollowsLayoutDirection()
{
    QFETCH(bool, rightToLeft);
    // Set before the page is built, so that it opens in this direction.
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    SimCard::set("regMode", 1);

    RegistrationPage page;
    QVERIFY(page.opened());
    QString shown = QStringLiteral("Opal Telecom (3G)");
    if (rightToLeft) {
        // Corrects the text in place. The check that follows makes sure that the expected name
        // really differs from the plain one, or the right-to-left row would prove nothing.
        CommonUtils::ParanthesisCorrection(shown);
        QVERIFY(shown != QStringLiteral("Opal Telecom (3G)"));
    }
    QCOMPARE(page.names(), QStringList{shown});

    // Search results are shown as the card names them.
    QVERIFY(page.search());
    QCOMPARE(page.names(), kRowNames);
    if (rightToLeft)
        page.harness().screenshot("registration_right_to_left");
}

void TestPageRegistration::lockedPageOffersNoRegistration_data()
{
    // The columns are declared as unsigned int, and Qt Test demands exactly that type from each
    // value, hence the casts and the "u" suffixes.
    QTest::addColumn<unsigned int>("message");
    QTest::addColumn<unsigned int>("wParam");
    QTest::newRow("dial-up running") << unsigned(HOST_MSG_DIALUP_STATE) << 1u;
    QTest::newRow("call started") << unsigned(HOST_MSG_CALL_STARTED) << 0u;
}

void TestPageRegistration::lockedPageOffersNoRegistration()
{
    QFETCH(unsigned int, message);
    QFETCH(unsigned int, wParam);
    SimCard::set("regMode", 1);
    RegistrationPage page;
    QVERIFY(page.opened());
    // The button must be enabled before the lock; otherwise finding it disabled later would show
    // nothing.
    QVERIFY(page.registerButton()->isEnabled());

    // The page re-reads the registration while locked: the registered row is
    // shown but offers no registration.
    page.harness().notify(message, wParam, 0);
    QCOMPARE(page.names(), QStringList{"Opal Telecom (3G)"});
    QVERIFY(!page.table()->isEnabled());
    QVERIFY(!page.refresh()->isEnabled());
    QVERIFY(!page.registerButton()->isEnabled());
    QVERIFY(!page.manualRadio()->isEnabled());
}

// Disabled while the device manager reports no device: the tab goes back to
// automatic registration with an empty table that shows no network.
void TestPageRegistration::disabledWithoutDeviceFallsBackToAutomatic()
{
    SimCard::set("regMode", 1);
    RegistrationPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.names(), QStringList{"Opal Telecom (3G)"});
    QVERIFY(Access::showsRegisteredOnly(page.service()));

    // The device stops being ready only now, after the page has opened normally with its
    // registered row.
    SimCard::set("devStatus", KORV_DEV_STATUS_READY - 1);
    // The table is scrolled and its first column narrowed to 120, so that the checks for width 200
    // and scroll position 0 can only pass if the page resets both.
    page.table()->horizontalScrollBar()->setValue(page.table()->horizontalScrollBar()->maximum());
    page.table()->setColumnWidth(0, 120);
    QCOMPARE(page.harness().notify(HOST_MSG_DISABLE), 0);
    QVERIFY(page.autoRadio()->isChecked());
    QVERIFY(!page.manualRadio()->isChecked());
    QCOMPARE(page.table()->rowCount(), 0);
    QCOMPARE(page.table()->columnWidth(0), 200);
    QCOMPARE(page.table()->horizontalScrollBar()->value(), 0);
    QVERIFY(!Access::showsRegisteredOnly(page.service()));
    QVERIFY(!page.table()->isEnabled());
    QVERIFY(!page.refresh()->isEnabled());
    QVERIFY(!page.registerButton()->isEnabled());
}

void TestPageRegistration::shippedConfigurationShowsSecondTab()
{
    TestSupport::useShippedPluginConfig();
    SimCard::set("regMode", 1);
    RegistrationPage page;
    QVERIFY(page.opened());
    // Here the registration tab is not alone: it has index 1, so it must be brought to the front
    // before its widgets are clicked.
    QTabWidget* tabs = Access::tabWidget(page.service());
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->widget(1), page.harness().find<QWidget>("NetSettingUI_WidgetRegistrationTab"));
    QCOMPARE(tabs->tabText(1), TestSupport::text("IDS_SETTING_STATIC_GROUP_SEARCH"));

    tabs->setCurrentIndex(1);
    PageHarness::settle();
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QVERIFY(page.manualRadio()->isChecked());
    QCOMPARE(page.names(), QStringList{"Opal Telecom (3G)"});
    QVERIFY(page.search());
    QCOMPARE(page.names(), kRowNames);
    page.harness().screenshot("registration_shipped_second_tab");
}

void TestPageRegistration::shippedOperatorCustomisationOffersAutomatic()
{
    // After this reset no configuration is chosen, and the one from init() no longer applies: it
    // would lead to the plain failure question, not to the one of reaction 2 expected below.
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    setUpCard(0);
    RegistrationPage page;
    QVERIFY(page.opened());
    Access::tabWidget(page.service())->setCurrentIndex(1);
    PageHarness::settle();
    QVERIFY(page.search());
    SimCard::failNext("KORV_NetSrv_SelectCurPlmn");
    // Cancel is enough, as only the wording of the question is tested.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});

    QVERIFY(page.registerOn(kBrightnetRow));
    QCOMPARE(askedTexts(), QStringList{TestSupport::text("IDS_REGISTER_FAILED_TO_AUTO")});
}

// A focused status cell (never selected, so never highlighted) shows the
// focus: a frame in the highlight colour round its whole row, and none on
// the other rows or once the focus has left.
void TestPageRegistration::focusedRowIsFramed()
{
    RegistrationPage page;
    QVERIFY(page.opened());
    QVERIFY(page.search());
    QTableWidget* table = page.table();
    // A widget gets the keyboard focus only in the active window, so the window is activated
    // before setFocus().
    QApplication::setActiveWindow(table->window());
    table->setFocus(Qt::TabFocusReason);
    QVERIFY(table->hasFocus());
    table->setCurrentCell(kNorthwindRow, 1);
    const QColor highlight = table->palette().color(QPalette::Highlight);
    // Draws the status cell into an image and samples it halfway across, one pixel in from the top
    // and from the bottom edge. For an image of 200 by 24 these are the points (100, 1) and (100,
    // 22). The frame counts as present only if both have the highlight colour; the left and right
    // sides are not looked at.
    const auto framed = [&](int row) {
        const QRect cell = table->visualItemRect(table->item(row, 1));
        const QImage image = table->viewport()->grab(cell).toImage();
        return image.pixelColor(image.width() / 2, 1) == highlight
               && image.pixelColor(image.width() / 2, image.height() - 2) == highlight;
    };
    QVERIFY(framed(kNorthwindRow));
    QVERIFY(!framed(kBrightnetRow));
    // The current cell stays where it is; only the focus moves. The frame therefore has to depend
    // on the focus and not on the current row alone.
    page.refresh()->setFocus(Qt::TabFocusReason);
    QVERIFY(!framed(kNorthwindRow));
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// generated meta-object code, necessary because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestPageRegistration)
#include "tst_page_registration.moc"
