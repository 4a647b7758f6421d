// Life cycle of the network-settings logic, the library callbacks, the
// device-state queries, the feature switches and the host settings.
#include "NetSettingUILogic.h"

#include "CommonUtils.h"
#include "NetSettingLog.h"
#include "NetSettingSingleton.h"
#include "NetSettingThreadCheck.h"
#include "NetSettingUILogicRecords.h"
#include "SiblingInterfaces.h"
#include "StatusBarOpListParse.h"

#include <QPointer>

#include <cstring>
#include <mutex>

namespace
{
NetSettingUILogic* g_pNetSettingUILogic = nullptr;

// The library calls the callbacks on a thread of its own while the GUI thread
// may be destroying the logic. A callback holds this lock for as long as it
// uses the instance, and Destroy takes it before it clears the pointer, so a
// callback either finishes first or finds no instance. Init reloads what the
// callbacks read under the same lock.
std::mutex g_instanceMutex;

enum
{
    DEVICE_EVENT_FIRST = 6000,
    DEVICE_EVENT_LAST = 6017,
    DEVICE_EVENT_SECOND_FIRST = 6500,
    DEVICE_EVENT_SECOND_LAST = 6501,
    DEVICE_EVENT_THIRD_FIRST = 6600,
    DEVICE_EVENT_THIRD_LAST = 6615,
    NETWORK_EVENT_LAST = 13
};

bool isAcceptedDeviceEvent(int event)
{
    return (event >= DEVICE_EVENT_FIRST && event <= DEVICE_EVENT_LAST)
           || (event >= DEVICE_EVENT_SECOND_FIRST && event <= DEVICE_EVENT_SECOND_LAST)
           || (event >= DEVICE_EVENT_THIRD_FIRST && event <= DEVICE_EVENT_THIRD_LAST);
}

_KORV_ST_PLMNTYPE initialPlmn(unsigned char accessTech)
{
    _KORV_ST_PLMNTYPE plmn = NetSettingRecords::zeroed<_KORV_ST_PLMNTYPE>();
    strcpy(plmn.szNumeric, "0");
    strcpy(plmn.szShortName, "0");
    plmn.ucAccessTech = accessTech;
    return plmn;
}
}

NetSettingUILogic* NetSettingUILogic::GetInstance()
{
    std::lock_guard<std::mutex> locker(g_instanceMutex);
    return NetSettingSingleton::obtain(g_pNetSettingUILogic, [] { return new NetSettingUILogic; });
}

NetSettingUILogic::NetSettingUILogic()
    : QObject(nullptr),
      m_pNetSettingConfigParse(nullptr),
      m_pOpListParse(nullptr),
      m_bandList(),
      m_lteBandList(),
      m_lteOrderList(),
      m_bandSource(EN_CONFIGTYPE_COMMON),
      m_lteBandSource(EN_CONFIGTYPE_COMMON),
      m_lteOrderSource(EN_CONFIGTYPE_COMMON),
      m_netConfig(),
      m_netConfigEx(),
      m_lteCapacity(),
      m_netModeConfigEx(),
      m_stPlmnToRegister(initialPlmn(0)),
      m_stCurrentPlmn(initialPlmn(1)),
      m_regNetConfig(),
      m_regNetConfigEx(),
      m_savedNetConfigEx(),
      m_bRegNetConfigExRead(false),
      m_bSavedNetConfigExRead(false)
{
    NS_LOG("%s: %s : %s : entered");
}

NetSettingUILogic::~NetSettingUILogic()
{
    NS_LOG("%s: %s : %s : entered");
    if (m_pNetSettingConfigParse) {
        NetSettingConfigParse::Destroy();
        m_pNetSettingConfigParse = nullptr;
    }
    m_pOpListParse = nullptr;
}

void NetSettingUILogic::Destroy()
{
    NS_TRACE();
    NetSettingUILogic* instance = nullptr;
    {
        std::lock_guard<std::mutex> locker(g_instanceMutex);
        instance = g_pNetSettingUILogic;
    }
    if (instance) {
        instance->releaseBandLists({&instance->m_bandList, &instance->m_lteBandList, &instance->m_lteOrderList});
        instance->releasePnnList();
    }
    RegisterThread::Destroy();
    SetNetModeThread::Destroy();
    {
        std::lock_guard<std::mutex> locker(g_instanceMutex);
        g_pNetSettingUILogic = nullptr;
    }
    // No callback can reach the instance any more: delete it unlocked.
    delete instance;
}

