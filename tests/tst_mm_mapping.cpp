// The ModemManager backend's mapping, line by line of the table in
// host/sdk/README.md, on plain property values (no bus): what a modem's
// properties read as through the library, what the library's writes ask of
// the modem, and what a wrong or odd answer gives.
#include "MmMapping.h"

#include <ModemManager.h>

#include <QTest>

using namespace MmInternal;

namespace
{
// Wraps each number as an unsigned int QVariant. The signedness matters: the mapping's readers
// check the stored type, and wrongTypesFail shows that signed values are refused even when the
// number itself is right.
QVariantList uints(std::initializer_list<unsigned int> values)
{
    QVariantList list;
    for (unsigned int value : values)
        list << QVariant(value);
    return list;
}

// Position carries the meaning: allowed modes first, preferred mode second. A list of another
// length is not a mode set, as the three-entry row in wrongTypesFail shows.
QVariantList modeSet(unsigned int allowed, unsigned int preferred)
{
    return uints({allowed, preferred});
}

// Plain unsigned constants keep the type of expressions such as k2G | k3G at unsigned int. QtTest
// compares the type of streamed row data with the type of the column at run time, so a value that
// came out as int would abort the table.
const unsigned int k2G = MM_MODEM_MODE_2G;
const unsigned int k3G = MM_MODEM_MODE_3G;
const unsigned int k4G = MM_MODEM_MODE_4G;
const unsigned int kNone = MM_MODEM_MODE_NONE;
const unsigned int kGsmLte = MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_LTE;
const unsigned int kCdma = MM_MODEM_CAPABILITY_CDMA_EVDO;

// The mode sets of a typical 2G/3G/4G modem.
QVariantList lteModeSets()
{
    // There is no 2G and 3G set that prefers 2G, and no set of 4G with 2G but without 3G. Codes
    // 0102 and 0301 therefore have no exact match here and make nearestModeSet choose. The order
    // of the entries is also the order of the codes expected in offeredOrders, so adding or moving
    // a set changes that test.
    return {modeSet(k2G, kNone),          modeSet(k3G, kNone),     modeSet(k4G, kNone),
            modeSet(k2G | k3G, kNone),    modeSet(k2G | k3G, k3G), modeSet(k2G | k3G | k4G, kNone),
            modeSet(k2G | k3G | k4G, k4G)};
}

// A registered 3GPP modem with LTE; tests change what they look at.
ModemProperties lteModem()
{
    // Built afresh on each call, so a test can change its copy without affecting other rows. Many
    // expected values rest on what is set here, such as access technology 7 from LTE or the name
    // KV-L520.
    ModemProperties modem;
    modem.path = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
    // State is stored as a signed int and the other enumerations as unsigned, and the readers hold
    // to that difference. A cast dropped or changed here makes the matching read fail instead of
    // converting.
    modem.interfaces[QLatin1String(kModemInterface)] = QVariantMap{
        {"State", int(MM_MODEM_STATE_REGISTERED)},
        {"UnlockRequired", unsigned(MM_MODEM_LOCK_NONE)},
        {"PowerState", unsigned(MM_MODEM_POWER_STATE_ON)},
        {"Sim", QStringLiteral("/org/freedesktop/ModemManager1/SIM/0")},
        {"Model", QStringLiteral("KV-L520")},
        {"CurrentCapabilities", kGsmLte},
        {"SupportedCapabilities", uints({kGsmLte})},
        {"SupportedModes", lteModeSets()},
        {"CurrentModes", modeSet(k2G | k3G | k4G, k4G)},
        {"SupportedBands", uints({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_DCS, MM_MODEM_BAND_UTRAN_1, MM_MODEM_BAND_EUTRAN_1,
                                  MM_MODEM_BAND_EUTRAN_3, MM_MODEM_BAND_EUTRAN_7})},
        {"CurrentBands", uints({MM_MODEM_BAND_ANY})},
        {"AccessTechnologies", unsigned(MM_MODEM_ACCESS_TECHNOLOGY_LTE)},
        {"CarrierConfiguration", QStringLiteral("KV_OPALTEL")},
    };
    modem.interfaces[QLatin1String(kModem3gppInterface)] = QVariantMap{
        {"RegistrationState", unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_HOME)},
        {"OperatorCode", QStringLiteral("00101")},
        {"OperatorName", QStringLiteral("Opal Telecom")},
    };
    // The SIM's name differs from the network's "Opal Telecom" on purpose of the comparison:
    // serviceAndNetwork can tell from the result which of the two sources was used. The operator
    // code is the same in both places.
    modem.sim = QVariantMap{{"OperatorIdentifier", QStringLiteral("00101")}, {"OperatorName", QStringLiteral("Opal")}};
    return modem;
}

// An invalid QVariant removes the key, so a row holding QVariant() stands for a missing property
// and not for an empty value. This reaches the main modem interface only; 3GPP and SIM properties
// are changed directly by the tests.
void setModem(ModemProperties& modem, const QString& key, const QVariant& value)
{
    QVariantMap& properties = modem.interfaces[QLatin1String(kModemInterface)];
    if (value.isValid())
        properties.insert(key, value);
    else
        properties.remove(key);
}

QList<unsigned int> list(std::initializer_list<unsigned int> values)
{
    return QList<unsigned int>(values);
}

// Goes through the library's own readModeSets, so the write tests hand nearestModeSet the same
// parsed form that a real property would give.
QList<ModeSet> sets(const QVariantList& values)
{
    QList<ModeSet> result;
    readModeSets(QVariantMap{{"SupportedModes", values}}, "SupportedModes", &result);
    return result;
}
}

Q_DECLARE_METATYPE(ModemProperties)
Q_DECLARE_METATYPE(QList<unsigned int>)

