// The settings page service: singleton, host contract, notifications and
// the links to the sibling plugins.
#include "NetSettingUIService.h"

#include "Change.h"
#include "NetSettingLog.h"

#include <new>

CNetSettingUIService* CNetSettingUIService::m_pInstance = nullptr;

CNetSettingUIService* CNetSettingUIService::instance()
{
    NS_TRACE();
    if (!m_pInstance)
        m_pInstance = new (std::nothrow) CNetSettingUIService();
    return m_pInstance;
}

void CNetSettingUIService::Destroy()
{
    NS_TRACE();
    if (!m_pInstance)
        return;
    m_pInstance->OnDestroy();
    delete m_pInstance;
    m_pInstance = nullptr;
}

CNetSettingUIService::CNetSettingUIService()
    : m_pUILogicObject(nullptr), m_pRegisterThreadObject(nullptr), m_pSetNetModeThreadObject(nullptr),
      m_pPluginContainer(nullptr), m_pNotifyServicePlugin(nullptr), m_pNotifyService(nullptr),
      m_pDeviceMgr(nullptr), m_pInfoTimer(nullptr), m_pWidgetMain(nullptr), m_pMainWindow(nullptr),
      m_pTabWidget(nullptr), m_productType(PRODUCT_TYPE_UNKNOWN), m_bLogicCreated(false),
      m_lastMultiModeStatus(0), m_bDeviceInitDone(false), m_bPageHasContent(false), m_bPageShown(false),
      m_bClosedByOkCancel(false), m_bRefreshOnEnable(true), m_bRFSwitchOff(false), m_bDialupBusy(false),
      m_bInCall(false), m_bCancelPressed(false),
      m_modeNameKeys({QStringLiteral("IDS_MULTINET_NETMODE_GLOBAL"), QStringLiteral("IDS_MULTINET_NETMODE_GSM"),
                      QStringLiteral("IDS_MULTINET_NETMODE_CDMA"), QStringLiteral("IDS_MULTINET_NETMODE_WCDMA"),
                      QStringLiteral("IDS_MULTINET_NETMODE_TD_SCDMA"), QStringLiteral("IDS_MULTINET_NETMODE_WiMAX"),
                      QStringLiteral("IDS_MULTINET_NETMODE_LTE")}),
      m_pMainLayout(nullptr), m_pTopLayout(nullptr), m_pEmptyLabel(nullptr), m_pInfoDlg(nullptr),
      m_pInfoWidget(nullptr), m_pInfoLabel(nullptr), m_pInfoLayout(nullptr),
      m_pWidgetNetworkTab(nullptr), m_pLayoutNetworkTop(nullptr), m_pLayoutNetworkBottom(nullptr),
      m_pLabelNetworkType(nullptr), m_pComboBoxNetworkSelect(nullptr), m_pLabelBand(nullptr),
      m_pComboBoxBandSelect(nullptr), m_pLabelLteBand(nullptr), m_pComboBoxLteBandSelect(nullptr),
      m_pButtonApply(nullptr), m_pCheckBoxRoaming(nullptr), m_pCheckBoxDialup(nullptr), m_orderIndex(-1),
      m_bandIndex(-1), m_lteBandIndex(-1), m_lteCapacity{false, false}, m_bBandVisible(false),
      m_bRoamChanged(false),
      m_pWidgetRegistrationTab(nullptr), m_pLayoutRegTop(nullptr), m_pLayoutRegBottom(nullptr),
      m_pRadioButtonAuto(nullptr), m_pRadioButtonManual(nullptr), m_pTableWidget(nullptr),
      m_pButtonRefresh(nullptr), m_pButtonRegister(nullptr), m_pHeaderItemName(nullptr),
      m_pHeaderItemStatus(nullptr), m_pGridDelegate(nullptr), m_pHorizontalScrollBar(nullptr),
      m_pRegisteredStatusItem(nullptr), m_nSelectedRow(0), m_bShowsRegisteredOnly(false),
      m_bAskOnRegFailure(true),
      m_pCdmaTabWidget(nullptr), m_pCdmaTab(nullptr), m_pCdmaTabLayout(nullptr), m_pCdmaRadioLayout(nullptr),
      m_pCdmaWidgetLayout(nullptr), m_pCdmaButtonLayout(nullptr), m_pCdmaGroupBox(nullptr),
      m_pCdmaApplyButton(nullptr), m_pRadioBtnCdma(nullptr), m_pRadioBtnEvdo(nullptr),
      m_pRadioBtnHybrid(nullptr), m_cdmaPrefMode(CDMAPREFMODE_CDMA_ONLY),
      m_pMultiNetTabWidget(nullptr), m_pMultiNetTab(nullptr), m_pMultiNetLayout(nullptr),
      m_pMultiNetGroupBox(nullptr), m_pMultiNetRadioLayout(nullptr), m_pMultiApplyLayout(nullptr),
      m_pAdvanceLayout(nullptr), m_pMultiApplyButton(nullptr), m_pAdvanceButton(nullptr),
      m_pMultiCardTimer(nullptr), m_bMultiModeCard(0), m_currentNetMode(CARDMODE_UNKNOWN),
      m_gsmFamilyMode(CARDMODE_UNKNOWN), m_bMultiNetTabCreated(false), m_bMultiNetRadiosCreated(false),
      m_pAdvancedDlg(nullptr), m_pAdvancedTabWidget(nullptr), m_pAdvancedWidget(nullptr),
      m_pAdvancedLayout(nullptr), m_pAdvancedButtonLayout(nullptr), m_pAdvancedOkButton(nullptr),
      m_pAdvancedCancelButton(nullptr), m_bAdvancedPending(false)
{
    NS_TRACE();
}

