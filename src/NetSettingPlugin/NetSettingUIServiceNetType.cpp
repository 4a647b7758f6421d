// The network type tab: acquisition order, band, LTE band, roaming check and
// auto-dial on start; and the tab widget that holds it.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

int CNetSettingUIService::createWCDMATab() { NS_TRACE(); return NS_ERR_PRECONDITION; }
int CNetSettingUIService::createNetworkTab() { NS_TRACE(); return NS_ERR_PRECONDITION; }
int CNetSettingUIService::updateWcdmaNetTypeSettings() { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::updateCheckBoxSettings() { NS_TRACE(); }
int CNetSettingUIService::enableWcdmaUI(bool) { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::onNetworkOrderIndexChanged(int) { NS_TRACE(); }
void CNetSettingUIService::onNetworkIndexChanged() { NS_TRACE(); }
void CNetSettingUIService::onLteNetworkIndexChanged() { NS_TRACE(); }
bool CNetSettingUIService::onWcdmaApplyButtonClicked() { NS_TRACE(); return false; }
void CNetSettingUIService::onWcdmaRoamingCheckBoxClicked() { NS_TRACE(); }
void CNetSettingUIService::onWcdmaDialupCheckBoxClicked() { NS_TRACE(); }
bool CNetSettingUIService::showMsgToSaveForWCDMA() { NS_TRACE(); return true; }
void CNetSettingUIService::setLangWcdmaButton() { NS_TRACE(); }
void CNetSettingUIService::setLangWcdmaRadioButton() { NS_TRACE(); }
void CNetSettingUIService::setLangWcdmaOthers() { NS_TRACE(); }