class TestMmMapping : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order declared. For a test with a _data partner it first
    // fills the table, then calls the test once for each row. The column names and types in the
    // table must match the QFETCH and QTEST uses exactly, because they are looked up by name at
    // run time.
    void deviceState_data();
    void deviceState();
    void productAndModes_data();
    void productAndModes();
    void customizeName_data();
    void customizeName();
    void orderCodeRead_data();
    void orderCodeRead();
    void orderCodeWrite_data();
    void orderCodeWrite();
    void offeredOrders();
    void bandLists();
    void bandMasksRead_data();
    void bandMasksRead();
    void bandMasksWrite_data();
    void bandMasksWrite();
    void accessTechnology_data();
    void accessTechnology();
    void serviceAndNetwork_data();
    void serviceAndNetwork();
    void searchResults_data();
    void searchResults();
    void cdmaPreferredMode_data();
    void cdmaPreferredMode();
    void wrongTypesFail_data();
    void wrongTypesFail();
};

// Device status, SIM status, card lock and RF switch: State, UnlockRequired,
// PowerState (and a missing SIM).
void TestMmMapping::deviceState_data()
{
    // Each row changes one property of lteModem(), which reads as 3, 1, 0, 1 when untouched. All
    // four results are checked in each row, so a row also shows which readings the property must
    // leave alone.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("devStatus");
    QTest::addColumn<int>("simStatus");
    QTest::addColumn<int>("cardLock");
    QTest::addColumn<int>("rfSoftware");

    QTest::newRow("registered: all ready") << "State" << QVariant(int(MM_MODEM_STATE_REGISTERED)) << 3 << 1 << 0 << 1;
    // Nothing has enabled the modem: ready, its radio off.
    QTest::newRow("disabled: radio off") << "State" << QVariant(int(MM_MODEM_STATE_DISABLED)) << 3 << 1 << 0 << 0;
    // Enabling still counts as radio off; the switch reads as on from the enabled state, one row
    // below.
    QTest::newRow("enabling: radio off") << "State" << QVariant(int(MM_MODEM_STATE_ENABLING)) << 3 << 1 << 0 << 0;
    QTest::newRow("enabled: radio on") << "State" << QVariant(int(MM_MODEM_STATE_ENABLED)) << 3 << 1 << 0 << 1;
    // The radio reading is not a simple threshold on State. Initialising and failed sort below
    // disabled in ModemManager's enumeration, yet they read as radio on while PowerState is on;
    // only the device status drops to 0.
    QTest::newRow("initialising: not ready")
        << "State" << QVariant(int(MM_MODEM_STATE_INITIALIZING)) << 0 << 1 << 0 << 1;
    // The failed state is a negative number in ModemManager, which is why State has to be handled
    // as signed.
    QTest::newRow("failed: not ready") << "State" << QVariant(int(MM_MODEM_STATE_FAILED)) << 0 << 1 << 0 << 1;
    QTest::newRow("SIM PIN: SIM not ready")
        << "UnlockRequired" << QVariant(unsigned(MM_MODEM_LOCK_SIM_PIN)) << 3 << 0 << 0 << 1;
    QTest::newRow("SIM PUK: SIM not ready")
        << "UnlockRequired" << QVariant(unsigned(MM_MODEM_LOCK_SIM_PUK)) << 3 << 0 << 0 << 1;
    // A lock to a network leaves the SIM itself ready (1) and shows up in the card lock as 2. The
    // PIN and PUK rows are the reverse: SIM status 0 and card lock 0.
    QTest::newRow("network lock: card locked")
        << "UnlockRequired" << QVariant(unsigned(MM_MODEM_LOCK_PH_NET_PIN)) << 3 << 1 << 2 << 1;
    // "/" is the D-Bus way of writing "no object", since an object path cannot be empty. It gives
    // SIM status 255, apart from the 0 of a SIM that is present but waiting for its code.
    QTest::newRow("no SIM object: no SIM") << "Sim" << QVariant(QStringLiteral("/")) << 3 << 255 << 0 << 1;
    // State stays at registered in this row and the next, so PowerState alone is enough to turn
    // the radio reading off, just as State alone is in the disabled row.
    QTest::newRow("low power: radio off")
        << "PowerState" << QVariant(unsigned(MM_MODEM_POWER_STATE_LOW)) << 3 << 1 << 0 << 0;
    QTest::newRow("off: radio off") << "PowerState" << QVariant(unsigned(MM_MODEM_POWER_STATE_OFF)) << 3 << 1 << 0 << 0;
}

void TestMmMapping::deviceState()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    ModemProperties modem = lteModem();
    setModem(modem, key, value);
    // The starting values are ones that no row expects. A reader that returned true without
    // writing its result would therefore fail the comparison instead of passing by luck.
    int dev = -1;
    int sim = -1;
    unsigned char lock = 0xFF;
    _KORV_ST_RFSWITCH rf{9, 9};
    QVERIFY(devStatusOf(modem, &dev));
    QVERIFY(simStatusOf(modem, &sim));
    QVERIFY(cardLockOf(modem, &lock));
    QVERIFY(rfSwitchOf(modem, &rf));
    // The casts to int match the column types, because QTEST compares values of one type only.
    QTEST(dev, "devStatus");
    QTEST(sim, "simStatus");
    QTEST(int(lock), "cardLock");
    QTEST(int(rf.swState), "rfSoftware");
    QCOMPARE(rf.hwState, 1u); // no hardware switch on the bus
}

