// Both backends of the device library asked the same question on the same
// card profile: the simulated card in this process, and the ModemManager
// backend against the fake modem service, which exports a simulated card
// of that profile. Their answers are the same record, except where the
// ModemManager mapping documents a limit (host/sdk/README.md): those rows
// name it. So the fake's mapping (card to ModemManager) and the backend's
// (ModemManager to the library) stay each other's inverse.
//
// The test links both backends itself, not libsdk.so.1, which would run
// only one of them in a process.
#include "DeviceApi.h"
#include "FakeModemService.h"
#include "KorvSimControl.h"
#include "MmBackend.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace
{
// The C functions of one backend, filled from its namespace.
#define KORV_FUNCTION_POINTER(name, parameters, arguments) int(*name) parameters;
struct Api
{
    KORV_DEVICE_FUNCTIONS(KORV_FUNCTION_POINTER)
};
#define KORV_SIM_FUNCTION(name, parameters, arguments) SimApi::name,
#define KORV_MM_FUNCTION(name, parameters, arguments) MmApi::name,
const Api kSimulated = {KORV_DEVICE_FUNCTIONS(KORV_SIM_FUNCTION)};
const Api kModemManager = {KORV_DEVICE_FUNCTIONS(KORV_MM_FUNCTION)};

// The last search result each backend's network callback received.
struct SearchResults
{
    std::mutex mutex;
    QByteArray simulated;
    QByteArray modemManager;
};
SearchResults g_search;

void keepSearchResult(QByteArray& slot, int event, void* data)
{
    if (event != EVENT_NETSRV_PLMN_ALL || !data)
        return;
    std::lock_guard<std::mutex> lock(g_search.mutex);
    slot = QByteArray(static_cast<const char*>(data), sizeof(_KORV_ST_PLMNLIST));
}

int onSimulatedEvent(int event, void* data)
{
    keepSearchResult(g_search.simulated, event, data);
    return 1;
}

int onModemManagerEvent(int event, void* data)
{
    keepSearchResult(g_search.modemManager, event, data);
    return 1;
}

QByteArray takeSearchResult(const Api& api)
{
    std::lock_guard<std::mutex> lock(g_search.mutex);
    QByteArray& slot = &api == &kSimulated ? g_search.simulated : g_search.modemManager;
    QByteArray result;
    result.swap(slot);
    return result;
}

// A fixed-width text field: up to its first NUL, never beyond its width.
QString field(const char* text, size_t width)
{
    return QString::fromUtf8(text, int(strnlen(text, width)));
}

QString hex(unsigned long long value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

// Each read function, as one line of text per value it hands out: a
// failed call is "failed" alone, since what it writes then is undefined.
using Reader = QStringList (*)(const Api&);

QStringList failed()
{
    return {QStringLiteral("failed")};
}

QStringList devStatus(const Api& api)
{
    int status = -1;
    if (api.KORV_DevSrv_GetDevStatus(&status) != 0)
        return failed();
    return {QStringLiteral("status %1").arg(status)};
}

QStringList simStatus(const Api& api)
{
    int status = -1;
    if (api.KORV_DevSrv_GetSimStatus(&status) != 0)
        return failed();
    return {QStringLiteral("status %1").arg(status)};
}

QStringList cardLock(const Api& api)
{
    unsigned char lock = 9, second = 9, third = 9;
    if (api.KORV_DevSrv_GetCardLockStatus(&lock, &second, &third) != 0)
        return failed();
    return {QStringLiteral("lock %1 %2 %3").arg(lock).arg(second).arg(third)};
}

QStringList rfSwitch(const Api& api)
{
    _KORV_ST_RFSWITCH rf{9, 9};
    if (api.KORV_DevSrv_GetRFSwitch(&rf) != 0)
        return failed();
    return {QStringLiteral("software %1").arg(rf.swState), QStringLiteral("hardware %1").arg(rf.hwState)};
}

QStringList productType(const Api& api)
{
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    if (api.KORV_DevSrv_GetProductType(&type) != 0)
        return failed();
    return {QStringLiteral("type %1").arg(int(type))};
}

QStringList multiModeStatus(const Api& api)
{
    unsigned char multiMode = 9;
    int modes[16] = {};
    int count = 16;
    int current = -1;
    if (api.KORV_DevSrv_GetMultiModeCardStatus(&multiMode, modes, &count, &current) != 0)
        return failed();
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QString::number(modes[i]);
    return {QStringLiteral("multi-mode %1").arg(multiMode), QStringLiteral("modes %1").arg(names.join(' ')),
            QStringLiteral("current %1").arg(current)};
}

QStringList deviceName(const Api& api)
{
    char name[25];
    memset(name, 'x', sizeof name);
    if (api.KORV_DevSrv_GetDeviceName(name) != 0)
        return failed();
    return {QStringLiteral("name \"%1\"").arg(field(name, sizeof name))};
}

QStringList customizeName(const Api& api)
{
    char name[129];
    memset(name, 'x', sizeof name);
    if (api.KORV_DevSrv_GetCustomizeName(name) != 0)
        return failed();
    return {QStringLiteral("name \"%1\"").arg(field(name, sizeof name))};
}

QStringList connections(const Api& api)
{
    _KORV_ST_CONNECTION* list = nullptr;
    int count = -1;
    if (api.KORV_NetConnectSrv_GetConnectionStatus(&list, &count) != 0)
        return failed();
    QStringList lines{QStringLiteral("count %1").arg(count)};
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("state %1").arg(list[i].ulState);
    api.KORV_NetConnectSrv_ReleaseConnectionStatus(list);
    return lines;
}

QStringList netConfiguration(const Api& api)
{
    _KORV_ST_NETCONFIGURATIONEX config;
    memset(&config, 0x5A, sizeof config);
    if (api.KORV_NetSrv_GetNetConfigurationEx(&config) != 0)
        return failed();
    const QByteArray opaque(reinterpret_cast<const char*>(config.aucReserved1),
                            int(sizeof config.aucReserved1 + sizeof config.aucReserved2));
    return {QStringLiteral("order \"%1\"").arg(field(config.acqOrderCode, sizeof config.acqOrderCode)),
            QStringLiteral("band %1").arg(hex(config.band)), QStringLiteral("lte band %1").arg(hex(config.lteBand)),
            QStringLiteral("words %1 %2").arg(config.ulParam1).arg(config.ulParam2),
            QStringLiteral("opaque blocks zero %1").arg(opaque.count('\0') == opaque.size())};
}

QStringList bandEntries(const char* what, const _KORV_ST_BANDLIST& list)
{
    QStringList lines{QStringLiteral("%1: %2").arg(QLatin1String(what)).arg(list.usCount)};
    const auto* items = static_cast<const _KORV_ST_BANDITEM*>(list.pItems);
    for (int i = 0; i < list.usCount; ++i)
        lines << QStringLiteral("  %1 %2").arg(hex(items[i].band), field(items[i].name, sizeof items[i].name));
    return lines;
}

QStringList bandLists(const Api& api)
{
    _KORV_ST_BANDLIST bands{};
    _KORV_ST_BANDLIST lteBands{};
    _KORV_ST_BANDLIST orders{};
    if (api.KORV_NetSrv_GetBandListAndOrderEx(&bands, &lteBands, &orders) != 0)
        return failed();
    QStringList lines = bandEntries("bands", bands) + bandEntries("LTE bands", lteBands);
    lines << QStringLiteral("orders: %1").arg(orders.usCount);
    const auto* items = static_cast<const _KORV_ST_ORDERITEM*>(orders.pItems);
    for (int i = 0; i < orders.usCount; ++i)
        lines << QStringLiteral("  \"%1\"").arg(field(items[i].acqOrderCode, sizeof items[i].acqOrderCode));
    api.KORV_NetSrv_ReleaseBandListEx(&bands, &lteBands, &orders);
    return lines;
}

QStringList cdmaPrefMode(const Api& api)
{
    _KORV_EN_CDMAPREFMODE mode = KORV_CDMAPREFMODE_NONE;
    if (api.KORV_NetSrv_GetCDMAPrefMod(&mode) != 0)
        return failed();
    return {QStringLiteral("mode %1").arg(int(mode))};
}

QStringList currentNetwork(const Api& api)
{
    int mode = -1;
    _KORV_ST_PLMNTYPE plmn;
    memset(&plmn, 'x', sizeof plmn);
    if (api.KORV_NetSrv_GetCurPlmn(&mode, &plmn) != 0)
        return failed();
    return {QStringLiteral("mode %1").arg(mode),
            QStringLiteral("code \"%1\"").arg(field(plmn.szNumeric, sizeof plmn.szNumeric)),
            QStringLiteral("short \"%1\"").arg(field(plmn.szShortName, sizeof plmn.szShortName)),
            QStringLiteral("long \"%1\"").arg(field(plmn.szLongName, sizeof plmn.szLongName)),
            QStringLiteral("technology %1").arg(plmn.ucAccessTech)};
}

QStringList pnnList(const Api& api)
{
    _KORV_ST_PNNLIST list{};
    if (api.KORV_NetSrv_GetPnnList(&list) != 0)
        return failed();
    QStringList lines{QStringLiteral("count %1").arg(list.ulCount)};
    for (unsigned i = 0; i < list.ulCount; ++i) {
        const _KORV_ST_SPNNINFO& info = list.pstPnnInfo[i];
        lines << QStringLiteral("  %1 %2").arg(field(info.szNumeric, sizeof info.szNumeric),
                                               QString::fromUtf16(reinterpret_cast<const char16_t*>(info.wszName)));
    }
    api.KORV_NetSrv_ReleasePnnList(&list);
    return lines;
}

QStringList serviceStatus(const Api& api)
{
    int status = -1;
    if (api.KORV_NetSrv_GetSrvStatus(&status) != 0)
        return failed();
    return {QStringLiteral("status %1").arg(status)};
}

// A search: the record the network callback receives.
QStringList search(const Api& api)
{
    takeSearchResult(api);
    if (api.KORV_NetSrv_GetPLMNList() != 0)
        return failed();
    QByteArray record;
    if (!HangGuard::waitUntil([&] {
            record = takeSearchResult(api);
            return !record.isEmpty();
        }))
        return {QStringLiteral("no search result")};
    const auto* list = reinterpret_cast<const _KORV_ST_PLMNLIST*>(record.constData());
    QStringList lines{QStringLiteral("count %1").arg(list->ucCount)};
    for (int i = 0; i < list->ucCount && i < KORV_PLMNLIST_MAX; ++i) {
        const _KORV_ST_PLMNLIST_ITEM& item = list->astItems[i];
        lines << QStringLiteral("  %1 \"%2\" \"%3\" technology %4 status %5")
                     .arg(field(item.szNumeric, sizeof item.szNumeric),
                          field(item.szShortName, sizeof item.szShortName),
                          field(item.szLongName, sizeof item.szLongName))
                     .arg(item.ucAccessTech)
                     .arg(item.ucStatus);
    }
    return lines;
}

const QMap<QString, Reader>& readers()
{
    static const QMap<QString, Reader> table = {
        {QStringLiteral("GetDevStatus"), devStatus},
        {QStringLiteral("GetSimStatus"), simStatus},
        {QStringLiteral("GetCardLockStatus"), cardLock},
        {QStringLiteral("GetRFSwitch"), rfSwitch},
        {QStringLiteral("GetProductType"), productType},
        {QStringLiteral("GetMultiModeCardStatus"), multiModeStatus},
        {QStringLiteral("GetDeviceName"), deviceName},
        {QStringLiteral("GetCustomizeName"), customizeName},
        {QStringLiteral("GetConnectionStatus"), connections},
        {QStringLiteral("GetNetConfigurationEx"), netConfiguration},
        {QStringLiteral("GetBandListAndOrderEx"), bandLists},
        {QStringLiteral("GetCDMAPrefMod"), cdmaPrefMode},
        {QStringLiteral("GetCurPlmn"), currentNetwork},
        {QStringLiteral("GetPnnList"), pnnList},
        {QStringLiteral("GetSrvStatus"), serviceStatus},
        {QStringLiteral("GetPLMNList"), search},
    };
    return table;
}

// ---- where the backends must differ ---------------------------------------

// A documented limit of the ModemManager mapping (host/sdk/README.md): how
// the simulated card's record becomes what the ModemManager backend
// answers. A limit of naming (the modem's own names and masks) is applied
// to both records, since the card cannot know them.
struct Limit
{
    const char* why;
    bool bothRecords;
    QStringList (*rewrite)(const QStringList& record);
};

QStringList asFailed(const QStringList&)
{
    return failed();
}

// The count line of each list ("bands: 5") says how many entries follow.
QStringList recounted(const QStringList& record)
{
    QStringList lines = record;
    for (int i = 0; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(QLatin1String(": "));
        if (lines[i].startsWith(' ') || colon < 0)
            continue;
        int entries = 0;
        while (i + 1 + entries < lines.size() && lines[i + 1 + entries].startsWith(QLatin1String("  ")))
            ++entries;
        lines[i] = lines[i].left(colon + 2) + QString::number(entries);
    }
    return lines;
}

int lineStarting(const QStringList& lines, const char* start)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1String(start)))
            return i;
    return -1;
}

