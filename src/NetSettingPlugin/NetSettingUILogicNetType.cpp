// Network type of the card: band lists, acquisition orders in the syscfg and
// the syscfgex form, the positions of the card's configuration in the page's
// combo boxes, and the write of the chosen configuration.
#include "NetSettingUILogic.h"

#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingUILogicRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

using namespace CardCodes;

namespace
{
const char ALL_BANDS_NAME[] = "All Bands";

_KORV_ST_BANDITEM* bandItems(const _KORV_ST_BANDLIST& list)
{
    return static_cast<_KORV_ST_BANDITEM*>(list.pItems);
}

int entryCount(const _KORV_ST_BANDLIST& list)
{
    return list.pItems ? list.usCount : 0;
}

QString bandName(const _KORV_ST_BANDITEM& item)
{
    return QString::fromUtf8(NetSettingRecords::fieldBytes(item.name, sizeof item.name));
}

QString orderItemCode(const _KORV_ST_BANDLIST& list, int index)
{
    const _KORV_ST_ORDERITEM& item = static_cast<_KORV_ST_ORDERITEM*>(list.pItems)[index];
    return QString::fromLatin1(NetSettingRecords::fieldBytes(item.acqOrderCode, sizeof item.acqOrderCode));
}

// `text` as UTF-8 in a NUL-terminated field of `size` bytes, cut before the
// first character that does not fit whole (a character of two UTF-16 units
// is never split).
void copyName(char* field, size_t size, const QString& text)
{
    memset(field, 0, size);
    const QByteArray bytes = text.toUtf8();
    int length = qMin(bytes.size(), int(size) - 1);
    // A continuation byte (10xxxxxx) at the cut belongs to a character that
    // started before it.
    while (length > 0 && length < bytes.size() && (static_cast<unsigned char>(bytes.at(length)) & 0xC0) == 0x80)
        --length;
    memcpy(field, bytes.constData(), size_t(length));
}

unsigned long long parseHexMask(const QString& text)
{
    bool ok = false;
    const unsigned long long value = text.toULongLong(&ok, 16);
    return ok ? value : 0;
}

// Counts over the positions 0..n-1 (a Fenwick tree): add, count before a
// position, and the position of the k-th counted one, each in log n.
class PositionCounts
{
public:
    explicit PositionCounts(int n) : m_tree(size_t(n) + 1, 0) {}

    void add(int position, int delta)
    {
        for (size_t i = size_t(position) + 1; i < m_tree.size(); i += i & (~i + 1))
            m_tree[i] += delta;
    }