// Device name, product type, multi-mode flag and mode list: Model,
// CurrentCapabilities, SupportedCapabilities, SupportedModes.
void TestMmMapping::productAndModes_data()
{
    QTest::addColumn<unsigned int>("current");
    QTest::addColumn<QVariantList>("supported");
    QTest::addColumn<QVariant>("currentModes");
    QTest::addColumn<int>("productType");
    QTest::addColumn<bool>("multiMode");
    QTest::addColumn<QList<int>>("modes");
    QTest::addColumn<int>("currentMode");

    // A modem that can do both families at once. In this table the multi-mode rows list this
    // combination together with the two separate ones, while the single-mode rows list just one
    // entry.
    const unsigned int global = kGsmLte | kCdma;
    // Without multi-mode the mode list is empty and the current mode is 8, whatever CurrentModes
    // holds. The four single-mode rows differ in their mode sets to show this.
    QTest::newRow("GSM/LTE modem") << kGsmLte << uints({kGsmLte}) << QVariant(modeSet(k2G | k3G | k4G, k4G)) << 0
                                   << false << QList<int>() << 8;
    QTest::newRow("CDMA modem") << kCdma << uints({kCdma}) << QVariant(modeSet(k2G | k3G, kNone)) << 1 << false
                                << QList<int>() << 8;
    QTest::newRow("TD-SCDMA capability") << unsigned(MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_TDS)
                                         << uints({MM_MODEM_CAPABILITY_GSM_UMTS | MM_MODEM_CAPABILITY_TDS})
                                         << QVariant(modeSet(k2G | k3G, k3G)) << 2 << false << QList<int>() << 8;
    QTest::newRow("nothing known") << unsigned(MM_MODEM_CAPABILITY_POTS) << uints({MM_MODEM_CAPABILITY_POTS})
                                   << QVariant(modeSet(k2G, kNone)) << 3 << false << QList<int>() << 8;
    // With multi-mode the current mode is worked out from two properties. The same capabilities
    // give 6 when 4G is preferred and 3, in the next row, when 3G is. The list keeps the order 0,
    // 1, 3, 6, 2, and each current mode expected below is one of its entries.
    QTest::newRow("multi-mode in LTE") << kGsmLte << uints({global, kGsmLte, kCdma})
                                       << QVariant(modeSet(k2G | k3G | k4G, k4G)) << 0 << true
                                       << QList<int>{0, 1, 3, 6, 2} << 6;
    QTest::newRow("multi-mode in WCDMA") << kGsmLte << uints({global, kGsmLte, kCdma})
                                         << QVariant(modeSet(k2G | k3G, k3G)) << 0 << true << QList<int>{0, 1, 3, 6, 2}
                                         << 3;
    // CDMA as the current capability gives product type 1 on a CDMA-only modem, but 0 here.
    // Switching a multi-mode modem to CDMA changes its current mode to 2 and leaves the product
    // type as it was.
    QTest::newRow("multi-mode in CDMA keeps its layout")
        << kCdma << uints({global, kGsmLte, kCdma}) << QVariant(modeSet(k2G | k3G, kNone)) << 0 << true
        << QList<int>{0, 1, 3, 6, 2} << 2;
    // Mode 0 needs the combined capability to be current. Allowing all of 2G, 3G and 4G is not
    // enough by itself, since the capability decides which family those bits refer to.
    QTest::newRow("multi-mode global") << global << uints({global, kGsmLte, kCdma})
                                       << QVariant(modeSet(k2G | k3G | k4G, kNone)) << 0 << true
                                       << QList<int>{0, 1, 3, 6, 2} << 0;
}

void TestMmMapping::productAndModes()
{
    QFETCH(unsigned int, current);
    QFETCH(QVariantList, supported);
    QFETCH(QVariant, currentModes);
    ModemProperties modem = lteModem();
    setModem(modem, QStringLiteral("CurrentCapabilities"), current);
    setModem(modem, QStringLiteral("SupportedCapabilities"), supported);
    setModem(modem, QStringLiteral("CurrentModes"), currentModes);
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    bool multiMode = false;
    QList<int> modes;
    int currentMode = -1;
    QString name;
    QVERIFY(productTypeOf(modem, &type));
    QVERIFY(multiModeOf(modem, &multiMode, &modes, &currentMode));
    QVERIFY(deviceNameOf(modem, &name));
    QTEST(int(type), "productType");
    QTEST(multiMode, "multiMode");
    QTEST(modes, "modes");
    QTEST(currentMode, "currentMode");
    QCOMPARE(name, QStringLiteral("KV-L520"));
}

