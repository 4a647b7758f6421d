// Operator list: the network search, the naming of the visible networks and
// the list the registration page shows.
//
// The search result arrives on the library's event thread while the page
// reads the list on the GUI thread: the list is built in local tables and
// published in one step under m_opListMutex, and every reader takes the same
// lock (or works on a copy taken under it).
#include "NetSettingUILogic.h"

#include "CommonUtils.h"
#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingUILogicRecords.h"
#include "StatusBarOpListParse.h"

#include <mutex>

using NetSettingRecords::fieldBytes;

using namespace CardCodes;

namespace
{

// Text of a fixed-width ASCII field; a field without NUL ends at its width.
QString fieldText(const char* field, size_t width)
{
    return QString::fromLatin1(fieldBytes(field, width));
}

// Name of a SIM network-name record, read within its field.
QString pnnName(const _KORV_ST_SPNNINFO& record)
{
    const int capacity = int(sizeof record.wszName / sizeof record.wszName[0]);
    int length = 0;
    while (length < capacity && record.wszName[length] != 0)
        ++length;
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(record.wszName), length);
}

// Everything a network's display name is chosen from.
struct NameSources
{
    QHash<QString, int> switches;
    QString displayPreference;
    QHash<QString, _KORV_ST_SPNNINFO> pnn;
    QHash<QString, QString> shortNames;
    QHash<QString, QString> longNames;
    StatusBarOpListParse* hostTable = nullptr;
};

// The sources that stay the same while a list is built: the switches, the
// user's display preference and the host's operator table.
NameSources fixedNameSources(const QHash<QString, int>& switches, StatusBarOpListParse* hostTable)
{
    NameSources sources;
    sources.switches = switches;
    sources.displayPreference = CommonUtils::GetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"));
    sources.hostTable = hostTable;
    return sources;
}

// The SIM's name, then the broadcast name the user prefers, then the host's
// operator table, then the code itself; an empty name counts as none.
QString chooseName(const QString& code, const NameSources& sources)
{
    QString name;
    if (sources.switches.value(QLatin1String(kSwitchPnn)) == 1 && sources.pnn.contains(code))
        name = pnnName(sources.pnn.value(code));
    if (name.isEmpty() && sources.displayPreference == QLatin1String("short"))
        name = sources.shortNames.value(code);
    else if (name.isEmpty() && sources.displayPreference == QLatin1String("long"))
        name = sources.longNames.value(code);
    if (!name.isEmpty())
        return name;
    if (!NetSettingUILogic::isValidOpCode(code) || !sources.hostTable)
        return code;
    QString mcc;
    QString mnc;
    NetSettingUILogic::divideOpCodetoMCCandMNC(code, mcc, mnc);
    const QString hostName = sources.hostTable->GetOperatorData(mcc, mnc).strOperatorName;
    return hostName.isEmpty() ? code : hostName;
}

int displayStatus(int libraryStatus)
{
    switch (libraryStatus) {
    case KORV_PLMN_STATUS_CURRENT:
        return 0;
    case KORV_PLMN_STATUS_AVAILABLE:
        return 1;
    case KORV_PLMN_STATUS_FORBIDDEN:
        return 2;
    default:
        return 3;
    }
}

// Marks every finished row's name with the technologies it was seen with;
// the registration reads the marks from the row.
void appendTechnologySuffixes(QVector<ST_PLMN_INFO>& rows)
{
    for (ST_PLMN_INFO& row : rows) {
        if (row.b2G)
            row.strOpName += QLatin1String(kSuffix2G);
        if (row.b3G)
            row.strOpName += QLatin1String(kSuffix3G);
        if (row.bLTE)
            row.strOpName += QLatin1String(kSuffixLte);
    }
}

// The list the page shows, from the finished rows.
ST_OPERATORLIST displayListOf(const QVector<ST_PLMN_INFO>& rows)
{
    ST_OPERATORLIST display;
    for (int k = 0; k < rows.size() && k < OPERATOR_LIST_MAX; ++k) {
        display.items[k].strOpName = rows[k].strOpName;
        display.items[k].nStatus = displayStatus(rows[k].nStatus);
        display.nCount = k + 1;
    }
    return display;
}

// Adds a row, or with merging on folds it into the row of the same name.
void addRow(QVector<ST_PLMN_INFO>& rows, const ST_PLMN_INFO& row, bool merge)
{
    if (merge) {
        for (ST_PLMN_INFO& existing : rows) {
            if (existing.strOpName == row.strOpName) {
                existing.b2G |= row.b2G;
                existing.b3G |= row.b3G;
                existing.bLTE |= row.bLTE;
                return;
            }
        }
    }
    rows.append(row);
}
}

bool NetSettingUILogic::isValidOpCode(const QString& code)
{
    NS_TRACE();
    if (code.size() != 5 && code.size() != 6)
        return false;
    bool ok = false;
    code.toInt(&ok, 10);
    return ok;
}

int NetSettingUILogic::divideOpCodetoMCCandMNC(const QString& code, QString& mcc, QString& mnc)
{
    NS_TRACE();
    mcc = code.left(3);
    mnc = code.mid(3);
    return NS_OK;
}

