// Network type: band lists, acquisition orders in both forms, the positions
// of the card's configuration and the record written to the card.
#include "ConfigXml.h"
#include "KorvSimControl.h"
#include "NetConfigWrites.h"
#include "NetSettingLogicTestAccess.h"
#include "NetSettingUILogic.h"
#include "TestSupport.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cstring>
#include <vector>

namespace
{
using NetConfigWrites::writes;
using NetConfigWrites::writtenRecord;

using Access = NetSettingLogicTestAccess;

using ConfigXml::Item;

// A configuration with `common` in the common WCDMA module, `device` in a
// module for the card's model and `customize` in one for its customisation.
QString configXml(const QString& common, const QString& device = QString(), const QString& customize = QString())
{
    // The common group is written even when common is a null string; the other two groups are
    // optional.
    QString groups = ConfigXml::group(QStringLiteral("common"), ConfigXml::module(QStringLiteral("WCDMA"), common));
    // The test is for null, not for empty: an empty but non-null string would still add a device
    // section, and a section at that level changes which list is used.
    if (!device.isNull()) {
        // The name is read from the simulated card at this moment. The card's profile therefore
        // has to be set before configXml is called, or the section would carry another card's name
        // and not match.
        const QString name = SimCard::get(QStringLiteral("deviceName")).toString();
        groups +=
            ConfigXml::group(QStringLiteral("device"),
                             ConfigXml::moduleWith(QStringLiteral("name=\"%1\" type=\"WCDMA\"").arg(name), device));
    }
    if (!customize.isNull()) {
        // As with the device name, this is the name of the card set up at the time of the call.
        const QString name = SimCard::get(QStringLiteral("customizeName")).toString();
        groups += ConfigXml::group(
            QStringLiteral("customize"),
            ConfigXml::moduleWith(QStringLiteral("name=\"%1\" describe=\"test\"").arg(name), customize));
    }
    return ConfigXml::document(groups);
}

// Each item is a name, a hexadecimal mask and a string id, which may be empty. The names stand out
// of order, so a result of A, B, C shows sorting, and one mask carries the 0x prefix, which is
// accepted too.
const QList<Item> kConfigBands = {{"Band B", "80", ""}, {"Band A", "300", "IDS_BAND_A"}, {"Band C", "0x400000", ""}};
const QList<Item> kConfigLteBands = {{"LTE X", "1", "IDS_LTE_X"}, {"LTE Y", "40", ""}};
// Orders of the syscfg form, hexadecimal syscfg codes.
const QList<Item> kSyscfgOrders = {{"1 auto 3G first", "2", "IDS_AUTO"},
                                   {"2 2G only", "d", "IDS_2G"},
                                   {"3 3G only", "e", "IDS_3G"},
                                   {"4 2G first", "1", "IDS_2G_FIRST"}};
// Orders of the syscfgex form.
const QList<Item> kLteOrders = {{"1 LTE first", "030201", "IDS_LTE_FIRST"},
                                {"2 3G first", "0201", "IDS_3G_FIRST"},
                                {"3 LTE only", "03", "IDS_LTE_ONLY"},
                                {"4 CDMA", "0407", "IDS_CDMA"},
                                {"5 unknown", "0809", ""}};

// All four lists at the common level. There the band lists give way to what the card reports, and
// the LTE orders are filtered by the card's codes.
QString standardCommon()
{
    return ConfigXml::list("band", kConfigBands) + ConfigXml::list("lteband", kConfigLteBands)
           + ConfigXml::list("order", kSyscfgOrders) + ConfigXml::list("lteorder", kLteOrders);
}

// Gives entry i the mask i + 1, so that after sorting the mask still tells where an entry came
// from, even among equal names.
std::vector<_KORV_ST_BANDITEM> bandItems(const QStringList& names)
{
    std::vector<_KORV_ST_BANDITEM> items(size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        // Zeroing first leaves a terminator behind the name, because strncpy below copies at most
        // one byte less than the field holds.
        memset(&items[size_t(i)], 0, sizeof items[0]);
        items[size_t(i)].band = static_cast<unsigned long long>(i + 1);
        strncpy(items[size_t(i)].name, names[i].toUtf8().constData(), sizeof items[0].name - 1);
    }
    return items;
}

// The list borrows the vector's storage. It is valid as long as the vector lives and is not
// resized, and it must not be handed to one of the logic's release methods.
_KORV_ST_BANDLIST listOf(std::vector<_KORV_ST_BANDITEM>& items)
{
    _KORV_ST_BANDLIST list{};
    list.usCount = static_cast<unsigned short>(items.size());
    // An empty list has a null pointer, the form that the logic's own lists have after a release.
    list.pItems = items.empty() ? nullptr : items.data();
    return list;
}

QStringList namesOf(const _KORV_ST_BANDLIST& list)
{
    QStringList names;
    for (int i = 0; i < list.usCount; ++i)
        names << QString::fromUtf8(static_cast<const _KORV_ST_BANDITEM*>(list.pItems)[i].name);
    return names;
}

// Masks tell entries with the same name apart, which namesOf cannot do.
QList<unsigned long long> masksOf(const _KORV_ST_BANDLIST& list)
{
    QList<unsigned long long> masks;
    for (int i = 0; i < list.usCount; ++i)
        masks << static_cast<const _KORV_ST_BANDITEM*>(list.pItems)[i].band;
    return masks;
}

// Maps a shown name or code to its string id. The map keeps its keys in ascending order, so keys()
// can be compared with a sorted list, and a type name without a comma can be passed to QFETCH as
// one macro argument.
typedef QMap<QString, QString> DisplayMap;
}

class TestLogicNetType : public QObject
{
    Q_OBJECT

private slots:
    // Tests of the syscfg form switch to the wcdma profile themselves, and they have to do so
    // before they change single card values, since a reset sets the card up anew.
    void init() { TestSupport::resetEnvironment(QStringLiteral("lte")); }
    // Makes every test a leak check as well: after Destroy the library must have got back whatever
    // it handed out.
    void cleanup()
    {
        NetSettingUILogic::GetInstance()->Destroy();
        QCOMPARE(SimCard::liveStorageCount(), 0);
    }

    void systemModeAndOrder_data();
    void systemModeAndOrder();
    void syscfgToOrderCode_data();
    void syscfgToOrderCode();
    void orderCodeToSyscfg_data();
    void orderCodeToSyscfg();

    void sortBandList_data();
    void sortBandList();
    void sortBandListMatchesExchangeOrder();
    void allBandsPosition_data();
    void allBandsPosition();
    void insertBandListShowsSortedNames();
    void insertBandListIgnoresMissingInput();
    void customSetBandList();
    void customSetBandListCutsLongNames_data();
    void customSetBandListCutsLongNames();
    void customSetBandListRejectsMissingInput();
    void customSetBandListReplacesLibraryStorage();

    void capacity_data();
    void capacity();
    void capacityWhenQueryFails();
    void releaseRefusedByLibrary();

    void syscfgBandList_data();
    void syscfgBandList();
    void syscfgBandListQueryFails();
    void syscfgBandListReleasesLteLists();
    void syscfgBandListMissingInput();

    void syscfgexBandLists_data();
    void syscfgexBandLists();
    void syscfgexWithoutLteBandsAnywhere();
    void syscfgexMultiModeOrderCodes_data();
    void syscfgexMultiModeOrderCodes();
    void syscfgexQueryFails();
    void syscfgexMissingInput();
    void repeatedBuildsKeepNoStorage();

    void syscfgOrders();
    void syscfgOrdersRefused_data();
    void syscfgOrdersRefused();
    void lteOrdersAtCommonLevel();
    void lteOrdersAtDeviceLevel();
    void lteOrdersAutoEntry_data();
    void lteOrdersAutoEntry();
    void lteOrdersWhenStatusFails();

    void syscfgCurrentPositions_data();
    void syscfgCurrentPositions();
    void syscfgCurrentPositionsReadFails();
    void syscfgexCurrentPositions_data();
    void syscfgexCurrentPositions();
    void syscfgexCurrentPositionsReadFails();

    void saveSyscfgex_data();
    void saveSyscfgex();
    void saveSyscfgexUnknownOrder_data();
    void saveSyscfgexUnknownOrder();
    void saveSyscfgexWithoutLteBands();
    void saveWithoutReadRecordWritesNothing();
    void saveSyscfg_data();
    void saveSyscfg();
    void saveSyscfgOrderOutOfRange();
    void saveKeepsUnsetFields();
    void saveWriteFails();
    void saveWithoutConfiguration();
    void saveWithoutOrderTable();

private:
    // The page's sequence for the syscfgex form.
    static void buildSyscfgex(NetSettingUILogic* logic, DisplayMap* orders = nullptr);
    // A WCDMA card with the configuration `xml`, its band list built and its
    // configuration read, as the syscfg form has them before Apply.
    static NetSettingUILogic* readSyscfg(const QString& xml);
};