// Customisation name: CarrierConfiguration, else the SIM's operator
// identifier.
void TestMmMapping::customizeName_data()
{
    QTest::addColumn<QVariant>("carrier");
    QTest::addColumn<QVariant>("simOperator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("carrier configuration")
        << QVariant(QStringLiteral("KV_OPALTEL")) << QVariant(QStringLiteral("00101")) << "KV_OPALTEL";
    // An empty string counts as not set, so the fallback applies to it just as to a missing
    // property.
    QTest::newRow("empty configuration: SIM operator")
        << QVariant(QString()) << QVariant(QStringLiteral("00101")) << "00101";
    QTest::newRow("neither") << QVariant() << QVariant() << "";
    // A wrong type leads to the fallback here and not to a failed read. customizeNameOf returns
    // the name directly, with no success flag, so an empty string is its only way to say that
    // there is none. The identifier differs from the one in lteModem(), which ties the result to
    // this row.
    QTest::newRow("wrong type is none") << QVariant(7) << QVariant(QStringLiteral("00102")) << "00102";
}

void TestMmMapping::customizeName()
{
    QFETCH(QVariant, carrier);
    QFETCH(QVariant, simOperator);
    ModemProperties modem = lteModem();
    setModem(modem, QStringLiteral("CarrierConfiguration"), carrier);
    // The SIM properties of lteModem() already hold an operator identifier. Without clearing them
    // the "neither" row would read 00101 instead of an empty name.
    modem.sim.clear();
    if (simOperator.isValid())
        modem.sim.insert(QStringLiteral("OperatorIdentifier"), simOperator);
    QTEST(customizeNameOf(modem), "expected");
}

// Acquisition order read back: what the modem has (CurrentModes), never
// what was asked for.
void TestMmMapping::orderCodeRead_data()
{
    // A code is a run of two-digit technologies: for a 3GPP modem 01 is 2G, 02 is 3G and 03 is
    // LTE, with the preferred one in front. "00" stands alone and names no order.
    QTest::addColumn<unsigned int>("capabilities");
    QTest::addColumn<unsigned int>("allowed");
    QTest::addColumn<unsigned int>("preferred");
    QTest::addColumn<bool>("multiMode");
    QTest::addColumn<QString>("code");

    QTest::newRow("all, LTE preferred") << kGsmLte << (k2G | k3G | k4G) << k4G << false << "030201";
    QTest::newRow("all, no preference") << kGsmLte << (k2G | k3G | k4G) << kNone << false << "00";
    // The preferred mode moves to the front and the rest follow from newest to oldest: 3G first
    // gives 02, then 03 for LTE and 01 for 2G.
    QTest::newRow("all, 3G preferred") << kGsmLte << (k2G | k3G | k4G) << k3G << false << "020301";
    QTest::newRow("2G and 3G, 3G preferred") << kGsmLte << (k2G | k3G) << k3G << false << "0201";
    QTest::newRow("2G and 3G, 2G preferred") << kGsmLte << (k2G | k3G) << k2G << false << "0102";
    // A partial set without a preference cannot read as "00", as that would hide that LTE is not
    // allowed. It is spelled out newest first, and so reads the same as the set that prefers 3G.
    QTest::newRow("2G and 3G, no preference") << kGsmLte << (k2G | k3G) << kNone << false << "0201";
    QTest::newRow("LTE only") << kGsmLte << k4G << kNone << false << "03";
    QTest::newRow("2G only, CS bit ignored") << kGsmLte << (k2G | unsigned(MM_MODEM_MODE_CS)) << kNone << false << "01";
    // On a multi-mode modem "00" is kept for the combined capability, as the next row shows. GSM
    // and LTE with no preference is written out as 030201 instead, so that the two states stay
    // apart.
    QTest::newRow("multi-mode: no preference is not global")
        << kGsmLte << (k2G | k3G | k4G) << kNone << true << "030201";
    QTest::newRow("global capability") << (kGsmLte | kCdma) << (k2G | k3G | k4G) << kNone << true << "00";
    // The same 2G and 3G bits give other codes when the capability is CDMA: 04 for 1x and 07 for
    // EVDO, where a 3GPP modem would have 01 and 02.
    QTest::newRow("CDMA 1x") << kCdma << k2G << kNone << false << "04";
    QTest::newRow("CDMA EVDO") << kCdma << k3G << kNone << false << "07";
    // The hybrid code is fixed and does not put the preferred mode first: 3G is preferred here,
    // yet 04 comes before 07.
    QTest::newRow("CDMA hybrid") << kCdma << (k2G | k3G) << k3G << false << "0407";
}

void TestMmMapping::orderCodeRead()
{
    QFETCH(unsigned int, capabilities);
    QFETCH(unsigned int, allowed);
    QFETCH(unsigned int, preferred);
    QFETCH(bool, multiMode);
    // The last argument is the full set of modes the modem supports, the same for all rows. "All,
    // no preference" allows exactly this set and reads "00"; 2G and 3G alone allow less and do
    // not.
    QTEST(orderCodeOf(capabilities, ModeSet{allowed, preferred}, multiMode, k2G | k3G | k4G), "code");
}

// Acquisition order written: SetCurrentModes with the nearest (allowed,
// preferred) of SupportedModes.
void TestMmMapping::orderCodeWrite_data()
{
    // For a refused code the last two columns hold zeros only to fill the row; the test returns
    // before it compares them.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariantList>("supported");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<unsigned int>("allowed");
    QTest::addColumn<unsigned int>("preferred");

    QTest::newRow("030201") << "030201" << lteModeSets() << true << (k2G | k3G | k4G) << k4G;
    // No ordering beyond the preferred mode: both codes are the same set.
    QTest::newRow("030102 is 030201") << "030102" << lteModeSets() << true << (k2G | k3G | k4G) << k4G;
    QTest::newRow("0201") << "0201" << lteModeSets() << true << (k2G | k3G) << k3G;
    QTest::newRow("01") << "01" << lteModeSets() << true << k2G << kNone;
    QTest::newRow("03") << "03" << lteModeSets() << true << k4G << kNone;
    // The exact wish is 2G and 3G with 2G preferred, which this modem lacks. Two sets allow just
    // those modes, and the one with no preference wins over the one that prefers 3G, which would
    // turn the requested order round.
    QTest::newRow("0102 nearest: 2G+3G without the preference")
        << "0102" << lteModeSets() << true << (k2G | k3G) << kNone;
    // No set holds just 2G and 4G, so the choice falls to the sets with all three modes, which
    // also let in 3G. Of those two, the one that prefers 4G fits, because 03 comes first in the
    // code.
    QTest::newRow("0301 nearest: the smallest set holding both")
        << "0301" << lteModeSets() << true << (k2G | k3G | k4G) << k4G;
    // A single technology may also widen the allowed modes: 3G exists only together with 2G here,
    // so asking for 3G alone ends with both allowed and no preference.
    QTest::newRow("02 on a modem without 3G alone")
        << "02" << QVariantList{modeSet(k2G | k3G, kNone), modeSet(k2G, kNone)} << true << (k2G | k3G) << kNone;
    QTest::newRow("05: TD-SCDMA is 3G") << "05" << lteModeSets() << true << k3G << kNone;
    QTest::newRow("06: WiMAX has nothing") << "06" << lteModeSets() << false << 0u << 0u;
    QTest::newRow("unknown code") << "08" << lteModeSets() << false << 0u << 0u;
    QTest::newRow("odd length") << "030" << lteModeSets() << false << 0u << 0u;
    QTest::newRow("repeated technology") << "0303" << lteModeSets() << false << 0u << 0u;
    QTest::newRow("CDMA mixed with 3GPP") << "0401" << lteModeSets() << false << 0u << 0u;
    // Widening has a limit: a set must contain each requested mode. None here has 4G, so the
    // request is refused instead of falling back to an older technology.
    QTest::newRow("LTE on a modem without it")
        << "03" << QVariantList{modeSet(k2G, kNone), modeSet(k2G | k3G, kNone)} << false << 0u << 0u;
}

void TestMmMapping::orderCodeWrite()
{
    QFETCH(QString, code);
    QFETCH(QVariantList, supported);
    QFETCH(bool, accepted);
    OrderRequest request;
    ModeSet chosen;
    const bool parsed = parseOrderCode(code, &request);
    // The short-circuit keeps nearestModeSet from seeing a request that parseOrderCode did not
    // fill. The table does not tell the two refusals apart: a malformed code and a mode that the
    // modem lacks both end as false.
    const bool near = parsed && nearestModeSet(sets(supported), request.modes, &chosen);
    QCOMPARE(near, accepted);
    if (!accepted)
        return;
    QTEST(chosen.allowed, "allowed");
    QTEST(chosen.preferred, "preferred");
}

// The order list: one code per supported mode set (the same code once).
void TestMmMapping::offeredOrders()
{
    // Seven mode sets give six codes, in the order of SupportedModes. 2G and 3G without a
    // preference and the same pair preferring 3G both read 0201, and the second one is dropped.
    QCOMPARE(offeredOrderCodes(lteModem()), (QStringList{"01", "02", "03", "0201", "00", "030201"}));
    ModemProperties multi = lteModem();
    setModem(multi, QStringLiteral("SupportedCapabilities"), uints({kGsmLte | kCdma, kGsmLte, kCdma}));
    // Three codes come from the CDMA side: 04, 07 and 0407. Only their presence is checked, so the
    // order of a multi-mode list is left open here.
    const QStringList codes = offeredOrderCodes(multi);
    for (const char* code : {"01", "02", "03", "0201", "030201", "00", "04", "07", "0407"})
        QVERIFY2(codes.contains(QLatin1String(code)), code);
}

// Band lists: SupportedBands split into the band list and the LTE band
// list, with ModemManager's own names. LTE band n has bit n - 1, as the
// configuration's LTE band tables write it (band 31, whose bit is the
// "keep" value, and bands above 64 have none); the others are numbered.
void TestMmMapping::bandLists()
{
    // The input is out of order and includes "any", which is a wish and not a band, so it must
    // appear in neither list. The results come out in ascending order of ModemManager's band
    // numbers.
    const BandTable table = bandTableOf(list(
        {MM_MODEM_BAND_EUTRAN_7, MM_MODEM_BAND_DCS, MM_MODEM_BAND_ANY, MM_MODEM_BAND_UTRAN_1, MM_MODEM_BAND_EUTRAN_1,
         MM_MODEM_BAND_EGSM, MM_MODEM_BAND_EUTRAN_31, MM_MODEM_BAND_EUTRAN_64, MM_MODEM_BAND_EUTRAN_65}));
    QCOMPARE(table.bands, list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_DCS, MM_MODEM_BAND_UTRAN_1}));
    // These bits follow the place in the list, not the band's own number: UTRAN 1 is third and has
    // bit 2. A mask therefore means something only together with the table it was made from, and
    // another SupportedBands list can shift the bits.
    QCOMPARE(table.bandMasks, (QList<unsigned long long>{0x1, 0x2, 0x4}));
    QCOMPARE(table.lteBands, list({MM_MODEM_BAND_EUTRAN_1, MM_MODEM_BAND_EUTRAN_7, MM_MODEM_BAND_EUTRAN_64}));
    // Here the bit comes from the LTE band number and not from the place in the list: band 7 is
    // second but has bit 6, which is 0x40, and band 64 has the top bit, 63.
    QCOMPARE(table.lteBandMasks, (QList<unsigned long long>{0x1, 0x40, 1ULL << 63}));
    QCOMPARE(bandName(MM_MODEM_BAND_DCS), QStringLiteral("GSM/GPRS/EDGE 1800 MHz"));
    QCOMPARE(bandName(MM_MODEM_BAND_EUTRAN_7), QStringLiteral("E-UTRAN band 7"));
    // Bit 30 is the "keep" value and bits 0-29 are "All Bands": neither is
    // made of single bands.
    QCOMPARE(bitOf(28), 1ULL << 28);
    // Index 28 still has its own bit, but 29 jumps over two and gets 31. If bit 29 were handed
    // out, picking the first 30 bands would set bits 0 to 29, which is exactly the "all bands"
    // value.
    QCOMPARE(bitOf(29), 1ULL << 31);
    QCOMPARE(bitOf(60), 1ULL << 62);
    QList<unsigned int> many;
    for (unsigned int band = MM_MODEM_BAND_EGSM; band <= MM_MODEM_BAND_G810; ++band)
        many << band;
    // The CDMA classes are added in two runs so that each loop covers consecutive enumeration
    // values only. With 20 bands from the first loop, 5 from this one and 6 from the next, the
    // table has the 31 entries checked below.
    for (unsigned int band = MM_MODEM_BAND_CDMA_BC0; band <= MM_MODEM_BAND_CDMA_BC4; ++band)
        many << band;
    for (unsigned int band = MM_MODEM_BAND_CDMA_BC5; band <= MM_MODEM_BAND_CDMA_BC10; ++band)
        many << band;
    const BandTable wide = bandTableOf(many);
    QCOMPARE(wide.bands.size(), 31);
    // Thirty of 31 bands is the case where the skipped bits count. Indexes 0 to 28 take bits 0 to
    // 28 and index 29 takes bit 31, so the mask differs from "all bands", and writing it back must
    // give the same thirty bands without the last one.
    const QList<unsigned int> thirty = wide.bands.mid(0, 30);
    unsigned long long band = 0;
    unsigned long long lteBand = 0;
    bandMasksOf(wide, thirty, &band, &lteBand);
    QVERIFY(band != kAllBands);
    QList<unsigned int> written;
    QVERIFY(bandsForMasks(wide, thirty, band, lteBand, &written));
    QCOMPARE(written, thirty);
}

