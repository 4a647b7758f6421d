// The shipped NetSettingConfig.xml against every simulated card: each card
// gets the page meant for it, with orders and bands the card accepts and a
// translated label for every entry.
#include "Change.h"
#include "ConfigTestWarnings.h"
#include "KorvSimControl.h"
#include "NetSettingConfigParse.h"
#include "TestSupport.h"

#include <QtTest>

namespace
{
// Fetches the singleton on every use. cleanup() destroys it after each test, so a stored pointer
// would dangle in the next one.
NetSettingConfigParse* config()
{
    return NetSettingConfigParse::GetInstance();
}

// "key=value" entries in key order, for readable comparisons.
QStringList entries(const QHash<QString, int>& table)
{
    QStringList result;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        result << it.key() + '=' + QString::number(it.value());
    // QHash has no defined order, so the list is sorted to make comparisons stable. Expected lists
    // must be written in the same order: COPS4=0 comes before PNN=0.
    result.sort();
    return result;
}

// QMap iterates in key order, so the result also shows the order of the entries, and a comparison
// with a literal list checks both values and order.
QStringList valuesOf(const QMap<QString, ST_ITEM>* table)
{
    QStringList values;
    for (const ST_ITEM& item : *table)
        values << item.strValue;
    return values;
}

// Masks are compared as numbers so that letter case and leading zeros do not matter: "0080" and
// "80" both give 128. Text that is not hexadecimal gives 0.
quint64 mask(const QString& hex)
{
    return hex.toULongLong(nullptr, 16);
}

// The card reports its bands as a list of maps with the mask as hexadecimal text under "band". An
// unset key gives an empty list, and then no overriding band can match.
QList<quint64> cardBandMasks(const QString& key)
{
    QList<quint64> masks;
    for (const QVariant& band : SimCard::get(key).toList())
        masks << mask(band.toMap().value("band").toString());
    return masks;
}

// The order code the syscfg code of an "order" item stands for.
QString syscfgOrderCode(const QString& value)
{
    // The value is read as hexadecimal, so "E" becomes 14 and gives "02", while "D" becomes 13 and
    // gives "01". An unknown value gives an empty string, which the caller then fails to find
    // among the supported orders.
    switch (value.toUInt(nullptr, 16)) {
    case 1:
        return QStringLiteral("0102");
    case 2:
        return QStringLiteral("0201");
    case 13:
        return QStringLiteral("01");
    case 14:
        return QStringLiteral("02");
    default:
        return QString();
    }
}

// A band list that overrides the card's own holds only masks the card knows.
void checkOverridingBands(const QMap<QString, ST_ITEM>* table, _EN_CONFIGTYPE level, const QString& cardKey)
{
    // At the common level the file's list only stands in for a card without its own, so there is
    // nothing to compare it with.
    if (level == EN_CONFIGTYPE_COMMON)
        return;
    const QList<quint64> known = cardBandMasks(cardKey);
    // The whole mask must match one the card reports. A combination of two known masks fails
    // unless the card lists that combination too.
    for (const ST_ITEM& item : *table)
        QVERIFY2(known.contains(mask(item.strValue)), qPrintable(cardKey + ": " + item.strValue));
}

// Gathers the tables whose items carry labels. A null argument means that the level is not wanted.
// The caller dereferences every pointer unchecked, so a table without entries must come back as an
// empty map and not as null.
QList<const QMap<QString, ST_ITEM>*> itemTables()
{
    return {config()->GetNetworkAccOrder(), config()->GetBandList(nullptr), config()->GetLteBandList(nullptr),
            config()->GetSyscfgexOrderType(nullptr), config()->GetCdmaModes()};
}

// Both lists are in sorted order because entries() sorts what they are compared with.
const QStringList kStandardPages{"BandVisible=1", "NetSearch=1", "NetSelect=0", "NetType=1"};
const QStringList kSwitchesOff{"2G3GSEPARATE=0", "COPS4=0", "PNN=0"};
}

