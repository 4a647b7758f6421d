// Network functions of the simulated card.
#include "DeviceApi.h"
#include "SimCard.h"

#include <cstring>

using namespace SimInternal;

namespace
{
bool withoutNetwork(const ApiCall& call)
{
    return unavailable(call) || call.card.simStatus != KORV_SIM_STATUS_READY;
}

template <typename T>
void keepRecord(Sim& sim, const char* setter, const T& record, const QByteArray& prefix = QByteArray())
{
    sim.records[setter] = prefix + QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

// Fresh storage for `count` entries in an out-list. Storage of this library
// still held by the list is given back first: the caller's pointer to it is
// about to be overwritten.
template <typename Entry>
bool refill(Sim& sim, Entry*& slot, int count)
{
    if (sim.liveStorage.contains(slot))
        releaseStorage(sim, slot);
    slot = nullptr;
    if (count == 0)
        return true;
    slot = static_cast<Entry*>(allocateStorage(sim, sizeof(Entry) * size_t(count)));
    return slot != nullptr;
}

// Fills an out-list with one `Item` per entry.
template <typename Item, typename Entry, typename Fill>
bool fillList(Sim& sim, _KORV_ST_BANDLIST* list, const QList<Entry>& entries, Fill fill)
{
    if (!list)
        return true;
    Item* items = static_cast<Item*>(list->pItems);
    const bool filled = refill(sim, items, entries.size());
    list->pItems = items;
    list->usCount = filled ? static_cast<unsigned short>(entries.size()) : 0;
    for (int i = 0; filled && i < entries.size(); ++i)
        fill(items[i], entries[i]);
    return filled;
}

bool fillBands(Sim& sim, _KORV_ST_BANDLIST* list, const QList<Band>& bands)
{
    return fillList<_KORV_ST_BANDITEM>(sim, list, bands, [](_KORV_ST_BANDITEM& item, const Band& band) {
        item.band = band.mask;
        copyText(item.name, sizeof item.name, band.name);
    });
}

bool fillOrders(Sim& sim, _KORV_ST_BANDLIST* list, const QStringList& orders)
{
    return fillList<_KORV_ST_ORDERITEM>(sim, list, orders, [](_KORV_ST_ORDERITEM& item, const QString& order) {
        copyText(item.acqOrderCode, sizeof item.acqOrderCode, order);
    });
}

// Frees and empties a list filled by this library; false for storage it did
// not hand out (left untouched).
bool releaseList(Sim& sim, _KORV_ST_BANDLIST* list)
{
    if (!list)
        return true;
    if (!releaseStorage(sim, list->pItems))
        return false;
    list->pItems = nullptr;
    list->usCount = 0;
    return true;
}

// A band mask of 0x40000000 (or no band at all) keeps the current one.
void takeBand(unsigned long long& current, unsigned long long requested)
{
    if (requested != BAND_UNCHANGED && requested != 0)
        current = requested;
}

void fillPlmn(const CardState& card, _KORV_ST_PLMNTYPE& plmn)
{
    memset(&plmn, 0, sizeof plmn);
    copyText(plmn.szNumeric, sizeof plmn.szNumeric, card.registeredCode);
    const Network* named = nullptr;
    for (const Network& network : card.networks) {
        if (network.code != card.registeredCode)
            continue;
        if (!named || network.act == card.registeredAct)
            named = &network;
    }
    if (named) {
        copyText(plmn.szShortName, sizeof plmn.szShortName, named->shortName);
        copyText(plmn.szLongName, sizeof plmn.szLongName, named->longName);
    }
    plmn.ucAccessTech = static_cast<unsigned char>(card.registeredAct);
}
}

namespace SimApi
{

int KORV_NetSrv_GetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX* config)
{
    return answer<_KORV_ST_NETCONFIGURATIONEX>("GetNetConfigurationEx", config,
                                               [](const CardState& c) { return c.config; });
}

int KORV_NetSrv_SetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX config)
{
    ApiCall call("SetNetConfigurationEx");
    keepRecord(call.sim, "SetNetConfigurationEx", config);
    if (unavailable(call))
        return SIM_ERROR;
    // An order code without its terminating NUL is not a code.
    if (strnlen(config.acqOrderCode, sizeof config.acqOrderCode) == sizeof config.acqOrderCode)
        return SIM_ERROR;
    CardState& card = call.card;
    const QString code = orderCodeOf(config);
    if (!card.supportedOrders.contains(code))
        return SIM_ERROR;
    _KORV_ST_NETCONFIGURATIONEX stored = config;
    stored.band = card.config.band;
    stored.lteBand = card.config.lteBand;
    takeBand(stored.band, config.band);
    takeBand(stored.lteBand, config.lteBand);
    card.config = stored;
    if (card.multiMode)
        card.currentMode = modeOfOrderCode(code, card.currentMode);
    scheduleReselection(call.sim);
    return SIM_OK;
}