// Band masks read back from CurrentBands ("any" and the whole supported
// list are "all bands").
void TestMmMapping::bandMasksRead_data()
{
    QTest::addColumn<QList<unsigned int>>("current");
    QTest::addColumn<qulonglong>("band");
    QTest::addColumn<qulonglong>("lteBand");

    // A single "any" entry covers both families, so it fills both masks at once.
    QTest::newRow("any") << list({MM_MODEM_BAND_ANY}) << qulonglong(kAllBands) << qulonglong(kAllLteBands);
    QTest::newRow("every supported band is any")
        << list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_DCS, MM_MODEM_BAND_UTRAN_1, MM_MODEM_BAND_EUTRAN_1,
                 MM_MODEM_BAND_EUTRAN_3, MM_MODEM_BAND_EUTRAN_7})
        << qulonglong(kAllBands) << qulonglong(kAllLteBands);
    // DCS is the second of the three 2G/3G bands in the table, hence index 1. LTE band 3 has bit
    // 2, which is 0x4.
    QTest::newRow("one of each") << list({MM_MODEM_BAND_DCS, MM_MODEM_BAND_EUTRAN_3}) << qulonglong(bitOf(1))
                                 << qulonglong(0x4);
    // "All" is judged for each mask separately: the three 2G/3G bands are complete and read as
    // all, while LTE band 7 alone stays a single bit.
    QTest::newRow("all 2G/3G, one LTE") << list(
        {MM_MODEM_BAND_EGSM, MM_MODEM_BAND_DCS, MM_MODEM_BAND_UTRAN_1, MM_MODEM_BAND_EUTRAN_7})
                                        << qulonglong(kAllBands) << qulonglong(0x40);
    // On reading, zero means that no band of that family is in use. On writing, zero keeps the
    // current bands, so writing this reading back leaves the modem as it is.
    QTest::newRow("LTE only: no 2G/3G band") << list({MM_MODEM_BAND_EUTRAN_1}) << qulonglong(0) << qulonglong(0x1);
}

