// CDMA tab of the settings page on the simulated CDMA card: labels from the
// configuration, the preferred mode read back and written with Apply,
// enabling and the language switch.
#include "PageHarness.h"

#include "Change.h"
#include "CommonUtils.h"
#include "ConfigXml.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "SiblingInterfaces.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace
{
// A CDMA configuration showing the CDMA page with `netselect` as its mode list.
QString cdmaConfig(const QString& netselect)
{
    // The list is appended as plain text after the switches, so an empty `netselect` gives a
    // module with no mode list at all. The "no list" row relies on that.
    return ConfigXml::commonModule(QStringLiteral("CDMA"),
                                   ConfigXml::switches(QStringLiteral("visible"), {{"NetSelect", "1"}}) + netselect);
}

// A "netselect" list of names and text keys.
QString modeList(const QList<QPair<QString, QString>>& items)
{
    // Items go in exactly in the order given and with the same "0" value, so a row can pass names
    // out of order and see how the page arranges them.
    QList<ConfigXml::Item> entries;
    for (const auto& item : items)
        entries.append({item.first, QStringLiteral("0"), item.second});
    return ConfigXml::list(QStringLiteral("netselect"), entries);
}

// Built during static initialisation, before QTEST_MAIN creates the application, so modeList has
// to work without one. The names "1", "2" and "3" are already in key order, which puts the labels
// on the CDMA, EVDO and hybrid buttons in that order.
const QString kDefaultModes = modeList({{"1", "IDS_CDMA_ONLY"}, {"2", "IDS_EVDO_ONLY"}, {"3", "IDS_HYBRID"}});

// Decodes the last recorded write as a 32-bit number. With no record, or one that is not four
// bytes long, it returns -1, which cannot be mistaken for the modes 2, 4 and 8 used here.
int lastWrittenMode()
{
    // The record stays in a named local because constData() points into it; reading through a
    // temporary would leave the pointer dangling.
    const QByteArray record = SimCard::lastRecord("SetCDMAPrefMod");
    return record.size() == 4 ? *reinterpret_cast<const qint32*>(record.constData()) : -1;
}

// Opens the page on construction and looks each widget up by object name on every call instead of
// keeping pointers. A finder therefore gives the new widget after a rebuild and null after a
// teardown. Configuration and card values have to be set before an object of this class is
// created, because the page reads them while it opens.
class CdmaPage
{
public:
    // QVERIFY returns from the enclosing function and would not stop the test from here, so the
    // result is stored and the test checks opened() itself.
    CdmaPage() { m_opened = m_harness.open(); }

    // Check this before labels(), checked() or enabled(), which dereference the three radio
    // buttons without a null test. The widgets are searched again on each call, so it can be
    // repeated after a rebuild.
    bool opened() const { return m_opened && cdma() && evdo() && hybrid() && apply(); }
    PageHarness& harness() { return m_harness; }
    CNetSettingUIService* service() const { return m_harness.service(); }

    QRadioButton* cdma() const { return m_harness.find<QRadioButton>("NetSettingUI_RadioBtnCdma"); }
    QRadioButton* evdo() const { return m_harness.find<QRadioButton>("NetSettingUI_RadioBtnEvdo"); }
    QRadioButton* hybrid() const { return m_harness.find<QRadioButton>("NetSettingUI_RadioBtnHybrid"); }
    QPushButton* apply() const { return m_harness.find<QPushButton>("NetSettingUI_ButtonCdmaApply"); }
    QGroupBox* groupBox() const { return m_harness.find<QGroupBox>("NetSettingUI_GroupBoxNetType"); }
    QTabWidget* tabWidget() const { return m_harness.find<QTabWidget>("NetSettingUI_TabWidgetCdma"); }

    // This list and the two below share one order, CDMA, EVDO, hybrid, so {false, true, false}
    // from checked() means EVDO. The expected lists in the tests depend on it.
    QStringList labels() const { return {cdma()->text(), evdo()->text(), hybrid()->text()}; }
    QList<bool> checked() const { return {cdma()->isChecked(), evdo()->isChecked(), hybrid()->isChecked()}; }
    QList<bool> enabled() const { return {cdma()->isEnabled(), evdo()->isEnabled(), hybrid()->isEnabled()}; }

    void click(QWidget* widget) { PageHarness::click(widget); }

private:
    PageHarness m_harness;
    // Keeps the result of the first opening; it does not change when the page is hidden, rebuilt
    // or torn down later.
    bool m_opened = false;
};

const QList<bool> kAll = {true, true, true};
const QList<bool> kNone = {false, false, false};
}