// The data-driven tests apply general rules to every profile, while the tests named after a card
// pin down its exact pages, orders and bands. A change to the shipped file can therefore satisfy
// the rules and still need new expected values in a card test.
class TestShippedConfig : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsWithoutWarning_data();
    void loadsWithoutWarning();
    void everyLabelIsTranslated_data();
    void everyLabelIsTranslated();
    void ordersAndBandsFitTheCard_data();
    void ordersAndBandsFitTheCard();

    void wcdmaCard();
    void lteCard();
    void tdscdmaCard();
    void cdmaCard();
    void multiModeCard();
    void cardNotListed();

private:
    void loadFor(const QString& profile);
};

void TestShippedConfig::init()
{
    // Capturing starts before any file is loaded, so the warnings of the whole load are seen.
    ConfigTestWarnings::start();
}

// The parser is a singleton and the language is global, so both would carry over into the next
// test. everyLabelIsTranslated() ends in Chinese, which is why English is set again.
void TestShippedConfig::cleanup()
{
    ConfigTestWarnings::stop();
    NetSettingConfigParse::Destroy();
    Change::SetLanguage(QStringLiteral("en"));
}

// The card must be set up before the file is loaded, because the load picks the settings that fit
// the present card. A failed QVERIFY leaves this helper but not the test that called it.
void TestShippedConfig::loadFor(const QString& profile)
{
    TestSupport::resetEnvironment(profile);
    QVERIFY(config()->LoadFile(QStringLiteral("NetSettingConfig.xml")));
}

// One row per profile the simulated card ships.
static void addProfileRows()
{
    QTest::addColumn<QString>("profile");
    const QStringList profiles = SimCard::profileNames();
    // Five profiles have a test of their own below. The check also keeps the data-driven tests
    // from passing with no rows at all.
    QVERIFY(profiles.size() >= 5);
    for (const QString& profile : profiles)
        QTest::newRow(qPrintable(profile)) << profile;
}

void TestShippedConfig::loadsWithoutWarning_data()
{
    addProfileRows();
}

void TestShippedConfig::loadsWithoutWarning()
{
    QFETCH(QString, profile);
    loadFor(profile);
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // warnings that differ.
    QCOMPARE(ConfigTestWarnings::all(), QStringList());
    QCOMPARE(config()->GetDeviceName(), SimCard::get("deviceName").toString());
}

void TestShippedConfig::everyLabelIsTranslated_data()
{
    addProfileRows();
}

void TestShippedConfig::everyLabelIsTranslated()
{
    QFETCH(QString, profile);
    loadFor(profile);
    // The labels are collected once and then looked up in both languages, so a key missing from
    // just one translation is found as well.
    QStringList keys;
    for (const QMap<QString, ST_ITEM>* table : itemTables()) {
        for (auto it = table->cbegin(); it != table->cend(); ++it) {
            QVERIFY2(!it.value().strLangID.isEmpty(), qPrintable("no label for item " + it.key()));
            keys << it.value().strLangID;
        }
    }
    for (const QString language : {"en", "zh_CN"}) {
        QVERIFY(Change::SetLanguage(language));
        for (const QString& key : keys) {
            const QString text = TestSupport::text(key);
            // A text equal to its key counts as untranslated, as does an empty one.
            QVERIFY2(!text.isEmpty() && text != key, qPrintable(language + ": " + key));
        }
    }
}

void TestShippedConfig::ordersAndBandsFitTheCard_data()
{
    addProfileRows();
}

