// CDMA tab of the settings page: the CDMA preferred mode.
#include "NetSettingUIService.h"
#include "NetSettingLog.h"

int CNetSettingUIService::createCDMATab() { NS_TRACE(); return NS_ERR_PRECONDITION; }
int CNetSettingUIService::updateCDMASettings() { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::getCdmaNetModes() { NS_TRACE(); }
int CNetSettingUIService::enableCdmaUI(bool) { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::setLangCdma() { NS_TRACE(); }
void CNetSettingUIService::onCdmaRadioButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onEvdoRadioButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onHybridRadioButtonClicked() { NS_TRACE(); }
bool CNetSettingUIService::onCdmaApplyButtonClicked() { NS_TRACE(); return true; }