// QtTest calls init() and cleanup() around every test, and around every row of those with a _data
// function. Each test then creates its own CdmaPage, drives it by clicks and host messages, and
// compares the widgets with what the simulated card stored and how often it was called.
class TestPageCdma : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabIsBuilt();
    void labelsComeFromConfiguration_data();
    void labelsComeFromConfiguration();
    void modeIsReadFromCard_data();
    void modeIsReadFromCard();
    void lastClickedModeIsWrittenOnce();
    void failedWriteKeepsChoicePending();
    void leavingWithPendingChoiceAsksOnce_data();
    void leavingWithPendingChoiceAsksOnce();
    void cancelDiscardsThePendingChoice();
    void enableAndDisable();
    void languageChangeShowsDefaultLabels();
    void labelsFollowReloadedConfiguration();
    void shippedConfigurationLabels();
    void pageGoneWhileAskingToSave();
};

void TestPageCdma::init()
{
    TestSupport::resetEnvironment(QStringLiteral("cdma"));
    TestSupport::usePluginConfig(cdmaConfig(kDefaultModes));
    // The card starts in mode 2, CDMA only. A test that writes nothing can therefore expect 2 on
    // the card and the first button checked.
    SimCard::set("cdmaPrefMode", 2);
}

void TestPageCdma::cleanup()
{
    // languageChangeShowsDefaultLabels switches to Chinese. Going back here, and not at the end of
    // that test, also covers the case where one of its checks fails and returns early.
    Change::SetLanguage(QStringLiteral("en"));
    // An answer left in the queue means that a question the test expected was not asked.
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 0);
}

void TestPageCdma::tabIsBuilt()
{
    CdmaPage page;
    QVERIFY(page.opened());
    QVERIFY(page.harness().find<QWidget>("NetSettingUI_WidgetCdmaTab"));
    QVERIFY(page.tabWidget());
    QCOMPARE(page.tabWidget()->count(), 1);
    QCOMPARE(page.tabWidget()->tabText(0), TestSupport::text("IDS_GROUP_NETSELECT"));
    QVERIFY(page.tabWidget()->isVisible());
    QCOMPARE(page.groupBox()->title(), TestSupport::text("IDS_GROUP_NETSELECT"));
    QCOMPARE(page.groupBox()->size(), QSize(360, 130));
    QCOMPARE(page.apply()->text(), TestSupport::text("IDS_APPLY"));
    // No mode has been clicked yet, so there is nothing to apply although the radio buttons are
    // usable.
    QVERIFY(!page.apply()->isEnabled());
    QCOMPARE(page.enabled(), kAll);
    // The three buttons exclude each other.
    QCOMPARE(page.cdma()->parentWidget(), page.evdo()->parentWidget());
    // Qt applies auto-exclusion among radio buttons with the same parent, so a different parent
    // for one of them would allow two modes to be checked at once.
    QCOMPARE(page.cdma()->parentWidget(), page.hybrid()->parentWidget());
    page.harness().screenshot("cdma_tab");
}

void TestPageCdma::labelsComeFromConfiguration_data()
{
    QTest::addColumn<QString>("netselect");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("text keys") << kDefaultModes
                               << QStringList{TestSupport::text("IDS_CDMA_ONLY"), TestSupport::text("IDS_EVDO_ONLY"),
                                              TestSupport::text("IDS_HYBRID")};
    // The names are sorted by character: "1" comes before "D", and "D" before "M". Mixed, 1x, DO
    // therefore becomes 1x, DO, Mixed, and a name without a text key is shown as it is.
    QTest::newRow("names without text key, in key order")
        << modeList({{"Mixed", ""}, {"1x", ""}, {"DO", ""}}) << QStringList{"1x", "DO", "Mixed"};
    // Both kinds of entry in one list: "a" is shown through its text key, "b" by its name.
    QTest::newRow("two entries leave the third empty")
        << modeList({{"a", "IDS_EVDO_ONLY"}, {"b", ""}}) << QStringList{TestSupport::text("IDS_EVDO_ONLY"), "b", ""};
    // Sorting comes before the cut to three: d, c, b, a becomes a, b, c, d, and the dropped entry
    // is "d", the one listed first.
    QTest::newRow("later entries ignored")
        << modeList({{"d", ""}, {"c", ""}, {"b", ""}, {"a", ""}}) << QStringList{"a", "b", "c"};
    // A list without entries and a missing list, the next row, give the same result: blank labels,
    // with the buttons still created.
    QTest::newRow("empty list") << QStringLiteral("<netselect/>") << QStringList{"", "", ""};
    QTest::newRow("no list") << QString() << QStringList{"", "", ""};
}

