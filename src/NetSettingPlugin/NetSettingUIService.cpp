// The settings page service: singleton, host contract, notifications and
// the links to the sibling plugins.
#include "NetSettingUIService.h"

#include "Change.h"
#include "CommonUtils.h"
#include "NetSettingLog.h"
#include "NetSettingSingleton.h"
#include "SiblingInterfaces.h"
#include "Startup.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

// Runs the settings page for the host: it looks up the host's plugins, puts the main widget into a
// parent window and turns host messages into locking, relabelling or rebuilding of the page. Work
// that needs the device is started through Init_OnDeviceAvailable(), and m_bDeviceInitDone records
// that it ran, so GetModuleName() and ShowWindow() can catch up when Init() found no device. A
// rebuild is OnDestroy() followed by Init(), which replaces the logic object, so pointers taken
// before it are stale. Dial-up and call messages share enableUI() for the lock and
// m_bRefreshOnEnable for the tab shown next.
CNetSettingUIService* CNetSettingUIService::m_pInstance = nullptr;

CNetSettingUIService* CNetSettingUIService::instance()
{
    NS_TRACE();
    return NetSettingSingleton::obtain(m_pInstance, [] { return new CNetSettingUIService; });
}

void CNetSettingUIService::Destroy()
{
    NS_TRACE();
    if (!m_pInstance)
        return;
    // The destructor's body only traces, so the callbacks, worker objects and widgets have to be
    // taken down here, while the members are still valid.
    m_pInstance->OnDestroy();
    delete m_pInstance;
    m_pInstance = nullptr;
}

CNetSettingUIService::CNetSettingUIService()
{
    NS_TRACE();
}

CNetSettingUIService::~CNetSettingUIService()
{
    NS_TRACE();
}

// Finds the notification service in the host's plugin container.
int CNetSettingUIService::Init()
{
    NS_TRACE();
    findNotifyService();
    getDeviceMgrPlugin();
    // The result is 0 without a device manager, 1 when the manager has no device yet, and
    // otherwise whatever Init_OnDeviceAvailable() returns.
    if (!m_pDeviceMgr)
        return 0;
    if (!m_pDeviceMgr->IsDeviceAvailable())
        return 1;
    const int result = Init_OnDeviceAvailable();
    // Set whatever the result was: a failed run is not repeated by GetModuleName() or ShowWindow()
    // until OnDestroy() clears the flag.
    m_bDeviceInitDone = true;
    return result;
}

void CNetSettingUIService::findNotifyService()
{
    NS_TRACE();
    m_pPluginContainer = Startup::GetPluginContainer();
    if (m_pPluginContainer)
        m_pNotifyServicePlugin =
            m_pPluginContainer->GetPlugin(QStringLiteral(CLSID_NOTIFY_SERVICE), HOST_INTERFACE_NOTIFY_SERVICE);
    // qobject_cast gives null both for a null plugin and for one without the interface, so users
    // of m_pNotifyService need only one null check.
    m_pNotifyService = qobject_cast<INotifyService*>(m_pNotifyServicePlugin);
}

void CNetSettingUIService::getDeviceMgrPlugin()
{
    NS_TRACE();
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container) {
        NS_WARN("%s: %s: %s:Get plugin container error");
        return;
    }
    NS_LOG("%s: %s: %s: Get plugin container success");
    QObject* plugin = container->GetPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR);
    if (plugin) {
        m_pDeviceMgr = qobject_cast<IDeviceMgr*>(plugin);
        return;
    }
    // A device manager that left the container is absent: never keep a
    // pointer to it.
    NS_WARN("%s: %s: %s: fail to get plugin");
    m_pDeviceMgr = nullptr;
}

