// CDMA preferred mode: the library's dedicated calls on a single-mode card,
// the acquisition-order code of the extended configuration on a multi-mode
// card.
#include "NetSettingUILogic.h"

#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingUILogicRecords.h"

using namespace CardCodes;

namespace
{
// One row ties together the three forms of a mode: the page's value, the library's value and the
// order code. The lookups below each search by one form and return another.
struct CdmaMode
{
    _EN_NETSETTING_CDMAPREFMODE page;
    _KORV_EN_CDMAPREFMODE library;
    const char* orderCode; // written on a multi-mode card
};

// A mode missing here can be neither read nor set: the lookups then give the NONE value or an
// empty string. The first match wins, so values within a column must stay distinct.
const CdmaMode CDMA_MODES[] = {
    {CDMAPREFMODE_CDMA_ONLY, KORV_CDMAPREFMODE_CDMA_ONLY, kOrderCdma1x},
    {CDMAPREFMODE_EVDO_ONLY, KORV_CDMAPREFMODE_EVDO_ONLY, kOrderEvdo},
    {CDMAPREFMODE_HYBRID, KORV_CDMAPREFMODE_HYBRID, kOrderCdmaHybrid},
};

_KORV_EN_CDMAPREFMODE libraryMode(_EN_NETSETTING_CDMAPREFMODE page)
{
    const int raw = NetSettingRecords::rawValue(page);
    for (const CdmaMode& mode : CDMA_MODES) {
        if (mode.page == raw)
            return mode.library;
    }
    return KORV_CDMAPREFMODE_NONE;
}

// Takes a plain int because the number comes from the device and may match no row; it then becomes
// CDMAPREFMODE_NONE instead of an undefined page value.
_EN_NETSETTING_CDMAPREFMODE pageMode(int library)
{
    for (const CdmaMode& mode : CDMA_MODES) {
        if (mode.library == library)
            return mode.page;
    }
    return CDMAPREFMODE_NONE;
}

QString orderCodeOf(_KORV_EN_CDMAPREFMODE library)
{
    const int raw = NetSettingRecords::rawValue(library);
    for (const CdmaMode& mode : CDMA_MODES) {
        if (mode.library == raw)
            return QLatin1String(mode.orderCode);
    }
    return QString();
}

_KORV_EN_CDMAPREFMODE libraryModeOfCode(const QString& code)
{
    // This code has no row of its own, as hybrid is written with kOrderCdmaHybrid. A card holding
    // kOrderEvdoFirst therefore reads as hybrid, and saving that mode again replaces the code with
    // kOrderCdmaHybrid.
    if (code == QLatin1String(kOrderEvdoFirst))
        return KORV_CDMAPREFMODE_HYBRID;
    for (const CdmaMode& mode : CDMA_MODES) {
        if (code == QLatin1String(mode.orderCode))
            return mode.library;
    }
    return KORV_CDMAPREFMODE_NONE;
}
}

int NetSettingUILogic::GetCdmaModes(QMap<QString, QString>* modes)
{
    NS_TRACE();
    // Readiness is tested before the arguments, so a null map on a device that is not ready still
    // yields NS_ERR_DEVICE_NOT_READY.
    if (!IsDeviceStatusReady())
        return NS_ERR_DEVICE_NOT_READY;
    if (!modes || !m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : NULL input parameter");
        return NS_ERR_INVALID_INPUT;
    }
    const QMap<QString, ST_ITEM>* table = m_pNetSettingConfigParse->GetCdmaModes();
    if (!table) {
        NS_WARN("%s : %s : %s : GetCdmaModes returned NULL");
        return NS_ERR_INVALID_INPUT;
    }
    // Entries are added to whatever the caller's map holds; it is not cleared, and an equal key
    // gets the new language ID.
    for (auto it = table->constBegin(); it != table->constEnd(); ++it)
        modes->insert(it.key(), it.value().strLangID);
    return NS_OK;
}

int NetSettingUILogic::GetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE* mode)
{
    NS_TRACE();
    if (!mode) {
        NS_WARN("%s : %s : %s : NULL input parameter");
        return NS_ERR_INVALID_INPUT;
    }
    if (isMultiModeCard()) {
        // A failed read is an error; a code that names no CDMA mode means
        // no mode is chosen.
        _KORV_EN_CDMAPREFMODE sub = KORV_CDMAPREFMODE_NONE;
        if (GetCurrentCDMASubNetMode(&sub) != NS_OK)
            return NS_ERR_DEVICE_CALL;
        *mode = pageMode(sub);
        return NS_OK;
    }
    _KORV_EN_CDMAPREFMODE library = KORV_CDMAPREFMODE_NONE;
    if (!cardAnswered(NS_SDK(KORV_NetSrv_GetCDMAPrefMod(&library)))) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetCDMAPrefMod returned error");
        return NS_ERR_DEVICE_CALL;
    }
    *mode = pageMode(NetSettingRecords::rawValue(library));
    return NS_OK;
}

int NetSettingUILogic::SetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE mode)
{
    NS_TRACE();
    // Converted before the branch because both paths take the library's value. On a multi-mode
    // card CDMAPREFMODE_HYBRID becomes KORV_CDMAPREFMODE_HYBRID here and kOrderCdmaHybrid in
    // SetCurrentCDMASubNetMode.
    const _KORV_EN_CDMAPREFMODE library = libraryMode(mode);
    if (isMultiModeCard()) {
        if (SetCurrentCDMASubNetMode(library) != NS_OK) {
            NS_WARN("<======== %s : %s : %s : SetCurrentCDMASubNetMode returned error");
            return NS_ERR_DEVICE_CALL;
        }
        return NS_OK;
    }
    if (NS_SDK(KORV_NetSrv_SetCDMAPrefMod(library)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetCDMAPrefMod returned error");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}

// Unlike GetCDMAPrefMode, this writes *mode even when the read fails, so the result must be
// checked before the mode is used.
int NetSettingUILogic::GetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE* mode)
{
    NS_TRACE();
    if (!mode)
        return NS_ERR_INVALID_INPUT;
    int result = NS_OK;
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    // A failed read leaves the record zeroed, so the conversion that follows works on cleared
    // data, not on a partly filled record.
    if (!readNetConfigEx(record))
        result = NS_ERR_DEVICE_CALL;
    *mode = libraryModeOfCode(NetSettingRecords::orderCode(record));
    return result;
}

// The mode reaches the card as an order code inside the extended configuration:
// KORV_CDMAPREFMODE_EVDO_ONLY, for example, is sent as kOrderEvdo.
int NetSettingUILogic::SetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE mode)
{
    NS_TRACE();
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    NetSettingRecords::setOrderCode(record, orderCodeOf(mode));
    if (NS_SDK(KORV_NetSrv_SetNetConfigurationEx(record)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetNetConfigurationEx returned error");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}
