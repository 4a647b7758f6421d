// The network type tab driven like a user: order, band and LTE band
// combos, Apply against the simulated card, the two check boxes and the
// question asked when the page is left with a pending choice.
#include "ConfigTestWarnings.h"
#include "NetConfigWrites.h"
#include "PageFixture.h"

#include <QTest>

using namespace PageFixture;

// Drives the network type tab through its widgets and checks the result in three places: the
// simulated card's state, the record handed to the card's write call, and the messages posted to
// the page's receiver. A test sets up the card, the plugin configuration and the host settings
// first and opens a PageHarness afterwards, because opening is when the page reads them and may
// already write. The simulated card, the message box answers and the recorded posts are shared
// static state outside the harness, so init() resets the environment before each row. Injected
// call failures and queued answers likewise have to be in place before the click or page change
// that uses them.
class TestPageNetType : public QObject
{
    Q_OBJECT

private:
    QComboBox* orderCombo(PageHarness& page) { return page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"); }
    QPushButton* applyButton(PageHarness& page) { return page.find<QPushButton>("NetSettingUI_ButtonApply"); }
    // Both band selectors carry the same object name, so they can be told apart only by their
    // position in the search result: the general bands first, the LTE bands second. QList::value()
    // gives a null pointer when the position does not exist, as on the TD-SCDMA card, where the
    // list is empty; check for that before dereferencing.
    QComboBox* bandCombo(PageHarness& page) { return bandCombos(page).value(0); }
    QComboBox* lteBandCombo(PageHarness& page) { return bandCombos(page).value(1); }
    QList<QComboBox*> bandCombos(PageHarness& page)
    {
        return page.findAll<QComboBox>("NetSettingUI_ComboBoxBandSelect");
    }
    // Chooses the order entry whose code is `code`.
    void chooseOrder(PageHarness& page, const QString& code)
    {
        // Position in this list equals position in the full LTE order table: "03" is at 2, where
        // the combo shows the LTE only entry. The helper therefore fits only a card on the "lte"
        // profile that reports all five orders; tests on other profiles set the index directly. A
        // code missing here gives -1, which clears the selection instead of failing.
        const QStringList codes = {"00", "030201", "03", "0201", "02"};
        orderCombo(page)->setCurrentIndex(codes.indexOf(code));
    }
    // Sends a real mouse click, which a disabled button ignores, so tests check that Apply is
    // enabled before relying on the write. Settling afterwards lets pending events run before the
    // caller looks at the card or at the posts.
    void clickApply(PageHarness& page)
    {
        QTest::mouseClick(applyButton(page), Qt::LeftButton);
        PageHarness::settle();
    }
    // Makes both check boxes available and leaves their values alone. The two are offered by
    // different keys: roaming by a section of its own, with its value under IMSIROAM, and auto
    // dial by the "checkbox" key next to the "enable" key that holds its value. Has to run before
    // the page is opened.
    void offerBothCheckBoxes()
    {
        CommonUtils::SetSettings("ROAMINGCHECK", "enable", "1");
        CommonUtils::SetSettings("AUTODIALONSTART", "checkbox", "1");
    }

private slots:
    // Runs before each data row as well as before each plain test. The baseline is the "lte" card
    // with order "00" and the default page configuration; a test that needs another card loads its
    // profile on top of this.
    void init()
    {
        TestSupport::resetEnvironment("lte");
        TestSupport::usePluginConfig(config());
    }

    // Qt Test also calls this after a row that failed or returned early, when answers queued for
    // message boxes may not have been used up.
    void cleanup() { HostTestHooks::queueMessageBoxAnswers({}); }

    // The page corrects an order its table does not know by writing the
    // table's first order, a write built on what it read. When a read it is
    // built on fails, the card is left exactly as it is.
    void openingAfterFailedReadWritesNothing_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("failures"); // -1: every call
        QTest::newRow("network configuration") << "lte"
                                               << "030201"
                                               << "KORV_NetSrv_GetNetConfigurationEx" << -1;
        QTest::newRow("band and order lists") << "lte"
                                              << "030201"
                                              << "KORV_NetSrv_GetBandListAndOrderEx" << -1;
        // The multi-mode card in its CDMA mode, an order the single-mode
        // tables do not have.
        QTest::newRow("multi-mode status") << "multimode"
                                           << "0407"
                                           << "KORV_DevSrv_GetMultiModeCardStatus" << -1;
        // Without the device's status the order table stays empty.
        QTest::newRow("device status") << "lte"
                                       << "030201"
                                       << "KORV_DevSrv_GetDevStatus" << -1;
        // The failure lasts for a single call, so later status reads succeed and the page can go
        // on with a half-known card. The card's order "0201" is not the first in the table, so a
        // wrong correction to "00" would show.
        QTest::newRow("device status, once") << "lte"
                                             << "0201"
                                             << "KORV_DevSrv_GetDevStatus" << 1;
    }

    void openingAfterFailedReadWritesNothing()
    {
        QFETCH(QString, profile);
        QFETCH(QString, code);
        QFETCH(QString, failing);
        QFETCH(int, failures);
        // The row's own profile replaces the one from init(). The whole environment is reset here,
        // not just the profile loaded, so the plugin configuration is installed again afterwards.
        TestSupport::resetEnvironment(profile);
        TestSupport::usePluginConfig(config());
        QVERIFY(SimCard::set("acqOrderCode", code));
        // Armed before the harness opens the page, since the reads under test happen during
        // opening. A count of -1 keeps the call failing until it is cleared below.
        SimCard::failNext(failing, failures);
        PageHarness page;
        QVERIFY(page.open());
        PageHarness::settle();
        // Taken while the failure is still armed, so it covers opening and whatever ran while
        // settling. The comparison of the card's order further down catches a change that reached
        // the card by another way.
        QCOMPARE(NetConfigWrites::writes(), 0);
        SimCard::failNext(failing, 0);
        QCOMPARE(SimCard::get("acqOrderCode").toString(), code);
        QVERIFY(orderCombo(page));
    }