void TestMmMapping::bandMasksRead()
{
    QFETCH(QList<unsigned int>, current);
    // The table comes from the supported bands of lteModem(), read as the library reads them. It
    // has three 2G/3G bands and three LTE bands, and the expected masks hold for that list only.
    QList<unsigned int> supported;
    QVERIFY(readUintList(lteModem().modem(), "SupportedBands", &supported));
    unsigned long long band = 0;
    unsigned long long lteBand = 0;
    bandMasksOf(bandTableOf(supported), current, &band, &lteBand);
    QTEST(qulonglong(band), "band");
    QTEST(qulonglong(lteBand), "lteBand");
}

// Band masks written: one CurrentBands list for both masks, so setting one
// keeps the other's current bands.
void TestMmMapping::bandMasksWrite_data()
{
    QTest::addColumn<QList<unsigned int>>("current");
    QTest::addColumn<qulonglong>("band");
    QTest::addColumn<qulonglong>("lteBand");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QList<unsigned int>>("written");

    const QList<unsigned int> any = list({MM_MODEM_BAND_ANY});
    QTest::newRow("both all: any") << list({MM_MODEM_BAND_DCS}) << qulonglong(kAllBands) << qulonglong(kAllLteBands)
                                   << true << any;
    // One list has to serve both families, so "any" cannot remain for LTE once the 2G/3G part is
    // narrowed. The current "any" is written out as each supported LTE band, next to the one band
    // chosen.
    QTest::newRow("one band, LTE kept as any")
        << any << qulonglong(bitOf(1)) << qulonglong(kBandUnchanged) << true
        << list({MM_MODEM_BAND_DCS, MM_MODEM_BAND_EUTRAN_1, MM_MODEM_BAND_EUTRAN_3, MM_MODEM_BAND_EUTRAN_7});
    // The given LTE mask replaces LTE band 1 with band 7 and does not add to it; EGSM comes from
    // the current list because its mask says "keep".
    QTest::newRow("LTE band merged with current 2G/3G bands")
        << list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_EUTRAN_1}) << qulonglong(kBandUnchanged) << qulonglong(0x40) << true
        << list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_EUTRAN_7});
    QTest::newRow("zero keeps as well") << list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_EUTRAN_1}) << qulonglong(0)
                                        << qulonglong(0) << true << list({MM_MODEM_BAND_EGSM, MM_MODEM_BAND_EUTRAN_1});
    // The table has only three 2G/3G bands, indexes 0 to 2, so index 5 names nothing. The whole
    // request is refused, including the LTE part that would have been kept.
    QTest::newRow("a bit naming no band")
        << any << qulonglong(bitOf(5)) << qulonglong(kBandUnchanged) << false << QList<unsigned int>();
}

void TestMmMapping::bandMasksWrite()
{
    QFETCH(QList<unsigned int>, current);
    QFETCH(qulonglong, band);
    QFETCH(qulonglong, lteBand);
    QFETCH(bool, accepted);
    QList<unsigned int> supported;
    QVERIFY(readUintList(lteModem().modem(), "SupportedBands", &supported));
    QList<unsigned int> written;
    QCOMPARE(bandsForMasks(bandTableOf(supported), current, band, lteBand, &written), accepted);
    if (accepted)
        QTEST(written, "written");
}

// Access technology: a bitmask collapsed to 2G, 3G and LTE (GPRS and EDGE
// are 2G).
void TestMmMapping::accessTechnology_data()
{
    // The results in use are 0 for 2G, 2 for 3G, 7 for LTE and 1 when nothing is known.
    QTest::addColumn<unsigned int>("technologies");
    QTest::addColumn<int>("act");

    QTest::newRow("GSM") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_GSM) << 0;
    QTest::newRow("GPRS is 2G") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_GPRS) << 0;
    QTest::newRow("EDGE is 2G") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_EDGE) << 0;
    QTest::newRow("UMTS") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_UMTS) << 2;
    QTest::newRow("HSPA+ is 3G") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_HSPA_PLUS) << 2;
    QTest::newRow("LTE") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_LTE) << 7;
    // The property is a bitmask and several technologies can be set at once. The newest generation
    // among them decides, so EDGE with UMTS gives 2 and not 0.
    QTest::newRow("EDGE and UMTS: the better one")
        << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_EDGE | MM_MODEM_ACCESS_TECHNOLOGY_UMTS) << 2;
    QTest::newRow("1xRTT is 2G") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_1XRTT) << 0;
    QTest::newRow("EVDO A is 3G") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_EVDOA) << 2;
    // Unknown is a mask without any bit. It must not become 0, because that already means GSM.
    QTest::newRow("unknown: any technology") << unsigned(MM_MODEM_ACCESS_TECHNOLOGY_UNKNOWN) << 1;
}