void stopWorker(QThread* worker, WorkerStop when, const std::function<void()>& askToStop)
{
    if (worker->isRunning()) {
        if (when == WorkerStop::AtOnce)
            askToStop();
        CommonUtils::WaitForThreadToStop(worker, kWorkerStopLimit);
        if (worker->isRunning() && when == WorkerStop::AfterLimit) {
            NS_WARN("%s : %s : %s : worker still running, ending it");
            askToStop();
        }
        worker->wait();
    }
    // The worker has ended (now or before): the caller may delete it and
    // whatever its run() read.
    NetSettingThreadCheck::threadJoined(worker);
}

int NetSettingUILogic::Init()
{
    NS_TRACE();
    // The callbacks read the configuration and the SIM's names on the
    // library's thread; a reload must not change them under a callback.
    std::unique_lock<std::mutex> locker(g_instanceMutex);
    m_pNetSettingConfigParse = NetSettingConfigParse::GetInstance();
    if (!m_pNetSettingConfigParse) {
        NS_WARN("%s: %s : %s : Failed to get instance");
        return NS_ERR_PRECONDITION;
    }
    if (!m_pNetSettingConfigParse->LoadFile(QStringLiteral("NetSettingConfig.xml")))
        NS_WARN("%s: %s : %s : Failed to load file");
    if (m_pNetSettingConfigParse->IdentityReadFailed())
        ++m_cardReadFailures;
    m_pOpListParse = StatusBarOpListParse::GetInstance();
    if (!m_pOpListParse)
        NS_WARN("%s: %s : %s : Failed to get instance");
    populatePNNInfo();
    m_strImsiRoam = QStringLiteral("IMSIROAM");
    m_strRoamingCheck = QStringLiteral("ROAMINGCHECK");
    m_strEnable = QStringLiteral("enable");
    m_strTrue = QStringLiteral("true");
    m_strFalse = QStringLiteral("false");
    m_strAutoDialOnStart = QStringLiteral("AUTODIALONSTART");
    m_strCheckbox = QStringLiteral("checkbox");
    m_strOne = QStringLiteral("1");
    return NS_OK;
}