    int before(int position) const
    {
        int sum = 0;
        for (size_t i = size_t(position); i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

    // Position of the counted entry with `k` counted ones before it.
    int nth(int k) const
    {
        size_t position = 0;
        size_t step = 1;
        while (step * 2 < m_tree.size())
            step *= 2;
        for (; step; step /= 2) {
            if (position + step < m_tree.size() && m_tree[position + step] <= k) {
                position += step;
                k -= m_tree[position];
            }
        }
        return int(position);
    }

private:
    std::vector<int> m_tree;
};

bool nameLess(const _KORV_ST_BANDITEM& a, const _KORV_ST_BANDITEM& b)
{
    return strncmp(a.name, b.name, sizeof a.name) < 0;
}

// Where the entries of one name end up among themselves. `positions` are
// their places in the list, ascending; `lowerCounts` counts the entries of
// lower names. In the exchange sort an entry of this name moves only when it
// is the first entry at or below this name left in the unsorted part, and
// then it jumps behind the other entries of its name up to the next lower
// entry. So after the t-th entry of the name, each lower entry up to the
// next one of the name rotates the first t of them by one; the rotations are
// undone from the last entry back, each entry's final place found among the
// places still free.
std::vector<int> equalNameOrder(const std::vector<int>& positions, const PositionCounts& lowerCounts, int count)
{
    const int k = int(positions.size());
    std::vector<int> rotation(size_t(k) + 1, 0);
    for (int t = 1; t <= k; ++t) {
        const int from = positions[size_t(t - 1)] + 1;
        const int to = t < k ? positions[size_t(t)] : count;
        rotation[size_t(t)] = (lowerCounts.before(to) - lowerCounts.before(from)) % t;
    }
    PositionCounts freePlaces(k);
    for (int i = 0; i < k; ++i)
        freePlaces.add(i, 1);
    std::vector<int> result(size_t(k), 0);
    int start = 0;
    for (int t = k; t >= 1; --t) {
        const int offset = (t - 1 - rotation[size_t(t)]) % t;
        const int place = freePlaces.nth((freePlaces.before(start) + offset) % t);
        result[size_t(place)] = positions[size_t(t - 1)];
        freePlaces.add(place, -1);
        if (t > 1)
            start = freePlaces.nth(freePlaces.before(place + 1) % (t - 1));
    }
    return result;
}

// The order the exchange sort by name gives (each position swapped with
// every later one whose name is lower), found in n log n: the page finds a
// band by its first position, so entries of equal names must come out as
// that sort left them too. Returns the list positions in sorted order.
std::vector<int> exchangeSortOrder(const _KORV_ST_BANDITEM* items, int count)
{
    std::vector<int> byName(static_cast<size_t>(count));
    std::iota(byName.begin(), byName.end(), 0);
    std::stable_sort(byName.begin(), byName.end(), [items](int a, int b) { return nameLess(items[a], items[b]); });
    std::vector<int> order;
    order.reserve(size_t(count));
    PositionCounts lowerCounts(count);
    for (int first = 0; first < count;) {
        int last = first + 1;
        while (last < count && !nameLess(items[byName[size_t(first)]], items[byName[size_t(last)]]))
            ++last;
        const std::vector<int> positions(byName.begin() + first, byName.begin() + last);
        const std::vector<int> placed =
            positions.size() > 1 ? equalNameOrder(positions, lowerCounts, count) : positions;
        order.insert(order.end(), placed.begin(), placed.end());
        for (int position : positions)
            lowerCounts.add(position, 1);
        first = last;
    }
    return order;
}

// Position of the first entry whose band equals `band`, or -1.
int findBand(const _KORV_ST_BANDLIST& list, unsigned long long band)
{
    for (int i = 0; i < entryCount(list); ++i) {
        if (bandItems(list)[i].band == band)
            return i;
    }
    return -1;
}

void setIfFound(int& index, int found)
{
    if (found >= 0)
        index = found;
}

// The item at position `position` of `table` in key order, or end().
QMap<QString, ST_ITEM>::const_iterator itemAt(const QMap<QString, ST_ITEM>& table, int position)
{
    if (position < 0 || position >= table.size())
        return table.constEnd();
    return std::next(table.constBegin(), position);
}
}

// ---- band lists -----------------------------------------------------------------

void NetSettingUILogic::releaseBandLists(const QList<_KORV_ST_BANDLIST*>& lists)
{
    // The library's release call takes the three kinds of list at their own
    // positions; lists it does not own are passed on empty.
    _KORV_ST_BANDLIST libraryLists[3] = {};
    bool libraryHasStorage = false;
    for (_KORV_ST_BANDLIST* list : lists) {
        if (list->pItems) {
            if (m_ownBandStorage.remove(list->pItems)) {
                free(list->pItems);
            } else {
                const int position = list == &m_lteBandList ? 1 : list == &m_lteOrderList ? 2 : 0;
                libraryLists[position] = *list;
                libraryHasStorage = true;
            }
        }
        list->usCount = 0;
        list->pItems = nullptr;
    }
    if (libraryHasStorage)
        m_refusedBandLists.append(RefusedBandLists{{libraryLists[0], libraryLists[1], libraryLists[2]}});
    returnRefusedBandLists();
}

void NetSettingUILogic::returnRefusedBandLists()
{
    for (auto it = m_refusedBandLists.begin(); it != m_refusedBandLists.end();) {
        _KORV_ST_BANDLIST* lists = it->lists;
        const bool returned = NS_SDK(KORV_NetSrv_ReleaseBandListEx(&lists[0], &lists[1], &lists[2])) == 0;
        // A list the library took back it has emptied; what it still holds
        // is offered again at the next release.
        if (returned || (!lists[0].pItems && !lists[1].pItems && !lists[2].pItems))
            it = m_refusedBandLists.erase(it);
        else
            ++it;
    }
}

void NetSettingUILogic::ReleaseBandList()
{
    NS_TRACE();
    releaseBandLists({&m_bandList, &m_lteBandList, &m_lteOrderList});
}

void NetSettingUILogic::ReleaseBandListEx()
{
    NS_TRACE();
    releaseBandLists({&m_bandList, &m_lteBandList, &m_lteOrderList});
}

void NetSettingUILogic::sortBandList(_KORV_ST_BANDLIST& list)
{
    NS_TRACE();
    _KORV_ST_BANDITEM* items = bandItems(list);
    const int count = entryCount(list);
    const std::vector<int> order = exchangeSortOrder(items, count);
    std::vector<_KORV_ST_BANDITEM> sorted;
    sorted.reserve(size_t(count));
    for (int from : order)
        sorted.push_back(items[from]);
    std::copy(sorted.begin(), sorted.end(), items);
}

int NetSettingUILogic::getIndexOfAllBandsString(const _KORV_ST_BANDLIST& list)
{
    NS_TRACE();
    const int count = entryCount(list);
    for (int i = 0; i < count; ++i) {
        if (bandName(bandItems(list)[i]).contains(QLatin1String(ALL_BANDS_NAME)))
            return i;
    }
    return count;
}

void NetSettingUILogic::insertBandList(_KORV_ST_BANDLIST& list, QMap<QString, QString>* map)
{
    NS_TRACE();
    if (!map || entryCount(list) == 0)
        return;
    sortBandList(list);
    const int allBands = getIndexOfAllBandsString(list);
    for (int i = 0; i < entryCount(list); ++i)
        map->insert(bandName(bandItems(list)[i]), i == allBands ? QStringLiteral("IDS_SETTING_ALL_BAND") : QString());
}

int NetSettingUILogic::CustomSetBandList(_KORV_ST_BANDLIST& list, const QMap<QString, ST_ITEM>* table,
                                         QMap<QString, QString>* map)
{
    NS_TRACE();
    if (!map || !table)
        return NS_ERR_PRECONDITION;
    releaseBandLists({&list});
    // The list counts in 16 bits; a larger table is cut there so that list
    // and display map keep the same positions.
    const int count = qMin(table->size(), 0xFFFF);
    if (count == 0)
        return NS_OK;
    auto* items = static_cast<_KORV_ST_BANDITEM*>(calloc(size_t(count), sizeof(_KORV_ST_BANDITEM)));
    if (!items) {
        NS_WARN("%s : %s : %s : Malloc error");
        return NS_ERR_PRECONDITION;
    }
    m_ownBandStorage.insert(items);
    list.pItems = items;
    list.usCount = static_cast<unsigned short>(count);
    auto item = table->constBegin();
    for (int i = 0; i < count; ++i, ++item) {
        items[i].band = parseHexMask(item.value().strValue);
        copyName(items[i].name, sizeof items[i].name, item.key());
        map->insert(item.key(), item.value().strLangID);
    }
    return NS_OK;
}

int NetSettingUILogic::fetchBandLists()
{
    // Whatever the lists held goes back to its owner first, so that a refill
    // never loses storage.
    releaseBandLists({&m_bandList, &m_lteBandList, &m_lteOrderList});
    if (!cardAnswered(NS_SDK(KORV_NetSrv_GetBandListAndOrderEx(&m_bandList, &m_lteBandList, &m_lteOrderList))))
        return NS_ERR_DEVICE_CALL;
    refuseOversizedList(m_bandList, NetSettingRecords::kMaxBandEntries, "band");
    refuseOversizedList(m_lteBandList, NetSettingRecords::kMaxBandEntries, "LTE band");
    refuseOversizedList(m_lteOrderList, NetSettingRecords::kMaxOrderEntries, "order");
    return NS_OK;
}

void NetSettingUILogic::refuseOversizedList(_KORV_ST_BANDLIST& list, int limit, const char* kind)
{
    const int count = entryCount(list);
    if (count <= limit)
        return;
    NS_WARN("%s : %s : %s : the card's %s list of %d entries is refused, a card reports at most %d", kind, count,
            limit);
    releaseBandLists({&list});
}

void NetSettingUILogic::GetBandListAndOrderEx(LteCapacity& cap)
{
    NS_TRACE();
    fetchBandLists();
    m_lteCapacity.bLteBand = entryCount(m_lteBandList) != 0 && entryCount(m_lteOrderList) != 0;
    m_lteCapacity.bLteOrder = entryCount(m_lteOrderList) != 0;
    cap = m_lteCapacity;
}

int NetSettingUILogic::GetBandList(QMap<QString, QString>* bandMap)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse || !bandMap)
        return NS_ERR_PRECONDITION;
    const QMap<QString, ST_ITEM>* table = m_pNetSettingConfigParse->GetBandList(&m_bandSource);
    if (!table) {
        NS_WARN("%s : %s : %s : GetBandList Returned NULL");
        return NS_ERR_DEVICE_CALL;
    }
    if (m_bandSource != EN_CONFIGTYPE_COMMON)
        return CustomSetBandList(m_bandList, table, bandMap);
    const int result = fetchBandLists();
    // The syscfg form uses neither LTE list.
    releaseBandLists({&m_lteBandList, &m_lteOrderList});
    insertBandList(m_bandList, bandMap);
    if (entryCount(m_bandList) != 0)
        return result;
    return CustomSetBandList(m_bandList, table, bandMap);
}