int NetSettingUILogic::populatePNNInfo()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    if (GetWCDMAFunctionValueList().value(QLatin1String(kSwitchPnn)) == 0)
        return NS_OK;

    // A list the library did not take back last time still holds its
    // storage; the library releases that before it fills the list again.
    _KORV_ST_PNNLIST& list = m_pnnList;
    if (!cardAnswered(NS_SDK(KORV_NetSrv_GetPnnList(&list))) || !list.pstPnnInfo) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetPnnList returned error");
        releasePnnList();
        return NS_ERR_DEVICE_CALL;
    }

    QHash<QString, _KORV_ST_SPNNINFO> table;
    {
        std::lock_guard<std::mutex> lock(m_opListMutex);
        table = m_hashPnnInfo;
    }
    for (unsigned int i = 0; i < list.ulCount; ++i) {
        const _KORV_ST_SPNNINFO& record = list.pstPnnInfo[i];
        table.insert(fieldText(record.szNumeric, sizeof record.szNumeric), record);
    }
    // The names are copied; the list goes back to the library.
    releasePnnList();

    std::lock_guard<std::mutex> lock(m_opListMutex);
    m_hashPnnInfo = table;
    return NS_OK;
}

void NetSettingUILogic::releasePnnList()
{
    if (!m_pnnList.pstPnnInfo)
        return;
    // A failed release is logged by NS_SDK; the list then keeps the
    // library's storage for the next read or release.
    if (NS_SDK(KORV_NetSrv_ReleasePnnList(&m_pnnList)) == 0) {
        m_pnnList.ulCount = 0;
        m_pnnList.pstPnnInfo = nullptr;
    }
}

int NetSettingUILogic::GetOperatorList()
{
    NS_TRACE();
    {
        std::lock_guard<std::mutex> lock(m_opListMutex);
        m_hashPnnInfo.clear();
    }
    populatePNNInfo();
    if (NS_SDK(KORV_NetSrv_GetPLMNList()) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetPLMNList returned error");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}

int NetSettingUILogic::constructOpList(void* payload)
{
    NS_TRACE();
    if (!payload || !m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : Invalid input param");
        return NS_ERR_INVALID_INPUT;
    }
    // The event carries no length: the library hands over a whole record
    // (host/sdk/README.md), and nothing past its last entry is read,
    // whatever its count says.
    const _KORV_ST_PLMNLIST* list = static_cast<const _KORV_ST_PLMNLIST*>(payload);
    const int entries = qMin(int(list->ucCount), int(sizeof list->astItems / sizeof list->astItems[0]));

    NameSources sources = fixedNameSources(GetWCDMAFunctionValueList(), m_pOpListParse);
    {
        std::lock_guard<std::mutex> lock(m_opListMutex);
        sources.pnn = m_hashPnnInfo;
    }
    const bool merge = sources.switches.value(QLatin1String(kSwitchSeparate)) == 0;

    QVector<ST_PLMN_INFO> rows;
    for (int i = 0; i < entries; ++i) {
        const _KORV_ST_PLMNLIST_ITEM& entry = list->astItems[i];
        const QString code = fieldText(entry.szNumeric, sizeof entry.szNumeric);
        sources.shortNames.insert(code, fieldText(entry.szShortName, sizeof entry.szShortName));
        sources.longNames.insert(code, fieldText(entry.szLongName, sizeof entry.szLongName));

        ST_PLMN_INFO row;
        row.strOpName = code.isEmpty() ? QString() : chooseName(code, sources);
        row.strOpCode = code;
        row.b2G = entry.ucAccessTech == KORV_ACT_GSM;
        row.b3G = entry.ucAccessTech == KORV_ACT_UTRAN;
        row.bLTE = entry.ucAccessTech == KORV_ACT_EUTRAN;
        row.nStatus = entry.ucStatus;
        addRow(rows, row, merge);
    }
    appendTechnologySuffixes(rows);

    std::lock_guard<std::mutex> lock(m_opListMutex);
    m_vecOperatorList = rows;
    m_hashShortName = sources.shortNames;
    m_hashLongName = sources.longNames;
    // What getOperatorStaus() does, written out: it takes m_opListMutex,
    // which is held here and is not recursive.
    m_stOperatorListToDisplay = displayListOf(m_vecOperatorList);
    return NS_OK;
}

void NetSettingUILogic::getOperatorStaus()
{
    NS_TRACE();
    std::lock_guard<std::mutex> lock(m_opListMutex);
    m_stOperatorListToDisplay = displayListOf(m_vecOperatorList);
}

QString NetSettingUILogic::getOperatorNameFromID(const QString& code)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return QString();
    if (code.isEmpty()) {
        NS_WARN("%s : %s : %s : opCode is invalid");
        return QString();
    }
    NameSources sources = fixedNameSources(GetWCDMAFunctionValueList(), m_pOpListParse);
    {
        std::lock_guard<std::mutex> lock(m_opListMutex);
        sources.pnn = m_hashPnnInfo;
        sources.shortNames = m_hashShortName;
        sources.longNames = m_hashLongName;
    }
    return chooseName(code, sources);
}

ST_OPERATORLIST NetSettingUILogic::GetOperatorsListToDisplay()
{
    NS_TRACE();
    std::lock_guard<std::mutex> lock(m_opListMutex);
    return m_stOperatorListToDisplay;
}