// Probes what the card offers, gives those lists back and builds them anew for display. The orders
// come last because at the common level they are filtered by the codes that GetBandListEX
// collected.
void TestLogicNetType::buildSyscfgex(NetSettingUILogic* logic, DisplayMap* orders)
{
    LteCapacity cap{};
    // The lists of the probe are released at once; what matters for the form is the capacity, and
    // GetBandListEX fetches its own lists.
    logic->GetBandListAndOrderEx(cap);
    logic->ReleaseBandListEx();
    DisplayMap bands, lteBands, codes, shown;
    QCOMPARE(logic->GetBandListEX(&bands, &lteBands, &codes), 0);
    // GetLteNetworkAcqOrder refuses a null map, so a caller that does not care about the orders
    // gets the local one. A failed check here leaves only this helper; the test method continues.
    QCOMPARE(logic->GetLteNetworkAcqOrder(orders ? orders : &shown), 0);
}

// The reset comes before the configuration and Init before the list and the read. The caller
// builds xml before the reset in here, so it should hold common sections only: a device section
// would name the card that was set up earlier.
NetSettingUILogic* TestLogicNetType::readSyscfg(const QString& xml)
{
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(xml);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // A failed check ends the lambda; the test is marked failed all the same.
    [&] {
        QCOMPARE(logic->Init(), 0);
        DisplayMap bands;
        QCOMPARE(logic->GetBandList(&bands), 0);
        // The two positions are not used. The call is made for its side effect: the logic keeps
        // the record it read, and SaveSettings needs that record.
        int order = -1, band = -1;
        QCOMPARE(logic->GetCurrentNetworkOrderandBand(order, band), 0);
    }();
    return logic;
}

// ---- conversions --------------------------------------------------------------

void TestLogicNetType::systemModeAndOrder_data()
{
    QTest::addColumn<unsigned int>("code");
    QTest::addColumn<unsigned int>("mode");
    QTest::addColumn<unsigned int>("order");
    // 13 keeps its value as the mode and gets order 1. The codes 1 and 2 both mean mode 2 and
    // become the order themselves. The remaining codes pass through as the mode with order 2.
    QTest::newRow("13: 2G only") << 13u << 13u << 1u;
    QTest::newRow("1: automatic, 2G first") << 1u << 2u << 1u;
    QTest::newRow("2: automatic, 3G first") << 2u << 2u << 2u;
    QTest::newRow("15") << 15u << 15u << 2u;
    QTest::newRow("14: carried") << 14u << 14u << 2u;
    QTest::newRow("0: carried") << 0u << 0u << 2u;
    QTest::newRow("255: carried") << 255u << 255u << 2u;
}

void TestLogicNetType::systemModeAndOrder()
{
    QFETCH(unsigned int, code);
    QFETCH(unsigned int, mode);
    QFETCH(unsigned int, order);
    // The band and the parameter are set so that the test can see that the conversion touches the
    // mode and the order alone.
    _KORV_ST_NETCONFIGURATIONTYPE cfg{};
    cfg.band = 0x80;
    cfg.ulParam1 = 7;
    NetSettingUILogic::GetInstance()->getSystemModeAndOrder(code, cfg);
    QCOMPARE(cfg.mode, mode);
    QCOMPARE(cfg.acqOrder, order);
    QCOMPARE(quint64(cfg.band), 0x80ULL);
    QCOMPARE(cfg.ulParam1, 7u);
}

void TestLogicNetType::syscfgToOrderCode_data()
{
    QTest::addColumn<unsigned int>("mode");
    QTest::addColumn<unsigned int>("order");
    QTest::addColumn<QString>("code");
    // For 13, 14 and 15 the order plays no part, as the odd values 7, 1 and 0 in these rows show.
    // It counts for mode 2 only, where it chooses between "0201" and "0102".
    QTest::newRow("13") << 13u << 7u << "01";
    QTest::newRow("14") << 14u << 1u << "02";
    QTest::newRow("15") << 15u << 0u << "05";
    QTest::newRow("2, order 2") << 2u << 2u << "0201";
    QTest::newRow("2, order 1") << 2u << 1u << "0102";
    // A pair without a code leaves the string alone; it is not cleared, so a caller must start
    // with a value it can recognise.
    QTest::newRow("2, order 3: unchanged") << 2u << 3u << "keep";
    QTest::newRow("0: unchanged") << 0u << 2u << "keep";
    QTest::newRow("16: unchanged") << 16u << 1u << "keep";
}

void TestLogicNetType::syscfgToOrderCode()
{
    QFETCH(unsigned int, mode);
    QFETCH(unsigned int, order);
    QFETCH(QString, code);
    _KORV_ST_NETCONFIGURATIONTYPE cfg{};
    cfg.mode = mode;
    cfg.acqOrder = order;
    QString out = QStringLiteral("keep");
    NetSettingUILogic::GetInstance()->TransformSyscfgStruct(cfg, out);
    QCOMPARE(out, code);
}

void TestLogicNetType::orderCodeToSyscfg_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<unsigned int>("mode");
    QTest::addColumn<unsigned int>("order");
    // The reverse of syscfgToOrderCode for the five codes that the syscfg form can express. "02"
    // and "05" bring order 2, "01" brings order 1.
    QTest::newRow("01") << "01" << 13u << 1u;
    QTest::newRow("02") << "02" << 14u << 2u;
    QTest::newRow("0201") << "0201" << 2u << 2u;
    QTest::newRow("0102") << "0102" << 2u << 1u;
    QTest::newRow("05") << "05" << 15u << 2u;
    // Anything else leaves the record as it was (mode 99, order 9).
    QTest::newRow("00") << "00" << 99u << 9u;
    QTest::newRow("030201") << "030201" << 99u << 9u;
    QTest::newRow("empty") << "" << 99u << 9u;
    // The whole text is compared: neither a trailing space nor a missing leading zero is forgiven.
    QTest::newRow("0201 with space") << "0201 " << 99u << 9u;
    QTest::newRow("1") << "1" << 99u << 9u;
}

void TestLogicNetType::orderCodeToSyscfg()
{
    QFETCH(QString, code);
    QFETCH(unsigned int, mode);
    QFETCH(unsigned int, order);
    _KORV_ST_NETCONFIGURATIONTYPE cfg{};
    // Values that no code produces, so an untouched record can be told from a converted one.
    cfg.mode = 99;
    cfg.acqOrder = 9;
    NetSettingUILogic::GetInstance()->TransformSyscfgexStruct(cfg, code);
    QCOMPARE(cfg.mode, mode);
    QCOMPARE(cfg.acqOrder, order);
}

// ---- band list helpers ---------------------------------------------------------

void TestLogicNetType::sortBandList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // Where each sorted entry was in the list (its mask tells).
    QTest::addColumn<QList<int>>("origins");
    // Names compare byte by byte, not as numbers or words: "10" comes before "9", and capitals
    // come before small letters.
    QTest::newRow("byte order") << QStringList{"b", "B", "a", "All Bands", "10", "9"}
                                << QStringList{"10", "9", "All Bands", "B", "a", "b"} << QList<int>{4, 5, 3, 1, 2, 0};
    QTest::newRow("already sorted") << QStringList{"A", "B"} << QStringList{"A", "B"} << QList<int>{0, 1};
    // The first X trades places with A and lands between A and the last X, hence the origins 1, 0,
    // 2.
    QTest::newRow("equal names") << QStringList{"X", "A", "X"} << QStringList{"A", "X", "X"} << QList<int>{1, 0, 2};
    // An entry that moves jumps over the entries of its own name.
    QTest::newRow("equal names passed over")
        << QStringList{"B", "B", "A"} << QStringList{"A", "B", "B"} << QList<int>{2, 1, 0};
    // Traced with positions 0 to 6: C0 swaps with A1. In the second place C0 swaps with B4, which
    // then swaps with A5. In the third place C2 swaps with B4. What remains is A1, A5, B4, C3, C0,
    // C2, C6. A stable sort would give C0, C2, C3, C6 at the end.
    QTest::newRow("equal names between lower ones")
        << QStringList{"C", "A", "C", "C", "B", "A", "C"} << QStringList{"A", "A", "B", "C", "C", "C", "C"}
        << QList<int>{1, 5, 4, 3, 0, 2, 6};
    QTest::newRow("one") << QStringList{"only"} << QStringList{"only"} << QList<int>{0};
    QTest::newRow("none") << QStringList{} << QStringList{} << QList<int>{};
}