int NetSettingUILogic::RegisterCallbacks()
{
    NS_TRACE();
    int result = NS_OK;
    if (NS_SDK(KORV_NetSrv_RegisterNetSrvEvent(OnNetSrvEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_RegisterNetSrvEventreturned error");
        result = NS_ERR_DEVICE_CALL;
    }
    if (NS_SDK(KORV_DevSrv_RegisterDevInitEventCallback(OnDevMgrInitEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_DevSrv_RegisterDevInitEventCallbackreturned error");
        result = NS_ERR_DEVICE_CALL;
    }
    if (NS_SDK(KORV_DevSrv_RegisterDevMgrCallback(OnDevMgrEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_DevSrv_RegisterDevMgrCallback returned error");
        result = NS_ERR_DEVICE_CALL;
    }
    return result;
}

int NetSettingUILogic::UnRegisterCallbacks()
{
    NS_TRACE();
    int result = NS_OK;
    if (NS_SDK(KORV_NetSrv_UnRegisterNetSrvEvent(OnNetSrvEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_UnRegisterNetSrvEventreturned error");
        result = NS_ERR_DEVICE_CALL;
    }
    if (NS_SDK(KORV_DevSrv_UnRegisterDevInitEventCallback(OnDevMgrInitEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_DevSrv_UnRegisterDevInitEventCallbackreturned error");
        result = NS_ERR_DEVICE_CALL;
    }
    if (NS_SDK(KORV_DevSrv_UnRegisterDevMgrCallback(OnDevMgrEventNetSettingsCB)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_DevSrv_UnRegisterDevMgrCallback returned error");
        result = NS_ERR_DEVICE_CALL;
    }
    return result;
}

// On the logic's own thread the slots run at once and may destroy the
// logic; there the lock is released first, which is safe because Destroy
// runs on that same thread and cannot overlap. From another thread the
// signal is queued for the GUI thread; the queue is the callback's last use
// of the instance.
int NetSettingUILogic::emitFromCallback(std::unique_lock<std::mutex>& locker, PageSignal signal)
{
    if (thread() == QThread::currentThread()) {
        locker.unlock();
        emit(this->*signal)();
        return 1;
    }
    queueSignal(signal);
    return 1;
}

// A card that comes and goes, or repeats its events, faster than the GUI
// thread rebuilds the page would queue work without bound. So the signals
// wait here, each kind at most once: a signal already waiting is moved to
// the end instead of being queued again. Each signal's slot works from
// what it reads when it runs (the card, the operator list) and undoes what
// an earlier signal of its kind did, so the page ends as if it had handled
// every signal in turn: after "removed, ready, removed, ready" it is
// disabled once and rebuilt once, in that order. Only the first signal
// into an empty queue posts the call that sends them.
void NetSettingUILogic::queueSignal(PageSignal signal)
{
    std::lock_guard<std::mutex> lock(m_queuedSignalsMutex);
    const bool idle = m_queuedSignals.isEmpty();
    if (m_queuedSignals.removeOne(signal))
        NS_LOG("%s : %s : %s : folded into the waiting one");
    m_queuedSignals.append(signal);
    // Called by name, so that Qt builds the call inside its own library: a
    // functor would reach the GUI thread through Qt's queue alone, which
    // locks out of the thread checker's sight. A deleted logic drops it.
    if (idle)
        QMetaObject::invokeMethod(this, "sendQueuedSignals", Qt::QueuedConnection);
}

void NetSettingUILogic::sendQueuedSignals()
{
    NS_TRACE();
    QVector<PageSignal> waiting;
    {
        std::lock_guard<std::mutex> lock(m_queuedSignalsMutex);
        waiting.swap(m_queuedSignals);
    }
    // A slot may destroy the logic: the rest then has no receiver.
    const QPointer<NetSettingUILogic> self(this);
    for (PageSignal signal : qAsConst(waiting)) {
        emit(this->*signal)();
        if (!self)
            return;
    }
}

int NetSettingUILogic::onDeviceEvent(int event, bool deviceManagerCallback)
{
    NS_LOG("%s : %s : %s : event %d", event);
    if (!isAcceptedDeviceEvent(event))
        return 0;
    std::unique_lock<std::mutex> locker(g_instanceMutex);
    NetSettingUILogic* logic = g_pNetSettingUILogic;
    if (!logic)
        return 1;
    if (event == KORV_EVENT_DEV_DEVICE_INIT_FINISH) {
        if (logic->IsDeviceStatusReady()) {
            NS_LOG("%s : %s : %s : recieved KORV_EVENT_DEV_DEVICE_INIT_FINISH");
            return logic->emitFromCallback(locker, &NetSettingUILogic::enableUI);
        }
        NS_LOG("%s : %s : %s : recieved %d", event);
        return logic->emitFromCallback(locker, &NetSettingUILogic::disableUI);
    }
    if (event == KORV_EVENT_DEV_DEVICE_REMOVED && deviceManagerCallback) {
        NS_LOG("%s : %s : %s : recieved %d", event);
        return logic->emitFromCallback(locker, &NetSettingUILogic::disableUI);
    }
    return 1;
}

int NetSettingUILogic::OnDevMgrInitEventNetSettingsCB(int event, void* /*data*/)
{
    NS_TRACE();
    return onDeviceEvent(event, false);
}

int NetSettingUILogic::OnDevMgrEventNetSettingsCB(int event, void* /*data*/)
{
    NS_TRACE();
    return onDeviceEvent(event, true);
}

int NetSettingUILogic::OnNetSrvEventNetSettingsCB(int event, void* data)
{
    NS_TRACE();
    if (!data || static_cast<unsigned int>(event) > NETWORK_EVENT_LAST)
        return 0;
    std::unique_lock<std::mutex> locker(g_instanceMutex);
    NetSettingUILogic* logic = g_pNetSettingUILogic;
    if (!logic)
        return 1;
    switch (event) {
    case EVENT_NETSRV_PLMN_ALL:
        NS_LOG("%s : %s : %s : recieved EVENT_NETSRV_PLMN_ALL");
        if (logic->constructOpList(data) == 0)
            return logic->emitFromCallback(locker, &NetSettingUILogic::OperatorListChanged);
        return 1;
    case EVENT_SRV_MS_AVAILABLE:
        NS_LOG("%s : %s : %s : recieved EVENT_SRV_MS_AVAILABLE");
        return logic->emitFromCallback(locker, &NetSettingUILogic::onNetworkServiceAvailable);
    case EVENT_SRV_MS_UNAVAILABLE:
    case EVENT_SRV_MS_NO_SERVICE:
        NS_LOG("%s : %s : %s : recieved EVENT_SRV_MS_UNAVAILABLE");
        return logic->emitFromCallback(locker, &NetSettingUILogic::onNetworkServiceDisable);
    default:
        NS_LOG("%s : %s : %s : event ignored");
        return 1;
    }
}

// ---- device state -------------------------------------------------------------

bool NetSettingUILogic::IsDeviceStatusReady()
{
    NS_TRACE();
    int status = 0;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetDevStatus(&status))))
        return false;
    if (status == KORV_DEV_STATUS_READY)
        return true;
    NS_LOG("%s : %s : %s : Device Not ready, value is %d", status);
    return false;
}

bool NetSettingUILogic::IsSimAvailable()
{
    NS_TRACE();
    int status = 0;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetSimStatus(&status))))
        return false;
    if (status == KORV_SIM_STATUS_NONE) {
        NS_LOG("%s : %s : %s : SimState Not availabel");
        return false;
    }
    return true;
}

bool NetSettingUILogic::IsSimStatusReady()
{
    NS_TRACE();
    int status = 0;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetSimStatus(&status))))
        return false;
    if (status == KORV_SIM_STATUS_READY)
        return true;
    NS_LOG("%s : %s : %s : Sim Not availabel");
    return false;
}

bool NetSettingUILogic::IsPinStatusReady()
{
    NS_TRACE();
    IDeviceMgr* deviceMgr = CommonUtils::GetDeviceMgrPlugin();
    return deviceMgr && deviceMgr->IsPinReady();
}

bool NetSettingUILogic::IsCardLocked()
{
    NS_TRACE();
    unsigned char lock = 0;
    unsigned char unused1 = 0;
    unsigned char unused2 = 0;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetCardLockStatus(&lock, &unused1, &unused2))))
        return false;
    return lock == KORV_CARD_LOCKED;
}