QStringList operatorNameTwice(const QStringList& record)
{
    QStringList lines = record;
    const int longName = lineStarting(lines, "long ");
    const int shortName = lineStarting(lines, "short ");
    if (longName >= 0 && shortName >= 0)
        lines[shortName] = QStringLiteral("short") + lines[longName].mid(4);
    return lines;
}

// The lines of the list that `header` begins (its count line left out).
QStringList::iterator listEnd(QStringList& lines, QStringList::iterator header)
{
    auto end = header + 1;
    while (end != lines.end() && end->startsWith(QLatin1String("  ")))
        ++end;
    return end;
}

// A band by its technology and number, whichever backend named it: "GSM
// 1800" and "GSM/GPRS/EDGE 1800 MHz" are "GSM 1800", "WCDMA 2100" and "UMTS
// 2100 MHz (IMT, UTRAN band 1)" are "UMTS 2100", "LTE Band 3" and "E-UTRAN
// band 3" are "LTE 3", "CDMA BC0" and "CDMA Band Class 0 (...)" are "CDMA 0".
QString bandByNumber(const QString& name)
{
    static const QList<QPair<QRegularExpression, QString>> forms = {
        {QRegularExpression(QStringLiteral("^GSM(/GPRS/EDGE)? (\\d+)")), QStringLiteral("GSM \\2")},
        {QRegularExpression(QStringLiteral("^(WCDMA|UMTS) (\\d+)")), QStringLiteral("UMTS \\2")},
        {QRegularExpression(QStringLiteral("^(LTE Band|E-UTRAN band) (\\d+)")), QStringLiteral("LTE \\2")},
        {QRegularExpression(QStringLiteral("^CDMA (BC|Band Class )(\\d+)")), QStringLiteral("CDMA \\2")},
    };
    for (const auto& form : forms) {
        const QRegularExpressionMatch match = form.first.match(name);
        if (match.hasMatch())
            return match.captured(0).replace(form.first, form.second);
    }
    return name;
}