void TestLogicNetType::sortBandList()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    QFETCH(QList<int>, origins);
    std::vector<_KORV_ST_BANDITEM> items = bandItems(names);
    _KORV_ST_BANDLIST list = listOf(items);
    NetSettingUILogic::GetInstance()->sortBandList(list);
    QCOMPARE(namesOf(list), sorted);
    // Turns the origins into the masks of bandItems: the origins 1, 0, 2 stand for the masks 2, 1,
    // 3.
    QList<unsigned long long> masks;
    for (int origin : origins)
        masks << static_cast<unsigned long long>(origin + 1);
    QCOMPARE(masksOf(list), masks);
}

// Long lists with many equal names come out exactly as the exchange sort by
// name (each position swapped with every later, lower one) leaves them.
void TestLogicNetType::sortBandListMatchesExchangeOrder()
{
    // The fixed seed gives the same lists on each run, so a failure can be repeated.
    QRandomGenerator random(14);
    for (int round = 0; round < 20; ++round) {
        QStringList names;
        // Between one and eight different names for 600 entries, so equal names are plentiful.
        // With one kind nothing may move at all.
        const int kinds = 1 + int(random.bounded(8));
        for (int i = 0; i < 600; ++i)
            names << QStringLiteral("band %1").arg(random.bounded(kinds));
        std::vector<_KORV_ST_BANDITEM> expected = bandItems(names);
        // The plain exchange sort serves as the reference. It makes 179700 comparisons for 600
        // entries.
        for (size_t i = 0; i < expected.size(); ++i) {
            for (size_t j = i + 1; j < expected.size(); ++j) {
                // The strict comparison is part of the reference: equal names are not swapped.
                // With a test for lower or equal the order among them would be a different one.
                if (strncmp(expected[j].name, expected[i].name, sizeof expected[i].name) < 0)
                    std::swap(expected[i], expected[j]);
            }
        }
        std::vector<_KORV_ST_BANDITEM> items = bandItems(names);
        _KORV_ST_BANDLIST list = listOf(items);
        NetSettingUILogic::GetInstance()->sortBandList(list);
        std::vector<_KORV_ST_BANDITEM> reference = expected;
        _KORV_ST_BANDLIST referenceList = listOf(reference);
        // The masks are compared, not the names: with so many equal names, a wrong order among
        // them would go unnoticed in a list of names.
        QCOMPARE(masksOf(list), masksOf(referenceList));
    }
}

void TestLogicNetType::allBandsPosition_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("position");
    QTest::newRow("first") << QStringList{"All Bands", "GSM"} << 0;
    // The text is searched for inside the name, it need not be the whole of it.
    QTest::newRow("inside a name") << QStringList{"GSM", "Europe: All Bands (2G)"} << 1;
    QTest::newRow("first of two") << QStringList{"x", "All Bands 1", "All Bands 2"} << 1;
    // The search respects case. When nothing is found the result is the number of entries, here 2,
    // so a caller has to compare it with usCount before using it as an index. An empty list gives
    // 0 for the same reason.
    QTest::newRow("case matters") << QStringList{"all bands", "ALL BANDS"} << 2;
    QTest::newRow("none") << QStringList{"GSM", "WCDMA", "LTE"} << 3;
    QTest::newRow("empty list") << QStringList{} << 0;
}

void TestLogicNetType::allBandsPosition()
{
    QFETCH(QStringList, names);
    QFETCH(int, position);
    std::vector<_KORV_ST_BANDITEM> items = bandItems(names);
    _KORV_ST_BANDLIST list = listOf(items);
    QCOMPARE(NetSettingUILogic::GetInstance()->getIndexOfAllBandsString(list), position);
}

void TestLogicNetType::insertBandListShowsSortedNames()
{
    // Two of the names contain "All Bands", and the list is unsorted.
    std::vector<_KORV_ST_BANDITEM> items = bandItems({"WCDMA 2100", "Z: All Bands", "GSM 900", "All Bands"});
    _KORV_ST_BANDLIST list = listOf(items);
    // The entry from before has the key of a band that is inserted, so it must be overwritten with
    // the empty id.
    DisplayMap map{{"GSM 900", "stale"}};
    NetSettingUILogic::GetInstance()->insertBandList(list, &map);
    QCOMPARE(namesOf(list), (QStringList{"All Bands", "GSM 900", "WCDMA 2100", "Z: All Bands"}));
    // Only the first match in sorted order gets the string id: "All Bands" at position 0. "Z: All
    // Bands" contains the text as well but is shown under its own name.
    const DisplayMap expected{
        {"All Bands", "IDS_SETTING_ALL_BAND"}, {"GSM 900", ""}, {"WCDMA 2100", ""}, {"Z: All Bands", ""}};
    QCOMPARE(map, expected);
}

void TestLogicNetType::insertBandListIgnoresMissingInput()
{
    std::vector<_KORV_ST_BANDITEM> items = bandItems({"B", "A"});
    _KORV_ST_BANDLIST list = listOf(items);
    // Without a map the call does nothing at all: the list is not even sorted and stays B, A.
    NetSettingUILogic::GetInstance()->insertBandList(list, nullptr);
    QCOMPARE(namesOf(list), (QStringList{"B", "A"}));
    // A list without items leaves the map empty.
    _KORV_ST_BANDLIST empty{};
    DisplayMap map;
    NetSettingUILogic::GetInstance()->insertBandList(empty, &map);
    QVERIFY(map.isEmpty());
}

void TestLogicNetType::customSetBandList()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // Covers the forms a mask can take: all 64 bits set, plain hexadecimal, text that is no
    // number, and a number with the 0x prefix.
    QMap<QString, ST_ITEM> table{{"Z last", {"ffffffffffffffff", ""}},
                                 {"A first", {"80", "IDS_A"}},
                                 {"M bad", {"zz", "IDS_M"}},
                                 {"P prefixed", {"0x300", ""}}};
    DisplayMap map;
    // Works on the logic's own list rather than a local one, since ReleaseBandList and the count
    // of owned lists refer to that.
    _KORV_ST_BANDLIST& list = Access::bandList(logic);
    QCOMPARE(logic->CustomSetBandList(list, &table, &map), 0);
    QCOMPARE(namesOf(list), (QStringList{"A first", "M bad", "P prefixed", "Z last"}));
    // The unreadable "zz" becomes mask 0, and its entry stays in the list. Dropping it would shift
    // the positions of the entries behind it against the map.
    QCOMPARE(masksOf(list), (QList<unsigned long long>{0x80, 0, 0x300, 0xffffffffffffffffULL}));
    const DisplayMap expected{{"A first", "IDS_A"}, {"M bad", "IDS_M"}, {"P prefixed", ""}, {"Z last", ""}};
    QCOMPARE(map, expected);
    // The logic now owns this storage itself and must free it itself; it must not go to the
    // library.
    QCOMPARE(Access::ownedLists(logic), 1);
    // Built again: the first storage is freed (the sanitizer build checks).
    QCOMPARE(logic->CustomSetBandList(list, &table, &map), 0);
    QCOMPARE(Access::ownedLists(logic), 1);
    // Sets the counters back so that the check below sees only the calls made by the release.
    SimCard::resetCallCounts();
    logic->ReleaseBandList();
    QCOMPARE(list.usCount, static_cast<unsigned short>(0));
    QVERIFY(!list.pItems);
    QCOMPARE(Access::ownedLists(logic), 0);
    // The library never sees storage it did not hand out.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_ReleaseBandListEx")), 0);
}

// A name longer than the card's 255 bytes of UTF-8 is cut before the first
// character that does not fit whole; it never ends in part of one.
void TestLogicNetType::customSetBandListCutsLongNames_data()
{
    // The full name in the table and the part of it that must reach the card's record.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    const QString ascii(300, QLatin1Char('b'));
    QTest::newRow("one byte each") << ascii << ascii.left(255);
    // Each character takes two bytes: 127 of them make 254, and one more would need 256. The last
    // byte stays unused.
    const QString accented(200, QChar(0x00e9));
    QTest::newRow("two bytes each") << accented << accented.left(127);
    // Three bytes each: 85 characters fill the 255 bytes exactly.
    const QString han(100, QChar(0x4e2d));
    QTest::newRow("three bytes each, fits exactly") << han << han.left(85);
    // Two UTF-16 units and four bytes each: 63 whole ones are 252 bytes.
    QString antennas;
    // Appends whole surrogate pairs, so 100 characters make 200 UTF-16 units.
    for (int i = 0; i < 100; ++i)
        antennas += QString::fromUcs4(U"\U0001F4F6", 1);
    // left counts UTF-16 units: 126 of them are the 63 whole characters that fit. Cutting at an
    // odd unit would split a pair.
    QTest::newRow("two units each") << antennas << antennas.left(126);
    // The extra letter shifts the boundary: 1 + 63 * 4 = 253 bytes, and another character would
    // need 257. The same 63 characters stay.
    QTest::newRow("two units each, one byte before")
        << QLatin1Char('a') + antennas << QLatin1Char('a') + antennas.left(126);
    QTest::newRow("fits") << QStringLiteral("Band \u00e9") << QStringLiteral("Band \u00e9");
}

