// The configuration reader over small inline documents: which modules apply
// to the connected card, which tables they fill, how sections override each
// other, and what bad files do.
#include "CommonUtils.h"
#include "ConfigTestWarnings.h"
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetSettingConfigParse.h"
#include "PluginTraces.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
using namespace ConfigXml;

// The bare name passed to LoadFile. GetLoadFileName is compared with this same text, so it reports
// the name as given, while warnings and the summary line carry the full path under the plugin
// folder.
const QString kFileName = QStringLiteral("NetSettingConfig.xml");

// Fetches the singleton anew on every call. Tests destroy it in cleanup() and sometimes between
// two loads, so a pointer kept across a Destroy() would dangle.
NetSettingConfigParse* config()
{
    return NetSettingConfigParse::GetInstance();
}

// An item list with items named `names`, each valued and labelled after its name.
QString items(const QString& tag, const QStringList& names)
{
    // Value and label are derived from the name, so a test can tell from a table entry which item
    // filled it: "10" gives value "v10" and label "IDS_10".
    QList<Item> entries;
    for (const QString& name : names)
        entries.append({name, QLatin1Char('v') + name, QStringLiteral("IDS_") + name});
    return list(tag, entries);
}

// A visible list with a single item. Tests use the item as a marker: the number found in a page
// list afterwards tells which module supplied it.
QString visible(const QString& name, int value)
{
    return switches(QStringLiteral("visible"), {{name, QString::number(value)}});
}

// Stores the text as the plugin's configuration and reads it into the current singleton. It does
// not destroy the object first, so a second load() in one test runs over the tables the first one
// left, which the reload tests rely on.
bool load(const QString& xml)
{
    TestSupport::usePluginConfig(xml);
    return config()->LoadFile(kFileName);
}

// Sets the four facts a load asks the card for. A failing QVERIFY returns from this helper only:
// the test is marked as failed, but its remaining lines still run.
void setCard(const QString& deviceName, const QString& customizeName, int productType, bool multiMode)
{
    QVERIFY(SimCard::set(QStringLiteral("deviceName"), deviceName));
    QVERIFY(SimCard::set(QStringLiteral("customizeName"), customizeName));
    QVERIFY(SimCard::set(QStringLiteral("productType"), productType));
    QVERIFY(SimCard::set(QStringLiteral("multiMode"), multiMode));
}

// The default identity of the single-mode tests. Device modules must be named KV-W210 and
// customize modules KV_STANDARD to match it; productType is 0 for WCDMA, 1 for CDMA, 2 for
// TD-SCDMA and 3 for a card not identified.
void setSingleModeCard(int productType)
{
    setCard(QStringLiteral("KV-W210"), QStringLiteral("KV_STANDARD"), productType, false);
}

// The identity of the multi-mode tests: device modules match as KV-M800 and customize modules as
// KV_BRIGHTNET. The product type is 0, yet the CDMA common module applies too, because multi-mode
// reads a module for both modes.
void setMultiModeCard()
{
    setCard(QStringLiteral("KV-M800"), QStringLiteral("KV_BRIGHTNET"), 0, true);
}

// Maps a list tag to the getter of the table it fills, and optionally reports in `level` which
// section filled that table last. For a tag without a level the caller's variable is left as it
// was.
const QMap<QString, ST_ITEM>* itemTable(const QString& tag, _EN_CONFIGTYPE* level = nullptr)
{
    _EN_CONFIGTYPE ignored;
    // Callers that want only the table pass no level, so the getters are given a throwaway
    // variable to write to.
    _EN_CONFIGTYPE* type = level ? level : &ignored;
    if (tag == QLatin1String("band"))
        return config()->GetBandList(type);
    if (tag == QLatin1String("lteband"))
        return config()->GetLteBandList(type);
    if (tag == QLatin1String("lteorder"))
        return config()->GetSyscfgexOrderType(type);
    // The order table has its level behind a separate getter, unlike the three above that return
    // both in one call.
    if (tag == QLatin1String("order")) {
        *type = config()->GetOrderType();
        return config()->GetNetworkAccOrder();
    }
    // Every other tag ends here, not just "netselect", so a misspelled tag in a test silently
    // reads this table. No level is written on this path.
    return config()->GetCdmaModes();
}

// QMap hands out its keys in ascending text order, so an expected list must be written sorted, not
// in the order of the items in the file.
QStringList keysOf(const QString& tag)
{
    return itemTable(tag)->keys();
}

// The expected content of an integer table that holds exactly one entry. Comparing whole tables
// with it also proves that no other name slipped in.
QHash<QString, int> hashOf(const QString& name, int value)
{
    QHash<QString, int> table;
    table.insert(name, value);
    return table;
}

// Loads a file of exactly these bytes.
bool loadBytes(const QByteArray& bytes)
{
    // The helper is called with an empty text only to obtain the path of the configuration; the
    // file is then overwritten with raw bytes, so no text conversion can repair or change the
    // bytes under test.
    QFile file(TestSupport::usePluginConfig(QString()));
    // A short write counts as a failure. A test that expects the load itself to fail must
    // therefore also check the warning, as encodingErrorAtTheBadByte() does, or a failed write
    // would look like the expected result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    // Closing flushes the buffered bytes; the reader opens the file by its path and would
    // otherwise see it incomplete.
    file.close();
    return config()->LoadFile(kFileName);
}

// Everything an observer hears, one line each, with the module it heard it
// in ("" outside a module).
class Transcript : public NetSettingConfigObserver
{
public:
    // Two parallel lists: modules[i] is the module in which lines[i] was heard. Only add() appends
    // to them, always one entry to each, and inModules() depends on their equal length.
    QStringList lines;
    QStringList modules;

    void refused(const QString& reason) override { add("refused " + reason); }
    void parseError(const ConfigPosition& at, const QString& message) override { add(place(at) + " error " + message); }
    void group(const ConfigPosition& at, QStringView name, bool known) override
    {
        // Cleared before the line is added, so the group line itself counts as heard outside a
        // module, even when another module came just before it.
        m_module.clear();
        add(place(at) + " group " + name.toString() + (known ? "" : " unknown"));
    }
    void module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                ModuleFate fate) override
    {
        // Set before the line is added, so the line announcing a module belongs to that module.
        // There is no callback for a module's end: the name stays current until the next module or
        // group is announced.
        m_module = name.toString();
        add(place(at) + QStringLiteral(" module %1 %2 %3 %4").arg(group, m_module, type.toString()).arg(int(fate)));
    }
    void list(const ConfigPosition& at, QLatin1String tag, QStringView scope) override
    {
        add(place(at) + " list " + tag + " " + scope.toString());
    }
    void item(const ConfigPosition& at, QLatin1String tag, QStringView name, QStringView value, QStringView langId,
              bool known) override
    {
        // Gives a line such as "item band all=3FFFFFFF IDS_B 1" after the place; the closing digit
        // is the `known` flag, 1 or 0. Value and label are included so that two transcripts differ
        // when only one of these does.
        add(place(at)
            + QStringLiteral(" item %1 %2=%3 %4 %5")
                  .arg(tag, name.toString(), value.toString(), langId.toString())
                  .arg(known));
    }
    void listEnd(const ConfigPosition& at, QLatin1String tag, int items) override
    {
        add(place(at) + QStringLiteral(" end %1 %2").arg(tag).arg(items));
    }
    void skipped(const ConfigPosition& at, QStringView element, QLatin1String where, bool known) override
    {
        add(place(at) + QStringLiteral(" skipped %1 in %2 %3").arg(element.toString(), where).arg(known));
    }

    // The lines heard in modules named one of `names`.
    QStringList inModules(const QStringList& names) const
    {
        // Picks lines by the module recorded at the same index and keeps their order. Passing an
        // empty name selects the lines heard outside any module.
        QStringList result;
        for (int i = 0; i < lines.size(); ++i)
            if (names.contains(modules.at(i)))
                result << lines.at(i);
        return result;
    }

private:
    static QString place(const ConfigPosition& at)
    {
        // Line, column and offset as in "4:25@80". All three are part of each recorded line, so
        // two transcripts are equal only if every event was reported at the same place.
        return QStringLiteral("%1:%2@%3").arg(at.line).arg(at.column).arg(at.offset);
    }
    void add(const QString& line)
    {
        lines << line;
        modules << m_module;
    }
    QString m_module;
};

// Every table the page asks for, as text.
QStringList tablesOf(NetSettingConfigParse* parse)
{
    // Each table becomes one string at a fixed position in the result, so two loads can be
    // compared with a single QCOMPARE whose failure shows the differing table as text.
    QStringList tables;
    auto integers = [&](const QHash<QString, int>& table) {
        QStringList entries;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            entries << it.key() + '=' + QString::number(it.value());
        // QHash iterates in no defined order, and two equal tables may list their entries
        // differently; sorting makes equal tables give equal text.
        entries.sort();
        tables << entries.join(' ');
    };
    auto itemsOf = [&](const QMap<QString, ST_ITEM>* table, int level) {
        // The level comes first, so two tables with the same items but filled from different
        // sections do not compare equal. The items need no sorting because QMap is already
        // ordered.
        QStringList entries{QString::number(level)};
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            entries << it.key() + '=' + it.value().strValue + '/' + it.value().strLangID;
        tables << entries.join(' ');
    };
    _EN_CONFIGTYPE band, lteBand, lteOrder;
    // The getters write the levels through the pointers, so they are called in statements of their
    // own. Inside one call such as itemsOf(GetBandList(&band), band) the argument `band` could be
    // read before it is written.
    const auto* bands = parse->GetBandList(&band);
    const auto* lteBands = parse->GetLteBandList(&lteBand);
    const auto* lteOrders = parse->GetSyscfgexOrderType(&lteOrder);
    itemsOf(bands, band);
    itemsOf(lteBands, lteBand);
    itemsOf(lteOrders, lteOrder);
    itemsOf(parse->GetNetworkAccOrder(), parse->GetOrderType());
    // This table has no getter for a level here, so a constant 0 stands in its place and keeps the
    // format the same as for the others.
    itemsOf(parse->GetCdmaModes(), 0);
    for (const auto& table :
         {parse->GetFunctionsList(), parse->GetWCDMAFunction(), parse->GetPageList(), parse->GetWCDMAVisiblePage(),
          parse->GetCDMAVisiblePage(), parse->GetTDCDMAVisiblePage(), parse->GetNetSearchList()})
        integers(table);
    tables << parse->GetDescribe() << parse->GetLoadFileName();
    return tables;
}