// True when the radio is switched off (either state not 1).
bool NetSettingUILogic::IsRFSwitchEnabled()
{
    NS_TRACE();
    _KORV_ST_RFSWITCH rf = NetSettingRecords::zeroed<_KORV_ST_RFSWITCH>();
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetRFSwitch(&rf))))
        return false;
    return !(rf.swState == 1 && rf.hwState == 1);
}

bool NetSettingUILogic::IsNetConnected()
{
    NS_TRACE();
    _KORV_ST_CONNECTION* list = nullptr;
    int count = 0;
    if (!cardAnswered(NS_SDK(KORV_NetConnectSrv_GetConnectionStatus(&list, &count))))
        return false;
    const bool connected = count != 0;
    if (connected)
        NS_LOG("%s : %s : %s : Get ConnectState as Connected");
    if (list)
        NS_SDK(KORV_NetConnectSrv_ReleaseConnectionStatus(list));
    return connected;
}

// Calls are learnt from the call-UI plugin, not from the card.
bool NetSettingUILogic::IsCalling()
{
    NS_TRACE();
    return false;
}

bool NetSettingUILogic::IsVideoCalling()
{
    NS_TRACE();
    return false;
}

_KORV_EN_PRODUCT_TYPE NetSettingUILogic::GetProductType()
{
    NS_TRACE();
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetProductType(&type)))) {
        NS_WARN("<======== %s: %s: %s: KORV_DevSrv_GetProductType failed");
        return PRODUCT_TYPE_UNKNOWN;
    }
    return NetSettingRecords::knownProductType(type);
}

bool NetSettingUILogic::isMultiModeCard()
{
    unsigned char multiMode = 0;
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetMultiModeCardStatus(&multiMode, nullptr, nullptr, nullptr)))) {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetMultiModeCardStatus returned Failed");
        return false;
    }
    return multiMode != 0;
}

// Every read of the card's state goes through here, so that the page can
// tell whether anything it built on was not read: it then writes nothing
// on its own.
bool NetSettingUILogic::cardAnswered(int result)
{
    if (result == 0)
        return true;
    ++m_cardReadFailures;
    return false;
}