CNetSettingUIService::~CNetSettingUIService() { NS_TRACE(); }

int CNetSettingUIService::Init() { NS_TRACE(); return 0; }
void CNetSettingUIService::getDeviceMgrPlugin() { NS_TRACE(); }
QString CNetSettingUIService::GetModuleName() { NS_TRACE(); return QString(); }
int CNetSettingUIService::ShowWindow(QWidget*, QRect&) { NS_TRACE(); return 0; }
bool CNetSettingUIService::ShowSettingDialog(QWidget* parent, QRect& rect)
{
    NS_TRACE();
    ShowWindow(parent, rect);
    return true;
}
void CNetSettingUIService::Hide() { NS_TRACE(); }
bool CNetSettingUIService::IsActiveSetting() { NS_TRACE(); return false; }
bool CNetSettingUIService::IsUIDisable(unsigned int state)
{
    NS_TRACE();
    return state != 0 && state != 5 && state != 9;
}
bool CNetSettingUIService::checkCallStatus() { NS_TRACE(); return false; }
int CNetSettingUIService::Notify(unsigned int, unsigned int, unsigned int) { NS_TRACE(); return NS_ERR_PRECONDITION; }
bool CNetSettingUIService::IsNetModeChanged(QList<_CARDMODE>& before, QList<_CARDMODE>& after)
{
    NS_TRACE();
    return before != after;
}
void CNetSettingUIService::setLanguage() { NS_TRACE(); }
QString CNetSettingUIService::tr(const QString& key) { return Change::tr(key, "NetSettingPlugin"); }
void CNetSettingUIService::Release() { NS_TRACE(); }
void CNetSettingUIService::unSDKRegisterEvent() { NS_TRACE(); }
void CNetSettingUIService::OnDestroy() { NS_TRACE(); }
void CNetSettingUIService::postNotify(const char*, unsigned int, unsigned int, unsigned int) { NS_TRACE(); }
void CNetSettingUIService::connectLogicSignals(bool) { NS_TRACE(); }
void CNetSettingUIService::nullNetworkTabPointers() { NS_TRACE(); }
void CNetSettingUIService::nullRegistrationTabPointers() { NS_TRACE(); }
void CNetSettingUIService::nullCdmaTabPointers() { NS_TRACE(); }