const QVector<ConfigCard>& someCards()
{
    // One card of each product type, a multi-mode card, and a card that reported nothing. The last
    // one is customised as KV_OPALTE, one letter short of the KV_OPALTEL of the first, so a match
    // on a mere prefix would show up as a difference between loads.
    static const QVector<ConfigCard> cards{{"KV-L520", "KV_OPALTEL", PRODUCT_TYPE_WCDMA, false},
                                           {"KV-C150", "KV_STANDARD", PRODUCT_TYPE_CDMA, false},
                                           {"KV-T310", "KV_STANDARD", PRODUCT_TYPE_TDSCDMA, false},
                                           {"KV-M800", "KV_BRIGHTNET", PRODUCT_TYPE_WCDMA, true},
                                           {"", "", PRODUCT_TYPE_UNKNOWN, false},
                                           {"KV-W210", "KV_OPALTE", PRODUCT_TYPE_WCDMA, true}};
    return cards;
}

// Line and column named by the one parse-error warning issued.
QPair<int, int> parseErrorPosition()
{
    // A result of (-1,-1) means there was no such warning or more than one, and (-2,-2) that the
    // single warning named no place. Neither can be a real position, so a failing comparison tells
    // the cases apart.
    const QStringList errors = ConfigTestWarnings::containing(QStringLiteral("Error: "));
    if (errors.size() != 1)
        return {-1, -1};
    static const QRegularExpression position(QStringLiteral("Error: .* at line\\s+(\\d+)\\s*,\\s*column\\s+(\\d+)"));
    const QRegularExpressionMatch match = position.match(errors.first());
    if (!match.hasMatch())
        return {-2, -2};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}
}

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data supplies the rows for the slot of the same name without the suffix, and init() and
// cleanup() run around every single row, so no row sees the tables of another.
class TestConfigParse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freshObjectIsEmpty();
    void singletonLifetime();
    void identityComesFromTheCard();
    void identityBuffersHoldFullNames_data();
    void identityBuffersHoldFullNames();
    void unknownProductTypeValueIsNotIdentified();
    void identityCallsFailing_data();
    void identityCallsFailing();
    void failedProductTypeKeepsEarlierValue();
    void failedDeviceNameMatchesNamelessModule();

    void commonModuleByProductType_data();
    void commonModuleByProductType();
    void customizeModuleByProductType_data();
    void customizeModuleByProductType();
    void multiModeCommonModules();
    void multiModeDeviceModule();
    void multiModeCustomizeModule();
    void deviceModulesInBothOrders_data();
    void deviceModulesInBothOrders();
    void deviceModuleNeedsMatchingNameAndKnownType();
    void overrideOrder_data();
    void overrideOrder();
    void netselectPlacement_data();
    void netselectPlacement();
    void cdmaModuleIgnoresOtherLists();

    void itemsWalkedInKeyOrder();
    void laterDuplicateItemWins();
    void integerValues_data();
    void integerValues();
    void missingAttributesReadAsEmpty();
    void longNamesKeptAsText();
    void emptyListsAndSectionLevel_data();
    void emptyListsAndSectionLevel();
    void vocabularyIsCaseSensitive();
    void groupsAnywhereAreDispatched();

    void groupLessFile();
    void missingFile();
    void warningsReadUnderRulesThatSilenceThem();
    void unreadableFile();
    void malformedFiles_data();
    void malformedFiles();
    void cutOffKeepsEarlierTablesButFunctions();
    void oversizedFile();
    void expandingDeclarationsRefused_data();
    void expandingDeclarationsRefused();
    void plainDoctypeIsRead();
    void encodingErrorAtTheBadByte_data();
    void encodingErrorAtTheBadByte();
    void otherEncodingsAreNotChecked_data();
    void otherEncodingsAreNotChecked();
    void documentLoadsMatchFileLoads_data();
    void documentLoadsMatchFileLoads();
    void cardModulesLoadTellsTheCardsOwnModules();
    void secondLoadKeepsTablesItDoesNotSupply();
    void reloadLeavesExactlyTheLatestLists_data();
    void reloadLeavesExactlyTheLatestLists();

    void summaryLine_data();
    void summaryLine();
};

void TestConfigParse::init()
{
    // Runs before any test sets up its own card, so a test that never calls setCard() gets the
    // simulated WCDMA card.
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    ConfigTestWarnings::start();
}

void TestConfigParse::cleanup()
{
    ConfigTestWarnings::stop();
    // Tables survive from one load to the next on the same object, as
    // secondLoadKeepsTablesItDoesNotSupply() shows, so the object has to go or the next row would
    // start with this row's content.
    NetSettingConfigParse::Destroy();
}

// Every getter must be usable before the first load and return an empty table rather than null,
// with the level at common.
void TestConfigParse::freshObjectIsEmpty()
{
    NetSettingConfigParse* parse = config();
    QVERIFY(parse->GetLoadFileName().isEmpty());
    QVERIFY(parse->GetDeviceName().isEmpty());
    QVERIFY(parse->GetCustomizeName().isEmpty());
    QVERIFY(parse->GetDescribe().isEmpty());
    QCOMPARE(parse->GetProductType(), PRODUCT_TYPE_UNKNOWN);
    QVERIFY(!parse->IsMultiModeCard());
    QVERIFY(parse->GetFunctionsList().isEmpty());
    QVERIFY(parse->GetWCDMAFunction().isEmpty());
    QVERIFY(parse->GetPageList().isEmpty());
    QVERIFY(parse->GetNetSearchList().isEmpty());
    QVERIFY(parse->GetWCDMAVisiblePage().isEmpty());
    QVERIFY(parse->GetCDMAVisiblePage().isEmpty());
    QVERIFY(parse->GetTDCDMAVisiblePage().isEmpty());
    for (const QString tag : {"band", "lteband", "order", "lteorder", "netselect"}) {
        // Preset to a value that is not expected, so the check below fails if a getter leaves the
        // level unwritten. The netselect table is left out of that check because itemTable()
        // writes no level for it.
        _EN_CONFIGTYPE level = EN_CONFIGTYPE_CUSTOMIZE;
        const QMap<QString, ST_ITEM>* table = itemTable(tag, &level);
        QVERIFY2(table && table->isEmpty(), qPrintable(tag));
        if (tag != QLatin1String("netselect"))
            QCOMPARE(level, EN_CONFIGTYPE_COMMON);
    }
}

// Covers the two promises of the singleton: the same object until Destroy(), and an empty new one
// afterwards. `first` points to a deleted object once Destroy() has run, so it is not used after
// that.
void TestConfigParse::singletonLifetime()
{
    NetSettingConfigParse* first = NetSettingConfigParse::GetInstance();
    QCOMPARE(NetSettingConfigParse::GetInstance(), first);
    // Gives the old object a filled table; otherwise the emptiness checked after Destroy() would
    // prove nothing.
    QVERIFY(load(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"1"}))))));
    NetSettingConfigParse::Destroy();
    NetSettingConfigParse::Destroy(); // a second Destroy has nothing to delete
    // A new object starts empty and must load again.
    QVERIFY(NetSettingConfigParse::GetInstance()->GetNetworkAccOrder()->isEmpty());
    QVERIFY(NetSettingConfigParse::GetInstance()->GetLoadFileName().isEmpty());
}

// The document is empty on purpose: identity is taken from the card on every load and does not
// depend on any module being found.
void TestConfigParse::identityComesFromTheCard()
{
    setCard("KV-T310", "KV_OPALTEL", 2, true);
    QVERIFY(load(document(QString())));
    QCOMPARE(config()->GetDeviceName(), QStringLiteral("KV-T310"));
    QCOMPARE(config()->GetCustomizeName(), QStringLiteral("KV_OPALTEL"));
    QCOMPARE(config()->GetProductType(), PRODUCT_TYPE_TDSCDMA);
    QVERIFY(config()->IsMultiModeCard());
    QCOMPARE(config()->GetLoadFileName(), kFileName);
    // One load asks the card for each of the four facts exactly once, so code that needs them
    // during a load must use the stored values.
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetDeviceName"), 1);
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetCustomizeName"), 1);
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetProductType"), 1);
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetMultiModeCardStatus"), 1);
    QVERIFY(ConfigTestWarnings::all().isEmpty());
}

void TestConfigParse::identityBuffersHoldFullNames_data()
{
    QTest::addColumn<int>("reportedDevice");
    QTest::addColumn<int>("reportedCustomize");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("customize");

    // The device name holds up to 24 characters and the customize name up to 128. The first row
    // fills both exactly; the second reports 30 and 140 and expects the first 24 and 128 of them.
    QTest::newRow("names that fill the buffers") << 24 << 128 << 24 << 128;
    QTest::newRow("longer names are cut to the buffers") << 30 << 140 << 24 << 128;
}

void TestConfigParse::identityBuffersHoldFullNames()
{
    QFETCH(int, reportedDevice);
    QFETCH(int, reportedCustomize);
    QFETCH(int, device);
    QFETCH(int, customize);

    // Expected names are built at the cut length and used as the module names in the file. With 30
    // characters reported and a module name of 24, the module is found only if the cut name is the
    // one compared.
    const QString deviceName(device, QLatin1Char('D'));
    const QString customizeName(customize, QLatin1Char('C'));
    setCard(QString(reportedDevice, QLatin1Char('D')), QString(reportedCustomize, QLatin1Char('C')), 0, false);
    const QString xml =
        document(group("device", moduleWith("name=\"" + deviceName + "\" type=\"WCDMA\"", items("order", {"dev"})))
                 + group("customize", moduleWith("name=\"" + customizeName + "\"", items("band", {"cust"}))));
    QVERIFY(load(xml));
    QCOMPARE(config()->GetDeviceName(), deviceName);
    QCOMPARE(config()->GetCustomizeName(), customizeName);
    QCOMPARE(keysOf("order"), QStringList{"dev"});
    QCOMPARE(keysOf("band"), QStringList{"cust"});
}