void TestLogicNetType::customSetBandListCutsLongNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // The table's key is the uncut name; only the copy in the band list is shortened.
    QMap<QString, ST_ITEM> table{{name, {"1", ""}}};
    DisplayMap map;
    QCOMPARE(logic->CustomSetBandList(Access::bandList(logic), &table, &map), 0);
    QCOMPARE(namesOf(Access::bandList(logic)), QStringList{stored});
    // The combo shows the full name.
    QCOMPARE(map.keys(), QStringList{name});
}

void TestLogicNetType::customSetBandListRejectsMissingInput()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QMap<QString, ST_ITEM> table{{"A", {"1", ""}}};
    DisplayMap map;
    // Either missing pointer gives 13, and both the map and the logic's list stay as they were.
    QCOMPARE(logic->CustomSetBandList(Access::bandList(logic), nullptr, &map), 13);
    QCOMPARE(logic->CustomSetBandList(Access::bandList(logic), &table, nullptr), 13);
    QVERIFY(map.isEmpty());
    QVERIFY(!Access::bandList(logic).pItems);
    // An empty table gives an empty list.
    QMap<QString, ST_ITEM> empty;
    QCOMPARE(logic->CustomSetBandList(Access::bandList(logic), &empty, &map), 0);
    QCOMPARE(Access::bandList(logic).usCount, static_cast<unsigned short>(0));
}

// A list the library filled goes back to the library when the configuration
// replaces it.
void TestLogicNetType::customSetBandListReplacesLibraryStorage()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    LteCapacity cap{};
    logic->GetBandListAndOrderEx(cap);
    // The probe fills three lists, for bands, LTE bands and LTE orders, and the library counts the
    // storage of each.
    QCOMPARE(SimCard::liveStorageCount(), 3);
    QMap<QString, ST_ITEM> table{{"A", {"1", ""}}};
    DisplayMap map;
    QCOMPARE(logic->CustomSetBandList(Access::bandList(logic), &table, &map), 0);
    // Only the replaced band list went back. The two LTE lists still belong to the library and are
    // returned later by Destroy.
    QCOMPARE(SimCard::liveStorageCount(), 2);
    QCOMPARE(namesOf(Access::bandList(logic)), QStringList{"A"});
}

// ---- capacity -----------------------------------------------------------------

void TestLogicNetType::capacity_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("clearLteBands");
    QTest::addColumn<bool>("lteBand");
    QTest::addColumn<bool>("lteOrder");
    QTest::newRow("LTE card") << "lte" << false << true << true;
    // The two flags are independent: without LTE bands the first one goes, while the orders the
    // card reports keep the second one set.
    QTest::newRow("LTE orders, no LTE bands") << "lte" << true << false << true;
    QTest::newRow("WCDMA card") << "wcdma" << false << false << false;
    QTest::newRow("CDMA card orders") << "cdma" << false << false << true;
}

void TestLogicNetType::capacity()
{
    QFETCH(QString, profile);
    QFETCH(bool, clearLteBands);
    QFETCH(bool, lteBand);
    QFETCH(bool, lteOrder);
    // The reset has to come before the bands are cleared, or it would bring them back.
    TestSupport::resetEnvironment(profile);
    if (clearLteBands)
        SimCard::set(QStringLiteral("lteBands"), QVariantList());
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // Both start as true, so a false in the result must have been written by the call.
    LteCapacity cap{true, true};
    logic->GetBandListAndOrderEx(cap);
    QCOMPARE(cap.bLteBand, lteBand);
    QCOMPARE(cap.bLteOrder, lteOrder);
    // The logic remembers the last probe, so the capacity can be asked for later without another
    // query.
    QCOMPARE(logic->GetLteCapacity().bLteBand, lteBand);
    QCOMPARE(logic->GetLteCapacity().bLteOrder, lteOrder);
    // Probing again returns the earlier lists first.
    const int live = SimCard::liveStorageCount();
    // A second probe without a release in between must not add storage.
    logic->GetBandListAndOrderEx(cap);
    QCOMPARE(SimCard::liveStorageCount(), live);
}

void TestLogicNetType::capacityWhenQueryFails()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // A refused query counts as a card without LTE lists: the flags are cleared rather than left
    // at their old value of true.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetBandListAndOrderEx"));
    LteCapacity cap{true, true};
    logic->GetBandListAndOrderEx(cap);
    QVERIFY(!cap.bLteBand);
    QVERIFY(!cap.bLteOrder);
}

// The library keeps what it refuses to take back: the logic's lists are
// empty all the same, and the refused storage is handed back at the next
// release (the library empties what it takes, so nothing goes back twice).
void TestLogicNetType::releaseRefusedByLibrary()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    LteCapacity cap{};
    // Three lists are now held by the library's account; one release call returns them together.
    logic->GetBandListAndOrderEx(cap);
    SimCard::failNext(QStringLiteral("KORV_NetSrv_ReleaseBandListEx"));
    logic->ReleaseBandListEx();
    QVERIFY(!Access::bandList(logic).pItems);
    QVERIFY(!Access::lteBandList(logic).pItems);
    QVERIFY(!Access::lteOrderList(logic).pItems);
    // The logic's lists are empty but the library still counts three, so the logic has to remember
    // the refused storage elsewhere.
    QCOMPARE(SimCard::liveStorageCount(), 3);
    logic->ReleaseBandListEx();
    // One refused call and one that succeeds. The release after that has nothing to return and
    // makes no call, so the count stays at 2.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_ReleaseBandListEx")), 2);
    QCOMPARE(SimCard::liveStorageCount(), 0);
    logic->ReleaseBandListEx();
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_ReleaseBandListEx")), 2);
}

// ---- syscfg form band list ------------------------------------------------------

void TestLogicNetType::syscfgBandList_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<bool>("deviceBands");
    QTest::addColumn<DisplayMap>("expected");
    // 1 when the card is asked for its bands, 0 when a configured section makes the question
    // needless.
    QTest::addColumn<int>("libraryCalls");
    // In key order, as the map keeps them. "GSM 1800" comes before "GSM 900" because 1 sorts
    // before 9.
    const DisplayMap device{{"All Bands", "IDS_SETTING_ALL_BAND"},
                            {"GSM 1800", ""},
                            {"GSM 900", ""},
                            {"WCDMA 2100", ""},
                            {"WCDMA 850", ""}};
    const DisplayMap configured{{"Band A", "IDS_BAND_A"}, {"Band B", ""}, {"Band C", ""}};
    QTest::newRow("common: device list") << "common" << true << device << 1;
    // The configured common bands are a fallback: they are used only because the card reports
    // none. The device and customize sections below win even over a card that does report bands.
    QTest::newRow("common: device reports none") << "common" << false << configured << 1;
    QTest::newRow("device section overrides") << "device" << true << configured << 0;
    QTest::newRow("customize section overrides") << "customize" << true << configured << 0;
}

void TestLogicNetType::syscfgBandList()
{
    QFETCH(QString, level);
    QFETCH(bool, deviceBands);
    QFETCH(DisplayMap, expected);
    QFETCH(int, libraryCalls);
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    if (!deviceBands)
        SimCard::set(QStringLiteral("bands"), QVariantList());
    const QString bands = ConfigXml::list("band", kConfigBands);
    // The orders stay at the common level in all rows; only the band list moves to the level under
    // test.
    const QString common = ConfigXml::list("order", kSyscfgOrders) + (level == "common" ? bands : QString());
    TestSupport::usePluginConfig(
        configXml(common, level == "device" ? bands : QString(), level == "customize" ? bands : QString()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap map;
    QCOMPARE(logic->GetBandList(&map), 0);
    QCOMPARE(map, expected);
    // The map and the list agree in order. SaveSettings takes a position, so position 1 in the
    // shown names must be entry 1 of the list.
    QCOMPARE(namesOf(Access::bandList(logic)), map.keys());
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetBandListAndOrderEx")), libraryCalls);
}

void TestLogicNetType::syscfgBandListQueryFails()
{
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(configXml(ConfigXml::list("band", kConfigBands)));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // Set after Init so that the refusal meets the query made by GetBandList.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetBandListAndOrderEx"));
    DisplayMap map;
    // The configuration stands in for the list the card did not give.
    QCOMPARE(logic->GetBandList(&map), 0);
    QCOMPARE(map.keys(), (QStringList{"Band A", "Band B", "Band C"}));
}

void TestLogicNetType::syscfgBandListReleasesLteLists()
{
    // An LTE card read in the syscfg form: the LTE lists are not kept.
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap map;
    QCOMPARE(logic->GetBandList(&map), 0);
    // The query delivers all three lists, but this form uses just the bands; the LTE storage goes
    // back straight away.
    QCOMPARE(Access::lteBandList(logic).usCount, static_cast<unsigned short>(0));
    QCOMPARE(Access::lteOrderList(logic).usCount, static_cast<unsigned short>(0));
    // The one remaining storage is the band list.
    QCOMPARE(SimCard::liveStorageCount(), 1);
}

void TestLogicNetType::syscfgBandListMissingInput()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    DisplayMap map;
    // Before Init there is no configuration, and after it a null map gives the same result, 13.
    QCOMPARE(logic->GetBandList(&map), 13);
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->GetBandList(nullptr), 13);
}