int NetSettingUILogic::GetBandListEX(QMap<QString, QString>* bandMap, QMap<QString, QString>* lteBandMap,
                                     QMap<QString, QString>* orderMap)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse || !bandMap || !lteBandMap || !orderMap)
        return NS_ERR_PRECONDITION;
    const QMap<QString, ST_ITEM>* bandTable = m_pNetSettingConfigParse->GetBandList(&m_bandSource);
    const QMap<QString, ST_ITEM>* lteBandTable = m_pNetSettingConfigParse->GetLteBandList(&m_lteBandSource);
    if (!bandTable) {
        NS_WARN("%s : %s : %s : GetBandList Returned NULL");
        return NS_ERR_DEVICE_CALL;
    }
    int result = fetchBandLists();

    m_lteOrderCodes.clear();
    for (int i = 0; i < entryCount(m_lteOrderList); ++i) {
        const QString code = orderItemCode(m_lteOrderList, i);
        orderMap->insert(code, QString());
        m_lteOrderCodes.insert(code, QString());
    }
    if (isMultiModeCard()) {
        // The multi-mode page offers the automatic and the CDMA modes itself.
        for (const char* code : {kOrderAuto, kOrderCdmaHybrid, kOrderEvdoFirst, kOrderCdma1x, kOrderEvdo})
            m_lteOrderCodes.remove(QLatin1String(code));
    }

    // A table from a device or customize section overrides the device's list.
    if (m_bandSource != EN_CONFIGTYPE_COMMON)
        releaseBandLists({&m_bandList});
    else
        insertBandList(m_bandList, bandMap);
    if (m_lteBandSource != EN_CONFIGTYPE_COMMON)
        releaseBandLists({&m_lteBandList});
    else
        insertBandList(m_lteBandList, lteBandMap);

    if (m_bandSource != EN_CONFIGTYPE_COMMON || entryCount(m_bandList) == 0)
        result = CustomSetBandList(m_bandList, bandTable, bandMap);
    if (m_lteBandSource != EN_CONFIGTYPE_COMMON || entryCount(m_lteBandList) == 0)
        result = CustomSetBandList(m_lteBandList, lteBandTable, lteBandMap);
    return result;
}