// A product type outside the known values must be treated as not identified instead of being
// stored as it came. The test is skipped if the simulated card does not accept such a value.
void TestConfigParse::unknownProductTypeValueIsNotIdentified()
{
    if (!SimCard::set(QStringLiteral("productType"), 7))
        QSKIP("the simulated card refuses product type 7");
    QVERIFY(load(document(QString())));
    QCOMPARE(config()->GetProductType(), PRODUCT_TYPE_UNKNOWN);
}

void TestConfigParse::identityCallsFailing_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("customizeName");
    QTest::addColumn<int>("productType");
    QTest::addColumn<bool>("multiMode");

    // The columns are the values expected after that one query failed: an empty text for a name, 3
    // for the product type and false for multi-mode. The other three keep what the card reports.
    QTest::newRow("device name") << "KORV_DevSrv_GetDeviceName"
                                 << ""
                                 << "KV_BRIGHTNET" << 1 << true;
    QTest::newRow("customize name") << "KORV_DevSrv_GetCustomizeName"
                                    << "KV-M800"
                                    << "" << 1 << true;
    QTest::newRow("product type") << "KORV_DevSrv_GetProductType"
                                  << "KV-M800"
                                  << "KV_BRIGHTNET" << 3 << true;
    QTest::newRow("multi-mode") << "KORV_DevSrv_GetMultiModeCardStatus"
                                << "KV-M800"
                                << "KV_BRIGHTNET" << 1 << false;
}

void TestConfigParse::identityCallsFailing()
{
    QFETCH(QString, function);
    QFETCH(QString, deviceName);
    QFETCH(QString, customizeName);
    QFETCH(int, productType);
    QFETCH(bool, multiMode);

    setCard("KV-M800", "KV_BRIGHTNET", 1, true);
    // Only one query fails per row, and the CDMA common module applies in every row: with
    // multi-mode lost the card is a single-mode CDMA card, and with the product type lost it is
    // still multi-mode. That is why one expected page list serves all rows.
    SimCard::failNext(function);
    // The file is still read after a failed query.
    QVERIFY(load(document(group("common", moduleWith("name=\"CDMA\"", visible("NetSelect", 1))))));
    QCOMPARE(config()->GetDeviceName(), deviceName);
    QCOMPARE(config()->GetCustomizeName(), customizeName);
    QCOMPARE(int(config()->GetProductType()), productType);
    QCOMPARE(config()->IsMultiModeCard(), multiMode);
    QCOMPARE(ConfigTestWarnings::containing(function + " returned Failed").size(), 1);
    QCOMPARE(config()->GetPageList(), hashOf("NetSelect", 1));
}

// On a fresh object a failed query leaves the product type unknown, as identityCallsFailing()
// shows. Here an earlier load has already stored CDMA, and the failure must keep that value:
// neither the 0 now set on the card nor unknown may appear.
void TestConfigParse::failedProductTypeKeepsEarlierValue()
{
    setCard("KV-C150", "KV_STANDARD", 1, false);
    QVERIFY(load(document(QString())));
    SimCard::set("productType", 0);
    SimCard::failNext("KORV_DevSrv_GetProductType");
    QVERIFY(config()->LoadFile(kFileName));
    QCOMPARE(config()->GetProductType(), PRODUCT_TYPE_CDMA);
}

// After the failed query the device name is empty. It then equals the name of a module with an
// empty name attribute and of one with no such attribute, since a missing attribute reads as
// empty; the module named KV-W210 no longer matches.
void TestConfigParse::failedDeviceNameMatchesNamelessModule()
{
    SimCard::failNext("KORV_DevSrv_GetDeviceName");
    // The two WCDMA modules are in separate groups because a matching WCDMA module ends the search
    // within its group; side by side, only the first would be read.
    const QString xml =
        document(group("device", moduleWith("name=\"KV-W210\" type=\"CDMA\"", items("netselect", {"named"}))
                                     + moduleWith("type=\"WCDMA\"", items("order", {"nameless"})))
                 + group("device", moduleWith("name=\"\" type=\"WCDMA\"", items("band", {"empty"}))));
    QVERIFY(load(xml));
    QVERIFY(keysOf("netselect").isEmpty());
    QCOMPARE(keysOf("order"), QStringList{"nameless"});
    QCOMPARE(keysOf("band"), QStringList{"empty"});
}

void TestConfigParse::commonModuleByProductType_data()
{
    QTest::addColumn<int>("productType");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("netselect");

    // `kind` is the value of the marker item in the module that must be read. A card not
    // identified falls back to the WCDMA module, as the last row shows.
    QTest::newRow("WCDMA card") << 0 << 2 << QStringList{"W"} << QStringList{};
    QTest::newRow("CDMA card") << 1 << 1 << QStringList{} << QStringList{"C"};
    QTest::newRow("TD-SCDMA card") << 2 << 3 << QStringList{"T"} << QStringList{};
    QTest::newRow("card not identified") << 3 << 2 << QStringList{"W"} << QStringList{};
}

// A single-mode card reads the first common module of its kind only.
void TestConfigParse::commonModuleByProductType()
{
    QFETCH(int, productType);
    QFETCH(int, kind);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, netselect);

    setSingleModeCard(productType);
    // Each module carries its own Kind value, so the page list reveals which one was read. A value
    // of 4 would mean the second WCDMA module was taken. The order list in the CDMA module must
    // have no effect on a CDMA card.
    const QString xml =
        document(group("common", moduleWith("name=\"CDMA\"", visible("Kind", 1) + items("netselect", {"C"})
                                                                 + items("order", {"ignored"}))
                                     + moduleWith("name=\"WCDMA\"", visible("Kind", 2) + items("order", {"W"}))
                                     + moduleWith("name=\"TD-SCDMA\"", visible("Kind", 3) + items("order", {"T"}))
                                     + moduleWith("name=\"WCDMA\"", visible("Kind", 4) + items("order", {"second"}))));
    QVERIFY(load(xml));
    QCOMPARE(config()->GetPageList(), hashOf("Kind", kind));
    QCOMPARE(keysOf("order"), orders);
    QCOMPARE(keysOf("netselect"), netselect);
    // The page lists per mode are filled for multi-mode cards; on a single-mode card only the
    // general page list gets the items.
    QVERIFY(config()->GetWCDMAVisiblePage().isEmpty());
    QVERIFY(config()->GetCDMAVisiblePage().isEmpty());
}

void TestConfigParse::customizeModuleByProductType_data()
{
    QTest::addColumn<int>("productType");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("netselect");

    // The same module gives different tables depending on the card: a WCDMA or TD-SCDMA card takes
    // its order list, a CDMA card its netselect list. Unlike with common modules, a card not
    // identified has no fallback and takes nothing.
    QTest::newRow("WCDMA card") << 0 << QStringList{"Z"} << QStringList{};
    QTest::newRow("CDMA card") << 1 << QStringList{} << QStringList{"N"};
    QTest::newRow("TD-SCDMA card") << 2 << QStringList{"Z"} << QStringList{};
    QTest::newRow("card not identified") << 3 << QStringList{} << QStringList{};
}

// The first module named like the customisation is read with the reader of
// the card's kind; a card not identified reads none.
void TestConfigParse::customizeModuleByProductType()
{
    QFETCH(int, productType);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, netselect);

    setSingleModeCard(productType);
    // The module for another customisation comes first and must be passed over. The two that match
    // differ in their lists and in the describe text, so reading the second as well would show in
    // either.
    const QString xml =
        document(group("customize", moduleWith("name=\"KV_OTHER\"", items("order", {"other"}))
                                        + moduleWith("name=\"KV_STANDARD\" describe=\"first\"",
                                                     items("order", {"Z"}) + items("netselect", {"N"}))
                                        + moduleWith("name=\"KV_STANDARD\" describe=\"second\"",
                                                     items("order", {"Z2"}) + items("netselect", {"N2"}))));
    QVERIFY(load(xml));
    QCOMPARE(keysOf("order"), orders);
    QCOMPARE(keysOf("netselect"), netselect);
    if (productType != PRODUCT_TYPE_UNKNOWN) {
        QCOMPARE(config()->GetDescribe(), QStringLiteral("first"));
        // A CDMA card leaves the order table untouched, so its level remains at the initial common
        // even though a customize module was read.
        QCOMPARE(config()->GetOrderType(), orders.isEmpty() ? EN_CONFIGTYPE_COMMON : EN_CONFIGTYPE_CUSTOMIZE);
    }
}

void TestConfigParse::multiModeCommonModules()
{
    // Both the WCDMA and the CDMA common module are read, each with the lists of its own kind: "W"
    // in the WCDMA module's netselect is ignored, and so is the whole TD-SCDMA module although it
    // stands first.
    setMultiModeCard();
    const QString xml = document(group(
        "common",
        moduleWith("name=\"TD-SCDMA\"", visible("TD", 1) + items("order", {"td"}))
            + moduleWith("name=\"WCDMA\"", switches("visible", {{"ShowDualModeNetType", "1"}, {"BandVisible", "1"}})
                                               + switches("function", {{"PNN", "1"}}) + items("netselect", {"W"})
                                               + items("order", {"w"}))
            + moduleWith("name=\"CDMA\"", visible("ShowDualModeNetSelect", 1) + items("netselect", {"C"}))));
    QVERIFY(load(xml));

    QHash<QString, int> wcdma;
    wcdma.insert("ShowDualModeNetType", 1);
    wcdma.insert("BandVisible", 1);
    QCOMPARE(config()->GetWCDMAVisiblePage(), wcdma);
    QCOMPARE(config()->GetCDMAVisiblePage(), hashOf("ShowDualModeNetSelect", 1));
    QVERIFY(config()->GetTDCDMAVisiblePage().isEmpty());
    // The general page list holds the module read last.
    QCOMPARE(config()->GetPageList(), hashOf("ShowDualModeNetSelect", 1));
    QCOMPARE(config()->GetWCDMAFunction(), hashOf("PNN", 1));
    QCOMPARE(config()->GetFunctionsList(), hashOf("PNN", 1));
    QCOMPARE(keysOf("order"), QStringList{"w"});
    QCOMPARE(keysOf("netselect"), QStringList{"C"});
}