// ---- syscfgex form band lists --------------------------------------------------

void TestLogicNetType::syscfgexBandLists_data()
{
    // The levels say where the configuration holds each list, the flags whether the card reports
    // one, and the last two columns what must be shown.
    QTest::addColumn<QString>("bandLevel");
    QTest::addColumn<QString>("lteBandLevel");
    QTest::addColumn<bool>("deviceBands");
    QTest::addColumn<bool>("deviceLteBands");
    QTest::addColumn<QStringList>("bands");
    QTest::addColumn<QStringList>("lteBands");
    const QStringList device{"All Bands", "GSM 1800", "GSM 900", "WCDMA 2100", "WCDMA 900"};
    // Byte order again: "LTE Band 20" stands before "LTE Band 3".
    const QStringList lteDevice{"All Bands", "LTE Band 1", "LTE Band 20", "LTE Band 3", "LTE Band 7"};
    const QStringList configured{"Band A", "Band B", "Band C"};
    const QStringList lteConfigured{"LTE X", "LTE Y"};
    QTest::newRow("both from the device") << "common"
                                          << "common" << true << true << device << lteDevice;
    QTest::newRow("device reports no bands") << "common"
                                             << "common" << false << false << configured << lteConfigured;
    // The two lists are decided separately: the bands come from the configured section while the
    // LTE bands still come from the card.
    QTest::newRow("bands from the device section") << "device"
                                                   << "common" << true << true << configured << lteDevice;
    QTest::newRow("LTE bands from the customize section") << "common"
                                                          << "customize" << true << true << device << lteConfigured;
    QTest::newRow("both overridden") << "customize"
                                     << "device" << true << true << configured << lteConfigured;
}

void TestLogicNetType::syscfgexBandLists()
{
    QFETCH(QString, bandLevel);
    QFETCH(QString, lteBandLevel);
    QFETCH(bool, deviceBands);
    QFETCH(bool, deviceLteBands);
    QFETCH(QStringList, bands);
    QFETCH(QStringList, lteBands);
    if (!deviceBands)
        SimCard::set(QStringLiteral("bands"), QVariantList());
    if (!deviceLteBands)
        SimCard::set(QStringLiteral("lteBands"), QVariantList());
    const QString bandXml = ConfigXml::list("band", kConfigBands);
    const QString lteXml = ConfigXml::list("lteband", kConfigLteBands);
    // Yields the XML for one level: either list, both joined, or nothing.
    auto at = [&](const QString& level) {
        return (bandLevel == level ? bandXml : QString()) + (lteBandLevel == level ? lteXml : QString());
    };
    // configXml leaves a section out only for a null string, so an empty result is replaced by one
    // explicitly.
    TestSupport::usePluginConfig(configXml(ConfigXml::list("lteorder", kLteOrders) + at("common"),
                                           at("device").isEmpty() ? QString() : at("device"),
                                           at("customize").isEmpty() ? QString() : at("customize")));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap bandMap, lteBandMap, orderMap;
    QCOMPARE(logic->GetBandListEX(&bandMap, &lteBandMap, &orderMap), 0);
    QCOMPARE(bandMap.keys(), bands);
    QCOMPARE(lteBandMap.keys(), lteBands);
    QCOMPARE(namesOf(Access::bandList(logic)), bands);
    QCOMPARE(namesOf(Access::lteBandList(logic)), lteBands);
    if (bands.contains("All Bands"))
        QCOMPARE(bandMap.value("All Bands"), QStringLiteral("IDS_SETTING_ALL_BAND"));
    if (bands.contains("Band A"))
        QCOMPARE(bandMap.value("Band A"), QStringLiteral("IDS_BAND_A"));
    // The codes of the lte card in text order, where "0201" stands before "03". They come from the
    // card and not from the configured orders.
    const QStringList codes{"00", "01", "02", "0201", "03", "030201"};
    QCOMPARE(orderMap.keys(), codes);
    QCOMPARE(Access::lteOrderCodes(logic), codes);
    // Only the order list and the device lists still in use stay with the
    // library.
    QCOMPARE(SimCard::liveStorageCount(),
             1 + (bandLevel == "common" && deviceBands ? 1 : 0) + (lteBandLevel == "common" && deviceLteBands ? 1 : 0));
}

void TestLogicNetType::syscfgexWithoutLteBandsAnywhere()
{
    // Neither the card nor the configuration below has LTE bands, so there is nothing to fall back
    // on. The call must still succeed.
    SimCard::set(QStringLiteral("lteBands"), QVariantList());
    TestSupport::usePluginConfig(
        configXml(ConfigXml::list("band", kConfigBands) + ConfigXml::list("lteorder", kLteOrders)));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap bandMap, lteBandMap, orderMap;
    // An empty LTE band table has no entries to offer; the list stays empty.
    QCOMPARE(logic->GetBandListEX(&bandMap, &lteBandMap, &orderMap), 0);
    QVERIFY(lteBandMap.isEmpty());
    QCOMPARE(Access::lteBandList(logic).usCount, static_cast<unsigned short>(0));
}

void TestLogicNetType::syscfgexMultiModeOrderCodes_data()
{
    QTest::addColumn<bool>("statusFails");
    QTest::addColumn<QStringList>("kept");
    const QStringList all{"00", "01", "02", "0201", "03", "030201", "04", "0407", "07"};
    // On a multi-mode card the logic drops "00" and the codes with 04 or 07. Those modes are
    // chosen through the network mode.
    QTest::newRow("multi-mode card") << false << QStringList{"01", "02", "0201", "03", "030201"};
    // When the status is unknown nothing is dropped, and the nine codes stay.
    QTest::newRow("status query fails") << true << all;
}

void TestLogicNetType::syscfgexMultiModeOrderCodes()
{
    QFETCH(bool, statusFails);
    QFETCH(QStringList, kept);
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    SimCard::set(QStringLiteral("lteOrders"),
                 QStringList{"00", "01", "02", "03", "0201", "030201", "04", "07", "0407"});
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // A single refusal is enough for this row. It is set after Init and before the call that asks
    // for the status.
    if (statusFails)
        SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    DisplayMap bandMap, lteBandMap, orderMap;
    QCOMPARE(logic->GetBandListEX(&bandMap, &lteBandMap, &orderMap), 0);
    // The page's map keeps every code; only the logic's set drops them.
    QCOMPARE(orderMap.keys(), (QStringList{"00", "01", "02", "0201", "03", "030201", "04", "0407", "07"}));
    QCOMPARE(Access::lteOrderCodes(logic), kept);
}

void TestLogicNetType::syscfgexQueryFails()
{
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetBandListAndOrderEx"));
    DisplayMap bandMap, lteBandMap, orderMap;
    QCOMPARE(logic->GetBandListEX(&bandMap, &lteBandMap, &orderMap), 0);
    QCOMPARE(bandMap.keys(), (QStringList{"Band A", "Band B", "Band C"}));
    QCOMPARE(lteBandMap.keys(), (QStringList{"LTE X", "LTE Y"}));
    // The bands fall back on the configuration, the codes do not: they state what the card
    // supports, and the configured orders cannot stand in for that.
    QVERIFY(orderMap.isEmpty());
}

void TestLogicNetType::syscfgexMissingInput()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    DisplayMap a, b, c;
    // Missing configuration and a missing map share the result 13.
    QCOMPARE(logic->GetBandListEX(&a, &b, &c), 13);
    QCOMPARE(logic->Init(), 0);
    QCOMPARE(logic->GetBandListEX(nullptr, &b, &c), 13);
    QCOMPARE(logic->GetBandListEX(&a, nullptr, &c), 13);
    QCOMPARE(logic->GetBandListEX(&a, &b, nullptr), 13);
    // The arguments are checked before the library is asked, so a refused call leaves no storage
    // behind.
    QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetBandListAndOrderEx")), 0);
}

