// CDMA preferred mode of the card.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

int NetSettingUILogic::GetCdmaModes(QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

int NetSettingUILogic::GetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE*)
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

int NetSettingUILogic::SetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE)
{
    NS_TRACE();
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::GetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE*)
{
    NS_TRACE();
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::SetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE)
{
    NS_TRACE();
    return NS_ERR_DEVICE_CALL;
}
