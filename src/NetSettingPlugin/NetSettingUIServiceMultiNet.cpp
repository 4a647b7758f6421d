// The multi-mode tab: one radio button per network mode of the card.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

int CNetSettingUIService::createMultiNetTab()
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

bool CNetSettingUIService::createMultiNetRadios(QList<_CARDMODE> modes)
{
    NS_TRACE();
    Q_UNUSED(modes);
    return false;
}

int CNetSettingUIService::GetMultiModeCardStatus()
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

int CNetSettingUIService::GetCurrentNetMode(_CARDMODE& mode)
{
    NS_TRACE();
    mode = CARDMODE_UNKNOWN;
    return NS_ERR_INVALID_INPUT;
}

int CNetSettingUIService::SetCurrentNetMode(_CARDMODE mode)
{
    NS_TRACE();
    Q_UNUSED(mode);
    return NS_ERR_INVALID_INPUT;
}

_CARDMODE CNetSettingUIService::GetCurrentRadioChecked()
{
    NS_TRACE();
    return CARDMODE_UNKNOWN;
}

void CNetSettingUIService::onMultiNetRadioBtnsClicked()
{
    NS_TRACE();
}

bool CNetSettingUIService::onMultiNetApplyButtonClicked()
{
    NS_TRACE();
    return false;
}

int CNetSettingUIService::ShowMsgChangeNetMode(_CARDMODE mode)
{
    NS_TRACE();
    Q_UNUSED(mode);
    return 0;
}

void CNetSettingUIService::OnChangeCurrentNetModeResult()
{
    NS_TRACE();
}

void CNetSettingUIService::onSetCurrentNetModeResult(bool ok)
{
    NS_TRACE();
    Q_UNUSED(ok);
}

void CNetSettingUIService::onTimerOutforMultiCard()
{
    NS_TRACE();
}

int CNetSettingUIService::updateMultiNetSettings()
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

int CNetSettingUIService::enableMultiNetUI(bool enable)
{
    NS_TRACE();
    Q_UNUSED(enable);
    return NS_ERR_PRECONDITION;
}

int CNetSettingUIService::SetMultiNetLanguage()
{
    NS_TRACE();
    return NS_OK;
}

void CNetSettingUIService::DestroyMultiNetUI()
{
    NS_TRACE();
}