    // A list longer than any card reports is refused as if the card had
    // reported none: the configuration's table stands in for a band list,
    // the syscfg form for an LTE order list. At the limit it is shown.
    // A card that comes back is read again with the configuration reloaded
    // for it; when its identity cannot be read then, the tables are the
    // common module's, which lack the card's order: still nothing is
    // written. (Its first reading failed, so the page knew no order yet.)
    void arrivalWithoutTheCardsIdentityWritesNothing()
    {
        // The common module knows two orders, "00" and "03", and the device module three. The
        // plain labels "1", "2" and "3" make the number of combo entries show which table is in
        // use. The card's order "030201" stands only in the device table, so falling back to the
        // common one makes it unknown, which is the situation that normally triggers a correcting
        // write.
        const QString common = ConfigXml::list("band", {{"01", "3FFFFFFF", ""}})
                               + ConfigXml::list("lteband", {{"01", "7FFFFFFFFFFFFFFF", ""}})
                               + ConfigXml::switches("visible", {{"NetType", "1"}})
                               + ConfigXml::list("lteorder", {{"1", "00", ""}, {"2", "03", ""}});
        const QString device = ConfigXml::list("lteorder", {{"1", "00", ""}, {"2", "030201", ""}, {"3", "03", ""}});
        TestSupport::usePluginConfig(ConfigXml::document(
            ConfigXml::group("common", ConfigXml::module("WCDMA", common))
            + ConfigXml::group("device", ConfigXml::moduleWith("name=\"KV-L520\" type=\"WCDMA\"", device))));
        QVERIFY(SimCard::set("acqOrderCode", "030201"));
        // One failure only: the first reading leaves the page without a known order, while the
        // reading after the device event gets through.
        SimCard::failNext("KORV_NetSrv_GetNetConfigurationEx", 1);
        PageHarness page;
        QVERIFY(page.open());
        // Three entries prove that the device module was matched by name at first. Without this
        // the two entries expected later could just mean that it never matched.
        QCOMPARE(comboTexts(orderCombo(page)), (QStringList{"1", "2", "3"}));
        // Fails the name query made after the event, so the reloaded configuration cannot be
        // matched to the device. It has to be armed before the event is fired, and settling then
        // lets the page finish reacting.
        SimCard::failNext("KORV_DevSrv_GetDeviceName", 1);
        SimCard::fireEvent(KORV_EVENT_DEV_DEVICE_INIT_FINISH, QByteArray());
        PageHarness::settle();
        QCOMPARE(comboTexts(orderCombo(page)), (QStringList{"1", "2"}));
        QCOMPARE(NetConfigWrites::writes(), 0);
        QCOMPARE(SimCard::get("acqOrderCode").toString(), QString("030201"));
    }

    // Nor when the table has no first entry to choose: the device is not
    // ready, or none of the orders it reports is in the table.
    void openingWithoutAnOrderTableWritesNothing_data()
    {
        // The value column is a QVariant because the two rows set different kinds of card state: a
        // number for the status and a string list for the orders.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("device not ready") << "devStatus" << QVariant(1);
        QTest::newRow("no reported order in the table") << "lteOrders" << QVariant(QStringList{"05"});
    }