void TestMmMapping::accessTechnology()
{
    QFETCH(unsigned int, technologies);
    QTEST(int(accessTechOf(technologies)), "act");
}

// Service status and current network: RegistrationState, OperatorCode,
// OperatorName, AccessTechnologies (and the SIM's operator name).
void TestMmMapping::serviceAndNetwork_data()
{
    QTest::addColumn<unsigned int>("state");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("srvStatus");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("longName");

    QTest::newRow("home") << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_HOME) << "Opal Telecom" << 2 << true
                          << "Opal Telecom";
    QTest::newRow("roaming") << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_ROAMING) << "Opal Telecom" << 2 << true
                             << "Opal Telecom";
    // Without a registration there is no current network to report, so currentPlmnOf returns
    // false. The empty name in the last column is not compared.
    QTest::newRow("searching") << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_SEARCHING) << "" << 0 << false << "";
    QTest::newRow("denied") << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_DENIED) << "" << 0 << false << "";
    // An empty network name is treated as missing and the name from the SIM takes its place; it
    // has no influence on the service status.
    QTest::newRow("no network name: the SIM's")
        << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_HOME) << "" << 2 << true << "Opal";
    // The character é takes two bytes in UTF-8, so the expected 31 characters fill 62 bytes. The
    // cut has to fall between characters, because half of one would not decode back to é.
    QTest::newRow("10000 characters cut whole")
        << unsigned(MM_MODEM_3GPP_REGISTRATION_STATE_HOME) << QString(10000, QChar(0x00E9)) << 2 << true
        << QString(31, QChar(0x00E9));
}

void TestMmMapping::serviceAndNetwork()
{
    QFETCH(unsigned int, state);
    QFETCH(QString, name);
    ModemProperties modem = lteModem();
    // Written straight into the 3GPP properties, since setModem reaches the main modem interface
    // only.
    modem.interfaces[QLatin1String(kModem3gppInterface)].insert(QStringLiteral("RegistrationState"), state);
    modem.interfaces[QLatin1String(kModem3gppInterface)].insert(QStringLiteral("OperatorName"), name);
    int status = -1;
    QVERIFY(srvStatusOf(modem, &status));
    QTEST(status, "srvStatus");
    // Left unset on purpose of the order below: its fields are read only after currentPlmnOf has
    // returned true.
    _KORV_ST_PLMNTYPE plmn;
    QFETCH(bool, current);
    QCOMPARE(currentPlmnOf(modem, &plmn), current);
    if (!current)
        return;
    QCOMPARE(QString::fromUtf8(plmn.szNumeric), QStringLiteral("00101"));
    QTEST(QString::fromUtf8(plmn.szLongName), "longName");
    QCOMPARE(int(plmn.ucAccessTech), 7);
}

// Search results (Scan's aa{sv}) in the library's whole search record.
void TestMmMapping::searchResults_data()
{
    QTest::addColumn<QVariantList>("networks");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("usable");

    // Builds one entry with the keys that ModemManager's Scan uses. The technology is UMTS
    // throughout, which is why the test can expect 2 for each item without a column for it.
    const auto network = [](const QString& code, unsigned int status, const QString& name) {
        return QVariant(QVariantMap{{"operator-code", code},
                                    {"status", status},
                                    {"operator-long", name},
                                    {"operator-short", name.left(8)},
                                    {"access-technology", unsigned(MM_MODEM_ACCESS_TECHNOLOGY_UMTS)}});
    };
    QTest::newRow("empty") << QVariantList() << 0 << 0;
    // As the daemon lists them: the modem's last entry first.
    QTest::newRow("three") << QVariantList{network("99901", MM_MODEM_3GPP_NETWORK_AVAILABILITY_FORBIDDEN, "North"),
                                           network("00102", MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE, "Bright"),
                                           network("00101", MM_MODEM_3GPP_NETWORK_AVAILABILITY_CURRENT, "Opal")}
                           << 3 << 3;
    // The current entry goes first wherever the modem put it.
    QTest::newRow("current last") << QVariantList{
        network("00101", MM_MODEM_3GPP_NETWORK_AVAILABILITY_CURRENT, "Opal"),
        network("99901", MM_MODEM_3GPP_NETWORK_AVAILABILITY_FORBIDDEN, "North"),
        network("00102", MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE,
                "Bright")} << 3 << 3;
    // An empty name is filled from the other one, so both name fields of the record end up as
    // "Quartz".
    QTest::newRow("one name only") << QVariantList{QVariantMap{
        {"operator-code", "00204"},
        {"status", 1u},
        {"operator-long", ""},
        {"operator-short", "Quartz"},
        {"access-technology", unsigned(MM_MODEM_ACCESS_TECHNOLOGY_UMTS)}}}
                                   << 1 << 1;
    QVariantList many;
    for (int i = 0; i < 1000; ++i)
        many << network(QString::number(10000 + i), MM_MODEM_3GPP_NETWORK_AVAILABILITY_AVAILABLE, "Net");
    // The record takes 20 entries at most, while the usable count goes on to 1000. The two numbers
    // together let a caller see that the list was cut short.
    QTest::newRow("1000: the first 20") << many << 20 << 1000;
    // Four entries drop out: one that is not a map, one with an empty code, one with a code that
    // is too long and one whose code is a number. The last stays, because an overlong name is
    // shortened and is no reason to reject the network.
    QTest::newRow("unusable entries left out")
        << QVariantList{QVariant(7), network("", 1, "No code"), network("123456789", 1, "Too long"),
                        QVariant(QVariantMap{{"operator-code", 101}}),
                        network("00101", 1, QString(10000, QChar(0x4E2D)))}
        << 1 << 1;
}