void TestConfigParse::multiModeDeviceModule()
{
    setMultiModeCard();
    // The common module first puts a different item into the CDMA page list. A WCDMA device module
    // then fills the WCDMA and the TD-SCDMA page lists but not the CDMA one, which must keep
    // FromCommon.
    const QString xml = document(group("common", moduleWith("name=\"CDMA\"", visible("FromCommon", 1)))
                                 + group("device", moduleWith("name=\"KV-M800\" type=\"WCDMA\"",
                                                              visible("A", 1) + switches("function", {{"COPS4", "1"}})
                                                                  + items("netselect", {"X"}))));
    QVERIFY(load(xml));
    QCOMPARE(config()->GetWCDMAVisiblePage(), hashOf("A", 1));
    QCOMPARE(config()->GetTDCDMAVisiblePage(), hashOf("A", 1));
    QCOMPARE(config()->GetCDMAVisiblePage(), hashOf("FromCommon", 1));
    QCOMPARE(config()->GetPageList(), hashOf("A", 1));
    QCOMPARE(config()->GetWCDMAFunction(), hashOf("COPS4", 1));
    // The device module does contain a netselect list, but a module of type WCDMA does not supply
    // that table, even on a multi-mode card.
    QVERIFY(keysOf("netselect").isEmpty());
}

void TestConfigParse::multiModeCustomizeModule()
{
    setMultiModeCard();
    // On a multi-mode card a customize module has no type to limit it: its pages go into all three
    // lists per mode and the general one, and its netselect list replaces the one from the common
    // CDMA module. The second module of the same name must be ignored, so no page named Second may
    // appear.
    const QString xml = document(
        group("common", moduleWith("name=\"CDMA\"", items("netselect", {"C"})))
        + group("customize", moduleWith("name=\"KV_BRIGHTNET\" describe=\"restricted orders\"",
                                        visible("V", 2) + items("netselect", {"N2", "N1"}) + items("lteorder", {"L"}))
                                 + moduleWith("name=\"KV_BRIGHTNET\"", visible("Second", 1))));
    QVERIFY(load(xml));
    QCOMPARE(config()->GetDescribe(), QStringLiteral("restricted orders"));
    QCOMPARE(config()->GetWCDMAVisiblePage(), hashOf("V", 2));
    QCOMPARE(config()->GetCDMAVisiblePage(), hashOf("V", 2));
    QCOMPARE(config()->GetTDCDMAVisiblePage(), hashOf("V", 2));
    QCOMPARE(config()->GetPageList(), hashOf("V", 2));
    // The file lists N2 before N1; the table returns them sorted by key.
    QCOMPARE(keysOf("netselect"), (QStringList{"N1", "N2"}));
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    QCOMPARE(itemTable("lteorder", &level)->keys(), QStringList{"L"});
    QCOMPARE(level, EN_CONFIGTYPE_CUSTOMIZE);
}

void TestConfigParse::deviceModulesInBothOrders_data()
{
    QTest::addColumn<int>("productType");
    QTest::addColumn<QString>("modules");
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QStringList>("netselect");

    // All modules match the device by name and differ in type only. A CDMA module does not end the
    // search in its group, while a WCDMA or TD-SCDMA module does.
    const QString cdma = moduleWith("name=\"KV-W210\" type=\"CDMA\"", items("netselect", {"C"}));
    const QString cdma2 = moduleWith("name=\"KV-W210\" type=\"CDMA\"", items("netselect", {"C2"}));
    const QString wcdma = moduleWith("name=\"KV-W210\" type=\"WCDMA\"", items("order", {"W"}));
    const QString tdscdma = moduleWith("name=\"KV-W210\" type=\"TD-SCDMA\"", items("order", {"T"}));
    // The order decides here: CDMA first lets the search go on to the WCDMA module, so both tables
    // are filled. In the next row the WCDMA module stands first and ends the search, so the
    // netselect table stays empty.
    QTest::newRow("CDMA then WCDMA: both") << 0 << cdma + wcdma << QStringList{"W"} << QStringList{"C"};
    QTest::newRow("WCDMA then CDMA: first only") << 0 << wcdma + cdma << QStringList{"W"} << QStringList{};
    QTest::newRow("TD-SCDMA then WCDMA: first only") << 0 << tdscdma + wcdma << QStringList{"T"} << QStringList{};
    // Both are read, and the second list replaces the first instead of being merged with it, which
    // leaves just C2.
    QTest::newRow("two CDMA modules: both") << 0 << cdma + cdma2 << QStringList{} << QStringList{"C2"};
    // The card is CDMA (1), yet the order list of the WCDMA module is taken: for device modules
    // the type attribute picks the reader.
    QTest::newRow("type decides, not the card") << 1 << wcdma << QStringList{"W"} << QStringList{};
}

void TestConfigParse::deviceModulesInBothOrders()
{
    QFETCH(int, productType);
    QFETCH(QString, modules);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, netselect);

    setSingleModeCard(productType);
    QVERIFY(load(document(group("device", modules))));
    QCOMPARE(keysOf("order"), orders);
    QCOMPARE(keysOf("netselect"), netselect);
}

// Names compare exactly, case included. A module with the right name but an unknown or missing
// type is passed over without ending the search, so the last module is still reached.
void TestConfigParse::deviceModuleNeedsMatchingNameAndKnownType()
{
    setSingleModeCard(0);
    const QString xml =
        document(group("device", moduleWith("name=\"KV-OTHER\" type=\"WCDMA\"", items("order", {"other"}))
                                     + moduleWith("name=\"kv-w210\" type=\"WCDMA\"", items("order", {"lower"}))
                                     + moduleWith("name=\"KV-W210\" type=\"GSM\"", items("order", {"gsm"}))
                                     + moduleWith("name=\"KV-W210\"", items("order", {"untyped"}))
                                     + moduleWith("name=\"KV-W210\" type=\"WCDMA\"", items("order", {"W"}))));
    QVERIFY(load(xml));
    QCOMPARE(keysOf("order"), QStringList{"W"});
    QCOMPARE(config()->GetOrderType(), EN_CONFIGTYPE_DEVICE);
}

void TestConfigParse::overrideOrder_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QString>("order");
    QTest::addColumn<int>("orderLevel");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("bandLevel");

    // Levels are 0 for common, 1 for device and 2 for customize. In this row both lists come from
    // the customize section, which is the last one.
    QTest::newRow("common, device, customize") << QStringList{"common", "device", "customize"} << "U" << 2 << "Ub" << 2;
    // The device section has an order list but no band list. The order becomes "D" at level 1,
    // while the band keeps "Cb" at level 0: sections override table by table, not as a whole.
    QTest::newRow("common, device") << QStringList{"common", "device"} << "D" << 1 << "Cb" << 0;
    // The same two sections the other way round: the common one now wins, because the position in
    // the file counts and not the kind of section.
    QTest::newRow("device, common") << QStringList{"device", "common"} << "C" << 0 << "Cb" << 0;
    QTest::newRow("customize, common") << QStringList{"customize", "common"} << "C" << 0 << "Cb" << 0;
    QTest::newRow("common, customize, device") << QStringList{"common", "customize", "device"} << "D" << 1 << "Ub" << 2;
    QTest::newRow("unknown group between") << QStringList{"common", "other", "device"} << "D" << 1 << "Cb" << 0;
}

// Every list replaces its table; later sections win whatever their kind.
void TestConfigParse::overrideOrder()
{
    QFETCH(QStringList, groups);
    QFETCH(QString, order);
    QFETCH(int, orderLevel);
    QFETCH(QString, band);
    QFETCH(int, bandLevel);

    setSingleModeCard(0);
    // The "other" section contains a module that would apply to this card if its group were known,
    // so any "O" or "Ob" in the tables would mean an unknown group was read.
    const QHash<QString, QString> sections{
        {"common", group("common", moduleWith("name=\"WCDMA\"", items("order", {"C"}) + items("band", {"Cb"})))},
        {"device", group("device", moduleWith("name=\"KV-W210\" type=\"WCDMA\"", items("order", {"D"})))},
        {"customize",
         group("customize", moduleWith("name=\"KV_STANDARD\"", items("order", {"U"}) + items("band", {"Ub"})))},
        {"other", group("other", moduleWith("name=\"WCDMA\"", items("order", {"O"}) + items("band", {"Ob"})))}};
    // The body is put together in the order given by the row; that order is the only thing that
    // differs between rows using the same sections.
    QString body;
    for (const QString& name : groups)
        body += sections.value(name);
    QVERIFY(load(document(body)));

    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    QCOMPARE(itemTable("order", &level)->keys(), QStringList{order});
    QCOMPARE(int(level), orderLevel);
    QCOMPARE(itemTable("band", &level)->keys(), QStringList{band});
    QCOMPARE(int(level), bandLevel);
}

// Whether a netselect list counts depends on the module holding it and on the card. Modules of
// kind or type CDMA always supply it, those of WCDMA do not, and a customize module does so for a
// CDMA or a multi-mode card.
void TestConfigParse::netselectPlacement_data()
{
    QTest::addColumn<bool>("multiMode");
    QTest::addColumn<int>("productType");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("netselect");

    const QString list = items("netselect", {"N"});
    QTest::newRow("single-mode common WCDMA module")
        << false << 0 << group("common", moduleWith("name=\"WCDMA\"", list)) << QStringList{};
    QTest::newRow("single-mode customize module")
        << false << 0 << group("customize", moduleWith("name=\"KV_STANDARD\"", list)) << QStringList{};
    QTest::newRow("single-mode common CDMA module")
        << false << 1 << group("common", moduleWith("name=\"CDMA\"", list)) << QStringList{"N"};
    // The card's product type is WCDMA here; the type of the device module alone makes the list
    // count.
    QTest::newRow("single-mode device CDMA module")
        << false << 0 << group("device", moduleWith("name=\"KV-W210\" type=\"CDMA\"", list)) << QStringList{"N"};
    QTest::newRow("multi-mode common WCDMA module")
        << true << 0 << group("common", moduleWith("name=\"WCDMA\"", list)) << QStringList{};
    QTest::newRow("multi-mode device WCDMA module")
        << true << 0 << group("device", moduleWith("name=\"KV-W210\" type=\"WCDMA\"", list)) << QStringList{};
    // The same customize module is ignored for the single-mode WCDMA card above and is read here,
    // so multi-mode is what makes the difference.
    QTest::newRow("multi-mode customize module")
        << true << 0 << group("customize", moduleWith("name=\"KV_STANDARD\"", list)) << QStringList{"N"};
}