// Each band list's entries by technology and number, in one order; the
// masks left out, the "All Bands" entry kept whole.
QStringList modemBandNames(const QStringList& record)
{
    QStringList lines = record;
    for (auto header = lines.begin(); header != lines.end(); ++header) {
        if (!header->startsWith(QLatin1String("bands: ")) && !header->startsWith(QLatin1String("LTE bands: ")))
            continue;
        const auto end = listEnd(lines, header);
        for (auto entry = header + 1; entry != end; ++entry) {
            if (entry->endsWith(QLatin1String(" All Bands")))
                continue;
            const int name = entry->indexOf(' ', 2) + 1;
            *entry = QStringLiteral("  ") + bandByNumber(entry->mid(name));
        }
        std::sort(header + 1, end);
    }
    return lines;
}

QStringList ordersBySupportedSet(const QStringList& record)
{
    QStringList lines = record;
    auto header = std::find_if(lines.begin(), lines.end(),
                               [](const QString& line) { return line.startsWith(QLatin1String("orders: ")); });
    if (header != lines.end())
        std::sort(header + 1, listEnd(lines, header));
    return lines;
}

QStringList noOrdersWithoutLte(const QStringList& record)
{
    QStringList lines = record;
    auto header = std::find_if(lines.begin(), lines.end(),
                               [](const QString& line) { return line.startsWith(QLatin1String("orders: ")); });
    if (header != lines.end())
        lines.erase(header + 1, listEnd(lines, header));
    return recounted(lines);
}