// ---- acquisition orders -------------------------------------------------------------

// Both order queries need a ready device, a map to fill and a configuration.
int NetSettingUILogic::orderQueryReady(const QMap<QString, QString>* orderMap)
{
    if (!IsDeviceStatusReady())
        return NS_ERR_DEVICE_NOT_READY;
    if (!orderMap || !m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : NULL input parameter");
        return NS_ERR_INVALID_INPUT;
    }
    return NS_OK;
}

int NetSettingUILogic::GetNetworkAcqOrder(QMap<QString, QString>* orderMap)
{
    NS_TRACE();
    const int ready = orderQueryReady(orderMap);
    if (ready != NS_OK)
        return ready;
    const QMap<QString, ST_ITEM>* table = m_pNetSettingConfigParse->GetNetworkAccOrder();
    if (!table) {
        NS_WARN("%s : %s : %s : GetNetworkAccOrder returned NULL");
        return NS_ERR_INVALID_INPUT;
    }
    for (auto it = table->constBegin(); it != table->constEnd(); ++it)
        orderMap->insert(it.key(), it.value().strLangID);
    return NS_OK;
}

int NetSettingUILogic::GetLteNetworkAcqOrder(QMap<QString, QString>* orderMap)
{
    NS_TRACE();
    const int ready = orderQueryReady(orderMap);
    if (ready != NS_OK)
        return ready;
    QMap<QString, ST_ITEM>* table = m_pNetSettingConfigParse->GetSyscfgexOrderType(&m_lteOrderSource);
    if (!table) {
        NS_WARN("%s : %s : %s : GetNetworkAccOrder returned NULL");
        return NS_ERR_INVALID_INPUT;
    }
    m_lteOrderTable.clear();
    // From the common section only the orders the device reports are kept;
    // the others leave the loaded configuration for good.
    for (auto it = table->begin(); it != table->end();) {
        if (m_lteOrderSource == EN_CONFIGTYPE_COMMON && !m_lteOrderCodes.contains(it.value().strValue)) {
            it = table->erase(it);
            continue;
        }
        orderMap->insert(it.key(), it.value().strLangID);
        m_lteOrderTable.insert(it.key(), it.value());
        ++it;
    }
    if (!isMultiModeCard())
        return NS_OK;

    QString automatic;
    const auto reports = [this](const char* code) { return m_lteOrderCodes.contains(QLatin1String(code)); };
    if (reports(kOrderLte) && reports(kOrder3G) && reports(kOrder2G))
        automatic = QLatin1String(kOrderLteFirst);
    else if (reports(kOrder3G) && reports(kOrder2G))
        automatic = QLatin1String(kOrder3GFirst);
    else
        return NS_OK;
    const QString key = QStringLiteral("AUTO");
    const ST_ITEM item{automatic, QString()};
    orderMap->insert(key, QString());
    m_lteOrderTable.insert(key, item);
    table->insert(key, item);
    return NS_OK;
}

