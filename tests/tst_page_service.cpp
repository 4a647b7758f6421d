// The settings page as the host drives it: which tabs a card gets, the
// notifications that lock, unlock and rebuild the page, the language
// switch, OK / Cancel / leave and the info dialog.
#include "PageFixture.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

using namespace PageFixture;

namespace
{
// Reaches the delegate's focus drawing.
class FocusProbe : public GridDelegateLayout
{
public:
    // Passes a fixed 5 by 5 rectangle, which lies inside the 10 by 10 image of
    // delegateDrawsOnlyForAFocusedTable, so that anything drawn would land on pixels the test
    // compares.
    void draw(QPainter* painter, const QStyleOptionViewItem& option) const
    {
        drawFocus(painter, option, QRect(0, 0, 5, 5));
    }
};
}

// Qt Test runs the private slots as tests. A slot named with the suffix _data fills the table for
// the test of the same name, which then runs once per row. The plain private members above the
// slots are helpers and are not run.
class TestPageService : public QObject
{
    Q_OBJECT

private:
    // Looks the widget up by object name on each call and keeps no pointer, because several
    // messages delete the page and build a new one. The result is null when the page has no such
    // widget, which the CDMA tests rely on.
    QComboBox* orderCombo(PageHarness& page) { return page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"); }
    QPushButton* applyButton(PageHarness& page) { return page.find<QPushButton>("NetSettingUI_ButtonApply"); }
    QTabWidget* tabs(PageHarness& page) { return page.find<QTabWidget>("NetSettingUI_TabWidget"); }
    // A running total. Tests take it before and after a message, and an unchanged value shows that
    // the page did not query the modem again.
    int rfQueries() { return SimCard::callCount("KORV_DevSrv_GetRFSwitch"); }

private slots:
    // Runs before every test and every data row, so each starts with the "lte" card and the
    // fixture's default configuration. A test that needs another card or configuration replaces it
    // before it opens the page, or before the message that rebuilds it.
    void init()
    {
        TestSupport::resetEnvironment("lte");
        TestSupport::usePluginConfig(config());
    }

    // Empties the queue of prepared message box answers after every test and row, so that an
    // answer nobody asked for cannot reach the next one.
    void cleanup() { HostTestHooks::queueMessageBoxAnswers({}); }

    void serviceAnswersTheHostsCasts()
    {
        PageHarness page;
        // With false the page is built but not yet placed in the host's page area; showPage or
        // ShowWindow does that later.
        QVERIFY(page.open(false));
        CNetSettingUIService* service = page.service();
        QVERIFY(service);
        ISettingUIPlugin* part = page.page();
        // The addresses are compared as void pointers because the service and its ISettingUIPlugin
        // part can lie at different addresses in one object. The class name must give the first,
        // while the interface name and its IID must give the second.
        QCOMPARE(service->qt_metacast("CNetSettingUIService"), static_cast<void*>(service));
        QCOMPARE(service->qt_metacast("ISettingUIPlugin"), static_cast<void*>(part));
        QCOMPARE(service->qt_metacast(IID_ISettingUIPlugin), static_cast<void*>(part));
        QVERIFY(!service->qt_metacast("IUIPlugin"));
        QCOMPARE(service, CNetSettingUIService::instance());
    }

    // The first Destroy removes the instance that open made and the second finds none. Afterwards
    // no modem callback may still be registered, as it would call into a deleted object.
    void destroyWithoutInstanceDoesNothing()
    {
        PageHarness page;
        QVERIFY(page.open(false));
        CNetSettingUIService::Destroy();
        CNetSettingUIService::Destroy();
        QCOMPARE(SimCard::registeredCallbackCount(), 0);
    }

    // Here netType decides the network type tab and netSearch the search tab. netSelect adds
    // nothing on these cards: the row "neither" sets it to 1 and still expects no content, and
    // "td-scdma" sets it to 0 and expects both tabs.
    void tabSetFollowsCardAndConfiguration_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("netType");
        QTest::addColumn<int>("netSearch");
        QTest::addColumn<int>("netSelect");
        QTest::addColumn<QStringList>("tabKeys");
        QTest::addColumn<bool>("content");
        QTest::newRow("both tabs") << "lte" << 1 << 1 << 1
                                   << QStringList{"IDS_NET_SELECT", "IDS_SETTING_STATIC_GROUP_SEARCH"} << true;
        QTest::newRow("search only") << "lte" << 0 << 1 << 1 << QStringList{"IDS_SETTING_STATIC_GROUP_SEARCH"} << true;
        QTest::newRow("network type only") << "wcdma" << 1 << 0 << 0 << QStringList{"IDS_NET_SELECT"} << true;
        // Any value other than 0 shows a tab, so code that compares with 1 would fail this row.
        QTest::newRow("visibility 2 counts") << "lte" << 2 << 0 << 0 << QStringList{"IDS_NET_SELECT"} << true;
        QTest::newRow("neither") << "lte" << 0 << 0 << 1 << QStringList{} << false;
        QTest::newRow("td-scdma") << "tdscdma" << 1 << 1 << 0
                                  << QStringList{"IDS_NET_SELECT", "IDS_SETTING_STATIC_GROUP_SEARCH"} << true;
    }
    void tabSetFollowsCardAndConfiguration()
    {
        QFETCH(QString, profile);
        QFETCH(int, netType);
        QFETCH(int, netSearch);
        QFETCH(int, netSelect);
        QFETCH(QStringList, tabKeys);
        QFETCH(bool, content);
        // The card and the configuration must both be in place before open, because the tabs are
        // chosen while the page is built.
        SimCard::loadProfile(profile);
        Pages pages;
        pages.netType = netType;
        pages.netSearch = netSearch;
        pages.netSelect = netSelect;
        TestSupport::usePluginConfig(config(pages));
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(page.initResult(), 1);
        QCOMPARE(Access::pageHasContent(page.service()), content);
        // A page without content reports an empty title, although its initialisation still returns
        // 1.
        QCOMPARE(page.moduleName(), content ? TestSupport::text("IDS_SETTING_NAME") : QString());

        // The expected titles are looked up by key in the current language, in the order of the
        // row, so the comparison checks both which tabs exist and how they are ordered.
        QStringList expected;
        for (const QString& key : tabKeys)
            expected << TestSupport::text(key);
        QTabWidget* tabWidget = Access::tabWidget(page.service());
        QVERIFY(tabWidget);
        QCOMPARE(tabTexts(tabWidget), expected);
        QCOMPARE(tabWidget->objectName(), QString("NetSettingUI_TabWidget"));
        // The tab widget exists even when it has no tabs. It is hidden then and a label without
        // text takes its place, so code that uses the pointer cannot read "no content" from a
        // null.
        QCOMPARE(tabWidget->isVisible(), content);
        QLabel* empty = Access::emptyLabel(page.service());
        QCOMPARE(empty->isVisible(), !content);
        if (!content) {
            QVERIFY(empty->text().isEmpty());
            QCOMPARE(Access::topLayout(page.service())->alignment(), Qt::AlignCenter);
        }
        QWidget* main = page.mainWidget();
        QCOMPARE(main->layout()->objectName(), QString("NetSettingUI_LayoutMain"));
        QCOMPARE(Access::topLayout(page.service())->objectName(), QString("NetSettingUI_LayoutTop"));
    }

