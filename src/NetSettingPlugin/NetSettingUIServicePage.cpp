// Settings page assembly: the tab set per card, enabling and refreshing,
// OK / Cancel / leave, and the info dialog.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

int CNetSettingUIService::Init_OnDeviceAvailable() { NS_TRACE(); return 0; }
bool CNetSettingUIService::createMainWidget() { NS_TRACE(); return false; }
int CNetSettingUIService::createNetworkWidget() { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::initializeUI() { NS_TRACE(); }
void CNetSettingUIService::enableUI(bool) { NS_TRACE(); }
void CNetSettingUIService::enableNetSettingUI() { NS_TRACE(); }
void CNetSettingUIService::disableNetSettingUI() { NS_TRACE(); }
void CNetSettingUIService::onNetworkAvailable() { NS_TRACE(); }
void CNetSettingUIService::onNetworkDisable() { NS_TRACE(); }
int CNetSettingUIService::updateSettings() { NS_TRACE(); return NS_ERR_INVALID_INPUT; }
void CNetSettingUIService::onTabChange(int) { NS_TRACE(); }
bool CNetSettingUIService::OnClickSettingOkButton() { NS_TRACE(); return true; }
bool CNetSettingUIService::OnClickSettingCancelButton() { NS_TRACE(); return true; }
bool CNetSettingUIService::HideSetting() { NS_TRACE(); return true; }
bool CNetSettingUIService::SaveForLeave() { NS_TRACE(); return true; }
QWidget* CNetSettingUIService::getMainWidget() { NS_TRACE(); return m_pWidgetMain; }
void CNetSettingUIService::showInfoDlg(QString) { NS_TRACE(); }
void CNetSettingUIService::hideInfoDlg() { NS_TRACE(); }
void CNetSettingUIService::onTimerOut() { NS_TRACE(); }