// Lists that override the card's own (device or customize level) only hold
// what the card accepts; syscfg orders stand for codes the card supports.
void TestShippedConfig::ordersAndBandsFitTheCard()
{
    QFETCH(QString, profile);
    loadFor(profile);
    const QStringList supported = SimCard::get("supportedOrders").toStringList();

    // These values are checked whatever level they come from. For example, "2" stands for "0201",
    // which must be among the card's supported orders. A card without such orders has an empty
    // table and passes.
    for (const ST_ITEM& item : *config()->GetNetworkAccOrder())
        QVERIFY2(supported.contains(syscfgOrderCode(item.strValue)), qPrintable("order " + item.strValue));

    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    const QMap<QString, ST_ITEM>* lteOrders = config()->GetSyscfgexOrderType(&level);
    // LTE codes already have the card's own form and need no translation, unlike the syscfg values
    // above. A common list is skipped because it does not override the card.
    if (level != EN_CONFIGTYPE_COMMON) {
        for (const ST_ITEM& item : *lteOrders)
            QVERIFY2(supported.contains(item.strValue), qPrintable("LTE order " + item.strValue));
    }

    // The call overwrites level, so the same variable serves each list in turn, and each check
    // must follow its own call.
    const QMap<QString, ST_ITEM>* bands = config()->GetBandList(&level);
    checkOverridingBands(bands, level, "bands");
    const QMap<QString, ST_ITEM>* lteBands = config()->GetLteBandList(&level);
    checkOverridingBands(lteBands, level, "lteBands");
}

void TestShippedConfig::wcdmaCard()
{
    loadFor("wcdma");
    QCOMPARE(entries(config()->GetPageList()), kStandardPages);
    QCOMPARE(entries(config()->GetFunctionsList()), kSwitchesOff);
    QCOMPARE(entries(config()->GetNetSearchList()), QStringList{"processRegfailure=3"});
    // 3G preferred, 2G preferred, 3G only, 2G only.
    QCOMPARE(valuesOf(config()->GetNetworkAccOrder()), (QStringList{"2", "1", "E", "D"}));
    QCOMPARE(config()->GetOrderType(), EN_CONFIGTYPE_DEVICE);
    // The card's own band list is preferred; the file's stands in for none.
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_CUSTOMIZE;
    // The level starts at a value other than the expected one, so the next check passes only if
    // the call really wrote it.
    QCOMPARE(config()->GetBandList(&level)->first().strLangID, QStringLiteral("IDS_BAND_ALL"));
    QCOMPARE(level, EN_CONFIGTYPE_COMMON);
    QVERIFY(config()->GetCdmaModes()->isEmpty());
    QVERIFY(config()->GetDescribe().isEmpty());
}

void TestShippedConfig::lteCard()
{
    loadFor("lte");
    QCOMPARE(entries(config()->GetPageList()), kStandardPages);
    // The operator customisation offers automatic registration after a failure.
    QCOMPARE(entries(config()->GetNetSearchList()), QStringList{"processRegfailure=2"});
    QVERIFY(!config()->GetDescribe().isEmpty());

    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    const QStringList codes = valuesOf(config()->GetSyscfgexOrderType(&level));
    QCOMPARE(level, EN_CONFIGTYPE_DEVICE);
    QCOMPARE(codes, (QStringList{"00", "030201", "0201", "03", "02", "01"}));
    // The card may report its orders in another sequence than the file offers them, so sorted
    // copies are compared. The sequence shown to the user was checked just before.
    QStringList reported = SimCard::get("lteOrders").toStringList();
    QStringList offered = codes;
    reported.sort();
    offered.sort();
    QCOMPARE(offered, reported);

    const QMap<QString, ST_ITEM>* lteBands = config()->GetLteBandList(&level);
    QCOMPARE(level, EN_CONFIGTYPE_DEVICE);
    QList<quint64> masks;
    for (const QString& value : valuesOf(lteBands))
        masks << mask(value);
    // Unlike the orders, the bands are compared unsorted: the file must list the same masks as the
    // card and in the same sequence.
    QCOMPARE(masks, cardBandMasks("lteBands"));
    QCOMPARE(lteBands->first().strLangID, QStringLiteral("IDS_LTEBAND_ALL"));
}

void TestShippedConfig::tdscdmaCard()
{
    loadFor("tdscdma");
    QCOMPARE(entries(config()->GetPageList()),
             (QStringList{"BandVisible=0", "NetSearch=1", "NetSelect=0", "NetType=1"}));
    // The order values are those of the WCDMA card; what sets this card apart is the label. Its
    // band page is hidden, which goes with the empty band list checked below.
    QCOMPARE(valuesOf(config()->GetNetworkAccOrder()), (QStringList{"2", "1", "E", "D"}));
    QCOMPARE(config()->GetNetworkAccOrder()->first().strLangID, QStringLiteral("IDS_ORDER_TDSCDMA_PREFERRED"));
    QVERIFY(config()->GetBandList(nullptr)->isEmpty());
    QCOMPARE(entries(config()->GetNetSearchList()), QStringList{"processRegfailure=3"});
    QCOMPARE(entries(config()->GetFunctionsList()), kSwitchesOff);
}