    // On a CDMA card netSelect decides whether there is content, the reverse of the other cards,
    // where it has no influence.
    void cdmaCardGetsItsOwnPage_data()
    {
        QTest::addColumn<int>("netSelect");
        QTest::newRow("page shown") << 1;
        QTest::newRow("page hidden") << 0;
    }
    void cdmaCardGetsItsOwnPage()
    {
        QFETCH(int, netSelect);
        SimCard::loadProfile("cdma");
        Pages pages;
        pages.netSelect = netSelect;
        TestSupport::usePluginConfig(config(pages));
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(Access::productType(page.service()), int(PRODUCT_TYPE_CDMA));
        QCOMPARE(Access::pageHasContent(page.service()), netSelect != 0);
        QCOMPARE(page.moduleName(), netSelect ? TestSupport::text("IDS_SETTING_NAME") : QString());
        // Neither row has a tab widget, whether the page has content or not. Code shared between
        // the card kinds has to allow for the null pointer.
        QVERIFY(!Access::tabWidget(page.service()));
        QVERIFY(!orderCombo(page));
        QCOMPARE(Access::cdmaTab(page.service()) != nullptr, netSelect != 0);
    }

    void unknownCardTakesTheWcdmaLayout()
    {
        // Set before open, because the product type is read while the page is built. The failed
        // query leaves the type unknown, yet the page must still be complete and usable.
        SimCard::failNext("KORV_DevSrv_GetProductType", -1);
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(Access::productType(page.service()), int(PRODUCT_TYPE_UNKNOWN));
        QCOMPARE(tabTexts(tabs(page)), (QStringList{TestSupport::text("IDS_NET_SELECT"),
                                                    TestSupport::text("IDS_SETTING_STATIC_GROUP_SEARCH")}));
        // The tab is filled like a WCDMA card's.
        QCOMPARE(orderCombo(page)->count(), 5);
        QVERIFY(orderCombo(page)->isEnabled());
        SimCard::failNext("KORV_DevSrv_GetProductType", 0);
    }

    // Device status 2 stands for a device that is not ready. Initialisation succeeds and the page
    // can be queried, but no logic object exists yet.
    void initWithoutDeviceBuildsOnModuleName()
    {
        SimCard::set("devStatus", 2);
        PageHarness page;
        // The steps that open would take are done one at a time here, so that the state between
        // them can be checked.
        QVERIFY(page.attach());
        QCOMPARE(page.init(), 1);
        QVERIFY(page.queryPage());
        QVERIFY(!Access::logic(page.service()));
        // The answer 13 means the message was not taken. Without logic that holds even for the
        // language change, which a built page answers with 0.
        QCOMPARE(page.notify(HOST_MSG_LANGUAGE_CHANGED), 13);
        QCOMPARE(page.notify(HOST_MSG_DEVICE_ARRIVAL), 13);

        // The Settings dialog asks for the title first: the page is built then.
        QCOMPARE(page.queryModuleName(), TestSupport::text("IDS_SETTING_NAME"));
        QVERIFY(Access::logic(page.service()));
        // The device status is still 2 at this point, so it is the request for the title that
        // completes the initialisation and not a device becoming ready.
        QVERIFY(Access::deviceInitDone(page.service()));
        QVERIFY(page.mainWidget());
    }