int KORV_NetSrv_GetBandListAndOrderEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands,
                                      _KORV_ST_BANDLIST* lteOrders)
{
    ApiCall call("GetBandListAndOrderEx");
    if (unavailable(call))
        return SIM_ERROR;
    const CardState& card = call.card;
    if (fillBands(call.sim, bands, card.bands) && fillBands(call.sim, lteBands, card.lteBands)
        && fillOrders(call.sim, lteOrders, card.lteOrders)) {
        return SIM_OK;
    }
    releaseList(call.sim, bands);
    releaseList(call.sim, lteBands);
    releaseList(call.sim, lteOrders);
    return SIM_ERROR;
}

int KORV_NetSrv_ReleaseBandListEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands, _KORV_ST_BANDLIST* lteOrders)
{
    ApiCall call("ReleaseBandListEx");
    if (call.refused())
        return SIM_ERROR;
    const bool released = releaseList(call.sim, bands);
    const bool lteReleased = releaseList(call.sim, lteBands);
    const bool ordersReleased = releaseList(call.sim, lteOrders);
    return released && lteReleased && ordersReleased ? SIM_OK : SIM_ERROR;
}

int KORV_NetSrv_GetCDMAPrefMod(_KORV_EN_CDMAPREFMODE* mode)
{
    return answer<_KORV_EN_CDMAPREFMODE>(
        "GetCDMAPrefMod", mode, [](const CardState& c) { return static_cast<_KORV_EN_CDMAPREFMODE>(c.cdmaPrefMode); });
}

int KORV_NetSrv_SetCDMAPrefMod(_KORV_EN_CDMAPREFMODE mode)
{
    ApiCall call("SetCDMAPrefMod");
    const qint32 value = mode;
    keepRecord(call.sim, "SetCDMAPrefMod", value);
    if (unavailable(call))
        return SIM_ERROR;
    if (mode != KORV_CDMAPREFMODE_CDMA_ONLY && mode != KORV_CDMAPREFMODE_EVDO_ONLY && mode != KORV_CDMAPREFMODE_HYBRID)
        return SIM_ERROR;
    call.card.cdmaPrefMode = mode;
    return SIM_OK;
}

int KORV_NetSrv_GetPLMNList(void)
{
    ApiCall call("GetPLMNList");
    // One search at a time.
    if (withoutNetwork(call) || call.sim.searching)
        return SIM_ERROR;
    scheduleSearch(call.sim);
    return SIM_OK;
}

int KORV_NetSrv_SelectCurPlmn(int mode, _KORV_ST_PLMNTYPE plmn)
{
    ApiCall call("SelectCurPlmn");
    const qint32 modeValue = mode;
    keepRecord(call.sim, "SelectCurPlmn", plmn,
               QByteArray(reinterpret_cast<const char*>(&modeValue), sizeof modeValue));
    if (withoutNetwork(call))
        return SIM_ERROR;
    if (mode == KORV_REGMODE_AUTO) {
        call.card.regMode = KORV_REGMODE_AUTO;
        scheduleRegistration(call.sim, KORV_REGMODE_AUTO, QString(), -1);
        return SIM_OK;
    }
    const QString code = readText(plmn.szNumeric, sizeof plmn.szNumeric);
    if (mode != KORV_REGMODE_MANUAL || code.isEmpty())
        return SIM_ERROR;
    scheduleRegistration(call.sim, KORV_REGMODE_MANUAL, code, plmn.ucAccessTech);
    return SIM_OK;
}

int KORV_NetSrv_GetCurPlmn(int* mode, _KORV_ST_PLMNTYPE* plmn)
{
    ApiCall call("GetCurPlmn");
    // Without a registration there is no current network to report.
    if (!plmn || unavailable(call) || call.card.registeredCode.isEmpty())
        return SIM_ERROR;
    if (mode)
        *mode = call.card.regMode;
    fillPlmn(call.card, *plmn);
    return SIM_OK;
}

int KORV_NetSrv_GetPnnList(_KORV_ST_PNNLIST* list)
{
    ApiCall call("GetPnnList");
    if (!list || withoutNetwork(call))
        return SIM_ERROR;
    const QList<PnnName>& names = call.card.pnn;
    list->ulCount = 0;
    if (!refill(call.sim, list->pstPnnInfo, names.size()))
        return SIM_ERROR;
    for (int i = 0; i < names.size(); ++i) {
        _KORV_ST_SPNNINFO& info = list->pstPnnInfo[i];
        const int length = qMin(names[i].name.size(), int(sizeof info.wszName / sizeof info.wszName[0]) - 1);
        memcpy(info.wszName, names[i].name.utf16(), size_t(length) * sizeof info.wszName[0]);
        copyText(info.szNumeric, sizeof info.szNumeric, names[i].code);
    }
    list->ulCount = unsigned(names.size());
    return SIM_OK;
}

int KORV_NetSrv_ReleasePnnList(_KORV_ST_PNNLIST* list)
{
    ApiCall call("ReleasePnnList");
    if (call.refused())
        return SIM_ERROR;
    if (!list)
        return SIM_OK;
    if (!releaseStorage(call.sim, list->pstPnnInfo))
        return SIM_ERROR;
    list->pstPnnInfo = nullptr;
    list->ulCount = 0;
    return SIM_OK;
}

int KORV_NetSrv_GetSrvStatus(int* status)
{
    return answer<int>("GetSrvStatus", status, [](const CardState& c) { return c.srvStatus; });
}

} // namespace SimApi