// Building again and again, in both forms and with lists from both owners,
// neither leaks nor frees twice (checked by the sanitizer build and the
// library's own account).
void TestLogicNetType::repeatedBuildsKeepNoStorage()
{
    // Without bands on the card the band list comes from the configuration and belongs to the
    // logic, while the LTE lists belong to the library. Each round thus handles both kinds of
    // storage.
    SimCard::set(QStringLiteral("bands"), QVariantList());
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    for (int round = 0; round < 3; ++round) {
        DisplayMap a, b, c, d;
        LteCapacity cap{};
        logic->GetBandListAndOrderEx(cap);
        QCOMPARE(logic->GetBandListEX(&a, &b, &c), 0);
        // The same build twice in a row has to replace its own lists, without a release in
        // between.
        QCOMPARE(logic->GetBandListEX(&a, &b, &c), 0);
        QCOMPARE(logic->GetBandList(&d), 0);
        QString orders;
        QCOMPARE(logic->GetCurrentAcqorders(orders), 0);
    }
    // One release frees the lists of both owners: the library's count and the logic's count both
    // drop to zero.
    logic->ReleaseBandListEx();
    QCOMPARE(SimCard::liveStorageCount(), 0);
    QCOMPARE(Access::ownedLists(logic), 0);
}

// ---- acquisition orders ---------------------------------------------------------

void TestLogicNetType::syscfgOrders()
{
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The call adds to the map and does not clear it, so the unrelated entry is still there
    // afterwards. A page that fills the map again has to empty it itself.
    DisplayMap map{{"stale", "x"}};
    QCOMPARE(logic->GetNetworkAcqOrder(&map), 0);
    const DisplayMap expected{{"stale", "x"},
                              {"1 auto 3G first", "IDS_AUTO"},
                              {"2 2G only", "IDS_2G"},
                              {"3 3G only", "IDS_3G"},
                              {"4 2G first", "IDS_2G_FIRST"}};
    QCOMPARE(map, expected);
}

void TestLogicNetType::syscfgOrdersRefused_data()
{
    QTest::addColumn<bool>("withInit");
    QTest::addColumn<int>("devStatus");
    QTest::addColumn<bool>("withMap");
    QTest::addColumn<int>("result");
    // With the configuration loaded and a map given, the status 2 alone leads to 53. The other
    // rows use status 3 and give 23 for what is missing.
    QTest::newRow("device not ready") << true << 2 << true << 53;
    QTest::newRow("no configuration") << false << 3 << true << 23;
    QTest::newRow("no map") << true << 3 << false << 23;
}

void TestLogicNetType::syscfgOrdersRefused()
{
    QFETCH(bool, withInit);
    QFETCH(int, devStatus);
    QFETCH(bool, withMap);
    QFETCH(int, result);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    if (withInit)
        QCOMPARE(logic->Init(), 0);
    // Set after Init, so the refusal comes from the order query and not from loading the
    // configuration.
    SimCard::set(QStringLiteral("devStatus"), devStatus);
    DisplayMap map;
    QCOMPARE(logic->GetNetworkAcqOrder(withMap ? &map : nullptr), result);
    // Both forms of the order query refuse with the same codes. Other methods report a missing map
    // as 13, so the codes cannot be exchanged.
    QCOMPARE(logic->GetLteNetworkAcqOrder(withMap ? &map : nullptr), result);
    QVERIFY(map.isEmpty());
}

void TestLogicNetType::lteOrdersAtCommonLevel()
{
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap shown;
    // Loads the band lists first, which is where the card's codes for the filter come from.
    buildSyscfgex(logic, &shown);
    // The card reports 00 01 02 03 0201 030201: "0407" and "0809" go.
    const DisplayMap expected{
        {"1 LTE first", "IDS_LTE_FIRST"}, {"2 3G first", "IDS_3G_FIRST"}, {"3 LTE only", "IDS_LTE_ONLY"}};
    QCOMPARE(shown, expected);
    // The kept table has the same entries as the page's map. Positions refer to it, so the two
    // must not drift apart.
    QCOMPARE(logic->GetLteOrderTable().keys(), expected.keys());
    QCOMPARE(logic->GetLteOrderTable().value("2 3G first").strValue, QStringLiteral("0201"));
    // Removed from the loaded configuration as well, for as long as it stays
    // loaded.
    QCOMPARE(Access::config(logic)->GetSyscfgexOrderType(nullptr)->keys(), expected.keys());
    // The card now reports "0407", but the entry was removed during the first build, so the second
    // build cannot offer it.
    SimCard::set(QStringLiteral("lteOrders"), QStringList{"00", "01", "02", "03", "0201", "030201", "0407"});
    buildSyscfgex(logic, &shown);
    QVERIFY(!Access::config(logic)->GetSyscfgexOrderType(nullptr)->contains("4 CDMA"));
    // A reload brings them back.
    QCOMPARE(logic->Init(), 0);
    // A new map, so that entries left in shown from the earlier builds cannot decide the check.
    DisplayMap again;
    buildSyscfgex(logic, &again);
    QVERIFY(again.contains("4 CDMA"));
}

void TestLogicNetType::lteOrdersAtDeviceLevel()
{
    // The orders stand in a section for this card model, not in the common one. They are taken as
    // they are: "0407" and "0809" stay although the card does not report them.
    TestSupport::usePluginConfig(configXml(QString(), ConfigXml::list("lteorder", kLteOrders)));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap shown;
    buildSyscfgex(logic, &shown);
    QCOMPARE(shown.size(), kLteOrders.size());
    // The entry has no string id. The size check above is what proves that it exists, since a
    // missing key would give the same empty string.
    QCOMPARE(shown.value("5 unknown"), QString());
    QCOMPARE(logic->GetLteOrderTable().size(), kLteOrders.size());
}

void TestLogicNetType::lteOrdersAutoEntry_data()
{
    // The card's codes, and the code that the AUTO entry must carry; an empty one means that no
    // such entry appears.
    QTest::addColumn<QStringList>("deviceOrders");
    QTest::addColumn<QString>("automatic");
    // "030201" is taken when the card has it, otherwise "0201". A card with neither, as in the
    // last row, gets no AUTO entry.
    QTest::newRow("LTE, 3G and 2G") << QStringList{"00", "01", "02", "03", "030201"} << "030201";
    QTest::newRow("3G and 2G") << QStringList{"01", "02", "0201"} << "0201";
    QTest::newRow("neither pair") << QStringList{"02", "03"} << QString();
}

void TestLogicNetType::lteOrdersAutoEntry()
{
    QFETCH(QStringList, deviceOrders);
    QFETCH(QString, automatic);
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    SimCard::set(QStringLiteral("lteOrders"), deviceOrders);
    // "00" and "0407" are configured, so their absence below is the work of the filter and not of
    // the table.
    const QList<Item> orders{{"1 LTE first", "030201", "IDS_LTE_FIRST"},
                             {"2 3G first", "0201", ""},
                             {"3 auto", "00", "IDS_GLOBAL"},
                             {"4 CDMA", "0407", ""}};
    TestSupport::usePluginConfig(configXml(ConfigXml::list("lteorder", orders)));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap shown;
    buildSyscfgex(logic, &shown);
    // "00" is never offered on a multi-mode card at the common level.
    QVERIFY(!shown.contains("3 auto"));
    QVERIFY(!shown.contains("4 CDMA"));
    QCOMPARE(shown.contains("AUTO"), !automatic.isEmpty());
    if (!automatic.isEmpty()) {
        // AUTO has no string id; its name is the text to show.
        QCOMPARE(shown.value("AUTO"), QString());
        QCOMPARE(logic->GetLteOrderTable().value("AUTO").strValue, automatic);
        // The entry is put into the loaded configuration too, in the same way as removed orders
        // disappear from it.
        QCOMPARE(Access::config(logic)->GetSyscfgexOrderType(nullptr)->value("AUTO").strValue, automatic);
    }
}

void TestLogicNetType::lteOrdersWhenStatusFails()
{
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap a, b, c, shown;
    // Builds the lists before the refusal is set, because this call asks for the status itself and
    // would use the refusal up.
    QCOMPARE(logic->GetBandListEX(&a, &b, &c), 0);
    SimCard::failNext(QStringLiteral("KORV_DevSrv_GetMultiModeCardStatus"));
    // Taken as a single-mode card: no automatic entry, but the orders stand.
    QCOMPARE(logic->GetLteNetworkAcqOrder(&shown), 0);
    QVERIFY(!shown.contains("AUTO"));
    QCOMPARE(shown.keys(), (QStringList{"1 LTE first", "2 3G first", "3 LTE only"}));
}