void TestConfigParse::netselectPlacement()
{
    QFETCH(bool, multiMode);
    QFETCH(int, productType);
    QFETCH(QString, body);
    QFETCH(QStringList, netselect);

    setCard("KV-W210", "KV_STANDARD", productType, multiMode);
    QVERIFY(load(document(body)));
    QCOMPARE(keysOf("netselect"), netselect);
}

// A CDMA module supplies only its visible and netselect lists. All other lists are valid
// elsewhere, so they are given content here to show that they are left out rather than merely
// absent.
void TestConfigParse::cdmaModuleIgnoresOtherLists()
{
    setSingleModeCard(1);
    const QString xml = document(group(
        "common", moduleWith("name=\"CDMA\"", items("band", {"b"}) + items("lteband", {"lb"}) + items("order", {"o"})
                                                  + items("lteorder", {"lo"}) + switches("function", {{"PNN", "1"}})
                                                  + switches("netsearch", {{"processRegfailure", "2"}})
                                                  + visible("NetSelect", 1))));
    QVERIFY(load(xml));
    for (const QString tag : {"band", "lteband", "order", "lteorder"})
        QVERIFY2(keysOf(tag).isEmpty(), qPrintable(tag));
    QVERIFY(config()->GetFunctionsList().isEmpty());
    QVERIFY(config()->GetNetSearchList().isEmpty());
    QCOMPARE(config()->GetPageList(), hashOf("NetSelect", 1));
}

// Keys are compared as text and not as numbers, which puts "10" before "2" and "9". Anything that
// shows these entries in table order gets this order, not that of the file.
void TestConfigParse::itemsWalkedInKeyOrder()
{
    setSingleModeCard(0);
    QVERIFY(load(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"9", "10", "2"}))))));
    QCOMPARE(keysOf("order"), (QStringList{"10", "2", "9"}));
    const ST_ITEM first = config()->GetNetworkAccOrder()->first();
    QCOMPARE(first.strValue, QStringLiteral("v10"));
    QCOMPARE(first.strLangID, QStringLiteral("IDS_10"));
}

// A repeated name replaces the earlier entry as a whole, value and label together, in the item
// tables as well as in the integer tables.
void TestConfigParse::laterDuplicateItemWins()
{
    setSingleModeCard(0);
    const QString xml = document(
        group("common", moduleWith("name=\"WCDMA\"", "<band><item name=\"all\" value=\"1\" langid=\"IDS_A\"/>"
                                                     "<item name=\"all\" value=\"3FFFFFFF\" langid=\"IDS_B\"/></band>"
                                                         + switches("visible", {{"NetType", "1"}, {"NetType", "0"}}))));
    QVERIFY(load(xml));
    QCOMPARE(keysOf("band"), QStringList{"all"});
    // The level pointer may be null when the caller wants only the table.
    QCOMPARE(config()->GetBandList(nullptr)->value("all").strValue, QStringLiteral("3FFFFFFF"));
    QCOMPARE(config()->GetBandList(nullptr)->value("all").strLangID, QStringLiteral("IDS_B"));
    QCOMPARE(config()->GetPageList(), hashOf("NetType", 0));
}

void TestConfigParse::integerValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    // The whole text has to be a decimal integer that fits an int. Anything else reads as 0 rather
    // than as a partial number: "12abc" gives 0 and not 12, and 99999999999 is beyond the range.
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("two") << "2" << 2;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-3" << -3;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("trailing letters") << "12abc" << 0;
    QTest::newRow("hexadecimal") << "0x10" << 0;
    QTest::newRow("fraction") << "1.5" << 0;
    QTest::newRow("too large") << "99999999999" << 0;
}

void TestConfigParse::integerValues()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    setSingleModeCard(0);
    // The same text goes through the visible, function and netsearch lists, since all three have
    // to convert it by the same rule.
    const QString xml = document(
        group("common", moduleWith("name=\"WCDMA\"", switches("visible", {{"NetType", text}})
                                                         + switches("function", {{"PNN", text}})
                                                         + switches("netsearch", {{"processRegfailure", text}}))));
    QVERIFY(load(xml));
    QCOMPARE(config()->GetPageList(), hashOf("NetType", value));
    QCOMPARE(config()->GetFunctionsList(), hashOf("PNN", value));
    QCOMPARE(config()->GetNetSearchList(), hashOf("processRegfailure", value));
}

void TestConfigParse::missingAttributesReadAsEmpty()
{
    setSingleModeCard(0);
    // An item without a name is stored under the empty key instead of being dropped, and one
    // without a value counts as 0 in an integer table. The visible list thus gives NetType=0 and
    // an empty name with 1.
    const QString xml = document(group(
        "common", moduleWith("name=\"WCDMA\"", "<order><item/><item name=\"only\"/></order>"
                                               "<visible><item name=\"NetType\"/><item value=\"1\"/></visible>")));
    QVERIFY(load(xml));
    QCOMPARE(keysOf("order"), (QStringList{"", "only"}));
    for (const ST_ITEM& item : *config()->GetNetworkAccOrder()) {
        QVERIFY(item.strValue.isEmpty());
        QVERIFY(item.strLangID.isEmpty());
    }
    QHash<QString, int> pages;
    pages.insert("NetType", 0);
    pages.insert("", 1);
    QCOMPARE(config()->GetPageList(), pages);
}

// Names have no length limit in the tables: 300 characters come back unchanged, unlike the card's
// own names, which are cut to fixed lengths.
void TestConfigParse::longNamesKeptAsText()
{
    setSingleModeCard(0);
    const QString longName(300, QLatin1Char('B'));
    QVERIFY(load(document(
        group("common", moduleWith("name=\"WCDMA\"", items("band", {longName}) + items("order", {longName}))))));
    QCOMPARE(keysOf("band"), QStringList{longName});
    QCOMPARE(keysOf("order"), QStringList{longName});
}

void TestConfigParse::emptyListsAndSectionLevel_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("emptyList");
    // Each tag is tried in both spellings of an empty element. The second has a line break between
    // the tags, so it also covers a list holding nothing but white space.
    for (const QString tag : {"band", "lteband", "order", "lteorder"}) {
        QTest::newRow(qPrintable(tag + " self-closing")) << tag << QStringLiteral("<%1/>").arg(tag);
        QTest::newRow(qPrintable(tag + " with end tag")) << tag << QStringLiteral("<%1>\n</%1>").arg(tag);
    }
}

// An empty list empties its table and still records the section holding it.
void TestConfigParse::emptyListsAndSectionLevel()
{
    QFETCH(QString, tag);
    QFETCH(QString, emptyList);

    setSingleModeCard(0);
    // The common section fills the table with x and y first, so an empty result can only come from
    // the empty list in the device section. The level must move to device even though no item was
    // read there.
    const QString xml = document(group("common", moduleWith("name=\"WCDMA\"", items(tag, {"x", "y"})))
                                 + group("device", moduleWith("name=\"KV-W210\" type=\"WCDMA\"", emptyList)));
    QVERIFY(load(xml));
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    QVERIFY(itemTable(tag, &level)->isEmpty());
    QCOMPARE(level, EN_CONFIGTYPE_DEVICE);
}

// Group, module and list names each appear once with the wrong case. The band list in the
// correctly named module shows that the module was read and only its Order list was passed over.
void TestConfigParse::vocabularyIsCaseSensitive()
{
    setSingleModeCard(0);
    const QString xml =
        document(group("Common", moduleWith("name=\"WCDMA\"", items("order", {"a"})))
                 + group("common", moduleWith("name=\"wcdma\"", items("order", {"b"}))
                                       + moduleWith("name=\"WCDMA\"", items("Order", {"c"}) + items("band", {"d"}))));
    QVERIFY(load(xml));
    QVERIFY(keysOf("order").isEmpty());
    QCOMPARE(keysOf("band"), QStringList{"d"});
}

// The root element may have any name, and a group counts at whatever depth it stands. Text,
// comments and foreign elements in between are passed over, and a module in a group of unknown
// name has no effect, so "u" must not reach the band table.
void TestConfigParse::groupsAnywhereAreDispatched()
{
    setSingleModeCard(0);
    const QString xml = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<!-- comment --><anyRoot version=\"2\">text<notes><item name=\"stray\"/></notes>"
        "<section><group name=\"common\"><module name=\"WCDMA\"><order><item "
        "name=\"c\"/></order></module></group></section>"
        "<group name=\"unknown\"><module name=\"WCDMA\"><band><item name=\"u\"/></band></module></group>"
        "<wrapper><group name=\"device\"><module name=\"KV-W210\" type=\"WCDMA\"><band><item name=\"d\"/></band>"
        "</module></group></wrapper></anyRoot>\n");
    QVERIFY(load(xml));
    QCOMPARE(keysOf("order"), QStringList{"c"});
    QCOMPARE(keysOf("band"), QStringList{"d"});
}

// A module counts only inside a group. A file without one still loads successfully, with empty
// tables.
void TestConfigParse::groupLessFile()
{
    QVERIFY(load(document("<other><module name=\"WCDMA\"><order><item name=\"1\"/></order></module></other>")));
    QCOMPARE(config()->GetLoadFileName(), kFileName);
    QVERIFY(keysOf("order").isEmpty());
    QVERIFY(config()->GetPageList().isEmpty());
    // The element passed over is unknown, which only the summary says.
    const QStringList warnings = ConfigTestWarnings::all();
    QCOMPARE(warnings.size(), 1);
    // The count is 1 although the skipped element contains a module, a list and an item: a skipped
    // element counts once and its content is not searched.
    QVERIFY2(warnings.first().contains(QLatin1String("1 unknown name skipped")), qPrintable(warnings.first()));
}