QStringList noTdscdmaBands(const QStringList& record)
{
    QStringList lines = record;
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) {
                                   return line.startsWith(QLatin1String("  0x"))
                                          && line.contains(QLatin1String(" TD-SCDMA "));
                               }),
                lines.end());
    return recounted(lines);
}

enum LimitName
{
    NoSimNetworkNames,
    NoCdmaModeOn3gpp,
    No3gppOnCdma,
    OperatorNameTwice,
    ModemBandNames,
    OrdersBySupportedSet,
    NoOrdersWithoutLte,
    NoTdscdmaBands
};

const Limit& limit(LimitName name)
{
    static const QMap<LimitName, Limit> limits = {
        {NoSimNetworkNames, {"ModemManager has no PNN list: GetPnnList always fails", false, asFailed}},
        {NoCdmaModeOn3gpp, {"the CDMA preferred mode is a CDMA modem's modes: 3GPP modems fail", false, asFailed}},
        {No3gppOnCdma, {"a CDMA modem has no Modem3gpp: no current network, no search", false, asFailed}},
        {OperatorNameTwice, {"the operator name is both the short and the long name", false, operatorNameTwice}},
        {ModemBandNames,
         {"bands carry ModemManager's names and masks: compared by technology and number", true, modemBandNames}},
        {OrdersBySupportedSet,
         {"one order code per supported mode set, in the modem's order; a multi-mode modem's \"00\" is its global mode",
          true, ordersBySupportedSet}},
        {NoOrdersWithoutLte,
         {"only a modem with LTE has an order list (the others use the syscfg form)", false, noOrdersWithoutLte}},
        {NoTdscdmaBands, {"the fake presents no band for the card's TD-SCDMA bands", false, noTdscdmaBands}},
    };
    return limits.find(name).value();
}