    // A missing device manager makes the initialisation return 0, but the page and its logic are
    // built all the same. The messages about calls and dial-up are then refused with 13, while the
    // language change is still carried out and answers 0.
    void initWithoutDeviceManager()
    {
        StandInSiblings::setDeviceMgrRegistered(false);
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(page.initResult(), 0);
        QVERIFY(Access::logic(page.service()));
        QCOMPARE(page.notify(HOST_MSG_CALL_ENDED), 13);
        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 6, 0), 13);
        QCOMPARE(page.notify(HOST_MSG_LANGUAGE_CHANGED), 0);
        QVERIFY(!page.isActive());
        StandInSiblings::setDeviceMgrRegistered(true);
    }

    void showWindowNeedsParentAndLogic()
    {
        PageHarness page;
        QVERIFY(page.open(false));
        QRect rect = PageHarness::pageRect();
        // Without a parent ShowWindow returns 0 and must leave the widget unattached. The second
        // call, with a parent, returns 1, attaches the widget and gives it the rectangle.
        QCOMPARE(page.plugin()->ShowWindow(nullptr, rect), 0);
        QVERIFY(!page.mainWidget()->parentWidget());
        QCOMPARE(page.plugin()->ShowWindow(page.pageArea(), rect), 1);
        QCOMPARE(page.mainWidget()->parentWidget(), page.pageArea());
        QCOMPARE(page.mainWidget()->geometry(), rect);
        QVERIFY(page.mainWidget()->isVisible());
        QVERIFY(Access::pageShown(page.service()));
        // The page listens for the call messages.
        const auto registrations = StandInSiblings::registrations();
        // Each registration is a pair of plugin id and message id. 784 and 786 are the two call
        // starts used in callLocksThePage; if one were not registered, the host's message would
        // not reach the page and it would stay unlocked during a call.
        for (unsigned int id : {784u, 785u, 786u, 787u})
            QVERIFY(registrations.contains(qMakePair(QString(CLSID_NETSETTING_PLUGIN), id)));
    }

    // The query has an effect of its own: once the device is no longer ready it answers false and
    // the page has left its parent. Nothing else is called between the change of status and the
    // check of the parent.
    void isActiveSettingFollowsTheDevice()
    {
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(page.isActive());
        SimCard::set("devStatus", 2);
        QVERIFY(!page.isActive());
        QVERIFY(!page.mainWidget()->parentWidget());
    }

    void isUIDisable_data()
    {
        QTest::addColumn<unsigned int>("state");
        QTest::addColumn<bool>("disable");
        // Only 0, 5 and 9 leave the page usable. State 5 gives !(true), so false, and state 6
        // gives !(false), so true. The dial-up tests below use the same numbers: 6 and 7 lock the
        // page, 5, 9 and 0 count as idle.
        for (unsigned int state = 0; state <= 10; ++state)
            QTest::addRow("state %u", state) << state << !(state == 0 || state == 5 || state == 9);
    }
    void isUIDisable()
    {
        QFETCH(unsigned int, state);
        QFETCH(bool, disable);
        PageHarness page;
        QVERIFY(page.open(false));
        QCOMPARE(page.service()->IsUIDisable(state), disable);
    }

    // The lists are compared position by position. {0, 1, 3} against {1, 0, 3} counts as a change
    // although both hold the same modes, and multiModeStatusRebuildsOnlyOnChange depends on this.
    void isNetModeChanged_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<bool>("changed");
        QTest::newRow("both empty") << QList<int>{} << QList<int>{} << false;
        QTest::newRow("same") << QList<int>{0, 1, 3} << QList<int>{0, 1, 3} << false;
        QTest::newRow("other order") << QList<int>{0, 1, 3} << QList<int>{1, 0, 3} << true;
        QTest::newRow("shorter") << QList<int>{0, 1, 3} << QList<int>{0, 1} << true;
        QTest::newRow("from empty") << QList<int>{} << QList<int>{2} << true;
    }
    void isNetModeChanged()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, after);
        QFETCH(bool, changed);
        QList<_CARDMODE> a, b;
        for (int m : before)
            a << _CARDMODE(m);
        for (int m : after)
            b << _CARDMODE(m);
        PageHarness page;
        QVERIFY(page.open(false));
        QCOMPARE(page.service()->IsNetModeChanged(a, b), changed);
    }

    // wParam carries the dial-up state and lParam tells whether the message concerns the page: 1
    // is ignored, 0 and 2 are acted on. The messages build on each other, so their order matters.
    void dialupStateLocksThePageOnce()
    {
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(orderCombo(page)->isEnabled());

        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 6, 1), 0); // lParam 1 is not about the page
        QVERIFY(!Access::dialupBusy(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());

        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 6, 2), 0);
        QVERIFY(Access::dialupBusy(page.service()));
        // Locking clears the refresh flag and unlocking sets it, so the flag tells apart a page
        // that was just locked from one that was released.
        QVERIFY(!Access::refreshOnEnable(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());

        // State 7 is busy as well, but the page is already locked. An unchanged query count proves
        // that a repeated busy message does not do the work of locking a second time.
        const int queries = rfQueries();
        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 7, 0), 0); // still busy: nothing more
        QCOMPARE(rfQueries(), queries);
        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 5, 1), 0); // idle, but lParam 1
        // State 5 alone would unlock the page. The lock stays because lParam 1 is checked before
        // the state has any effect.
        QVERIFY(Access::dialupBusy(page.service()));

        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 9, 0), 0);
        QVERIFY(!Access::dialupBusy(page.service()));
        QVERIFY(Access::refreshOnEnable(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());
        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 0, 0), 0); // already idle
        QVERIFY(orderCombo(page)->isEnabled());
    }

    // With the device not ready the message is still answered with 0, but state 6 does not lock
    // the page. The return value therefore does not tell whether anything was done.
    void dialupStateWithoutDeviceChangesNothing()
    {
        PageHarness page;
        QVERIFY(page.open());
        SimCard::set("devStatus", 2);
        QCOMPARE(page.notify(HOST_MSG_DIALUP_STATE, 6, 0), 0);
        QVERIFY(!Access::dialupBusy(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());
    }

    void busyDialupAtShowOpensThePageLocked()
    {
        // State 1 is one of the busy states. It is set before the page opens and no message
        // follows, so the page has to ask for the state itself when it is shown.
        StandInSiblings::setDialupState(1);
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(Access::dialupBusy(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());
        // A locked page is still filled: the combo box holds its five entries and is merely
        // disabled.
        QCOMPARE(orderCombo(page)->count(), 5);
    }

    void callLocksThePage_data()
    {
        QTest::addColumn<unsigned int>("started");
        // The u suffix is needed: Qt Test requires the type of each value to match the type of its
        // column, here unsigned int.
        QTest::newRow("voice call") << 784u;
        QTest::newRow("video call") << 786u;
    }
    void callLocksThePage()
    {
        QFETCH(unsigned int, started);
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(page.notify(started), 0);
        QVERIFY(Access::inCall(page.service()));
        QVERIFY(!Access::refreshOnEnable(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());

        // One message ends both kinds of call, so a single flag is enough for voice and video.
        QCOMPARE(page.notify(HOST_MSG_CALL_ENDED), 0);
        QVERIFY(!Access::inCall(page.service()));
        QVERIFY(Access::refreshOnEnable(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());
    }

    // The end of the call is answered with 0 but not acted on while the device is not ready. The
    // call flag stays set, so a caller cannot take the 0 as proof that the page is unlocked.
    void callEndWithoutDeviceKeepsTheLock()
    {
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(page.notify(HOST_MSG_CALL_STARTED), 0);
        SimCard::set("devStatus", 2);
        QCOMPARE(page.notify(HOST_MSG_CALL_ENDED), 0);
        QVERIFY(Access::inCall(page.service()));
    }

    void callInProgressAtShowOpensThePageLocked()
    {
        // The call is set up before the page opens, so no start message reaches it. The page must
        // find the running call on its own and lock the order choice as well as the network
        // search.
        StandInSiblings::setInCall(true);
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(Access::inCall(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());
        QVERIFY(!page.find<QWidget>("NetSettingUI_RadioButtonAuto")->isEnabled());
    }

    void disableAndEnableMessages()
    {
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(page.notify(HOST_MSG_DISABLE), 0);
        QVERIFY(!orderCombo(page)->isEnabled());
        QVERIFY(!page.find<QWidget>("NetSettingUI_RadioButtonAuto")->isEnabled());
        QCOMPARE(page.notify(HOST_MSG_ENABLE), 0);
        QVERIFY(orderCombo(page)->isEnabled());
        QVERIFY(page.find<QWidget>("NetSettingUI_RadioButtonAuto")->isEnabled());
        // An unknown message is also answered with 0. The value means the message was accepted,
        // not that the page knew it.
        QCOMPARE(page.notify(12345), 0);
    }

    // What the host is told depends on two things. A shown page always posts, 546 with content and
    // 547 without. A hidden page posts only when it has no content, as 547 with wParam 1.
    void deviceArrivalRebuildsThePage_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("netSearch");
        QTest::addColumn<unsigned int>("posted");
        QTest::addColumn<unsigned int>("wParam");
        QTest::newRow("shown with content") << true << 1 << 546u << 0u;
        QTest::newRow("shown without content") << true << 0 << 547u << 0u;
        QTest::newRow("hidden without content") << false << 0 << 547u << 1u;
        // A posted value of 0 marks the row in which no message is expected; the test returns
        // early for it.
        QTest::newRow("hidden with content") << false << 1 << 0u << 0u;
    }
    void deviceArrivalRebuildsThePage()
    {
        QFETCH(bool, shown);
        QFETCH(int, netSearch);
        QFETCH(unsigned int, posted);
        QFETCH(unsigned int, wParam);
        PageHarness page;
        QVERIFY(page.open(shown));
        // QPointer turns null when its widget is deleted, so it shows whether the page was really
        // replaced without comparing addresses, which a new widget could reuse.
        QPointer<QWidget> before = page.mainWidget();
        QVERIFY(before);

        // The next card shows only what the configuration now allows.
        Pages pages;
        // With the network type tab switched off, netSearch alone decides whether the rebuilt page
        // has content.
        pages.netType = 0;
        pages.netSearch = netSearch;
        TestSupport::usePluginConfig(config(pages));
        // Cleared right before the message, so that posts made while opening the page are not
        // counted as its result.
        StandInSiblings::clearPosts();
        QCOMPARE(page.notify(HOST_MSG_DEVICE_ARRIVAL), 0);
        // The old widget is already gone when notify returns. Code that holds a pointer to one of
        // the page's widgets across this message would use freed memory.
        QVERIFY(!before);
        QVERIFY(page.mainWidget());
        QVERIFY(Access::refreshOnEnable(page.service()));
        QCOMPARE(Access::pageHasContent(page.service()), netSearch != 0);
        const QList<StandInPost> posts = postsTo(CLSID_PAGE_CONTENT_RECEIVER);
        if (!posted) {
            QVERIFY(posts.isEmpty());
            return;
        }
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts[0].id, posted);
        QCOMPARE(posts[0].wParam, wParam);
        QCOMPARE(posts[0].lParam, 0u);
        // An exact count, so callbacks of the old page that stayed registered would show up just
        // as well as ones the new page failed to register.
        QCOMPARE(SimCard::registeredCallbackCount(), 3);
    }

    // The page was built for an LTE card. The product type must be read again on arrival, because
    // a CDMA card needs a different set of widgets and must not keep the tab widget.
    void deviceArrivalOfAnotherKind()
    {
        PageHarness page;
        QVERIFY(page.open());
        SimCard::loadProfile("cdma");
        QCOMPARE(page.notify(HOST_MSG_DEVICE_ARRIVAL), 0);
        QCOMPARE(Access::productType(page.service()), int(PRODUCT_TYPE_CDMA));
        QVERIFY(Access::cdmaTab(page.service()));
        QVERIFY(!Access::tabWidget(page.service()));
        QVERIFY(page.showPage());
        QCOMPARE(page.mainWidget()->parentWidget(), page.pageArea());
    }

    // The first row repeats the modes and the flag that the page was opened with. Each other row
    // changes one thing: the order, the length, or the flag alone with the modes unchanged.
    void multiModeStatusRebuildsOnlyOnChange_data()
    {
        QTest::addColumn<QVariantList>("modes");
        QTest::addColumn<bool>("multiMode");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("same modes") << QVariantList{0, 1, 3, 6, 2} << true << false;
        QTest::newRow("other order") << QVariantList{1, 0, 3, 6, 2} << true << true;
        QTest::newRow("fewer modes") << QVariantList{0, 1, 3} << true << true;
        QTest::newRow("no longer multi-mode") << QVariantList{0, 1, 3, 6, 2} << false << true;
    }
    void multiModeStatusRebuildsOnlyOnChange()
    {
        QFETCH(QVariantList, modes);
        QFETCH(bool, multiMode);
        QFETCH(bool, rebuilt);
        SimCard::loadProfile("multimode");
        PageHarness page;
        QVERIFY(page.open());
        QPointer<QWidget> before = page.mainWidget();
        QVERIFY(before);
        SimCard::set("modes", modes);
        SimCard::set("multiMode", multiMode);
        QCOMPARE(page.notify(HOST_MSG_MULTIMODE_STATUS), 0);
        QCOMPARE(before.isNull(), rebuilt);
        QVERIFY(page.mainWidget());
        // A second message with nothing new keeps the page.
        before = page.mainWidget();
        // The page must have stored the new modes and flag while handling the first message. If it
        // still compared with the old values, it would rebuild each time.
        QCOMPARE(page.notify(HOST_MSG_MULTIMODE_STATUS), 0);
        QVERIFY(before);
    }

    void languageChangeTranslatesEveryText()
    {
        // Written before the page is built; the test later reads the texts of the roaming and
        // auto-dial check boxes.
        CommonUtils::SetSettings("ROAMINGCHECK", "enable", "1");
        CommonUtils::SetSettings("AUTODIALONSTART", "checkbox", "1");
        PageHarness page;
        QVERIFY(page.open());
        // The expected texts below come from the current language, so they would also match if
        // nothing had been translated. The English title is kept to prove that the switch really
        // changed something.
        const QString englishTab = tabs(page)->tabText(0);
        QVERIFY(Change::SetLanguage("zh_CN"));
        // Switching the language does not by itself notify the page. The new language has to be
        // active first, as the handler of this message looks its texts up again.
        QCOMPARE(page.notify(HOST_MSG_LANGUAGE_CHANGED), 0);

        QVERIFY(TestSupport::text("IDS_NET_SELECT") != englishTab);
        QCOMPARE(tabTexts(tabs(page)), (QStringList{TestSupport::text("IDS_NET_SELECT"),
                                                    TestSupport::text("IDS_SETTING_STATIC_GROUP_SEARCH")}));
        QCOMPARE(applyButton(page)->text(), TestSupport::text("IDS_APPLY"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelNetworkType")->text(), TestSupport::text("IDS_ORDER"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelBand")->text(), TestSupport::text("IDS_SETTING_STATIC_BAND"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelLteBand")->text(),
                 TestSupport::text("IDS_SETTING_STATIC_LTEBAND"));
        QCOMPARE(page.find<QCheckBox>("NetSettingUI_CheckBoxRoaming")->text(), TestSupport::text("IDS_ROAM"));
        QCOMPARE(page.find<QCheckBox>("NetSettingUI_CheckBoxDialup")->text(),
                 TestSupport::text("IDS_AUTODIAL_ON_START"));
        QCOMPARE(page.find<QAbstractButton>("NetSettingUI_ButtonRefresh")->text(), TestSupport::text("IDS_REFRESH"));
        QCOMPARE(page.find<QAbstractButton>("NetSettingUI_ButtonRegiste")->text(),
                 TestSupport::text("IDS_SETTING_BUTTON_REGISTER"));
        QCOMPARE(page.find<QAbstractButton>("NetSettingUI_RadioButtonAuto")->text(),
                 TestSupport::text("IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO"));
        QCOMPARE(page.find<QAbstractButton>("NetSettingUI_RadioButtonManual")->text(),
                 TestSupport::text("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND"));
        auto* table = page.find<QTableWidget>("NetSettingUI_TableWidget");
        QCOMPARE(table->horizontalHeaderItem(0)->text(), TestSupport::text("IDS_SETTING_TRADE_NAME"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), TestSupport::text("IDS_NETSTATUS"));
        QCOMPARE(orderCombo(page)->itemText(0), TestSupport::text("IDS_ORDER_AUTO"));
        QCOMPARE(page.find<QComboBox>("NetSettingUI_ComboBoxBandSelect")->itemText(0),
                 TestSupport::text("IDS_SETTING_ALL_BAND"));
        QCOMPARE(page.queryModuleName(), TestSupport::text("IDS_SETTING_NAME"));
        page.screenshot("lte_zh_CN");
        Change::SetLanguage("en");
    }

    void languageChangeOnCdmaCard()
    {
        SimCard::loadProfile("cdma");
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(Change::SetLanguage("zh_CN"));
        QCOMPARE(page.notify(HOST_MSG_LANGUAGE_CHANGED), 0);
        auto* apply = page.find<QPushButton>("NetSettingUI_ButtonCdmaApply");
        QVERIFY(apply);
        QCOMPARE(apply->text(), TestSupport::text("IDS_APPLY"));
        // Makes sure the lookup found a text. If it merely returned its key, the comparison before
        // it could pass with two untranslated strings.
        QVERIFY(TestSupport::text("IDS_APPLY") != QString("IDS_APPLY"));
        // The network type tab's texts are not touched on a CDMA card.
        QVERIFY(!applyButton(page));
        page.screenshot("cdma_zh_CN");
        Change::SetLanguage("en");
    }

    void cancelDiscardsThePendingChoice()
    {
        PageHarness page;
        QVERIFY(page.open());
        // Changes the choice without applying it, which leaves something for Cancel to discard.
        orderCombo(page)->setCurrentIndex(2);
        QVERIFY(page.pressCancel());
        QVERIFY(!page.mainWidget()->parentWidget());
        // The flag lasts from the Cancel button until the page is left. It tells the leave step to
        // drop the choice without asking, and it must be cleared there, or a later leave with open
        // changes would skip the question too.
        QVERIFY(Access::cancelPressed(page.service()));
        // The host hides the page: no question, the modem's values return.
        QVERIFY(page.leavePage());
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
        QVERIFY(!Access::cancelPressed(page.service()));
        QCOMPARE(orderCombo(page)->currentIndex(), 0);
        QVERIFY(!applyButton(page)->isEnabled());
        QCOMPARE(PageHarness::configurationWrites(), 0);
    }

    // OK with nothing changed must not write to the modem. It detaches the page and sets the two
    // flags that make the next show start afresh.
    void okWithoutChangesClosesThePage()
    {
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(page.pressOk());
        QVERIFY(Access::closedByOkCancel(page.service()));
        QVERIFY(Access::refreshOnEnable(page.service()));
        QVERIFY(!page.mainWidget()->parentWidget());
        QCOMPARE(PageHarness::configurationWrites(), 0);
        // Shown again, the page selects the first tab.
        tabs(page)->setCurrentIndex(1);
        QVERIFY(page.showPage());
        QCOMPARE(tabs(page)->currentIndex(), 0);
    }

    // The counterpart of okWithoutChangesClosesThePage: leaving without OK or Cancel does not set
    // the refresh flag, so the page returns on the tab where it was left.
    void leavingForAnotherPageKeepsTheTab()
    {
        PageHarness page;
        QVERIFY(page.open());
        tabs(page)->setCurrentIndex(1);
        PageHarness::settle();
        QVERIFY(page.leavePage());
        QVERIFY(!Access::refreshOnEnable(page.service()));
        QVERIFY(!Access::pageShown(page.service()));
        QVERIFY(page.showPage());
        QCOMPARE(tabs(page)->currentIndex(), 1);
    }

    // Until the page is shown the host's main window is returned, afterwards the page's own
    // widget, so a message box has a parent in the host at either time.
    void getMainWidgetParentsTheMessageBoxes()
    {
        PageHarness page;
        QVERIFY(page.open(false));
        QCOMPARE(Access::callGetMainWidget(page.service()), page.mainWindow());
        QVERIFY(page.showPage());
        QCOMPARE(Access::callGetMainWidget(page.service()), page.mainWidget());
    }

    void infoDialogKeepsOneDialogAndRefusesToClose()
    {
        PageHarness page;
        QVERIFY(page.open());
        CNetSettingUIService* service = page.service();
        Access::showInfoDlg(service, "first");
        // Watches the dialog itself, apart from the pointer the service keeps. The end of the test
        // needs both, as the two become null at different moments.
        QPointer<NetSettingDlg> dialog = Access::infoDlg(service);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->size(), QSize(290, 105));
        QCOMPARE(dialog->windowTitle(), TestSupport::text("IDS_PROMPT"));
        QCOMPARE(dialog->parentWidget(), page.mainWindow());
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(!dialog->IsCloseButtonEnabled());
        QVERIFY(Access::infoLabel(service)->wordWrap());

        // A second call while the dialog is open replaces the text and keeps the same object. A
        // second dialog would leave the first without an owner that can close it, since the user
        // cannot.
        Access::showInfoDlg(service, "second");
        QCOMPARE(Access::infoDlg(service), dialog.data());
        QCOMPARE(Access::infoLabel(service)->text(), QString("second"));

        // Escape and close() take different ways into the dialog, reject and the close event, and
        // both have to be refused.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->close());
        PageHarness::settle();
        QVERIFY(dialog && dialog->isVisible());
        page.screenshot("info_dialog", dialog);

        Access::hideInfoDlg(service);
        // Hiding forgets the dialog at once but deletes it later through the event loop. The
        // deferred deletion is therefore sent by hand before the watching pointer is checked.
        QVERIFY(!Access::infoDlg(service));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog);
        Access::hideInfoDlg(service); // nothing open: nothing to do
    }

    void infoDialogGoneWithTheMainWindow()
    {
        PageHarness page;
        QVERIFY(page.open());
        CNetSettingUIService* service = page.service();
        Access::showInfoDlg(service, "wait");
        QVERIFY(Access::infoDlg(service));
        // The dialog is a child of the main window, so Qt deletes it along with its parent and the
        // service is not asked. Its pointers to the dialog and the label must turn null by
        // themselves.
        delete page.mainWindow(); // takes the dialog, its content and label along
        QVERIFY(!Access::infoDlg(service));
        QVERIFY(!Access::infoLabel(service));
        Access::hideInfoDlg(service); // must not touch the deleted dialog
    }

    void infoTimerClosesTheDialog()
    {
        PageHarness page;
        QVERIFY(page.open());
        CNetSettingUIService* service = page.service();
        QTimer* timer = Access::infoTimer(service);
        QVERIFY(timer);
        Access::showInfoDlg(service, "wait");
        // Started directly with 20 ms, so that the test does not have to wait for the usual
        // interval.
        timer->start(20);
        QVERIFY(TestSupport::waitFor([&] { return !Access::infoDlg(service); }));
        // The timer must be at rest after closing the dialog; if it kept running, it would close
        // the next dialog too early.
        QVERIFY(!timer->isActive());
    }

    void tearDownClosesAnOpenInfoDialog()
    {
        QPointer<NetSettingDlg> dialog;
        {
            // The inner block destroys the harness before the callbacks are counted, while the
            // pointer outside it stays available.
            PageHarness page;
            QVERIFY(page.open());
            Access::showInfoDlg(page.service(), "wait");
            dialog = Access::infoDlg(page.service());
            page.tearDown();
            // Unlike hiding, tearing down must have deleted the dialog by the time it returns,
            // without help from the event loop.
            QVERIFY(!dialog);
        }
        QCOMPARE(SimCard::registeredCallbackCount(), 0);
    }

    // The same event 6014 is fired twice and the device status decides its meaning: with 2 the
    // page is disabled and the dialog closed, with 3 it is enabled again. The status must be set
    // before the event, and settle lets the page handle it before the checks.
    void disableSignalClosesTheInfoDialog()
    {
        PageHarness page;
        QVERIFY(page.open());
        Access::showInfoDlg(page.service(), "wait");
        SimCard::set("devStatus", 2);
        SimCard::fireEvent(6014);
        PageHarness::settle();
        QVERIFY(!Access::infoDlg(page.service()));
        QVERIFY(!Access::refreshOnEnable(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());

        SimCard::set("devStatus", 3);
        SimCard::fireEvent(6014);
        PageHarness::settle();
        QVERIFY(Access::refreshOnEnable(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());
    }

    // Thousands of device events while the page handles what arrives, with
    // a single event before or after them. The page ends as the last event
    // says, having read the card after it; it rebuilds far less often than
    // the events come, and has caught up soon after the last one.
    void deviceEventFlood_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<int>("flooded");
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("devStatus");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("ready") << QList<int>{} << 6014 << QList<int>{} << 3 << true;
        QTest::newRow("not ready") << QList<int>{} << 6014 << QList<int>{} << 2 << false;
        // The status stays 3 throughout, so reading it alone would enable the page. The removal
        // event 6601 comes last and has to win; in the next row it comes first and must not
        // outlast the events that follow.
        QTest::newRow("ready, then removed") << QList<int>{} << 6014 << QList<int>{6601} << 3 << false;
        QTest::newRow("removed, then ready") << QList<int>{6601} << 6014 << QList<int>{} << 3 << true;
    }

    void deviceEventFlood()
    {
        QFETCH(QList<int>, before);
        QFETCH(int, flooded);
        QFETCH(QList<int>, after);
        QFETCH(int, devStatus);
        QFETCH(bool, enabled);
        const int kFlood = 3000;
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(orderCombo(page)->currentIndex(), 0); // "00"
        // Changed after the page was opened with index 0. Index 2 can therefore only appear if the
        // card is read again.
        SimCard::set("acqOrderCode", "03");
        SimCard::set("devStatus", devStatus);
        const int loadsBefore = SimCard::callCount("GetCustomizeName"); // one per configuration load

        // The page's rebuilds and disablings, as the logic sends them on the
        // GUI thread.
        int pageSignals = 0;
        // Serves as the receiver of both connections. It lives on the GUI thread, so the counting
        // happens there and the plain int needs no lock. Being declared after the int, it is
        // destroyed first and ends the connections while the int still exists.
        QObject counter;
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        QVERIFY(logic);
        connect(logic, &NetSettingUILogic::enableUI, &counter, [&pageSignals] { ++pageSignals; });
        connect(logic, &NetSettingUILogic::disableUI, &counter, [&pageSignals] { ++pageSignals; });

        QElapsedTimer clock;
        clock.start();
        // Written by the feeder thread and read by the GUI thread, hence atomic. The value -1
        // means that not all events are in yet, as elapsed times are 0 or more.
        std::atomic<qint64> deliveredAt{-1};
        std::thread feeder([&] {
            for (int event : before)
                SimCard::fireEvent(event);
            for (int i = 0; i < kFlood; ++i)
                SimCard::fireEvent(flooded);
            for (int event : after)
                SimCard::fireEvent(event);
            // Waits for the delivery before the time is taken; otherwise the moment would mark the
            // last event as fired, not as received.
            SimCard::flushEvents();
            deliveredAt = clock.elapsed();
        });
        // What the page still had to do once the last event was in: seen
        // here no earlier than then, so never more than was left.
        int signalsAtDelivery = -1;
        QVERIFY(TestSupport::waitFor(
            [&] {
                // Overwritten on every poll, so the value that remains is from the poll that saw
                // the delivery finished. The signals counted after it are the backlog.
                signalsAtDelivery = pageSignals;
                return deliveredAt.load() >= 0;
            },
            120000));
        feeder.join();
        PageHarness::settle();
        const qint64 catchUp = clock.elapsed() - deliveredAt;
        const int loads = SimCard::callCount("GetCustomizeName") - loadsBefore;
        const int signalsLeft = pageSignals - signalsAtDelivery;

        QCOMPARE(orderCombo(page)->isEnabled(), enabled);
        QCOMPARE(Access::refreshOnEnable(page.service()), enabled);
        if (enabled)
            QCOMPARE(orderCombo(page)->currentIndex(), 2); // "03", read after the events
        qInfo("%d events delivered in %lld ms, page caught up %lld ms later with %d of %d signals, "
              "%d configuration loads",
              kFlood, deliveredAt.load(), catchUp, signalsLeft, pageSignals, loads);
        // With 3000 events the limit is 600, so at most 599 loads pass. One load for each event
        // would give at least 3000.
        QVERIFY2(loads < kFlood / 5, qPrintable(QString::number(loads)));
        // Handled one by one, thousands were still waiting here (the page
        // was 3 to 27 s behind); folded, one of each kind at most.
        QVERIFY2(signalsLeft <= 2, qPrintable(QString::number(signalsLeft)));
    }

    void tableReportsClicksOutsideTheCells_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("onCell");
        QTest::addColumn<int>("reports");
        QTest::newRow("left, empty area") << int(Qt::LeftButton) << false << 1;
        QTest::newRow("right, empty area") << int(Qt::RightButton) << false << 1;
        QTest::newRow("left, on a cell") << int(Qt::LeftButton) << true << 0;
    }
    void tableReportsClicksOutsideTheCells()
    {
        QFETCH(int, button);
        QFETCH(bool, onCell);
        QFETCH(int, reports);
        // With a single row, most of the 300 by 200 table is empty and the point (250, 150) lies
        // well below the cells.
        NetSettingTableWidget table(1, 2);
        table.resize(300, 200);
        table.setItem(0, 0, new QTableWidgetItem("Opal Telecom"));
        table.show();
        QSignalSpy spy(&table, &NetSettingTableWidget::emptyAreaClicked);
        const QPoint where = onCell ? table.visualItemRect(table.item(0, 0)).center() : QPoint(250, 150);
        // The click goes to the viewport, as that is the widget that receives the mouse events of
        // an item view. The rectangle of a cell is given in the viewport's coordinates too.
        QTest::mouseClick(table.viewport(), Qt::MouseButton(button), Qt::NoModifier, where);
        QCOMPARE(spy.count(), reports);
        if (reports)
            QCOMPARE(spy.at(0).at(0).toBool(), true);
    }

    // The focus frame needs the table it frames a row of; without one, or
    // without the focus, nothing is drawn and the painter stays as it was.
    void delegateDrawsOnlyForAFocusedTable()
    {
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::black);
        // The copy shares its pixels with the image until the painter starts to write, which
        // separates the two. It keeps the black state for the comparison at the end.
        const QImage untouched = image;
        QPainter painter(&image);
        // A colour and width that differ from a default pen, so a pen that was replaced and not
        // restored is noticed.
        const QPen original(Qt::red, 3);
        painter.setPen(original);
        FocusProbe probe;
        QStyleOptionViewItem option;
        option.rect = image.rect();
        // The option never names a widget. The first round lacks the focus and the table, the
        // second has the focus and lacks only the table.
        for (QStyle::State state : {QStyle::State_None, QStyle::State_HasFocus}) {
            option.state = state;
            probe.draw(&painter, option);
            QCOMPARE(painter.pen(), original);
        }
        // The painter must be finished before the image is compared, so that all drawing has
        // reached it.
        painter.end();
        QCOMPARE(image, untouched);
    }

    // Closing is forbidden from the start and is allowed only through m_bCanClose. Both close()
    // and reject() have to respect the flag, so code that wants to close such a dialog must set it
    // first.
    void dialogClosesOnlyWhenAllowed()
    {
        NetSettingDlg dialog(nullptr, Qt::Dialog, 1);
        QVERIFY(!dialog.m_bCanClose);
        dialog.show();
        QVERIFY(!dialog.close());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        dialog.m_bCanClose = true;
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
    }

    void screenshotsOfEveryCardKind_data()
    {
        QTest::addColumn<QString>("profile");
        for (const char* profile : {"lte", "wcdma", "tdscdma", "cdma", "multimode"})
            QTest::newRow(profile) << profile;
    }
    void screenshotsOfEveryCardKind()
    {
        QFETCH(QString, profile);
        SimCard::loadProfile(profile);
        // Replaces the test configuration from init with the shipped one, so the pictures show the
        // tabs that this configuration gives each card.
        TestSupport::useShippedPluginConfig();
        CommonUtils::SetSettings("ROAMINGCHECK", "enable", "1");
        CommonUtils::SetSettings("AUTODIALONSTART", "checkbox", "1");
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(!page.screenshot(profile + "_page").isEmpty());
        // A CDMA card has no tab widget, and other cards can have a single tab. The second picture
        // is taken only where a second tab exists.
        if (QTabWidget* tabWidget = Access::tabWidget(page.service())) {
            if (tabWidget->count() > 1) {
                tabWidget->setCurrentIndex(1);
                PageHarness::settle();
                QVERIFY(!page.screenshot(profile + "_page_tab2").isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestPageService)
#include "tst_page_service.moc"