    void openingWithoutAnOrderTableWritesNothing()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        // The order is one the full table knows, so what leaves the page without a choice is the
        // key set next, not an odd order on the card.
        QVERIFY(SimCard::set("acqOrderCode", "030201"));
        QVERIFY(SimCard::set(key, value));
        PageHarness page;
        QVERIFY(page.open());
        PageHarness::settle();
        QCOMPARE(NetConfigWrites::writes(), 0);
        // The empty combo shows that the row really produced the case without a table; no write
        // alone would also be true of an ordinary opening.
        QCOMPARE(orderCombo(page)->count(), 0);
    }

    // The combo column names the selector to look at and shown is its expected length. Refused
    // band lists leave the single entry of the configuration's table, and 65 refused orders leave
    // the four syscfg orders. The 256 bands at the limit appear in full, with no entry added by
    // the page.
    void oversizedCardListsAreRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("65535 bands") << "bands" << 65535 << "band" << 1 << true;
        QTest::newRow("bands at the limit") << "bands" << 256 << "band" << 256 << false;
        QTest::newRow("65535 LTE bands") << "lteBands" << 65535 << "lteBand" << 1 << true;
        QTest::newRow("orders beyond the limit") << "lteOrders" << 65 << "order" << 4 << true;
    }

    void oversizedCardListsAreRefused()
    {
        QFETCH(QString, key);
        QFETCH(int, entries);
        QFETCH(QString, combo);
        QFETCH(int, shown);
        QFETCH(bool, refused);
        QVariantList list;
        for (int i = 0; i < entries; ++i) {
            // Padding to five digits keeps the names distinct and makes name order equal to
            // numeric order, for example "00009" before "00010". As order codes these names match
            // nothing in the table, so a list that was accepted would leave the order combo empty,
            // and the four entries expected can come only from the fallback.
            const QString name = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
            if (key == QLatin1String("lteOrders"))
                list << name;
            else
                list << QVariantMap{{"band", QString::number(i + 1, 16)}, {"name", name}};
        }
        QVERIFY(SimCard::set(key, list));
        // Warnings are collected around opening alone, which is when the card's lists are read and
        // the refusal is reported.
        ConfigTestWarnings::start();
        PageHarness page;
        QVERIFY(page.open());
        ConfigTestWarnings::stop();
        QComboBox* box = combo == QLatin1String("band")      ? bandCombo(page)
                         : combo == QLatin1String("lteBand") ? lteBandCombo(page)
                                                             : orderCombo(page);
        QVERIFY(box);
        QCOMPARE(box->count(), shown);
        // Compares two negatives: the list of matching warnings must be empty exactly when the row
        // expects no refusal. An accepted list that still logged a refusal fails here too.
        QCOMPARE(ConfigTestWarnings::containing(QStringLiteral("entries is refused")).isEmpty(), !refused);
    }

    // The object names are what the helpers above and the other tests search by, so renaming a
    // widget breaks them as well. The two layouts are looked up below the tab itself, and the
    // captions are compared with the translated texts of their keys.
    void tabWidgetsCarryTheirNames()
    {
        PageHarness page;
        QVERIFY(page.open());
        // Passing the name as the failure message tells which widget of the loop is missing.
        for (const char* name : {"NetSettingUI_WidgetNetworkTab", "NetSettingUI_LabelNetworkType",
                                 "NetSettingUI_LabelBand", "NetSettingUI_LabelLteBand"})
            QVERIFY2(page.find<QWidget>(name), name);
        QVERIFY(orderCombo(page));
        QVERIFY(applyButton(page));
        QVERIFY(page.find<QCheckBox>("NetSettingUI_CheckBoxRoaming"));
        QVERIFY(page.find<QCheckBox>("NetSettingUI_CheckBoxDialup"));
        QCOMPARE(bandCombos(page).size(), 2);
        QWidget* tab = page.find<QWidget>("NetSettingUI_WidgetNetworkTab");
        QVERIFY(tab->findChild<QLayout*>("NetSettingUI_LayoutNetworkTop"));
        QVERIFY(tab->findChild<QLayout*>("NetSettingUI_LayoutNetworkBottom"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelNetworkType")->text(), TestSupport::text("IDS_ORDER"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelBand")->text(), TestSupport::text("IDS_SETTING_STATIC_BAND"));
        QCOMPARE(page.find<QLabel>("NetSettingUI_LabelLteBand")->text(),
                 TestSupport::text("IDS_SETTING_STATIC_LTEBAND"));
        QCOMPARE(applyButton(page)->text(), TestSupport::text("IDS_APPLY"));
    }

    // The keys are listed in combo order, and that order matters beyond this test, because others
    // choose by index. Index 2 is LTE only on the first card but 2G only on the two syscfg cards.
    void orderComboOffersTheTableOfTheCard_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("lte orders") << "lte"
                                    << QStringList{"IDS_ORDER_AUTO", "IDS_ORDER_LTE_PREFERRED", "IDS_ORDER_LTE_ONLY",
                                                   "IDS_ORDER_3G_PREFERRED", "IDS_ORDER_3G_ONLY"};
        QTest::newRow("syscfg orders") << "wcdma"
                                       << QStringList{"IDS_ORDER_3G_PREFERRED", "IDS_ORDER_2G_PREFERRED",
                                                      "IDS_ORDER_2G_ONLY", "IDS_ORDER_3G_ONLY"};
        QTest::newRow("td-scdma") << "tdscdma"
                                  << QStringList{"IDS_ORDER_3G_PREFERRED", "IDS_ORDER_2G_PREFERRED",
                                                 "IDS_ORDER_2G_ONLY", "IDS_ORDER_3G_ONLY"};
    }
    void orderComboOffersTheTableOfTheCard()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, keys);
        SimCard::loadProfile(profile);
        PageHarness page;
        QVERIFY(page.open());
        QStringList expected;
        for (const QString& key : keys)
            expected << TestSupport::text(key);
        QCOMPARE(comboTexts(orderCombo(page)), expected);
        QVERIFY(orderCombo(page)->isEnabled());
        // Opening fills the combos, which must not count as a choice by the user, so Apply stays
        // off until something is really changed.
        QVERIFY(!applyButton(page)->isEnabled());
    }

    void lteOrdersTheCardDoesNotReportAreNotOffered()
    {
        // The card reports "02" before "0201", yet the combo is expected to list 3G preferred
        // ("0201") before 3G only ("02"). The report filters the table and does not reorder it.
        SimCard::set("lteOrders", QStringList{"00", "02", "0201"});
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(comboTexts(orderCombo(page)),
                 (QStringList{TestSupport::text("IDS_ORDER_AUTO"), TestSupport::text("IDS_ORDER_3G_PREFERRED"),
                              TestSupport::text("IDS_ORDER_3G_ONLY")}));
    }

    void bandCombosShowTheCardsBands()
    {
        PageHarness page;
        QVERIFY(page.open());
        // The device's own lists, in name order; "All Bands" is translated.
        QCOMPARE(comboTexts(bandCombo(page)), (QStringList{TestSupport::text("IDS_SETTING_ALL_BAND"), "GSM 1800",
                                                           "GSM 900", "WCDMA 2100", "WCDMA 900"}));
        // The names are compared as text, which is why "GSM 1800" comes before "GSM 900" above and
        // Band 20 before Band 3 in the LTE list. Tests that pick a band by index depend on this.
        QCOMPARE(comboTexts(lteBandCombo(page)).size(), 5);
        QCOMPARE(lteBandCombo(page)->currentIndex(), 0);
        QVERIFY(bandCombo(page)->isVisible());
        QVERIFY(lteBandCombo(page)->isVisible());
        QVERIFY(page.find<QLabel>("NetSettingUI_LabelLteBand")->isVisible());
    }

    // The band selector follows the 2G and 3G part of an order and the LTE selector its LTE part,
    // so "030201" opens both. Automatic, "00", is the exception that closes both.
    void orderDecidesWhichBandsCanBeChosen_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("band");
        QTest::addColumn<bool>("lteBand");
        QTest::newRow("automatic") << "00" << false << false;
        QTest::newRow("lte only") << "03" << false << true;
        QTest::newRow("lte first") << "030201" << true << true;
        QTest::newRow("no lte") << "0201" << true << false;
        QTest::newRow("3g only") << "02" << true << false;
    }
    void orderDecidesWhichBandsCanBeChosen()
    {
        QFETCH(QString, code);
        QFETCH(bool, band);
        QFETCH(bool, lteBand);
        // Start from an order that enables both, so each row shows a change.
        SimCard::set("acqOrderCode", code == "030201" ? "00" : "030201");
        PageHarness page;
        QVERIFY(page.open());
        chooseOrder(page, code);
        QCOMPARE(bandCombo(page)->isEnabled(), band);
        QCOMPARE(lteBandCombo(page)->isEnabled(), lteBand);
        QVERIFY(applyButton(page)->isEnabled());
        QVERIFY(!page.screenshot("lte_order_" + code).isEmpty());
    }

    void lockedPageLocksTheBandCombos()
    {
        // This order has both band combos enabled before the lock. With the baseline order "00"
        // they would be disabled anyway, and neither the lock nor the unlock could be seen.
        SimCard::set("acqOrderCode", "030201");
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(bandCombo(page)->isEnabled());
        QCOMPARE(page.notify(HOST_MSG_DISABLE), 0);
        QVERIFY(!orderCombo(page)->isEnabled());
        QVERIFY(!bandCombo(page)->isEnabled());
        QVERIFY(!lteBandCombo(page)->isEnabled());
        // Unlocking has to bring back the state that the order calls for, here both selectors
        // enabled.
        QCOMPARE(page.notify(HOST_MSG_ENABLE), 0);
        QVERIFY(bandCombo(page)->isEnabled());
        QVERIFY(lteBandCombo(page)->isEnabled());
    }

    // Covers each condition missing on its own: a card without LTE orders, and a card with LTE
    // orders whose LTE band list is empty.
    void lteBandSelectorNeedsLteOrdersAndBands_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("dropLteBands");
        QTest::newRow("no lte orders") << "wcdma" << false;
        QTest::newRow("lte orders without lte bands") << "lte" << true;
    }
    void lteBandSelectorNeedsLteOrdersAndBands()
    {
        QFETCH(QString, profile);
        QFETCH(bool, dropLteBands);
        SimCard::loadProfile(profile);
        if (dropLteBands)
            SimCard::set("lteBands", QVariantList());
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(bandCombo(page)->isVisible());
        QVERIFY(!lteBandCombo(page)->isVisible());
        QVERIFY(!page.find<QLabel>("NetSettingUI_LabelLteBand")->isVisible());
        // Changing the order updates the band selectors, so each entry is tried to make sure that
        // none of them brings the hidden selector back.
        for (int i = 0; i < orderCombo(page)->count(); ++i) {
            orderCombo(page)->setCurrentIndex(i);
            QVERIFY(!lteBandCombo(page)->isVisible());
        }
    }

    // Switching off the band selector in the configuration hides the LTE selector too, although
    // this card has both LTE orders and LTE bands.
    void hiddenBandSelectorStaysHidden()
    {
        Pages pages;
        pages.bandVisible = 0;
        TestSupport::usePluginConfig(config(pages));
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(!bandCombo(page)->isVisible());
        QVERIFY(!page.find<QLabel>("NetSettingUI_LabelBand")->isVisible());
        QVERIFY(!lteBandCombo(page)->isVisible());
    }

    void tdscdmaCardHasNoBandSelector()
    {
        SimCard::loadProfile("tdscdma");
        PageHarness page;
        QVERIFY(page.open());
        // No combo answers to the band name on this card. That alone would not rule out a visible
        // one under another name, so the combos below the tab are counted whatever they are
        // called, and just the order combo may be visible.
        QVERIFY(bandCombos(page).isEmpty());
        QWidget* tab = page.find<QWidget>("NetSettingUI_WidgetNetworkTab");
        int visibleCombos = 0;
        for (QComboBox* combo : tab->findChildren<QComboBox*>())
            visibleCombos += combo->isVisible() ? 1 : 0;
        QCOMPARE(visibleCombos, 1);
        QVERIFY(!page.find<QLabel>("NetSettingUI_LabelBand")->isVisible());
        QVERIFY(!page.find<QLabel>("NetSettingUI_LabelLteBand")->isVisible());

        // An order change only marks the choice as pending.
        orderCombo(page)->setCurrentIndex(2);
        QVERIFY(applyButton(page)->isEnabled());
        clickApply(page);
        QCOMPARE(PageHarness::writtenOrderCode(), QString("01"));
        // With no selector to read a band from, the page still fills in the mask, and the value
        // differs from the 0x3fffffff that a WCDMA card gets for its first band entry.
        QCOMPARE(quint64(NetConfigWrites::writtenRecord().band), Q_UINT64_C(0x40000000));
        QVERIFY(!applyButton(page)->isEnabled());
    }

    // The order, band and lteBand columns are combo indexes, and -1 means the card has no LTE
    // selector to set. In the first row order 1 gives "030201", band 2 is GSM 900 with mask 0x300,
    // and LTE index 3 is Band 3. LTE band n is bit n-1, so Band 3 gives 0x4, and Band 20 in the
    // second row gives 0x80000.
    void applyWritesTheChosenRecord_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("lteBand");
        QTest::addColumn<QString>("code");
        QTest::addColumn<quint64>("bandMask");
        QTest::addColumn<quint64>("lteBandMask");
        // LTE bands in name order: All Bands, Band 1, Band 20, Band 3, Band 7.
        QTest::newRow("lte first, gsm 900, band 3")
            << "lte" << 1 << 2 << 3 << "030201" << Q_UINT64_C(0x300) << Q_UINT64_C(0x4);
        QTest::newRow("lte only, band 20")
            << "lte" << 2 << 0 << 2 << "03" << Q_UINT64_C(0x3fffffff) << Q_UINT64_C(0x80000);
        QTest::newRow("syscfg 2g only") << "wcdma" << 2 << 0 << -1 << "01" << Q_UINT64_C(0x3fffffff) << Q_UINT64_C(0);
        QTest::newRow("syscfg 2g first") << "wcdma" << 1 << 0 << -1 << "0102" << Q_UINT64_C(0x3fffffff)
                                         << Q_UINT64_C(0);
    }
    void applyWritesTheChosenRecord()
    {
        QFETCH(QString, profile);
        QFETCH(int, order);
        QFETCH(int, band);
        QFETCH(int, lteBand);
        QFETCH(QString, code);
        QFETCH(quint64, bandMask);
        QFETCH(quint64, lteBandMask);
        SimCard::loadProfile(profile);
        PageHarness page;
        QVERIFY(page.open());
        // The write is checked as a difference from this count, so one Apply must cause exactly
        // one write whatever opening did.
        const int before = PageHarness::configurationWrites();
        // The order goes first, as a user would do it, because it decides which band selectors are
        // enabled.
        orderCombo(page)->setCurrentIndex(order);
        bandCombo(page)->setCurrentIndex(band);
        if (lteBand >= 0)
            lteBandCombo(page)->setCurrentIndex(lteBand);
        QVERIFY(applyButton(page)->isEnabled());
        clickApply(page);

        QCOMPARE(PageHarness::configurationWrites(), before + 1);
        QCOMPARE(PageHarness::writtenOrderCode(), code);
        QCOMPARE(quint64(NetConfigWrites::writtenRecord().band), bandMask);
        if (lteBand >= 0)
            QCOMPARE(quint64(NetConfigWrites::writtenRecord().lteBand), lteBandMask);
        // The record shows what the page sent and this shows what the card took over. The
        // service's own indexes are checked below as well, since they are what the page treats as
        // the current choice after a successful write.
        QCOMPARE(SimCard::get("acqOrderCode").toString(), code);
        QVERIFY(!applyButton(page)->isEnabled());
        QCOMPARE(Access::orderIndex(page.service()), order);
        QCOMPARE(Access::bandIndex(page.service()), band);
        QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});
    }

    void applyStoresTheCheckBoxesAndReportsTheRoamingChange()
    {
        // The offering keys and the stored values are set before opening. Roaming starts checked
        // and auto dial unchecked, so one click on each reverses both and the stored results
        // differ from the start in opposite directions.
        offerBothCheckBoxes();
        CommonUtils::SetSettings("IMSIROAM", "enable", "true");
        CommonUtils::SetSettings("AUTODIALONSTART", "enable", "false");
        PageHarness page;
        QVERIFY(page.open());
        auto* roaming = page.find<QCheckBox>("NetSettingUI_CheckBoxRoaming");
        auto* dialup = page.find<QCheckBox>("NetSettingUI_CheckBoxDialup");
        QVERIFY(roaming->isVisible() && roaming->isChecked());
        QVERIFY(dialup->isVisible() && !dialup->isChecked());

        PageHarness::click(roaming);
        PageHarness::click(dialup);
        // No order or band was touched, so the check boxes alone are enough to enable Apply.
        QVERIFY(applyButton(page)->isEnabled());
        clickApply(page);
        QCOMPARE(CommonUtils::GetSettings("IMSIROAM", "enable"), QString("false"));
        QCOMPARE(CommonUtils::GetSettings("AUTODIALONSTART", "enable"), QString("true"));
        const QList<StandInPost> first = postsTo(CLSID_NETSETTING_NOTIFY);
        // Two posts for two changed boxes, but they are not one per box: the first belongs to the
        // configuration write and the second to roaming. The auto dial change is stored without a
        // message. The order of the two posts is part of the check.
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].id, (unsigned int)HOST_MSG_NETSETTING_CHANGED);
        QCOMPARE(first[1].id, (unsigned int)HOST_MSG_ROAMING_CHECK_CHANGED);
        // wParam carries the new roaming state, 0 for unchecked here and 1 after the third Apply.
        QCOMPARE(first[1].wParam, 0u);
        QCOMPARE(first[1].lParam, 0u);

        // Applying again without touching the box reports only the write.
        StandInSiblings::clearPosts();
        // The order change is needed to enable Apply again. That no roaming message follows shows
        // that the state is compared with the last applied one, not with the one at opening, which
        // was checked.
        orderCombo(page)->setCurrentIndex(2);
        clickApply(page);
        QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});

        StandInSiblings::clearPosts();
        PageHarness::click(roaming);
        clickApply(page);
        const QList<StandInPost> third = postsTo(CLSID_NETSETTING_NOTIFY);
        QCOMPARE(third.size(), 2);
        QCOMPARE(third[1].wParam, 1u);
        QCOMPARE(CommonUtils::GetSettings("IMSIROAM", "enable"), QString("true"));
    }

    // The feature columns decide whether a box is shown, the value columns whether it is checked.
    // With nothing stored, roaming starts checked and auto dial unchecked. "0" clears the roaming
    // box, while "FALSE" in capitals leaves it checked. The checked columns of a hidden box are
    // placeholders that are not compared.
    void checkBoxesFollowTheHostSettings_data()
    {
        QTest::addColumn<QString>("roamFeature");
        QTest::addColumn<QString>("dialFeature");
        QTest::addColumn<QString>("roamValue");
        QTest::addColumn<QString>("dialValue");
        QTest::addColumn<bool>("roamShown");
        QTest::addColumn<bool>("dialShown");
        QTest::addColumn<bool>("roamChecked");
        QTest::addColumn<bool>("dialChecked");
        QTest::newRow("not offered") << ""
                                     << ""
                                     << ""
                                     << "" << false << false << false << false;
        QTest::newRow("offered, defaults") << "1"
                                           << "1"
                                           << ""
                                           << "" << true << true << true << false;
        QTest::newRow("offered, stored") << "1"
                                         << "1"
                                         << "0"
                                         << "1" << true << true << false << true;
        QTest::newRow("only roaming") << "1"
                                      << "0"
                                      << "FALSE"
                                      << "true" << true << false << true << false;
    }
    void checkBoxesFollowTheHostSettings()
    {
        QFETCH(QString, roamFeature);
        QFETCH(QString, dialFeature);
        QFETCH(QString, roamValue);
        QFETCH(QString, dialValue);
        QFETCH(bool, roamShown);
        QFETCH(bool, dialShown);
        QFETCH(bool, roamChecked);
        QFETCH(bool, dialChecked);
        CommonUtils::SetSettings("ROAMINGCHECK", "enable", roamFeature);
        CommonUtils::SetSettings("AUTODIALONSTART", "checkbox", dialFeature);
        CommonUtils::SetSettings("IMSIROAM", "enable", roamValue);
        CommonUtils::SetSettings("AUTODIALONSTART", "enable", dialValue);
        PageHarness page;
        QVERIFY(page.open());
        auto* roaming = page.find<QCheckBox>("NetSettingUI_CheckBoxRoaming");
        auto* dialup = page.find<QCheckBox>("NetSettingUI_CheckBoxDialup");
        QCOMPARE(roaming->isVisible(), roamShown);
        QCOMPARE(dialup->isVisible(), dialShown);
        // The state is compared just for a box that is shown; a hidden one has no state the user
        // could see.
        if (roamShown)
            QCOMPARE(roaming->isChecked(), roamChecked);
        if (dialShown)
            QCOMPARE(dialup->isChecked(), dialChecked);
    }

    // Neither box is offered here, so Apply must leave both settings as they were: the stored
    // "true" survives, and the roaming value, which was never set, is not created from the box's
    // default.
    void hiddenAutoDialBoxIsNotStored()
    {
        CommonUtils::SetSettings("AUTODIALONSTART", "enable", "true");
        PageHarness page;
        QVERIFY(page.open());
        orderCombo(page)->setCurrentIndex(2);
        clickApply(page);
        QCOMPARE(CommonUtils::GetSettings("AUTODIALONSTART", "enable"), QString("true"));
        QCOMPARE(CommonUtils::GetSettings("IMSIROAM", "enable"), QString());
    }

    void failedWriteShowsSaveFailedAndKeepsApply()
    {
        PageHarness page;
        QVERIFY(page.open());
        chooseOrder(page, "03");
        // Armed after opening, so the failure hits the write made by Apply. One failure is enough
        // for the click, and the retry further down then gets through.
        SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx");
        HostTestHooks::clearAskedMessageBoxes();
        // The one answer closes the failure message. Apply asks nothing beforehand, so no second
        // answer is needed.
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        clickApply(page);

        const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, TestSupport::text("IDS_PROMPT"));
        QCOMPARE(asked[0].text, TestSupport::text("IDS_SAVE_FAILED"));
        QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "", ""}));
        QCOMPARE(asked[0].parent, page.mainWindow());
        // The choice stays pending: Apply remains enabled, while the card and the service keep the
        // old order "00" at index 0. That is why the retry below needs no new selection.
        QVERIFY(applyButton(page)->isEnabled());
        QCOMPARE(SimCard::get("acqOrderCode").toString(), QString("00"));
        QCOMPARE(Access::orderIndex(page.service()), 0);
        // The receiver hears of the attempt anyway.
        QCOMPARE(PageHarness::postedIds(CLSID_NETSETTING_NOTIFY), QList<unsigned int>{HOST_MSG_NETSETTING_CHANGED});

        // The retry succeeds.
        clickApply(page);
        QCOMPARE(SimCard::get("acqOrderCode").toString(), QString("03"));
        QVERIFY(!applyButton(page)->isEnabled());
    }

    void unknownCurrentOrderIsReplacedByTheFirstEntry_data()
    {
        // The written column is the first entry of the card's table: "00" for LTE orders and
        // "0201" for syscfg orders. Each current value is missing from the table of its card.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("written");
        QTest::newRow("lte order not in the table") << "lte"
                                                    << "01"
                                                    << "00";
        QTest::newRow("syscfg order not in the table") << "wcdma"
                                                       << "05"
                                                       << "0201";
    }
    void unknownCurrentOrderIsReplacedByTheFirstEntry()
    {
        QFETCH(QString, profile);
        QFETCH(QString, current);
        QFETCH(QString, written);
        SimCard::loadProfile(profile);
        SimCard::set("acqOrderCode", current);
        PageHarness page;
        QVERIFY(page.open());
        // All reads succeed here, so the page may correct the order while opening, with one write
        // and without asking. The corrected order then counts as current, which leaves nothing
        // pending and Apply disabled.
        QCOMPARE(PageHarness::configurationWrites(), 1);
        QCOMPARE(PageHarness::writtenOrderCode(), written);
        QCOMPARE(SimCard::get("acqOrderCode").toString(), written);
        QCOMPARE(orderCombo(page)->currentIndex(), 0);
        QCOMPARE(Access::orderIndex(page.service()), 0);
        QVERIFY(!applyButton(page)->isEnabled());
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());

        // Known from now on: reopening writes nothing more.
        page.tearDown();
        // The write count is not tied to the harness and goes on across both pages, so it stays at
        // 1 when the second opening finds a known order.
        PageHarness again;
        QVERIFY(again.open());
        QCOMPARE(PageHarness::configurationWrites(), 1);
    }

    void pageShowsTheModemsCurrentChoice()
    {
        // All three values differ from the first entry, so a combo left at its default is noticed.
        // The masks are hexadecimal text: "40" is bit 6, which is LTE Band 7, and "0201" stands at
        // index 3 of the order table.
        SimCard::set("acqOrderCode", "0201");
        SimCard::set("band", "400000");
        SimCard::set("lteBand", "40");
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(orderCombo(page)->currentIndex(), 3);
        QCOMPARE(bandCombo(page)->currentText(), QString("WCDMA 2100"));
        QCOMPARE(lteBandCombo(page)->currentText(), QString("LTE Band 7"));
        // An order that the table knows is shown and not written back.
        QCOMPARE(PageHarness::configurationWrites(), 0);
    }

    void leavingWithoutPendingChoiceAsksNothing()
    {
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(page.leavePage());
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
        QCOMPARE(PageHarness::configurationWrites(), 0);
    }

    // Yes writes the choice, so card and combo both end at "03", index 2. No and closing the box
    // are treated alike: the card keeps "00" and the combo goes back to index 0. Leaving is
    // allowed in all three rows, and no choice stays pending.
    void leavingWithPendingChoiceAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("cardOrder");
        QTest::addColumn<int>("shownOrder");
        QTest::newRow("yes applies") << int(HOST_MSGBOX_FIRST) << "03" << 2;
        QTest::newRow("no re-reads") << int(HOST_MSGBOX_SECOND) << "00" << 0;
        QTest::newRow("closed re-reads") << int(HOST_MSGBOX_CLOSED) << "00" << 0;
    }
    void leavingWithPendingChoiceAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, cardOrder);
        QFETCH(int, shownOrder);
        PageHarness page;
        QVERIFY(page.open());
        chooseOrder(page, "03");
        HostTestHooks::queueMessageBoxAnswers({answer});
        QVERIFY(page.leavePage());

        const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].icon, int(QMessageBox::Question));
        QCOMPARE(asked[0].text, TestSupport::text("IDS_SETTING_QUERY_USER_TO_SAVE"));
        QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_YES", "IDS_NO", ""}));
        QCOMPARE(SimCard::get("acqOrderCode").toString(), cardOrder);
        QCOMPARE(orderCombo(page)->currentIndex(), shownOrder);
        QVERIFY(!applyButton(page)->isEnabled());
    }

    void leavingStaysWhenTheAgreedWriteFails()
    {
        PageHarness page;
        QVERIFY(page.open());
        chooseOrder(page, "03");
        SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx");
        // Two boxes appear in turn and use the answers in this order: the first agrees to save,
        // the second closes the failure message.
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST, HOST_MSGBOX_FIRST});
        QVERIFY(!page.leavePage());
        QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 2);
        QCOMPARE(HostTestHooks::askedMessageBoxes()[1].text, TestSupport::text("IDS_SAVE_FAILED"));
        // The page may not be left while an agreed write has not gone through, and the choice
        // stays pending for another try.
        QVERIFY(applyButton(page)->isEnabled());
    }

    // Every card whose page shows the network type tab: OK saves the pending
    // choice exactly as Apply does, and a failed write keeps the dialog open
    // with the failure message. An unidentified card (product type 3) gets
    // the WCDMA layout and is filled like one.
    void okAppliesThePendingChoice_data()
    {
        // A product type of -1 keeps what the profile sets. The code is what combo index 2 stands
        // for on the card: "03" in the LTE table, "01" in the syscfg tables.
        QTest::addColumn<QString>("profile");
        QTest::addColumn<int>("productType");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fail");
        const struct
        {
            const char* name;
            const char* profile;
            int productType;
            const char* code;
        } cards[] = {
            {"lte", "lte", -1, "03"},
            {"wcdma", "wcdma", -1, "01"},
            {"tdscdma", "tdscdma", -1, "01"},
            {"unidentified", "wcdma", PRODUCT_TYPE_UNKNOWN, "01"},
        };
        // Pairs each card with a successful and a failing write, which makes eight rows named like
        // "lte, write fails".
        for (const auto& card : cards) {
            for (bool fail : {false, true})
                QTest::newRow(qPrintable(QString("%1, %2").arg(card.name, fail ? "write fails" : "written")))
                    << card.profile << card.productType << card.code << fail;
        }
    }
    void okAppliesThePendingChoice()
    {
        QFETCH(QString, profile);
        QFETCH(int, productType);
        QFETCH(QString, code);
        QFETCH(bool, fail);
        SimCard::loadProfile(profile);
        if (productType >= 0)
            QVERIFY(SimCard::set("productType", productType));
        PageHarness page;
        QVERIFY(page.open());
        // Confirms that the service took over the overridden type; otherwise the row would just
        // repeat the ordinary WCDMA case.
        if (productType >= 0)
            QCOMPARE(Access::productType(page.service()), productType);
        const QString before = SimCard::get("acqOrderCode").toString();
        const int writesBefore = PageHarness::configurationWrites();
        orderCombo(page)->setCurrentIndex(2);
        QVERIFY(applyButton(page)->isEnabled());
        if (fail) {
            SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx");
            // OK saves without asking first, so the failure message is the only box to answer,
            // unlike leaving the page, which needs two answers.
            HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        }
        HostTestHooks::clearAskedMessageBoxes();

        QCOMPARE(page.pressOk(), !fail);
        // The count and the written record cover attempts: both change even when the call fails,
        // while the card's own order tells whether the write took effect.
        QCOMPARE(PageHarness::configurationWrites(), writesBefore + 1);
        QCOMPARE(PageHarness::writtenOrderCode(), code);
        QCOMPARE(SimCard::get("acqOrderCode").toString(), fail ? before : code);
        QCOMPARE(applyButton(page)->isEnabled(), fail);
        const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
        QCOMPARE(asked.size(), fail ? 1 : 0);
        if (fail)
            QCOMPARE(asked[0].text, TestSupport::text("IDS_SAVE_FAILED"));
        // A failed write keeps the page in the dialog; a saved one lets it close.
        QCOMPARE(page.mainWidget()->parentWidget() == page.pageArea(), fail);
    }

    void returningToTheTabShowsTheModemsChoice()
    {
        PageHarness page;
        QVERIFY(page.open());
        auto* tabs = page.find<QTabWidget>("NetSettingUI_TabWidget");
        chooseOrder(page, "03");
        // Switching tabs with a pending choice asks the same question as leaving the page. This is
        // the answer No, which drops the choice.
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
        tabs->setCurrentIndex(1);
        PageHarness::settle();
        QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
        tabs->setCurrentIndex(0);
        PageHarness::settle();
        // Coming back shows the card's order "00" again instead of the dropped "03", and no write
        // was made on the way.
        QCOMPARE(orderCombo(page)->currentIndex(), 0);
        QVERIFY(!applyButton(page)->isEnabled());
        QCOMPARE(PageHarness::configurationWrites(), 0);
    }

    // The agreed write fails while switching tabs: the network type tab keeps
    // the choice and the registration tab is not read.
    void tabChangeRefusedByTheFailedWriteChangesNothing()
    {
        PageHarness page;
        QVERIFY(page.open());
        auto* tabs = page.find<QTabWidget>("NetSettingUI_TabWidget");
        chooseOrder(page, "03");
        SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx");
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST, HOST_MSGBOX_FIRST});
        // The number of calls to this card function stands for reading the registration tab.
        // Opening already caused some, so the check compares against this baseline, and the test
        // that it is above zero makes sure the function is counted at all.
        const int registrationReads = SimCard::callCount("KORV_NetSrv_GetCurPlmn");
        QVERIFY(registrationReads > 0); // opening the page read it
        tabs->setCurrentIndex(1);
        PageHarness::settle();
        QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 2);
        QCOMPARE(HostTestHooks::askedMessageBoxes()[1].text, TestSupport::text("IDS_SAVE_FAILED"));
        QCOMPARE(SimCard::callCount("KORV_NetSrv_GetCurPlmn"), registrationReads);
        // The combo keeps the choice "03" at index 2 although the card still has "00", so the user
        // can try again with Apply.
        QCOMPARE(orderCombo(page)->currentIndex(), 2);
        QVERIFY(applyButton(page)->isEnabled());
        QCOMPARE(SimCard::get("acqOrderCode").toString(), QString("00"));
    }

    // Switching the radio off locks the controls but does not stop the reading: the order combo
    // still gets its five entries and shows the card's order "03" at index 2.
    void radioOffDisablesButRefreshes()
    {
        SimCard::set("rfSwitch", QVariantList{1, 0});
        SimCard::set("acqOrderCode", "03");
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(Access::rfSwitchOff(page.service()));
        QVERIFY(!orderCombo(page)->isEnabled());
        QVERIFY(!bandCombo(page)->isEnabled());
        QVERIFY(!lteBandCombo(page)->isEnabled());
        QVERIFY(!applyButton(page)->isEnabled());
        QCOMPARE(orderCombo(page)->count(), 5);
        QCOMPARE(orderCombo(page)->currentIndex(), 2);

        // Radio back on: the next enable unlocks the tab.
        SimCard::set("rfSwitch", QVariantList{1, 1});
        QCOMPARE(page.notify(HOST_MSG_ENABLE), 0);
        QVERIFY(!Access::rfSwitchOff(page.service()));
        QVERIFY(orderCombo(page)->isEnabled());
        QVERIFY(lteBandCombo(page)->isEnabled());
    }

    // At the baseline order "00" the band combos would be disabled with a SIM too, and Apply is
    // off after any opening without a change, so the order combo is the control that shows the
    // lock.
    void noSimOpensTheTabDisabled()
    {
        SimCard::set("simStatus", 255);
        PageHarness page;
        QVERIFY(page.open());
        QVERIFY(!orderCombo(page)->isEnabled());
        QVERIFY(!bandCombo(page)->isEnabled());
        QVERIFY(!lteBandCombo(page)->isEnabled());
        QVERIFY(!applyButton(page)->isEnabled());
    }
};

QTEST_MAIN(TestPageNetType)
#include "tst_page_nettype.moc"
