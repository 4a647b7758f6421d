// The advanced dialog of a multi-mode card: the ordinary tabs of the
// selected network mode.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

bool CNetSettingUIService::IsEnableAdvancedButton(_CARDMODE mode)
{
    NS_TRACE();
    Q_UNUSED(mode);
    return false;
}

void CNetSettingUIService::onAdvanceButtonClicked()
{
    NS_TRACE();
}

int CNetSettingUIService::ShowAdvancedDlg()
{
    NS_TRACE();
    return 1;
}

int CNetSettingUIService::createAdvancedDlg(_CARDMODE mode)
{
    NS_TRACE();
    Q_UNUSED(mode);
    return NS_ERR_PRECONDITION;
}

void CNetSettingUIService::onButtonOkAdvanceclicked()
{
    NS_TRACE();
}

void CNetSettingUIService::onButtonCancelAdvanceclicked()
{
    NS_TRACE();
}

void CNetSettingUIService::enableNetTypeUI(bool enable)
{
    NS_TRACE();
    Q_UNUSED(enable);
}