// Besides returning the name, this call creates the logic object on first use and catches up on
// the device initialisation if that has not run.
QString CNetSettingUIService::GetModuleName()
{
    NS_TRACE();
    if (!m_bLogicCreated) {
        m_pUILogicObject = NetSettingUILogic::GetInstance();
        m_bLogicCreated = true;
        // The status and modes read here are the baseline that onMultiModeStatus() compares later
        // readings with; a failed read counts as status 0.
        m_lastCardModes.clear();
        if (m_pUILogicObject) {
            _CARDMODE mode = CARDMODE_UNKNOWN;
            if (m_pUILogicObject->GetMultiModeCardStatus(m_lastMultiModeStatus, m_lastCardModes, mode) != NS_OK)
                m_lastMultiModeStatus = 0;
        }
    }
    if (!m_bDeviceInitDone) {
        Init_OnDeviceAvailable();
        m_bDeviceInitDone = true;
    }
    // The name is empty as long as m_bPageHasContent is false; onDeviceArrival() works that flag
    // out again for each arrival.
    return m_bPageHasContent ? tr(QStringLiteral("IDS_SETTING_NAME")) : QString();
}

int CNetSettingUIService::ShowWindow(QWidget* parent, QRect& rect)
{
    NS_TRACE();
    // The service is looked up and the call messages are registered before the checks below, so
    // this happens even when the page is then refused with 0.
    findNotifyService();
    if (m_pNotifyService) {
        for (unsigned int id :
             {HOST_MSG_CALL_STARTED, HOST_MSG_CALL_785, HOST_MSG_VIDEO_CALL_STARTED, HOST_MSG_CALL_ENDED})
            m_pNotifyService->RegisterNotify(QStringLiteral(CLSID_NETSETTING_PLUGIN), id);
    }
    if (!parent || !m_pUILogicObject) {
        NS_WARN("%s : %s : %s : Input and pre-condition validation failed");
        return 0;
    }
    if (m_pUILogicObject->GetProductType() != m_productType && !m_bDeviceInitDone) {
        Init_OnDeviceAvailable();
        m_bDeviceInitDone = true;
    }
    if (!m_pWidgetMain)
        return 0;

    // Changing the parent hides a Qt widget, so show() has to come after setParent(). The position
    // is relative to the new parent.
    m_pWidgetMain->setParent(parent);
    m_pWidgetMain->resize(rect.width(), rect.height());
    m_pWidgetMain->move(rect.topLeft());
    m_pWidgetMain->show();

    m_bClosedByOkCancel = false;
    m_bCancelPressed = false;
    // After an unlock or a rebuild the page opens on its first tab; after a lock
    // m_bRefreshOnEnable is false and the current tab stays.
    if (m_bRefreshOnEnable && m_pTabWidget)
        m_pTabWidget->setCurrentIndex(0);
    m_pMainWindow = CommonUtils::GetMainWindow();

    if (m_pPluginContainer) {
        QObject* dialup = m_pPluginContainer->GetPlugin(QStringLiteral(CLSID_DIALUP_UI), HOST_INTERFACE_DIALUP_UI);
        // Reads the dial-up state as it is now, since a connection may have started before the
        // page was shown. Without the dial-up plugin m_bDialupBusy keeps its last value.
        if (IDialupUIService* service = qobject_cast<IDialupUIService*>(dialup))
            m_bDialupBusy = IsUIDisable(service->GetConnectState());
    }
    initializeUI();
    m_bPageShown = true;
    NS_LOG("%s : %s : %s : Leave");
    return 1;
}

bool CNetSettingUIService::ShowSettingDialog(QWidget* parent, QRect& rect)
{
    NS_TRACE();
    ShowWindow(parent, rect);
    return true;
}

void CNetSettingUIService::Hide()
{
    NS_TRACE();
    if (m_pWidgetMain)
        m_pWidgetMain->close();
}

// Not a pure query: without a device it also detaches the main widget, which hides it and keeps
// the former parent from deleting it.
bool CNetSettingUIService::IsActiveSetting()
{
    NS_TRACE();
    if (!m_pDeviceMgr)
        return false;
    if (m_pDeviceMgr->IsDeviceAvailable())
        return true;
    if (m_pWidgetMain)
        m_pWidgetMain->setParent(nullptr);
    return false;
}