void TestConfigParse::missingFile()
{
    // The card differs from the default one so that the checks below can tell that the identity
    // was read, even though the file is missing.
    setCard("KV-C150", "KV_STANDARD", 1, true);
    const QString path = TestSupport::usePluginConfig(document(QString()));
    QVERIFY(QFile::remove(path));
    QVERIFY(!config()->LoadFile(kFileName));
    // The path must be the one the helper wrote to, so this also checks where LoadFile looks for
    // the name it is given.
    QCOMPARE(ConfigTestWarnings::containing("File " + path + " does not exist").size(), 1);
    QVERIFY(config()->GetLoadFileName().isEmpty());
    QCOMPARE(config()->GetDeviceName(), QStringLiteral("KV-C150"));
    QCOMPARE(config()->GetCustomizeName(), QStringLiteral("KV_STANDARD"));
    QCOMPARE(config()->GetProductType(), PRODUCT_TYPE_CDMA);
    QVERIFY(config()->IsMultiModeCard());

    // After a successful load the name of the file read stays.
    QVERIFY(load(document(QString())));
    QVERIFY(!config()->LoadFile("Missing.xml"));
    QCOMPARE(config()->GetLoadFileName(), kFileName);
}

// The recorder switches warnings on for itself: rules that turn them off
// (QT_LOGGING_RULES, here the program's own) must not blind a test.
void TestConfigParse::warningsReadUnderRulesThatSilenceThem()
{
    ConfigTestWarnings::stop();
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false"));
    // Puts the default rules back on every way out. A failing QVERIFY returns early, and the
    // filter is global to the program, so it would otherwise stay in force for the following
    // tests.
    const auto rules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // Recording has to begin again after the rules were installed, as it is start() that must get
    // past them; init() had already started it under the default rules.
    ConfigTestWarnings::start();
    setSingleModeCard(0);
    // The text breaks off inside a tag, which gives a parse error first; deleting the file
    // afterwards gives the second kind of warning.
    const QString path = TestSupport::usePluginConfig(QStringLiteral("<NetSettingConfig><group"));
    QVERIFY(!config()->LoadFile(kFileName));
    QCOMPARE(ConfigTestWarnings::containing(QStringLiteral("Error: ")).size(), 1);
    QVERIFY(QFile::remove(path));
    QVERIFY(!config()->LoadFile(kFileName));
    QCOMPARE(ConfigTestWarnings::containing("File " + path + " does not exist").size(), 1);
}

void TestConfigParse::unreadableFile()
{
    setSingleModeCard(0);
    const QString path =
        TestSupport::usePluginConfig(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"1"})))));
    QVERIFY(config()->LoadFile(kFileName));
    // A folder where the file should be exists but cannot be read as one.
    QVERIFY(QFile::remove(path));
    // A folder with the file's name passes a check for existence but cannot be opened for reading,
    // so the failure to open is reached without depending on file permissions.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!config()->LoadFile(kFileName));
    QCOMPARE(ConfigTestWarnings::containing("Error open file:" + path).size(), 1);
    // The failed opening cleared the name the earlier load had stored, unlike a missing file,
    // which leaves it. The tables of the earlier load remain.
    QVERIFY(config()->GetLoadFileName().isEmpty());
    QCOMPARE(keysOf("order"), QStringList{"1"});
}

void TestConfigParse::malformedFiles_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    // The column counts the characters consumed on the line: "<order>" has 7 and "<item name="1"
    // val" another 18, so reading stops at 25.
    QTest::newRow("cut off inside an element")
        << "<root>\n<group name=\"common\">\n<module name=\"WCDMA\">\n<order><item name=\"1\" val" << 4 << 25;
    // The text ends in a line break, so the reader stands on the fourth line with nothing
    // consumed: column 0.
    QTest::newRow("cut off between elements") << "<root>\n<group name=\"common\">\n<module name=\"WCDMA\">\n" << 4 << 0;
    QTest::newRow("mismatched end tag") << "<root>\n<group name=\"common\">\n<module name=\"WCDMA\">\n<order></band>"
                                        << 4 << 14;
    // The error lies before the group, on the second line after the 7 characters of "<a></b>".
    // Nothing after it may be read.
    QTest::newRow("error before any group") << "<root>\n<a></b>\n<group name=\"common\"/></root>" << 2 << 7;
    QTest::newRow("empty file") << "" << 1 << 0;
    QTest::newRow("not XML") << "just text\n" << 1 << 1;
    // The place is the end of the reference: 6 characters of root tag, 21 of group tag, 14 up to
    // the opening quote and 6 for the reference itself make 47.
    QTest::newRow("undeclared entity") << "<root><group name=\"common\"><module name=\"&nope;\"/></group></root>" << 1
                                       << 47;
}

// A broken file ends the walk with one warning naming where reading stopped.
void TestConfigParse::malformedFiles()
{
    QFETCH(QString, xml);
    QFETCH(int, line);
    QFETCH(int, column);

    setSingleModeCard(0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!load(xml));
    // Catches a walk that keeps asking the reader for more after an error instead of ending.
    QVERIFY(clock.elapsed() < HangGuard::ms(5000));
    QCOMPARE(parseErrorPosition(), qMakePair(line, column));
    // The name is stored once the file could be read, even if its content then proves to be
    // broken, so a name here is no sign of a successful load.
    QCOMPARE(config()->GetLoadFileName(), kFileName);
    QVERIFY(keysOf("order").isEmpty());
}

void TestConfigParse::cutOffKeepsEarlierTablesButFunctions()
{
    setSingleModeCard(0);
    const QString xml = QStringLiteral("<root>\n<group name=\"common\">\n<module name=\"WCDMA\">\n"
                                       "<function><item name=\"PNN\" value=\"1\"/></function>\n"
                                       "<visible><item name=\"NetType\" value=\"1\"/></visible>\n"
                                       "<order><item name=\"1\" value=\"2\"/>\n<item name=\"2\" value=\"1\"");
    QVERIFY(!load(xml));
    QCOMPARE(parseErrorPosition().first, 7);
    QCOMPARE(keysOf("order"), QStringList{"1"});
    QCOMPARE(config()->GetPageList(), hashOf("NetType", 1));
    QVERIFY(config()->GetFunctionsList().isEmpty());
}

void TestConfigParse::oversizedFile()
{
    setSingleModeCard(0);
    QVERIFY(load(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"kept"}))))));
    // The padding is a comment, which is harmless in itself: just the size of the file is at
    // issue. Its 1,048,576 filler characters alone make up 1 MiB, and the markup around them comes
    // on top.
    const QString padding = QStringLiteral("<!--") + QString(1024 * 1024, QLatin1Char('x')) + QStringLiteral("-->");
    QVERIFY(!load(document(padding + group("common", moduleWith("name=\"WCDMA\"", items("order", {"new"}))))));
    QCOMPARE(ConfigTestWarnings::containing("is larger than").size(), 1);
    // The size is judged before any parsing, so there is no parse error beside the size warning,
    // and the tables of the earlier load stay untouched.
    QVERIFY(ConfigTestWarnings::containing("Error: ").isEmpty());
    QCOMPARE(keysOf("order"), QStringList{"kept"});
    QVERIFY(config()->GetLoadFileName().isEmpty());
}

void TestConfigParse::expandingDeclarationsRefused_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const QString prolog = QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE NetSettingConfig [\n");
    // The placeholder is the value of an item, so each row can put its references where the reader
    // would have to expand them.
    const QString body = QStringLiteral("]>\n<NetSettingConfig><group name=\"common\"><module name=\"WCDMA\">"
                                        "<order><item name=\"new\" value=\"%1\"/></order></module></group>"
                                        "</NetSettingConfig>\n");
    const QString entities = QStringLiteral("declares entities");
    // Each expansion stays within the reader's limit per entity, the file
    // within its size cap: only their product is too large.
    QTest::newRow("one entity referenced many times")
        << prolog + QStringLiteral("<!ENTITY e \"%1\">\n").arg(QString(4000, QLatin1Char('x')))
               + body.arg(QStringLiteral("&e;").repeated(300))
        << entities << 4 << 2;
    QTest::newRow("nested entities")
        << prolog + QStringLiteral("<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">\n")
               + body.arg(QStringLiteral("&b;"))
        << entities << 5 << 2;
    // The refusal comes at the end of the declarations, before the reference in the body is
    // reached.
    QTest::newRow("external entity") << prolog + QStringLiteral("<!ENTITY ext SYSTEM \"file:///etc/passwd\">\n")
                                            + body.arg(QStringLiteral("&ext;"))
                                     << entities << 4 << 2;
    // The body is given an empty value and never refers to the entity: the declaration alone is
    // enough for a refusal.
    QTest::newRow("parameter entity") << prolog + QStringLiteral("<!ENTITY % p \"x\">\n") + body.arg(QString())
                                      << entities << 4 << 2;
    // Defaults declared for an attribute are copied into every element.
    QString manyItems;
    for (int i = 0; i < 20; ++i)
        manyItems += QStringLiteral("<item name=\"%1\"/>\n").arg(i);
    QTest::newRow("attribute default repeated")
        << prolog + QStringLiteral("<!ATTLIST item value CDATA \"%1\">\n").arg(QString(60000, QLatin1Char('x')))
               + QStringLiteral("]>\n<NetSettingConfig><group name=\"common\"><module name=\"unused\"><order>\n")
               + manyItems + QStringLiteral("</order></module></group></NetSettingConfig>\n")
        << QStringLiteral("expands to more text") << 22 << 17;
}

// A file whose declarations make the reader expand text is refused with
// one warning naming the file and the place, quickly, keeping what an
// earlier load read.
void TestConfigParse::expandingDeclarationsRefused()
{
    QFETCH(QString, xml);
    QFETCH(QString, reason);
    QFETCH(int, line);
    QFETCH(int, column);

    setSingleModeCard(0);
    // A first, good load fills the order table, so the last check can tell a refusal that keeps
    // the old tables from one that empties them.
    QVERIFY(load(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"kept"}))))));
    const QString path = TestSupport::usePluginConfig(xml);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!config()->LoadFile(kFileName));
    QVERIFY(clock.elapsed() < HangGuard::ms(5000));
    const QStringList errors = ConfigTestWarnings::containing(QStringLiteral("Error: "));
    QCOMPARE(errors.size(), 1);
    // The path and the reason must stand next to each other in the message, so the warning
    // identifies the file as well as the cause.
    QVERIFY2(errors.first().contains(path + QLatin1Char(' ') + reason), qPrintable(errors.first()));
    QCOMPARE(parseErrorPosition(), qMakePair(line, column));
    QCOMPARE(keysOf("order"), QStringList{"kept"});
}