void TestMmMapping::searchResults()
{
    QFETCH(QVariantList, networks);
    int usable = -1;
    const QByteArray payload = searchPayload(networks, &usable);
    // The payload is a whole record whatever the number of networks, even for an empty list. This
    // has to hold before the cast below, which reads the bytes in place and is valid only as long
    // as payload lives.
    QCOMPARE(payload.size(), int(sizeof(_KORV_ST_PLMNLIST)));
    const auto* result = reinterpret_cast<const _KORV_ST_PLMNLIST*>(payload.constData());
    QTEST(int(result->ucCount), "count");
    QTEST(usable, "usable");
    for (int i = 0; i < result->ucCount; ++i) {
        const _KORV_ST_PLMNLIST_ITEM& item = result->astItems[i];
        // The terminator is checked first because the next line reads the name up to its zero
        // byte. A name that filled the field completely would otherwise be read past its end.
        QVERIFY(memchr(item.szLongName, 0, sizeof item.szLongName));
        // A character cut in half decodes to the replacement character, which encodes to other
        // bytes than those stored, so the comparison fails for it.
        QVERIFY(QString::fromUtf8(item.szLongName).toUtf8() == QByteArray(item.szLongName)); // whole characters
        QCOMPARE(int(item.ucAccessTech), 2);
    }
    const QByteArray tag = QTest::currentDataTag();
    if (tag == "three" || tag == "current last") {
        // Both rows must come out as current (2), available (1) and forbidden (3), although their
        // inputs are ordered differently.
        QCOMPARE(int(result->astItems[0].ucStatus), 2);
        QCOMPARE(int(result->astItems[1].ucStatus), 1);
        QCOMPARE(int(result->astItems[2].ucStatus), 3);
        QCOMPARE(QByteArray(result->astItems[2].szNumeric), QByteArray("99901"));
        QCOMPARE(QByteArray(result->astItems[1].szLongName), QByteArray("Bright"));
    }
    if (tag == "one name only") {
        QCOMPARE(QByteArray(result->astItems[0].szLongName), QByteArray("Quartz"));
        QCOMPARE(QByteArray(result->astItems[0].szShortName), QByteArray("Quartz"));
    }
}

// CDMA preferred mode: the CDMA modes (1x as 2G, EVDO as 3G, both hybrid).
void TestMmMapping::cdmaPreferredMode_data()
{
    // Each row is used in both directions: the mode is turned into a mode set, and a modem with
    // that set must read back as the same mode.
    QTest::addColumn<int>("mode");
    QTest::addColumn<unsigned int>("allowed");

    QTest::newRow("CDMA only: 1x") << 2 << k2G;
    QTest::newRow("EVDO only") << 4 << k3G;
    QTest::newRow("hybrid") << 8 << (k2G | k3G);
}

void TestMmMapping::cdmaPreferredMode()
{
    QFETCH(int, mode);
    QFETCH(unsigned int, allowed);
    ModeSet modes;
    QVERIFY(cdmaModeSetFor(_KORV_EN_CDMAPREFMODE(mode), &modes));
    QCOMPARE(modes.allowed, allowed);
    ModemProperties modem = lteModem();
    // lteModem() is a 3GPP modem, for which cdmaPrefModeOf fails, so the capability has to change
    // before the value can be read back.
    setModem(modem, QStringLiteral("CurrentCapabilities"), kCdma);
    setModem(modem, QStringLiteral("CurrentModes"), modeSet(allowed, kNone));
    _KORV_EN_CDMAPREFMODE read = KORV_CDMAPREFMODE_NONE;
    QVERIFY(cdmaPrefModeOf(modem, &read));
    QCOMPARE(int(read), mode);
    // "None" is a possible reading but not something that can be asked of the modem, so it has no
    // mode set and the request is refused.
    QVERIFY(!cdmaModeSetFor(KORV_CDMAPREFMODE_NONE, &modes));
    // A 3GPP modem has no CDMA preferred mode.
    QVERIFY(!cdmaPrefModeOf(lteModem(), &read));
}

// A property that is missing or of another type fails the read.
void TestMmMapping::wrongTypesFail_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");

    QTest::newRow("State missing") << "State" << QVariant();
    QTest::newRow("State as a string") << "State" << QVariant(QStringLiteral("registered"));
    // The number is the right one and only its signedness is wrong, so this row fails just because
    // the readers do not convert.
    QTest::newRow("UnlockRequired signed") << "UnlockRequired" << QVariant(int(MM_MODEM_LOCK_NONE));
    QTest::newRow("PowerState missing") << "PowerState" << QVariant();
    // The type is right in this row. The value is refused because an unknown power state cannot be
    // reported as either on or off.
    QTest::newRow("PowerState unknown") << "PowerState" << QVariant(unsigned(MM_MODEM_POWER_STATE_UNKNOWN));
    QTest::newRow("Model as a number") << "Model" << QVariant(5u);
    QTest::newRow("CurrentCapabilities missing") << "CurrentCapabilities" << QVariant();
    // The text "4" could be converted to a number, but a list of strings is still refused as a
    // whole.
    QTest::newRow("SupportedCapabilities of strings") << "SupportedCapabilities" << QVariant(QStringList{"4"});
    QTest::newRow("SupportedModes entry of three") << "SupportedModes" << QVariant(QVariantList{uints({1, 2, 3})});
    // This has the right length but signed entries, so the types inside a list are checked as well
    // as the list itself.
    QTest::newRow("CurrentModes signed") << "CurrentModes" << QVariant(QVariantList{1, 2});
}

void TestMmMapping::wrongTypesFail()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    ModemProperties modem = lteModem();
    setModem(modem, key, value);
    int dev = 0;
    int sim = 0;
    _KORV_ST_RFSWITCH rf{};
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    QString text;
    bool multiMode = false;
    QList<int> modes;
    int current = 0;
    // The chain stops at the first reader that fails, and the row does not say which one it was.
    // The check has meaning only while an unchanged lteModem() passes all seven readers, since any
    // failure satisfies it; keep that in mind when changing the properties there.
    const bool allRead = devStatusOf(modem, &dev) && simStatusOf(modem, &sim) && rfSwitchOf(modem, &rf)
                         && deviceNameOf(modem, &text) && productTypeOf(modem, &type)
                         && multiModeOf(modem, &multiMode, &modes, &current) && currentOrderCodeOf(modem, &text);
    QVERIFY(!allRead);
}

// Runs with a QCoreApplication and so needs no display. The moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMmMapping)
#include "tst_mm_mapping.moc"