// Dial-up states 0, 5 and 9 leave the page usable.
bool CNetSettingUIService::IsUIDisable(unsigned int state)
{
    NS_TRACE();
    // States outside the three count as busy here, while onDialupState() ignores unlisted ones:
    // state 3 gives true here but changes nothing there.
    return state != 0 && state != 5 && state != 9;
}

// Asks the call plugin directly and does not use m_bInCall. A missing container, plugin or
// interface counts as no call.
bool CNetSettingUIService::checkCallStatus()
{
    NS_TRACE();
    IPluginContainer* container = Startup::GetPluginContainer();
    if (!container) {
        NS_WARN("Null pointer returning from : %s: %s: %s %d", __LINE__);
        return false;
    }
    QObject* plugin = container->GetPlugin(QStringLiteral(CLSID_CALL_UI), HOST_INTERFACE_CALL_UI);
    if (!plugin) {
        NS_WARN("Null pointer returning from : %s: %s: %s %d", __LINE__);
        return false;
    }
    ICallUIPlugin* callUi = qobject_cast<ICallUIPlugin*>(plugin);
    return callUi ? callUi->IsInCall() : false;
}

int CNetSettingUIService::Notify(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    NS_TRACE();
    NS_LOG("%s : %s : %s : Entered: NotifyID: %d", id);
    if (!m_pUILogicObject)
        return NS_ERR_PRECONDITION;

    switch (id) {
    case HOST_MSG_DEVICE_ARRIVAL:
        return onDeviceArrival();
    case HOST_MSG_DIALUP_STATE:
        return onDialupState(wParam, lParam);
    case HOST_MSG_LANGUAGE_CHANGED:
        setLanguage();
        return NS_OK;
    case HOST_MSG_DISABLE:
        enableUI(false);
        return NS_OK;
    case HOST_MSG_ENABLE:
        enableUI(true);
        return NS_OK;
    case HOST_MSG_NETMODE_CHANGE_DONE:
        OnChangeCurrentNetModeResult();
        return NS_OK;
    case HOST_MSG_CALL_STARTED:
    case HOST_MSG_VIDEO_CALL_STARTED:
        m_bInCall = true;
        // Cleared for the lock and set again when the call ends, so ShowWindow() goes back to the
        // first tab only after an unlock.
        m_bRefreshOnEnable = false;
        enableUI(false);
        return NS_OK;
    case HOST_MSG_CALL_ENDED:
        if (!m_pDeviceMgr)
            return NS_ERR_PRECONDITION;
        if (!m_pDeviceMgr->IsDeviceAvailable())
            return NS_OK;
        m_bInCall = false;
        m_bRefreshOnEnable = true;
        enableUI(true);
        return NS_OK;
    case HOST_MSG_MULTIMODE_STATUS:
        return onMultiModeStatus();
    default:
        return NS_OK;
    }
}

// Message 585: the device arrived or changed; the page is built again and
// the page-content receiver learns whether there is anything to show.
int CNetSettingUIService::onDeviceArrival()
{
    NS_TRACE();
    OnDestroy();
    m_bRefreshOnEnable = true;
    Init();
    // OnDestroy() dropped the old logic object through Release(), so the pointer must be checked
    // again after Init() before it is used.
    if (!m_pUILogicObject)
        return NS_OK;
    m_productType = m_pUILogicObject->GetProductType();
    m_bPageHasContent = m_productType == PRODUCT_TYPE_CDMA ? m_pUILogicObject->IsPageVisible(EN_PAGE_NETSELECT)
                                                           : m_pUILogicObject->IsPageVisible(EN_PAGE_NETTYPE)
                                                                 || m_pUILogicObject->IsPageVisible(EN_PAGE_NETSEARCH);
    if (!m_pNotifyService)
        return NS_OK;
    // A page already shown is told either way, with parameter 0. A page not yet shown is reported
    // only when it has no content, with parameter 1.
    if (m_bPageShown)
        postNotify(CLSID_PAGE_CONTENT_RECEIVER,
                   m_bPageHasContent ? HOST_MSG_PAGE_HAS_CONTENT : HOST_MSG_PAGE_NO_CONTENT, 0, 0);
    else if (!m_bPageHasContent)
        postNotify(CLSID_PAGE_CONTENT_RECEIVER, HOST_MSG_PAGE_NO_CONTENT, 1, 0);
    return NS_OK;
}