// A document type declaration that declares nothing is harmless.
void TestConfigParse::plainDoctypeIsRead()
{
    // Counterpart of the refused files: the document type declaration itself is accepted as long
    // as it has no declarations inside.
    setSingleModeCard(0);
    QVERIFY(load(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE NetSettingConfig>\n<NetSettingConfig>")
                 + group("common", moduleWith("name=\"WCDMA\"", items("order", {"1"})))
                 + QStringLiteral("</NetSettingConfig>")));
    QCOMPARE(keysOf("order"), QStringList{"1"});
    QVERIFY(ConfigTestWarnings::containing(QStringLiteral("Error: ")).isEmpty());
}

void TestConfigParse::secondLoadKeepsTablesItDoesNotSupply()
{
    setSingleModeCard(0);
    QVERIFY(
        load(document(group("common", moduleWith("name=\"WCDMA\"", items("order", {"first"}) + items("band", {"first"})
                                                                       + visible("NetType", 1))))));
    // The second file has neither an order nor a visible list. Both tables keep what the first
    // load gave, and the order also keeps its level, while the band table is replaced along with
    // its level. Loads add up on one object; only Destroy() starts afresh.
    QVERIFY(load(document(group("device", moduleWith("name=\"KV-W210\" type=\"WCDMA\"", items("band", {"second"}))))));
    QCOMPARE(keysOf("order"), QStringList{"first"});
    QCOMPARE(config()->GetOrderType(), EN_CONFIGTYPE_COMMON);
    _EN_CONFIGTYPE level = EN_CONFIGTYPE_COMMON;
    QCOMPARE(itemTable("band", &level)->keys(), QStringList{"second"});
    QCOMPARE(level, EN_CONFIGTYPE_DEVICE);
    QCOMPARE(config()->GetPageList(), hashOf("NetType", 1));
}

// Each table a load fills holds exactly what its latest list gave, however
// the previous load filled it: values and labels, names dropped, names
// added, a table filled twice in one load, a repeated name, a list cut off.
void TestConfigParse::reloadLeavesExactlyTheLatestLists_data()
{
    QTest::addColumn<bool>("multiMode");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("orders"); // name=value:label
    QTest::addColumn<QStringList>("pages");  // name=value

    const auto wcdma = [](const QString& content) { return group("common", module("WCDMA", content)); };
    // The first load of most rows: two orders and two visible pages, so that a second load can
    // change, drop or add names in both kinds of table.
    const QString start = document(wcdma(list("order", {{"1", "2", "IDS_A"}, {"2", "E", "IDS_B"}})
                                         + switches("visible", {{"NetType", "1"}, {"NetSearch", "1"}})));
    // The second load changes a value and a label, clears the label of "2" and leaves NetSearch
    // alone. A leftover IDS_B would show that old entries were only partly overwritten.
    QTest::newRow("same names, new values")
        << false << start
        << document(wcdma(list("order", {{"1", "D", "IDS_C"}, {"2", "E", ""}})
                          + switches("visible", {{"NetType", "0"}, {"NetSearch", "1"}})))
        << QStringList{"1=D:IDS_C", "2=E:"} << QStringList{"NetSearch=1", "NetType=0"};
    QTest::newRow("fewer names") << false << start
                                 << document(wcdma(list("order", {{"2", "E", "IDS_B"}})
                                                   + switches("visible", {{"NetSearch", "1"}})))
                                 << QStringList{"2=E:IDS_B"} << QStringList{"NetSearch=1"};
    QTest::newRow("other names") << false << start
                                 << document(wcdma(list("order", {{"3", "D", "IDS_D"}, {"1", "2", "IDS_A"}})
                                                   + switches("visible", {{"BandVisible", "1"}})))
                                 << QStringList{"1=2:IDS_A", "3=D:IDS_D"} << QStringList{"BandVisible=1"};
    // Within one load the common section puts 1 and 2 into the order table and the device section
    // then puts in 2 and 3. The result must be 2 and 3 only, also when the load is repeated on
    // tables already in that state.
    const QString twice = document(
        wcdma(list("order", {{"1", "2", "IDS_A"}, {"2", "E", "IDS_B"}}) + switches("visible", {{"NetType", "1"}}))
        + group("device",
                moduleWith("name=\"KV-W210\" type=\"WCDMA\"", list("order", {{"2", "D", "IDS_C"}, {"3", "1", ""}})
                                                                  + switches("visible", {{"NetSearch", "0"}}))));
    QTest::newRow("filled twice in each load")
        << false << twice << twice << QStringList{"2=D:IDS_C", "3=1:"} << QStringList{"NetSearch=0"};
    QTest::newRow("repeated name") << false << start
                                   << document(wcdma(list("order", {{"1", "2", "IDS_A"}, {"1", "D", "IDS_D"}})
                                                     + switches("visible", {{"NetType", "1"}, {"NetType", "0"}})))
                                   << QStringList{"1=D:IDS_D"} << QStringList{"NetType=0"};
    const QString whole = document(
        wcdma(switches("visible", {{"NetSelect", "1"}}) + list("order", {{"1", "D", "IDS_D"}, {"2", "2", "IDS_A"}})));
    // The text ends just before the second item, so the order list holds only its first item and
    // is never closed. The table must contain that one item and nothing of the earlier load.
    QTest::newRow("cut off in a list") << false << start << whole.left(whole.indexOf(QLatin1String("<item name=\"2\"")))
                                       << QStringList{"1=D:IDS_D"} << QStringList{"NetSelect=1"};
    QList<Item> many;
    // The table shrinks from 300 entries to one. Neither file has a visible list, so the pages are
    // expected to be empty.
    for (int i = 0; i < 300; ++i)
        many.append({QString::number(i), QStringLiteral("2"), QString()});
    QTest::newRow("a long list, then a short one")
        << false << document(wcdma(list("order", many))) << document(wcdma(list("order", {{"7", "D", "IDS_D"}})))
        << QStringList{"7=D:IDS_D"} << QStringList{};
    // Each module replaces the general page list, and the CDMA module comes last, so only
    // NetSelect is left in it, in the second load just as in the first.
    const QString modes =
        document(group("common", module("WCDMA", switches("visible", {{"NetType", "1"}, {"BandVisible", "1"}}))
                                     + module("CDMA", switches("visible", {{"NetSelect", "1"}}))));
    QTest::newRow("multi-mode card, a module per mode")
        << true << modes << modes << QStringList{} << QStringList{"NetSelect=1"};
}

void TestConfigParse::reloadLeavesExactlyTheLatestLists()
{
    QFETCH(bool, multiMode);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, pages);
    if (multiMode)
        setMultiModeCard();
    else
        setSingleModeCard(0);
    QVERIFY(load(first));
    // The result is not checked because the row that is cut off in a list makes this load return
    // false; every row is judged by the tables alone.
    load(second);

    QStringList orderEntries;
    const QMap<QString, ST_ITEM>* orderTable = config()->GetNetworkAccOrder();
    for (auto it = orderTable->cbegin(); it != orderTable->cend(); ++it)
        orderEntries << it.key() + '=' + it->strValue + ':' + it->strLangID;
    QCOMPARE(orderEntries, orders);
    QStringList pageEntries;
    const QHash<QString, int> pageTable = config()->GetPageList();
    for (auto it = pageTable.cbegin(); it != pageTable.cend(); ++it)
        pageEntries << it.key() + '=' + QString::number(it.value());
    // The page table is a hash without a defined order, so its entries are sorted before the
    // comparison; the order table above is a map and needs no sorting.
    pageEntries.sort();
    QCOMPARE(pageEntries, pages);
}

// The summary lines of the loads that ran while it was installed, as
// "warning: TEXT" or "debug: TEXT". The plugin's traces are on meanwhile:
// a summary without a skipped name is one of them.
class SummaryLines
{
public:
    // Redirects all Qt messages of the program for the lifetime of the object. There is a single
    // slot for the previous handler, so only one such object may exist at a time.
    SummaryLines()
    {
        PluginTraces::set(true);
        previous() = qInstallMessageHandler(handler);
    }
    ~SummaryLines()
    {
        // Puts back the handler that was active before, which is needed because the redirection
        // would otherwise outlive the test.
        qInstallMessageHandler(previous());
        PluginTraces::release();
    }
    // Static because Qt calls the handler as a plain function with no object to store into. The
    // list outlives each SummaryLines object, so a test has to clear it before the load it wants
    // to observe.
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    // Keeps just the summary lines. Every other message is dropped while this handler is installed
    // and is not passed on to the previous one.
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The text before the marker varies and is cut off. What is kept starts at the colon, so
        // the level goes directly in front of it: "warning" and ": Configuration ..." give
        // "warning: Configuration ...".
        const int at = message.indexOf(QLatin1String(": Configuration "));
        if (at >= 0)
            lines() << (type == QtWarningMsg ? "warning" : "debug") + message.mid(at);
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};