// ---- positions of the card's configuration --------------------------------------

void TestLogicNetType::syscfgCurrentPositions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("bandIndex");
    // Orders: 0 "2" (mode 2 order 2), 1 "d" (13), 2 "e" (14), 3 "1" (mode 2
    // order 1). Bands sorted: All Bands, GSM 1800, GSM 900, WCDMA 2100,
    // WCDMA 850.
    QTest::newRow("0201") << "0201"
                          << "80" << 0 << 1;
    // "01" is mode 13, hexadecimal d, at position 1. The mask 3fffffff is that of All Bands, which
    // sorts first.
    QTest::newRow("01") << "01"
                        << "3fffffff" << 1 << 0;
    QTest::newRow("02") << "02"
                        << "4000000" << 2 << 4;
    // "0102" is mode 2 with order 1, the syscfg code 1 in the last entry. Mask 300 is GSM 900 at
    // position 2.
    QTest::newRow("0102") << "0102"
                          << "300" << 3 << 2;
    // Neither value is in the tables. The call still returns 0, and the positions stay at the -1
    // they started with.
    QTest::newRow("unknown code and band") << "00"
                                           << "12345" << -1 << -1;
}

void TestLogicNetType::syscfgCurrentPositions()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    QFETCH(int, order);
    QFETCH(int, bandIndex);
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(configXml(standardCommon()));
    SimCard::set(QStringLiteral("acqOrderCode"), code);
    SimCard::set(QStringLiteral("band"), band);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    DisplayMap bands;
    // The band's position is looked up in the list built here, so this has to come before the
    // query for the positions.
    QCOMPARE(logic->GetBandList(&bands), 0);
    int orderIndex = -1;
    int bandPosition = -1;
    QCOMPARE(logic->GetCurrentNetworkOrderandBand(orderIndex, bandPosition), 0);
    QCOMPARE(orderIndex, order);
    QCOMPARE(bandPosition, bandIndex);
    // The record just read is kept in both forms. SaveSettings later starts from it and changes
    // only what was chosen.
    QCOMPARE(quint64(Access::netConfig(logic).band), band.toULongLong(nullptr, 16));
    QCOMPARE(QByteArray(Access::netConfigEx(logic).acqOrderCode), code.toLatin1());
}

void TestLogicNetType::syscfgCurrentPositionsReadFails()
{
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    int orderIndex = 5;
    int bandIndex = 6;
    // Without Init the result is 13; the refused read further down gives 1. In both cases the
    // caller's positions are left alone.
    QCOMPARE(logic->GetCurrentNetworkOrderandBand(orderIndex, bandIndex), 13);
    QCOMPARE(logic->Init(), 0);
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    QCOMPARE(logic->GetCurrentNetworkOrderandBand(orderIndex, bandIndex), 1);
    QCOMPARE(orderIndex, 5);
    QCOMPARE(bandIndex, 6);
    // After the refused read the kept record has an empty order code, so nothing can pass for a
    // record from the card.
    QCOMPARE(Access::netConfigEx(logic).acqOrderCode[0], '\0');
}

void TestLogicNetType::syscfgexCurrentPositions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("lteBand");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("bandIndex");
    QTest::addColumn<int>("lteBandIndex");
    // Orders after filtering: 0 "030201", 1 "0201", 2 "03". LTE bands sorted:
    // All Bands, LTE Band 1, LTE Band 20, LTE Band 3, LTE Band 7.
    QTest::newRow("LTE first") << "030201"
                               << "80"
                               << "40" << 0 << 1 << 4;
    // The mask 80000 is that of LTE Band 20. It stands at position 2 because the names sort as
    // text.
    QTest::newRow("3G first") << "0201"
                              << "3fffffff"
                              << "80000" << 1 << 0 << 2;
    // The card does report "01", but no configured LTE order has that code, so there is no
    // position for it. The masks 5 match no band either.
    QTest::newRow("not in the table") << "01"
                                      << "5"
                                      << "5" << -1 << -1 << -1;
}

void TestLogicNetType::syscfgexCurrentPositions()
{
    QFETCH(QString, code);
    QFETCH(QString, band);
    QFETCH(QString, lteBand);
    QFETCH(int, order);
    QFETCH(int, bandIndex);
    QFETCH(int, lteBandIndex);
    TestSupport::usePluginConfig(configXml(standardCommon()));
    SimCard::set(QStringLiteral("acqOrderCode"), code);
    SimCard::set(QStringLiteral("band"), band);
    SimCard::set(QStringLiteral("lteBand"), lteBand);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    // The positions refer to the filtered orders and the sorted lists, so the form is built before
    // they are asked for.
    buildSyscfgex(logic);
    int orderIndex = -1, bandPosition = -1, ltePosition = -1;
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(orderIndex, bandPosition, ltePosition), 0);
    QCOMPARE(orderIndex, order);
    QCOMPARE(bandPosition, bandIndex);
    QCOMPARE(ltePosition, lteBandIndex);
}

void TestLogicNetType::syscfgexCurrentPositionsReadFails()
{
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    int a = 1, b = 2, c = 3;
    // Three different start values let the checks below show that a failing call writes none of
    // them.
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 13);
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    const QString before = SimCard::get(QStringLiteral("acqOrderCode")).toString();
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 1);
    QCOMPARE(a, 1);
    QCOMPARE(b, 2);
    QCOMPARE(c, 3);
}

// ---- writing the configuration ------------------------------------------------------

void TestLogicNetType::saveSyscfgex_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("lteBand");
    QTest::addColumn<QString>("code");
    QTest::addColumn<unsigned long long>("bandMask");
    QTest::addColumn<unsigned long long>("lteBandMask");
    // A band position of -1 gives the mask 0x40000000 for both kinds of band, while order 0 is the
    // first order, "030201".
    QTest::newRow("nothing chosen") << 0 << -1 << -1 << "030201" << 0x40000000ULL << 0x40000000ULL;
    // A negative order falls back to position 0. Band 1 is GSM 1800 with 0x80, and LTE band 4 is
    // LTE Band 7 with 0x40.
    QTest::newRow("negative order is the first") << -1 << 1 << 4 << "030201" << 0x80ULL << 0x40ULL;
    QTest::newRow("3G first, All Bands") << 1 << 0 << 0 << "0201" << 0x3fffffffULL << 0x7fffffffffffffffULL;
    // Each list has five entries, positions 0 to 4, so 5 is the first one past the end. It is
    // treated like no choice at all and not as an error.
    QTest::newRow("LTE only, band positions past the end") << 2 << 5 << 5 << "03" << 0x40000000ULL << 0x40000000ULL;
}

void TestLogicNetType::saveSyscfgex()
{
    QFETCH(int, order);
    QFETCH(int, band);
    QFETCH(int, lteBand);
    QFETCH(QString, code);
    QFETCH(unsigned long long, bandMask);
    QFETCH(unsigned long long, lteBandMask);
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    int a = -1, b = -1, c = -1;
    // The read is needed although its positions are not used: SaveSettings builds on the record it
    // leaves in the logic.
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 0);
    QCOMPARE(logic->SaveSettings(order, band, lteBand), 0);
    QCOMPARE(writes(), 1);
    const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
    QCOMPARE(QByteArray(record.acqOrderCode), code.toLatin1());
    QCOMPARE(quint64(record.band), bandMask);
    QCOMPARE(quint64(record.lteBand), lteBandMask);
    // Checks the card as well as the recorded call: the write was accepted and has taken effect.
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), code);
}

void TestLogicNetType::saveSyscfgexUnknownOrder_data()
{
    QTest::addColumn<bool>("cardAccepts99");
    QTest::addColumn<int>("result");
    QTest::newRow("card accepts the code") << true << 0;
    QTest::newRow("card refuses the code") << false << 1;
}

// A position past the last order writes "99"; the card decides.
void TestLogicNetType::saveSyscfgexUnknownOrder()
{
    QFETCH(bool, cardAccepts99);
    QFETCH(int, result);
    // The list of supported orders decides which codes the card accepts in a write, separately
    // from the orders it reports.
    if (cardAccepts99)
        SimCard::set(QStringLiteral("supportedOrders"), QStringList{"030201", "99"});
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    int a = -1, b = -1, c = -1;
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 0);
    // Three orders are offered: position 3 is the first out of range.
    QCOMPARE(logic->SaveSettings(3, 0, 0), result);
    // The record is captured in both rows, so the code reaches the card even when the card turns
    // it down.
    QCOMPARE(QByteArray(writtenRecord().acqOrderCode), QByteArray("99"));
    QCOMPARE(writes(), 1);
}