// Message 529: only the parameters 0 and 2 of lParam describe the page's
// dial-up lock; the page is locked and unlocked once per change.
int CNetSettingUIService::onDialupState(unsigned int state, unsigned int lParam)
{
    NS_TRACE();
    if (!m_pDeviceMgr)
        return NS_ERR_PRECONDITION;
    if (!m_pDeviceMgr->IsDeviceAvailable())
        return NS_OK;
    if (lParam != 0 && lParam != 2)
        return NS_OK;
    const bool busyState = state == 1 || state == 6 || state == 7 || state == 8;
    const bool idleState = state == 0 || state == 5 || state == 9;
    // Acts only on a change: states 1, 6, 0 in a row lock at 1, do nothing at 6 and unlock at 0.
    // States in neither list leave the lock alone.
    if (busyState && !m_bDialupBusy) {
        m_bDialupBusy = true;
        m_bRefreshOnEnable = false;
        enableUI(false);
    } else if (idleState && m_bDialupBusy) {
        m_bDialupBusy = false;
        m_bRefreshOnEnable = true;
        enableUI(true);
    }
    return NS_OK;
}

// Message 4102: rebuild the page when the multi-mode flag or the offered
// modes changed.
int CNetSettingUIService::onMultiModeStatus()
{
    NS_TRACE();
    if (m_pAdvancedDlg)
        m_pAdvancedDlg->close();
    m_pUILogicObject = NetSettingUILogic::GetInstance();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : m_pUILogicObject is null");
        return NS_OK;
    }
    // Until GetModuleName() has run there is no baseline to compare with.
    if (!m_bLogicCreated)
        return NS_OK;
    unsigned char status = 0;
    QList<_CARDMODE> modes;
    _CARDMODE mode = CARDMODE_UNKNOWN;
    if (m_pUILogicObject->GetMultiModeCardStatus(status, modes, mode) != NS_OK)
        status = 0;
    // The new readings are held in locals because the rebuild destroys the logic object they came
    // from; they become the baseline afterwards.
    if (status != m_lastMultiModeStatus || IsNetModeChanged(m_lastCardModes, modes)) {
        OnDestroy();
        m_bRefreshOnEnable = true;
        Init();
    }
    m_lastMultiModeStatus = status;
    m_lastCardModes = modes;
    return NS_OK;
}

bool CNetSettingUIService::IsNetModeChanged(QList<_CARDMODE>& before, QList<_CARDMODE>& after)
{
    NS_TRACE();
    // The order counts too: the same modes listed in another order are a change and lead to a
    // rebuild.
    return before != after;
}

void CNetSettingUIService::setLanguage()
{
    NS_TRACE();
    if (m_pMultiNetTab)
        SetMultiNetLanguage();
    if (m_productType == PRODUCT_TYPE_CDMA) {
        setLangCdma();
        return;
    }
    setLangWcdmaButton();
    setLangWcdmaRadioButton();
    setLangWcdmaOthers();
    updateWcdmaNetTypeSettings();
}

QString CNetSettingUIService::tr(const QString& key)
{
    NS_TRACE();
    // This member hides QObject::tr(), so an unqualified tr() in this class looks its key up
    // through Change under the plugin's context.
    return Change::tr(key, "NetSettingPlugin");
}