void TestShippedConfig::cdmaCard()
{
    loadFor("cdma");
    // The page switches are the reverse of the standard ones, and BandVisible is missing
    // altogether instead of being 0.
    QCOMPARE(entries(config()->GetPageList()), (QStringList{"NetSearch=0", "NetSelect=1", "NetType=0"}));
    QStringList labels;
    for (const ST_ITEM& item : *config()->GetCdmaModes())
        labels << item.strLangID;
    QCOMPARE(labels, (QStringList{"IDS_CDMA_MODE_CDMA_ONLY", "IDS_CDMA_MODE_EVDO_ONLY", "IDS_CDMA_MODE_HYBRID"}));
    QVERIFY(config()->GetNetworkAccOrder()->isEmpty());
    QVERIFY(config()->GetFunctionsList().isEmpty());
}

void TestShippedConfig::multiModeCard()
{
    loadFor("multimode");
    QVERIFY(config()->IsMultiModeCard());
    const QStringList wcdmaMode = entries(config()->GetWCDMAVisiblePage());
    // Only these entries are required. Others may be present in the table without failing the
    // test.
    for (const QString entry : {"ShowDualModeNetType=1", "ShowDualModeNetSearch=1", "BandVisible=1"})
        QVERIFY2(wcdmaMode.contains(entry), qPrintable(entry));
    QVERIFY(entries(config()->GetCDMAVisiblePage()).contains("ShowDualModeNetSelect=1"));
    QCOMPARE(entries(config()->GetWCDMAFunction()), kSwitchesOff);
    QCOMPARE(config()->GetCdmaModes()->size(), 3);

    // The operator restricts the LTE orders; the logic adds the automatic one.
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    const QMap<QString, ST_ITEM>* lteOrders = config()->GetSyscfgexOrderType(&level);
    QCOMPARE(level, EN_CONFIGTYPE_CUSTOMIZE);
    QCOMPARE(valuesOf(lteOrders), (QStringList{"03", "0201", "02"}));
    // An entry stored under the key AUTO has to sort ahead of the operator's entries to come
    // first. Strings compare by character code, so a key that begins with a digit would sort
    // before it and fail here.
    QVERIFY(QStringLiteral("AUTO") < lteOrders->firstKey());
    QVERIFY(!config()->GetDescribe().isEmpty());
}

// A card the file does not name still gets the common page of its kind.
void TestShippedConfig::cardNotListed()
{
    TestSupport::resetEnvironment("lte");
    // The names are replaced after the reset, which sets up the profile, and before the load,
    // which reads them. loadFor() leaves no room for this step between the two.
    SimCard::set("deviceName", "KV-X999");
    SimCard::set("customizeName", "KV_UNKNOWN");
    QVERIFY(config()->LoadFile(QStringLiteral("NetSettingConfig.xml")));
    QCOMPARE(entries(config()->GetPageList()), kStandardPages);
    // The common order list has three entries; the "1" that the WCDMA card gets is not among them.
    QCOMPARE(valuesOf(config()->GetNetworkAccOrder()), (QStringList{"2", "E", "D"}));
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_CUSTOMIZE;
    QCOMPARE(config()->GetSyscfgexOrderType(&level)->size(), 6);
    QCOMPARE(level, EN_CONFIGTYPE_COMMON);
    // The value is the common 3 and not the 2 that the listed LTE card gets from its operator
    // entry, so no customisation has been applied to the unknown name.
    QCOMPARE(entries(config()->GetNetSearchList()), QStringList{"processRegfailure=3"});
}

QTEST_MAIN(TestShippedConfig)
#include "tst_shipped_config.moc"