void TestPageCdma::labelsComeFromConfiguration()
{
    QFETCH(QString, netselect);
    QFETCH(QStringList, expected);
    // Replaces the configuration from init(), and has to do so before CdmaPage opens the page.
    TestSupport::usePluginConfig(cdmaConfig(netselect));

    CdmaPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.labels(), expected);
    if (QTest::currentDataTag() == QLatin1String("two entries leave the third empty"))
        page.harness().screenshot("cdma_two_modes");
}

void TestPageCdma::modeIsReadFromCard_data()
{
    QTest::addColumn<int>("cardMode");
    QTest::addColumn<QList<bool>>("expected");

    // The card's values are 2, 4 and 8, not the button positions 0, 1 and 2, so these rows pin
    // down the mapping in the reading direction.
    QTest::newRow("CDMA only") << 2 << QList<bool>{true, false, false};
    QTest::newRow("EVDO only") << 4 << QList<bool>{false, true, false};
    QTest::newRow("hybrid") << 8 << QList<bool>{false, false, true};
    // Not a mode: the button checked at creation stays checked.
    QTest::newRow("unknown value") << 1 << QList<bool>{true, false, false};
}

void TestPageCdma::modeIsReadFromCard()
{
    QFETCH(int, cardMode);
    QFETCH(QList<bool>, expected);
    // Overrides the 2 set by init() before the page opens and reads it.
    SimCard::set("cdmaPrefMode", cardMode);

    CdmaPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.checked(), expected);
    // Reading does not make a choice: nothing to apply, nothing written.
    QVERIFY(!page.apply()->isEnabled());
    // Checking a button from code must not be taken for a user's click, or opening the page would
    // write the mode back to the card.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 0);
}

void TestPageCdma::lastClickedModeIsWrittenOnce()
{
    CdmaPage page;
    QVERIFY(page.opened());
    page.click(page.evdo());
    QVERIFY(page.apply()->isEnabled());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    QCOMPARE(page.checked(), (QList<bool>{false, true, false}));
    page.click(page.hybrid());
    QCOMPARE(page.checked(), (QList<bool>{false, false, true}));
    // Clicking only remembers the choice; the card is not called until Apply.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 0);

    page.click(page.apply());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 1);
    // EVDO, value 4, was replaced by the later click before Apply, so a single write with the
    // hybrid value 8 is expected.
    QCOMPARE(lastWrittenMode(), 8);
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 8);
    QVERIFY(!page.apply()->isEnabled());
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());

    // Nothing pending: OK writes nothing more.
    QVERIFY(page.harness().pressOk());
    // The count is still 1 from Apply, which shows that a successful write clears the pending
    // choice.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 1);
}

void TestPageCdma::failedWriteKeepsChoicePending()
{
    CdmaPage page;
    QVERIFY(page.opened());
    SimCard::failNext("KORV_NetSrv_SetCDMAPrefMod");
    // The answer is queued before the clicks because the failure box appears while Apply is being
    // handled and needs it at that moment.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});

    page.click(page.evdo());
    page.click(page.apply());
    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::NoIcon));
    QCOMPARE(asked[0].parent, page.harness().mainWindow());
    QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
    QCOMPARE(asked[0].text, TestSupport::text("IDS_SAVE_FAILED"));
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "", ""}));
    // The choice survives the failure: Apply stays enabled while the card still holds 2.
    QVERIFY(page.apply()->isEnabled());
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 2);

    // OK applies the pending choice; a second failure keeps the page open.
    SimCard::failNext("KORV_NetSrv_SetCDMAPrefMod");
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    QVERIFY(!page.harness().pressOk());
    QVERIFY(page.apply()->isEnabled());
    // No failure is armed this time, so the third attempt writes the choice made at the start,
    // EVDO, value 4, without another click.
    QVERIFY(page.harness().pressOk());
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 4);
    QCOMPARE(lastWrittenMode(), 4);
    QVERIFY(!page.apply()->isEnabled());
}