void CNetSettingUIService::Release()
{
    NS_TRACE();
    if (m_pUILogicObject) {
        // The signals are disconnected while the logic object still exists; connectLogicSignals()
        // uses the pointer without checking it.
        connectLogicSignals(false);
        NetSettingUILogic::Destroy();
        m_pUILogicObject = nullptr;
    }
    if (m_pInfoTimer) {
        disconnect(m_pInfoTimer, &QTimer::timeout, this, &CNetSettingUIService::onTimerOut);
        delete m_pInfoTimer;
        m_pInfoTimer = nullptr;
    }
    if (m_pRegisterThreadObject) {
        RegisterThread::Destroy();
        m_pRegisterThreadObject = nullptr;
    }
    if (m_pSetNetModeThreadObject) {
        SetNetModeThread::Destroy();
        m_pSetNetModeThreadObject = nullptr;
    }
}

void CNetSettingUIService::unSDKRegisterEvent()
{
    NS_TRACE();
    // Needs the logic object, so OnDestroy() calls this before Release(). In the other order it
    // would return here and the callbacks would stay registered.
    if (!m_pUILogicObject || !m_bCallbacksRegistered)
        return;
    m_pUILogicObject->UnRegisterCallbacks();
    m_bCallbacksRegistered = false;
}

// Tears the device part of the page down. The page's objects move between
// the page and the advanced dialog; their guarded pointers are null once
// whatever held them took them along, so each is deleted only while it
// still lives, and none is left dangling.
void CNetSettingUIService::OnDestroy()
{
    NS_TRACE();
    // Tabs removed while the page is torn down must not run the tab handlers.
    if (m_pTabWidget)
        disconnect(m_pTabWidget, nullptr, this, nullptr);
    unSDKRegisterEvent();
    Release();
    // The info dialog refuses to close by itself; it must not outlive the page.
    hideInfoDlg();
    DestroyMultiNetUI();
    m_bMultiModeCard = 0;
    m_bMultiNetTabCreated = false;
    m_bMultiNetRadiosCreated = false;
    // DestroyMultiNetUI took every tab page along, with what each owns
    // outside its widget tree; what is left belongs to the page itself.
    delete m_pEmptyLabel.data();
    // Deleting a null pointer does nothing, so a widget that already went with its parent needs no
    // check.
    delete m_pTabWidget.data();
    delete m_pWidgetMain.data();
    m_bDeviceInitDone = false;
}

void CNetSettingUIService::postNotify(const char* targetClsid, unsigned int id, unsigned int wParam,
                                      unsigned int lParam)
{
    NS_TRACE();
    // Without a notification service the message is dropped silently.
    if (m_pNotifyService)
        m_pNotifyService->PostNotify(QString::fromLatin1(targetClsid), id, wParam, lParam);
}

void CNetSettingUIService::connectLogicSignals(bool connectThem)
{
    NS_TRACE();
    using Logic = NetSettingUILogic;
    using Page = CNetSettingUIService;
    // One table serves both directions, so a signal added here is also disconnected by Release().
    const QList<QPair<void (Logic::*)(), void (Page::*)()>> pairs = {
        {&Logic::OperatorListChanged, &Page::onOperatorList},
        {&Logic::disableUI, &Page::disableNetSettingUI},
        {&Logic::enableUI, &Page::enableNetSettingUI},
        {&Logic::onNetworkServiceAvailable, &Page::onNetworkAvailable},
        {&Logic::onNetworkServiceDisable, &Page::onNetworkDisable},
    };
    for (const auto& pair : pairs) {
        // The unique flag keeps a repeated call from making a slot run twice per signal. The
        // automatic type queues a signal emitted on another thread, so the slot runs on the page's
        // own thread, where widgets may be touched.
        if (connectThem)
            connect(m_pUILogicObject, pair.first, this, pair.second,
                    Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection));
        else
            disconnect(m_pUILogicObject, pair.first, this, pair.second);
    }
}