void TestLogicNetType::saveSyscfgexWithoutLteBands()
{
    SimCard::set(QStringLiteral("lteBands"), QVariantList());
    TestSupport::usePluginConfig(
        configXml(ConfigXml::list("band", kConfigBands) + ConfigXml::list("lteorder", kLteOrders)));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    int a = -1, b = -1, c = -1;
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 0);
    // With an empty LTE list, position 0 does not exist. The mask becomes 0 and not the 0x40000000
    // used when a list is there but nothing in it was chosen.
    QCOMPARE(logic->SaveSettings(0, -1, 0), 0);
    QCOMPARE(quint64(writtenRecord().lteBand), 0ULL);
}

// A write keeps the fields of the card's record it does not set, so it
// needs that record: while no read of it has succeeded nothing is written.
void TestLogicNetType::saveWithoutReadRecordWritesNothing()
{
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    const QString before = SimCard::get(QStringLiteral("acqOrderCode")).toString();
    // Refuses the one read before the save, so the logic has no record to start from.
    SimCard::failNext(QStringLiteral("KORV_NetSrv_GetNetConfigurationEx"));
    int a = -1, b = -1, c = -1;
    QVERIFY(logic->GetCurrentNetworkExAcorderandBand(a, b, c) != 0);
    // Choosing valid positions does not help: without the record, the fields that the page does
    // not set would be lost.
    QVERIFY(logic->SaveSettings(0, 0, 0) != 0);
    QCOMPARE(writes(), 0);
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), before);
}

void TestLogicNetType::saveSyscfg_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("code");
    QTest::addColumn<unsigned long long>("bandMask");
    QTest::addColumn<unsigned int>("mode");
    // Position 0 holds syscfg code 2, which is mode 2 with order 2 and goes out as "0201". Band 1
    // is GSM 1800 with mask 0x80.
    QTest::newRow("automatic, 3G first") << 0 << 1 << "0201" << 0x80ULL << 2u;
    // A negative order counts as position 0. Band 3 is WCDMA 2100 with mask 0x400000.
    QTest::newRow("negative is the first") << -4 << 3 << "0201" << 0x400000ULL << 2u;
    // Position 1 holds d, that is mode 13, written as "01". No band was chosen, so 0x40000000 is
    // written.
    QTest::newRow("2G only") << 1 << -1 << "01" << 0x40000000ULL << 13u;
    QTest::newRow("3G only") << 2 << 0 << "02" << 0x3fffffffULL << 14u;
    // Mode 2 again, but with order 1 and therefore "0102". Band 9 lies past the end and counts as
    // no choice.
    QTest::newRow("2G first") << 3 << 9 << "0102" << 0x40000000ULL << 2u;
}

void TestLogicNetType::saveSyscfg()
{
    QFETCH(int, order);
    QFETCH(int, band);
    QFETCH(QString, code);
    QFETCH(unsigned long long, bandMask);
    QFETCH(unsigned int, mode);
    TestSupport::resetEnvironment(QStringLiteral("wcdma"));
    TestSupport::usePluginConfig(configXml(standardCommon()));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    LteCapacity cap{};
    logic->GetBandListAndOrderEx(cap);
    // A card without LTE orders is what the syscfg form is for.
    QVERIFY(!cap.bLteOrder);
    logic->ReleaseBandList();
    DisplayMap bands, orders;
    QCOMPARE(logic->GetBandList(&bands), 0);
    QCOMPARE(logic->GetNetworkAcqOrder(&orders), 0);
    int a = -1, b = -1;
    // As in the other form, a save needs the record of an earlier read.
    QCOMPARE(logic->GetCurrentNetworkOrderandBand(a, b), 0);
    QCOMPARE(logic->SaveSettings(order, band, -1), 0);
    const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
    QCOMPARE(QByteArray(record.acqOrderCode), code.toLatin1());
    QCOMPARE(quint64(record.band), bandMask);
    // This form has no LTE bands, so the mask is 0 whatever the third argument says about a
    // choice.
    QCOMPARE(quint64(record.lteBand), 0ULL);
    // The written syscfg form is kept.
    QCOMPARE(Access::netConfig(logic).mode, mode);
}

void TestLogicNetType::saveSyscfgOrderOutOfRange()
{
    NetSettingUILogic* logic = readSyscfg(configXml(standardCommon()));
    // Four orders: position 4 does not exist. The record goes out with the
    // order as read and the chosen band, and the caller learns of the fault.
    QCOMPARE(logic->SaveSettings(4, 1, -1), 23);
    QCOMPARE(writes(), 1);
    // "0201" is the order the card had before. An order out of range differs here from the
    // syscfgex form, which writes "99" and leaves the verdict to the card.
    QCOMPARE(QByteArray(writtenRecord().acqOrderCode), QByteArray("0201"));
    QCOMPARE(quint64(writtenRecord().band), 0x80ULL);
}

void TestLogicNetType::saveKeepsUnsetFields()
{
    TestSupport::usePluginConfig(configXml(standardCommon()));
    // Put opaque content on the card that only a full round trip keeps.
    _KORV_ST_NETCONFIGURATIONEX seeded;
    // Clears the complete struct, so the record has no undefined bytes before single fields are
    // set.
    memset(&seeded, 0, sizeof seeded);
    strcpy(seeded.acqOrderCode, "030201");
    seeded.band = 0x80;
    seeded.lteBand = 0x40;
    seeded.ulParam1 = 11;
    seeded.ulParam2 = 12;
    // The two areas get different patterns, so mixing them up would be noticed.
    memset(seeded.aucReserved1, 0x5a, sizeof seeded.aucReserved1);
    memset(seeded.aucReserved2, 0xa5, sizeof seeded.aucReserved2);
    QCOMPARE(KORV_NetSrv_SetNetConfigurationEx(seeded), 0);
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    QCOMPARE(logic->Init(), 0);
    buildSyscfgex(logic);
    int a = -1, b = -1, c = -1;
    QCOMPARE(logic->GetCurrentNetworkExAcorderandBand(a, b, c), 0);
    // Changes the order alone. The positions b and c come from the read: mask 0x80 gave 1 and mask
    // 0x40 gave 4, and writing them back must produce the same masks.
    QCOMPARE(logic->SaveSettings(1, b, c), 0);
    const _KORV_ST_NETCONFIGURATIONEX record = writtenRecord();
    QCOMPARE(QByteArray(record.acqOrderCode), QByteArray("0201"));
    QCOMPARE(record.ulParam1, 11u);
    QCOMPARE(record.ulParam2, 12u);
    QCOMPARE(quint64(record.band), 0x80ULL);
    QCOMPARE(quint64(record.lteBand), 0x40ULL);
    // The length is given explicitly because the area is raw data and not a terminated string.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.aucReserved1), 256), QByteArray(256, char(0x5a)));
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.aucReserved2), 256), QByteArray(256, char(0xa5)));
}

void TestLogicNetType::saveWriteFails()
{
    NetSettingUILogic* logic = readSyscfg(configXml(standardCommon()));
    // A copy, taken before the save, to compare with what the logic holds afterwards.
    const _KORV_ST_NETCONFIGURATIONTYPE before = Access::netConfig(logic);
    SimCard::failNext(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
    QCOMPARE(logic->SaveSettings(1, 1, -1), 1);
    // The kept syscfg form follows the card: it changes after a successful write and stays as read
    // when the write is refused.
    QCOMPARE(Access::netConfig(logic).mode, before.mode);
    QCOMPARE(Access::netConfig(logic).acqOrder, before.acqOrder);
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), QStringLiteral("0201"));
}

void TestLogicNetType::saveWithoutConfiguration()
{
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // Without a configuration there are no orders to pick from. The result is 23 and the library
    // is not asked to write.
    QCOMPARE(logic->SaveSettings(0, 0, 0), 23);
    QCOMPARE(writes(), 0);
}

// The syscfg form writes without any LTE order in the configuration.
void TestLogicNetType::saveWithoutOrderTable()
{
    // The configuration has bands and syscfg orders but no lteorder list, so a save that insisted
    // on the LTE table would fail here.
    NetSettingUILogic* logic =
        readSyscfg(configXml(ConfigXml::list("band", kConfigBands) + ConfigXml::list("order", kSyscfgOrders)));
    // The syscfg form needs no LTE order table.
    QCOMPARE(logic->SaveSettings(1, 0, -1), 0);
    // Position 1 is the "2G only" entry with code d, so "01" is written.
    QCOMPARE(QByteArray(writtenRecord().acqOrderCode), QByteArray("01"));
}

QTEST_MAIN(TestLogicNetType)
#include "tst_logic_nettype.moc"