void TestPageCdma::leavingWithPendingChoiceAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("cardMode");
    QTest::addColumn<QList<bool>>("checked");

    QTest::newRow("yes writes the choice") << int(HOST_MSGBOX_FIRST) << 4 << QList<bool>{false, true, false};
    QTest::newRow("no re-reads the card") << int(HOST_MSGBOX_SECOND) << 2 << QList<bool>{true, false, false};
    // Closing the box without choosing a button counts as "no": the card keeps 2 and the page goes
    // back to the CDMA button.
    QTest::newRow("closed re-reads the card") << int(HOST_MSGBOX_CLOSED) << 2 << QList<bool>{true, false, false};
}

// Leaving for another settings page with an unapplied choice.
void TestPageCdma::leavingWithPendingChoiceAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(int, cardMode);
    QFETCH(QList<bool>, checked);
    CdmaPage page;
    QVERIFY(page.opened());
    page.click(page.evdo());
    // Queued before leaving, since the question is asked inside leavePage().
    HostTestHooks::queueMessageBoxAnswers({answer});
    QVERIFY(page.harness().leavePage());

    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::Question));
    QCOMPARE(asked[0].parent, page.harness().mainWindow());
    QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
    QCOMPARE(asked[0].text, TestSupport::text("IDS_SETTING_QUERY_USER_TO_SAVE"));
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_YES", "IDS_NO", ""}));
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), cardMode);
    // One write for "yes" and none for the other two answers; the card's value alone would not
    // reveal a needless write of 2.
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), answer == HOST_MSGBOX_FIRST ? 1 : 0);
    QCOMPARE(page.checked(), checked);
    QVERIFY(!page.apply()->isEnabled());

    // Nothing is pending any more: shown and left again, nothing is asked.
    QVERIFY(page.harness().showPage());
    QCOMPARE(page.checked(), checked);
    QVERIFY(page.harness().leavePage());
    // The total still includes the first question, so 1 means the second leaving asked nothing.
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
}

void TestPageCdma::cancelDiscardsThePendingChoice()
{
    CdmaPage page;
    QVERIFY(page.opened());
    page.click(page.hybrid());
    QVERIFY(page.apply()->isEnabled());
    QVERIFY(page.harness().pressCancel());
    // The host hides the page after Cancel: no question, the card's mode returns.
    QVERIFY(page.harness().leavePage());
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    // The hybrid button was checked by the click, so this shows that the card's mode 2 was put
    // back on the page.
    QCOMPARE(page.checked(), (QList<bool>{true, false, false}));
    QVERIFY(!page.apply()->isEnabled());
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 0);
}

void TestPageCdma::enableAndDisable()
{
    CdmaPage page;
    QVERIFY(page.opened());
    // A choice is left pending on purpose, to see what disabling and enabling do to it.
    page.click(page.evdo());
    QVERIFY(page.apply()->isEnabled());

    page.harness().notify(HOST_MSG_DISABLE);
    QCOMPARE(page.enabled(), kNone);
    QVERIFY(!page.apply()->isEnabled());

    page.harness().notify(HOST_MSG_ENABLE);
    QCOMPARE(page.enabled(), kAll);
    // Enabling gives the radio buttons back but not the pending choice, so Apply stays disabled
    // until the next click.
    QVERIFY(!page.apply()->isEnabled());
}