void TestConfigParse::summaryLine_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("multiMode");
    QTest::addColumn<QString>("expected");
    const QString device = group("device", moduleWith("name=\"KV-W210\" type=\"WCDMA\"", visible("NetType", 1)));
    const QString customize = group("customize", moduleWith("name=\"KV_STANDARD\"", visible("NetSearch", 1)));
    // The %1 in the expected text stands for the full path of the file, which is known only when
    // the test runs.
    QTest::newRow("both matched, nothing unknown")
        << device + customize << false
        << "debug: Configuration %1: device module \"KV-W210\" (WCDMA), customize module \"KV_STANDARD\", "
           "0 unknown names skipped";
    // The module's name ends in the letter O instead of a zero. A device name that does not match
    // is not an unknown name, since it may belong to another card, so the count is 0 and the line
    // remains a debug message.
    QTest::newRow("nothing matches")
        << group("device", moduleWith("name=\"KV-W21O\" type=\"WCDMA\"", QString())) << false
        << "debug: Configuration %1: device module none, customize module none, 0 unknown names skipped";
    QTest::newRow("misspelled visibility item")
        << group("common", moduleWith("name=\"WCDMA\"", visible("NetSerch", 1))) + customize << false
        << "warning: Configuration %1: device module none, customize module \"KV_STANDARD\", "
           "1 unknown name skipped";
    // The misspelled element is skipped as a whole and counts once, however much it contains; the
    // customize group after it is still read.
    QTest::newRow("misspelled first group")
        << QStringLiteral("<grop name=\"common\">") + moduleWith("name=\"WCDMA\"", visible("NetType", 1))
               + QStringLiteral("</grop>") + customize
        << false
        << "warning: Configuration %1: device module none, customize module \"KV_STANDARD\", "
           "1 unknown name skipped";
    // The four are the group "comon", the common module "WCMDA", the type "LTE" and the element
    // "bnad". The device module has the card's name but is not reported as matched, because its
    // type is unknown.
    QTest::newRow("unknown group, element, kind and type")
        << group("comon", QString()) + group("common", moduleWith("name=\"WCMDA\"", QString()))
               + group("device", moduleWith("name=\"KV-W210\" type=\"LTE\"", QStringLiteral("<bnad/>"))) + customize
        << false
        << "warning: Configuration %1: device module none, customize module \"KV_STANDARD\", "
           "4 unknown names skipped";
    // Nothing was skipped here, yet the line is a warning: stopping at an error is reason enough.
    // The device module read before the break is still named.
    QTest::newRow("cut off after the device module")
        << device + QStringLiteral("<group name=\"customize\">") << false
        << "warning: Configuration %1: device module \"KV-W210\" (WCDMA), customize module none, "
           "0 unknown names skipped, reading stopped at an error";
    // A CDMA device module does not end the search, so the WCDMA module after it is read as well.
    // One name is given, with both types in the order of the file.
    QTest::newRow("multi-mode card, both device modules")
        << group("device", moduleWith("name=\"KV-M800\" type=\"CDMA\"", QString())
                               + moduleWith("name=\"KV-M800\" type=\"WCDMA\"", QString()))
        << true
        << "debug: Configuration %1: device module \"KV-M800\" (CDMA, WCDMA), customize module none, "
           "0 unknown names skipped";
}

// Every load says once which modules the card got and how many names were
// skipped for being unknown; only a skipped name makes it a warning.
void TestConfigParse::summaryLine()
{
    QFETCH(QString, body);
    QFETCH(bool, multiMode);
    QFETCH(QString, expected);
    if (multiMode)
        setMultiModeCard();
    else
        setSingleModeCard(0);
    // Must be in place before the load, since the line is caught while it is issued. The
    // comparison below is with a list of one, so a second summary line would fail the test too.
    SummaryLines capture;
    SummaryLines::lines().clear();
    // The expected text also tells the result: a load whose summary ends in "error" stopped early
    // and must return false.
    QCOMPARE(load(document(body)), !expected.endsWith(QLatin1String("error")));
    const QString path = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetSettingPlugin/") + kFileName;
    QCOMPARE(SummaryLines::lines(), QStringList{expected.arg(path)});
}

// The XML reader decodes ahead of what it has parsed: a byte that is not
// UTF-8 is reported where it stands, and everything before it is read.
void TestConfigParse::encodingErrorAtTheBadByte_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NetSettingConfig>\n<group name=\"common\">\n"
                            "<module name=\"WCDMA\">\n<order><item name=\"1\" value=\"2\"/>\n";
    const QByteArray tail = "\" value=\"1\"/></order></module></group></NetSettingConfig>\n";
    // The column is that of the bad byte itself: 12 characters up to and including the opening
    // quote and 3 of the name come before it, which gives 16.
    QTest::newRow("a Latin-1 byte") << head + "<item name=\"caf\xE9" + tail << 6 << 16;
    QByteArray far = head;
    // 600 comment lines of 44 bytes each put some 26,000 bytes in front of the bad byte. The line
    // number grows by exactly 600, from 6 to 606, and the column stays the same.
    for (int i = 0; i < 600; ++i)
        far += "<!-- a line of comment to fill the file -->\n";
    QTest::newRow("far beyond the first piece read") << far + "<item name=\"caf\xE9" + tail << 606 << 16;
    // The valid character in front takes four bytes in the file but counts as two columns, being
    // two UTF-16 code units in a QString. After the 12 characters of markup the bad byte is
    // therefore at column 15.
    QTest::newRow("after a character of two code units")
        << head + "<item name=\"\xF0\x9F\x98\x80\xFF" + tail << 6 << 15;
    QTest::newRow("an overlong form") << head + "<item name=\"\xC0\xAF" + tail << 6 << 13;
    QTest::newRow("a surrogate") << head + "<item name=\"\xED\xA0\x80" + tail << 6 << 13;
    // The last byte starts a longer character that never comes. It is reported at its own place,
    // column 9, after the 8 characters of the end tag.
    QTest::newRow("a character cut off at the end") << head + "</order>\xC3" << 6 << 9;
    // The document is complete at this point, but the check covers the whole file, so a bad byte
    // in what follows the root element still makes the load fail.
    QTest::newRow("after the root element") << head + "</order></module></group></NetSettingConfig>\n\xFF\n" << 7 << 1;
}

void TestConfigParse::encodingErrorAtTheBadByte()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(int, column);
    setSingleModeCard(0);
    QVERIFY(!loadBytes(bytes));
    QCOMPARE(parseErrorPosition(), qMakePair(line, column));
    QCOMPARE(ConfigTestWarnings::containing("Encountered incorrectly encoded content").size(), 1);
    // The item before the bad byte reached its table, although the load as a whole failed.
    QCOMPARE(keysOf("order"), QStringList{"1"});
}

void TestConfigParse::otherEncodingsAreNotChecked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString xml = document(group("common", module("WCDMA", items("order", {QStringLiteral("caf\u00e9")}))));
    QByteArray latin1 = xml.toLatin1();
    // The file must name its encoding, because the accented letter is now a single byte that would
    // not be valid UTF-8. The replacement relies on the exact XML declaration that document()
    // writes.
    latin1.replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    QTest::newRow("declared ISO-8859-1") << latin1;
    // The file starts with the byte order mark for little-endian UTF-16, so the loop below writes
    // the low byte of each code unit first. The XML declaration names no encoding; the mark alone
    // tells the reader.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : xml)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    QTest::newRow("UTF-16 with its mark") << utf16;
}

void TestConfigParse::otherEncodingsAreNotChecked()
{
    QFETCH(QByteArray, bytes);
    setSingleModeCard(0);
    QVERIFY(loadBytes(bytes));
    QCOMPARE(keysOf("order"), QStringList{QStringLiteral("caf\u00e9")});
}

void TestConfigParse::documentLoadsMatchFileLoads_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("shipped") << QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml");
    // Every XML file in the data folder becomes a row, so a file added there is covered without a
    // change here. The rows are sorted by name to keep their order the same from run to run.
    const QDir data(QStringLiteral(NETSETTING_TEST_DATA "/config-check"));
    for (const QString& name : data.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << data.filePath(name);
    // For a file that does not exist both ways of loading must fail alike and leave the same
    // tables.
    QTest::newRow("missing") << data.filePath(QStringLiteral("no-such-file.xml"));
}

// A document is parsed by its first load and walked again by every
// further one: each tells an observer and leaves in the tables exactly
// what a load of the file itself does.
void TestConfigParse::documentLoadsMatchFileLoads()
{
    QFETCH(QString, path);
    // One document serves all the cards below: the load for the first card parses it, and those
    // for the others walk the same parsed content with a different card.
    NetSettingConfigDocument document(path);
    for (const ConfigCard& card : someCards()) {
        Transcript fromFile, fromDocument;
        // Destroyed before each of the two loads, because a load leaves alone the tables it does
        // not supply. The second load would otherwise inherit the tables of the first, and a
        // missing list would go unnoticed.
        NetSettingConfigParse::Destroy();
        const bool fileResult = config()->LoadFileFor(path, card, &fromFile);
        const QStringList fileTables = tablesOf(config());
        NetSettingConfigParse::Destroy();
        QCOMPARE(config()->LoadDocumentFor(document, card, &fromDocument), fileResult);
        QCOMPARE(fromDocument.lines, fromFile.lines);
        QCOMPARE(tablesOf(config()), fileTables);
    }
}

// A load that passes over other cards' modules tells everything of the
// card's own modules as a whole load does, and nothing of the others.
void TestConfigParse::cardModulesLoadTellsTheCardsOwnModules()
{
    NetSettingConfigDocument document(
        QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml"));
    for (const ConfigCard& card : someCards()) {
        // The names a module of this card can have. For the card without names both are empty,
        // which is also how a Transcript marks lines heard outside any module.
        const QStringList own{card.deviceName, card.customizeName};
        Transcript whole, cardModules;
        NetSettingConfigParse::Destroy();
        config()->LoadDocumentFor(document, card, &whole);
        NetSettingConfigParse::Destroy();
        config()->LoadDocumentFor(document, card, &cardModules, ConfigLoadScope::CardModules);
        QCOMPARE(cardModules.inModules(own), whole.inModules(own));
        // Keeps the comparison above from succeeding on two empty lists: a card with a device name
        // must have at least one module of its own in the shipped file.
        QVERIFY(!whole.inModules(own).isEmpty() || card.deviceName.isEmpty());
        // Lines outside modules, such as those for groups, are allowed in the narrower load; any
        // other line must come from a module with one of the card's two names.
        for (const QString& module : cardModules.modules)
            QVERIFY2(module.isEmpty() || own.contains(module), qPrintable(module));
    }
}

// The test class is defined in this source file and not in a header, so its generated moc code has
// to be included here, after the class.
QTEST_MAIN(TestConfigParse)
#include "tst_config_parse.moc"