// ---- the card's configuration ----------------------------------------------------

bool NetSettingUILogic::readNetConfigEx(_KORV_ST_NETCONFIGURATIONEX& record, const char* failureLog)
{
    if (cardAnswered(NS_SDK(KORV_NetSrv_GetNetConfigurationEx(&record))))
        return true;
    NS_WARN(failureLog);
    record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    return false;
}

int NetSettingUILogic::GetCurrentNetworkOrderandBand(int& orderIndex, int& bandIndex)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    _KORV_ST_NETCONFIGURATIONEX record = m_netConfigEx;
    if (!readNetConfigEx(record))
        return NS_ERR_DEVICE_CALL;
    m_netConfigEx = record;
    m_bNetConfigExRead = true;
    takeSyscfgFrom(m_netConfig, m_netConfigEx);

    const long long target = m_netConfig.mode == kSysModeAuto ? m_netConfig.acqOrder : m_netConfig.mode;
    if (const QMap<QString, ST_ITEM>* table = m_pNetSettingConfigParse->GetNetworkAccOrder()) {
        int position = 0;
        for (auto it = table->constBegin(); it != table->constEnd(); ++it, ++position) {
            bool ok = false;
            const long long value = it.value().strValue.toLongLong(&ok, 16);
            if (ok && value >= 0 && value == target) {
                orderIndex = position;
                break;
            }
        }
    }
    setIfFound(bandIndex, findBand(m_bandList, m_netConfig.band));
    return NS_OK;
}