void TestPageCdma::languageChangeShowsDefaultLabels()
{
    // Plain names without text keys, so the configured labels cannot be confused with the default
    // texts in either language.
    TestSupport::usePluginConfig(cdmaConfig(modeList({{"1x", ""}, {"DO", ""}, {"Mixed", ""}})));
    CdmaPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.labels(), (QStringList{"1x", "DO", "Mixed"}));
    const QString englishTitle = page.groupBox()->title();

    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    page.harness().notify(HOST_MSG_LANGUAGE_CHANGED);
    // text() is called after the switch, so the expected strings are the Chinese ones.
    QCOMPARE(page.labels(), (QStringList{TestSupport::text("IDS_CDMA_ONLY"), TestSupport::text("IDS_EVDO_ONLY"),
                                         TestSupport::text("IDS_HYBRID")}));
    QCOMPARE(page.groupBox()->title(), TestSupport::text("IDS_GROUP_NETSELECT"));
    // Guards the comparison above, which would also pass if the language had not changed at all.
    QVERIFY(page.groupBox()->title() != englishTitle);
    QCOMPARE(page.tabWidget()->tabText(0), TestSupport::text("IDS_GROUP_NETSELECT"));
    QCOMPARE(page.apply()->text(), TestSupport::text("IDS_APPLY"));
    page.harness().screenshot("cdma_language_changed");

    // The next refresh brings the configuration's labels back.
    page.harness().notify(HOST_MSG_ENABLE);
    QCOMPARE(page.labels(), (QStringList{"1x", "DO", "Mixed"}));
}

void TestPageCdma::labelsFollowReloadedConfiguration()
{
    CdmaPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.labels(), (QStringList{TestSupport::text("IDS_CDMA_ONLY"), TestSupport::text("IDS_EVDO_ONLY"),
                                         TestSupport::text("IDS_HYBRID")}));

    // The card comes back with a configuration listing two other modes.
    TestSupport::usePluginConfig(cdmaConfig(modeList({{"x", ""}, {"y", ""}})));
    page.harness().notify(HOST_MSG_DEVICE_ARRIVAL);
    QVERIFY(page.harness().showPage());
    // Repeated because the device arrival may have replaced the widgets; the finders look them up
    // afresh before labels() uses them.
    QVERIFY(page.opened());
    QCOMPARE(page.labels(), (QStringList{"x", "y", ""}));
}

void TestPageCdma::shippedConfigurationLabels()
{
    TestSupport::useShippedPluginConfig();
    // Mode 8 checks the third button, which the page would not show by default, so the shipped
    // configuration is tested together with a real read.
    SimCard::set("cdmaPrefMode", 8);
    CdmaPage page;
    QVERIFY(page.opened());
    QCOMPARE(page.labels(),
             (QStringList{TestSupport::text("IDS_CDMA_MODE_CDMA_ONLY"), TestSupport::text("IDS_CDMA_MODE_EVDO_ONLY"),
                          TestSupport::text("IDS_CDMA_MODE_HYBRID")}));
    QCOMPARE(page.checked(), (QList<bool>{false, false, true}));
    page.harness().screenshot("cdma_shipped");
}

// The save question runs an event loop; the card is unplugged and the page
// torn down meanwhile. Answering "no" then leaves without touching the page.
void TestPageCdma::pageGoneWhileAskingToSave()
{
    CdmaPage page;
    QVERIFY(page.opened());
    page.click(page.evdo());
    QVERIFY(page.apply()->isEnabled());

    bool answered = false;
    // The zero timer fires once an event loop runs, which happens inside the save question opened
    // by leavePage() below. The locals captured by reference are still alive then, because
    // leavePage() has not returned.
    QTimer::singleShot(0, [&] {
        // The card has to be gone before the message is sent, so that handling it tears the page
        // down instead of refreshing it.
        SimCard::plug(false);
        page.harness().notify(HOST_MSG_DEVICE_ARRIVAL);
        answered = PageHarness::answerRunningMessageBox(QStringLiteral("IDS_NO"));
    });
    QVERIFY(page.harness().leavePage());
    // Without a question no box would be there to answer, so this also proves that the timer met a
    // running one.
    QVERIFY(answered);
    // The finder returns null now: the button no longer exists, although leavePage() went through
    // to its end.
    QVERIFY(!page.apply());
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().answer, int(HOST_MSGBOX_SECOND));
    QCOMPARE(SimCard::callCount("KORV_NetSrv_SetCDMAPrefMod"), 0);
}

// Supplies main() with an application object, which widgets need. The include below brings in the
// meta-object code for the Q_OBJECT class defined in this source file.
QTEST_MAIN(TestPageCdma)
#include "tst_page_cdma.moc"