// Where the two records must differ, by profile and function.
QList<LimitName> limitsOf(const QString& profile, const QString& function)
{
    const bool cdma = profile == QLatin1String("cdma");
    if (function == QLatin1String("GetPnnList"))
        return {NoSimNetworkNames};
    if (function == QLatin1String("GetCDMAPrefMod") && !cdma)
        return {NoCdmaModeOn3gpp};
    if (function == QLatin1String("GetCurPlmn"))
        return {cdma ? No3gppOnCdma : OperatorNameTwice};
    if (function == QLatin1String("GetPLMNList") && cdma)
        return {No3gppOnCdma};
    if (function != QLatin1String("GetBandListAndOrderEx"))
        return {};
    if (cdma)
        return {ModemBandNames, NoOrdersWithoutLte};
    if (profile == QLatin1String("tdscdma"))
        return {ModemBandNames, NoTdscdmaBands};
    if (profile == QLatin1String("multimode"))
        return {ModemBandNames, OrdersBySupportedSet};
    return {ModemBandNames};
}
}
Q_DECLARE_METATYPE(QList<LimitName>)

class TestMmConformance : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    FakeModemService* m_fake = nullptr;
    QString m_profile;

    // The same profile in this process's card and in the fake's, the
    // backend on the fake's new modem.
    bool useProfile(const QString& profile)
    {
        if (profile == m_profile)
            return true;
        MmInternal::Backend& backend = MmInternal::Backend::instance();
        const int arrivals = backend.modems().arrivals();
        if (!SimCard::loadProfile(profile) || !SimCard::set(QStringLiteral("searchDelayMs"), 50))
            return false;
        m_fake->control(QStringLiteral("LoadProfile"), {profile});
        m_fake->setState(QStringLiteral("searchDelayMs"), QStringLiteral("50"));
        m_fake->control(QStringLiteral("SetRecreateDelay"), {50u});
        m_fake->control(QStringLiteral("RecreateModem"));
        const QStringList expected = deviceName(kSimulated);
        if (!HangGuard::waitUntil([&] {
                backend.thread().settle(5000);
                return backend.modems().arrivals() > arrivals && deviceName(kModemManager) == expected;
            }))
            return false;
        m_profile = profile;
        return true;
    }