int NetSettingUILogic::GetCurrentNetworkExAcorderandBand(int& orderIndex, int& bandIndex, int& lteBandIndex)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    _KORV_ST_NETCONFIGURATIONEX record = m_netConfigEx;
    if (!readNetConfigEx(record))
        return NS_ERR_DEVICE_CALL;
    m_netConfigEx = record;
    m_bNetConfigExRead = true;
    const QString code = NetSettingRecords::orderCode(m_netConfigEx);
    int position = 0;
    for (auto it = m_lteOrderTable.constBegin(); it != m_lteOrderTable.constEnd(); ++it, ++position) {
        if (it.value().strValue == code) {
            orderIndex = position;
            break;
        }
    }
    setIfFound(bandIndex, findBand(m_bandList, m_netConfigEx.band));
    setIfFound(lteBandIndex, findBand(m_lteBandList, m_netConfigEx.lteBand));
    return NS_OK;
}

int NetSettingUILogic::SaveSettings(int orderIndex, int bandIndex, int lteBandIndex)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : Inavlid input");
        return NS_ERR_INVALID_INPUT;
    }
    // The write keeps every field of the card's record it does not set:
    // without a record read from the card it would overwrite them with zeros.
    if (!m_bNetConfigExRead) {
        NS_WARN("%s : %s : %s : no network configuration read from the card, nothing written");
        return NS_ERR_DEVICE_CALL;
    }
    _KORV_ST_NETCONFIGURATIONTYPE cfg = m_netConfig;
    _KORV_ST_NETCONFIGURATIONEX ex = m_netConfigEx;
    const bool syscfgex = m_lteCapacity.bLteOrder;
    // Only the order table of the form in use is needed; without it nothing
    // can be written, which the page must learn as a failure.
    const QMap<QString, ST_ITEM>* orderTable = syscfgex ? m_pNetSettingConfigParse->GetSyscfgexOrderType(nullptr)
                                                        : m_pNetSettingConfigParse->GetNetworkAccOrder();
    if (!orderTable) {
        NS_WARN("%s : %s : %s : fialed to get values");
        return NS_ERR_INVALID_INPUT;
    }
    ex.band = bandIndex >= 0 && bandIndex < entryCount(m_bandList) ? bandItems(m_bandList)[bandIndex].band
                                                                   : NetSettingRecords::kAnyBand;

    int result = NS_OK;
    if (!syscfgex)
        result = chooseSyscfgOrder(*orderTable, orderIndex, cfg, ex);
    else
        chooseSyscfgexOrderAndLteBand(*orderTable, orderIndex, lteBandIndex, ex);
    if (NS_SDK(KORV_NetSrv_SetNetConfigurationEx(ex)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetNetConfigurationEx returned error");
        return NS_ERR_DEVICE_CALL;
    }
    m_netConfig = cfg;
    return result;
}

int NetSettingUILogic::chooseSyscfgOrder(const QMap<QString, ST_ITEM>& orderTable, int orderIndex,
                                         _KORV_ST_NETCONFIGURATIONTYPE& cfg, _KORV_ST_NETCONFIGURATIONEX& ex)
{
    const auto item = itemAt(orderTable, qMax(orderIndex, 0));
    if (item == orderTable.constEnd()) {
        NS_WARN("%s : %s : %s : Inavlid input");
        return NS_ERR_INVALID_INPUT;
    }
    getSystemModeAndOrder(static_cast<unsigned int>(parseHexMask(item.value().strValue)), cfg);
    QString code;
    TransformSyscfgStruct(cfg, code);
    NetSettingRecords::setOrderCode(ex, code);
    return NS_OK;
}

