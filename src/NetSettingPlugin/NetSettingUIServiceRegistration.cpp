// Registration tab of the settings page: automatic or manual registration,
// the operator table filled by a network search, and the outcome handling.
#include "NetSettingUIService.h"
#include "NetSettingLog.h"

int CNetSettingUIService::createRegistrationTab() { NS_TRACE(); return NS_ERR_PRECONDITION; }
int CNetSettingUIService::updateWcdmaNetSearchSettings() { NS_TRACE(); return NS_ERR_PRECONDITION; }
void CNetSettingUIService::enableRegistrationUI(bool) { NS_TRACE(); }
void CNetSettingUIService::getFocusOnRegistered() { NS_TRACE(); }
void CNetSettingUIService::processOkClicked(int) { NS_TRACE(); }
void CNetSettingUIService::processRegFailureToAuto() { NS_TRACE(); }
void CNetSettingUIService::registerFailedToPrevNetwork() { NS_TRACE(); }
void CNetSettingUIService::onWcdmaManualRadioButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onWcdmaAutoRadioButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onWcdmaRefreshButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onRegisterButtonClicked() { NS_TRACE(); }
void CNetSettingUIService::onOperatorNameClicked(int, int) { NS_TRACE(); }
void CNetSettingUIService::onTableSelectionChanged() { NS_TRACE(); }
void CNetSettingUIService::onOperatorList() { NS_TRACE(); }
void CNetSettingUIService::onRegisterResult(bool) { NS_TRACE(); }
void CNetSettingUIService::onEmptyAreaClicked(bool) { NS_TRACE(); }