private slots:
    void initTestCase()
    {
        const QString reason = PrivateBus::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
        m_fake = new FakeModemService(m_bus);
        QVERIFY2(m_fake->start(QStringLiteral("lte")), qPrintable(m_fake->error()));
        QCOMPARE(SimApi::KORV_NetSrv_RegisterNetSrvEvent(onSimulatedEvent), 0);
        QCOMPARE(MmApi::KORV_NetSrv_RegisterNetSrvEvent(onModemManagerEvent), 0);
    }

    void cleanupTestCase()
    {
        SimApi::KORV_NetSrv_UnRegisterNetSrvEvent(onSimulatedEvent);
        MmApi::KORV_NetSrv_UnRegisterNetSrvEvent(onModemManagerEvent);
        delete m_fake;
        m_fake = nullptr;
    }

    // Every profile the card has, every read function; a row with limits
    // names each in its title.
    void sameRecord_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QList<LimitName>>("limits");
        for (const QString& profile : SimCard::profileNames()) {
            for (const QString& function : readers().keys()) {
                const QList<LimitName> limits = limitsOf(profile, function);
                QStringList title{profile, function};
                for (LimitName name : limits)
                    title << QStringLiteral("(%1)").arg(QLatin1String(limit(name).why));
                QTest::newRow(qPrintable(title.join(' '))) << profile << function << limits;
            }
        }
    }

    void sameRecord()
    {
        QFETCH(QString, profile);
        QFETCH(QString, function);
        QFETCH(QList<LimitName>, limits);
        QVERIFY2(useProfile(profile), qPrintable(m_fake->output()));
        const Reader read = readers().value(function);
        QStringList simulated = read(kSimulated);
        QStringList modemManager = read(kModemManager);
        if (!limits.isEmpty())
            QVERIFY2(modemManager != simulated, "the backends agree: the row's limit is gone");
        // What the card's record becomes on the modem, then the modem's own
        // naming dropped from both.
        for (LimitName name : limits)
            if (!limit(name).bothRecords)
                simulated = limit(name).rewrite(simulated);
        for (LimitName name : limits) {
            if (limit(name).bothRecords) {
                simulated = limit(name).rewrite(simulated);
                modemManager = limit(name).rewrite(modemManager);
            }
        }
        QCOMPARE(modemManager.join('\n'), simulated.join('\n'));
    }
};

QTEST_GUILESS_MAIN(TestMmConformance)
#include "tst_mm_conformance.moc"