void NetSettingUILogic::chooseSyscfgexOrderAndLteBand(const QMap<QString, ST_ITEM>& orderTable, int orderIndex,
                                                      int lteBandIndex, _KORV_ST_NETCONFIGURATIONEX& ex)
{
    if (lteBandIndex >= 0 && lteBandIndex < entryCount(m_lteBandList))
        ex.lteBand = bandItems(m_lteBandList)[lteBandIndex].band;
    else
        ex.lteBand = entryCount(m_lteBandList) == 0 ? 0 : NetSettingRecords::kAnyBand;
    const auto item = itemAt(orderTable, qMax(orderIndex, 0));
    if (item != orderTable.constEnd()) {
        NetSettingRecords::setOrderCode(ex, item.value().strValue);
        return;
    }
    if (orderIndex > 0)
        NS_WARN("%s : %s : %s : Inavlid input");
    NetSettingRecords::setOrderCode(ex, QLatin1String(kOrderNone));
}

// ---- conversions between the two forms ---------------------------------------------

void NetSettingUILogic::getSystemModeAndOrder(unsigned int code, _KORV_ST_NETCONFIGURATIONTYPE& cfg)
{
    NS_TRACE();
    switch (code) {
    case kSysMode2GOnly:
        cfg.mode = kSysMode2GOnly;
        cfg.acqOrder = kAcqOrder2GFirst;
        break;
    case kAcqOrder2GFirst:
    case kAcqOrder3GFirst:
        cfg.mode = kSysModeAuto;
        cfg.acqOrder = code;
        break;
    case kSysModeTdscdma:
        cfg.mode = kSysModeTdscdma;
        cfg.acqOrder = kAcqOrder3GFirst;
        break;
    default:
        cfg.mode = code;
        cfg.acqOrder = kAcqOrder3GFirst;
        break;
    }
}

void NetSettingUILogic::TransformSyscfgStruct(const _KORV_ST_NETCONFIGURATIONTYPE& cfg, QString& out)
{
    NS_TRACE();
    switch (cfg.mode) {
    case kSysMode2GOnly:
        out = QLatin1String(kOrder2G);
        break;
    case kSysMode3GOnly:
        out = QLatin1String(kOrder3G);
        break;
    case kSysModeTdscdma:
        out = QLatin1String(kOrderTdscdma);
        break;
    case kSysModeAuto:
        if (cfg.acqOrder == kAcqOrder3GFirst)
            out = QLatin1String(kOrder3GFirst);
        else if (cfg.acqOrder == kAcqOrder2GFirst)
            out = QLatin1String(kOrder2GFirst);
        break;
    default:
        break;
    }
}

void NetSettingUILogic::takeSyscfgFrom(_KORV_ST_NETCONFIGURATIONTYPE& cfg, const _KORV_ST_NETCONFIGURATIONEX& record)
{
    TransformSyscfgexStruct(cfg, NetSettingRecords::orderCode(record));
    cfg.band = record.band;
    cfg.ulParam1 = record.ulParam1;
    cfg.ulParam2 = record.ulParam2;
}

void NetSettingUILogic::TransformSyscfgexStruct(_KORV_ST_NETCONFIGURATIONTYPE& cfg, const QString& code)
{
    NS_TRACE();
    struct Conversion
    {
        const char* code;
        unsigned int mode;
        unsigned int order;
    };
    static const Conversion conversions[] = {{kOrder2G, kSysMode2GOnly, kAcqOrder2GFirst},
                                             {kOrder3G, kSysMode3GOnly, kAcqOrder3GFirst},
                                             {kOrder3GFirst, kSysModeAuto, kAcqOrder3GFirst},
                                             {kOrder2GFirst, kSysModeAuto, kAcqOrder2GFirst},
                                             {kOrderTdscdma, kSysModeTdscdma, kAcqOrder3GFirst}};
    for (const Conversion& conversion : conversions) {
        if (code == QLatin1String(conversion.code)) {
            cfg.mode = conversion.mode;
            cfg.acqOrder = conversion.order;
            return;
        }
    }
}
