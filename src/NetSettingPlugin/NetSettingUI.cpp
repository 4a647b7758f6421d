// The plugin object: answers the host's identity queries itself and hands
// everything else to the settings page service.
#include "NetSettingUI.h"

#include "NetSettingLog.h"
#include "NetSettingUIService.h"

// Qt 4's verification record, checked by the host before it instantiates the plugin.
extern "C" Q_DECL_EXPORT const char* qt_plugin_query_verification_data()
{
    return "pattern=QT_PLUGIN_VERIFICATION_DATA\n"
           "version=4.6.2\n"
           "debug=false\n"
           "buildkey=i386 linux g++-4 full-config";
}

CNetSettingUIPlugin::CNetSettingUIPlugin() : m_pService(nullptr)
{
    NS_LOG_FILE_FUNCTION("%s: %s called");
    // Null when the service cannot be allocated; every forwarding checks it.
    m_pService = CNetSettingUIService::instance();
}

// The service outlives the plugin object; only OnDestroy ends it.
CNetSettingUIPlugin::~CNetSettingUIPlugin() = default;

void CNetSettingUIPlugin::Release()
{
    NS_TRACE();
    if (m_pService)
        m_pService->Release();
}

int CNetSettingUIPlugin::GetLastError()
{
    NS_TRACE();
    return 0;
}

void CNetSettingUIPlugin::OnDestroy()
{
    NS_TRACE();
    CNetSettingUIService::Destroy();
    m_pService = nullptr;
}

void CNetSettingUIPlugin::UnSDKRegisterEvent()
{
    NS_LOG_FILE_FUNCTION("%s: %s called");
    if (CNetSettingUIService* service = CNetSettingUIService::instance())
        service->unSDKRegisterEvent();
    NS_LOG_FILE_FUNCTION("%s: %s exit");
}

int CNetSettingUIPlugin::Init()
{
    NS_TRACE();
    return m_pService ? m_pService->Init() : 0;
}

int CNetSettingUIPlugin::GetPluginType()
{
    NS_TRACE();
    return 0;
}

QString CNetSettingUIPlugin::GetCLSID()
{
    NS_TRACE();
    return QString();
}

int CNetSettingUIPlugin::GetVersion()
{
    NS_TRACE();
    return 0;
}

QString CNetSettingUIPlugin::GetPluginName()
{
    NS_TRACE();
    return QStringLiteral("NetSettingUI");
}

bool CNetSettingUIPlugin::IsAllowRelease()
{
    NS_TRACE();
    return false;
}

int CNetSettingUIPlugin::QueryInterface(int id, QObject** ppObject)
{
    NS_LOG_FILE_FUNCTION("%s: %s called");
    if (id != HOST_INTERFACE_SETTING_PAGE)
        return 0;
    CNetSettingUIService* service = CNetSettingUIService::instance();
    if (!service)
        return 0;
    m_pService = service;
    if (ppObject)
        *ppObject = service;
    return 1;
}

int CNetSettingUIPlugin::ShowWindow(QWidget* parent, QRect& rect)
{
    NS_TRACE();
    return m_pService ? m_pService->ShowWindow(parent, rect) : 1;
}

int CNetSettingUIPlugin::DoModal()
{
    NS_TRACE();
    return 0;
}

void CNetSettingUIPlugin::Hide()
{
    NS_TRACE();
    if (m_pService)
        m_pService->Hide();
}

void CNetSettingUIPlugin::FitSize(QRect& rect)
{
    NS_TRACE();
    Q_UNUSED(rect);
}

bool CNetSettingUIPlugin::IsReady()
{
    NS_TRACE();
    return false;
}

// Language changes reach the page as notification 320; nothing to forward.
bool CNetSettingUIPlugin::ChangeLang(const QString& lang)
{
    NS_TRACE();
    return !lang.isEmpty();
}

int CNetSettingUIPlugin::Notify(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    NS_TRACE();
    return m_pService ? m_pService->Notify(id, wParam, lParam) : 13;
}