// ---- feature switches and page visibility -------------------------------------

namespace
{
// Whether `key` is listed in `table` with a non-zero value; a missing key is
// logged when `logMiss` is set.
bool isListedVisible(const QHash<QString, int>& table, const QString& key, bool logMiss)
{
    const auto it = table.constFind(key);
    if (it != table.constEnd())
        return it.value() != 0;
    if (logMiss)
        NS_LOG("%s : %s : %s : item not found");
    return false;
}
}

bool NetSettingUILogic::IsPageVisible(_EN_PAGE page)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return false;
    QString key;
    switch (page) {
    case EN_PAGE_NETTYPE:
        key = QStringLiteral("NetType");
        break;
    case EN_PAGE_NETSEARCH:
        key = QStringLiteral("NetSearch");
        break;
    case EN_PAGE_NETSELECT:
        key = QStringLiteral("NetSelect");
        break;
    default:
        return false;
    }
    return isListedVisible(m_pNetSettingConfigParse->GetPageList(), key, true);
}

bool NetSettingUILogic::IsPageVisibleEx(_KORV_EN_PRODUCT_TYPE type, QString pageName)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return false;
    switch (NetSettingRecords::rawValue(type)) {
    case PRODUCT_TYPE_WCDMA:
        return isListedVisible(m_pNetSettingConfigParse->GetWCDMAVisiblePage(), pageName, true);
    case PRODUCT_TYPE_CDMA:
        return isListedVisible(m_pNetSettingConfigParse->GetCDMAVisiblePage(), pageName, true);
    case PRODUCT_TYPE_TDSCDMA:
        return isListedVisible(m_pNetSettingConfigParse->GetTDCDMAVisiblePage(), pageName, true);
    default:
        return false;
    }
}

bool NetSettingUILogic::IsBandVisible()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return false;
    return isListedVisible(m_pNetSettingConfigParse->GetPageList(), QStringLiteral("BandVisible"), false);
}

QHash<QString, int> NetSettingUILogic::GetWCDMAFunctionValueList()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : m_pNetSettingConfigParse is null");
        return QHash<QString, int>();
    }
    if (isMultiModeCard())
        return m_pNetSettingConfigParse->GetWCDMAFunction();
    return m_pNetSettingConfigParse->GetFunctionsList();
}

// ---- host settings ----------------------------------------------------------------

namespace
{
void writeHostSetting(const QString& section, const QString& key, const QString& value)
{
    auto utf16 = [](const QString& text) { return reinterpret_cast<const unsigned short*>(text.utf16()); };
    if (NS_SDK(KORV_SetSettings(utf16(section), utf16(key), utf16(value))) != 0)
        NS_WARN("<======== %s : %s : %s : KORV_SetSettings returned error ");
}
}

bool NetSettingUILogic::IsRoamCheckFeatureEnabled()
{
    NS_TRACE();
    return CommonUtils::GetSettings(m_strRoamingCheck, m_strEnable) == m_strOne;
}

bool NetSettingUILogic::IsAutoDialOnStartFeatureEnabled()
{
    NS_TRACE();
    return CommonUtils::GetSettings(m_strAutoDialOnStart, m_strCheckbox) == m_strOne;
}

bool NetSettingUILogic::IsRoamCheckEnabled()
{
    NS_TRACE();
    const QString value = CommonUtils::GetSettings(m_strImsiRoam, m_strEnable);
    return !(value == m_strFalse || value == QLatin1String("0"));
}

bool NetSettingUILogic::IsAutoDialOnStartEnabled()
{
    NS_TRACE();
    const QString value = CommonUtils::GetSettings(m_strAutoDialOnStart, m_strEnable);
    return value == m_strTrue || value == m_strOne;
}

void NetSettingUILogic::SaveRoamCheckSetting(bool on)
{
    NS_TRACE();
    writeHostSetting(m_strImsiRoam, m_strEnable, on ? m_strTrue : m_strFalse);
}

void NetSettingUILogic::SaveDialupCheckSetting(bool on)
{
    NS_TRACE();
    writeHostSetting(m_strAutoDialOnStart, m_strEnable, on ? m_strTrue : m_strFalse);
}
