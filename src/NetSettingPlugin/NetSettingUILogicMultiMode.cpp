// Network mode of a multi-mode card: its status, the mode derived from the
// card's acquisition order, and the worker that writes a new mode and waits
// for the host to report the end of the change.
#include "NetSettingUILogic.h"

#include "CommonUtils.h"
#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingSingleton.h"
#include "NetSettingThreadCheck.h"
#include "NetSettingTimings.h"
#include "NetSettingUILogicRecords.h"

#include <chrono>
#include <memory>
#include <new>

using namespace CardCodes;

namespace
{
const int INITIAL_MODE_CAPACITY = 10;

// The two words at offsets 264 and 268 of a mode change's record.
const unsigned int MODE_CHANGE_WORD_264 = 2;
const unsigned int MODE_CHANGE_WORD_268 = 4;

std::unique_ptr<int[]> modeArray(int count)
{
    return std::unique_ptr<int[]>(new (std::nothrow) int[size_t(count)]());
}

bool isCardMode(int value)
{
    return value >= CARDMODE_GLOBAL && value <= CARDMODE_LTE;
}

// The mode a multi-mode card works in under `code`.
_CARDMODE modeOfOrderCode(const QString& code)
{
    const auto contains = [&code](const char* part) { return code.contains(QLatin1String(part)); };
    const auto is = [&code](const char* whole) { return code == QLatin1String(whole); };
    if (contains(kOrderEvdo) || contains(kOrderCdma1x)) {
        QString rest = code;
        rest.remove(QLatin1String(kOrderCdma1x));
        rest.remove(QLatin1String(kOrderEvdo));
        // CDMA together with any other technology is the global mode.
        if (!rest.isEmpty())
            return CARDMODE_GLOBAL;
    }
    if (is(kOrderAuto))
        return CARDMODE_GLOBAL;
    if (contains(kOrderLte))
        return CARDMODE_LTE;
    if (contains(kOrder3G))
        return CARDMODE_WCDMA;
    if (contains(kOrder2G))
        return CARDMODE_GSM;
    if (contains(kOrderEvdo) || contains(kOrderCdma1x))
        return CARDMODE_CDMA;
    if (is(kOrderTdscdma))
        return CARDMODE_TD_SCDMA;
    if (is(kOrderWimax))
        return CARDMODE_WIMAX;
    return CARDMODE_UNKNOWN;
}

// The order code written to switch to `mode`; `acqOrders` are the device's
// order codes as GetCurrentAcqorders gives them.
QString orderCodeOfMode(int mode, const QString& acqOrders)
{
    const bool has2G = acqOrders.contains(QLatin1String(kOrder2G));
    const bool has3G = acqOrders.contains(QLatin1String(kOrder3G));
    const auto code = [](const char* text) { return QString::fromLatin1(text); };
    switch (mode) {
    case CARDMODE_GLOBAL:
        return code(kOrderAuto);
    case CARDMODE_GSM:
        return code(kOrder2G);
    case CARDMODE_CDMA:
        return code(kOrderCdmaHybrid);
    case CARDMODE_WCDMA:
        return code(has2G ? kOrder3GFirst : kOrder3G);
    case CARDMODE_TD_SCDMA:
        return code(kOrderTdscdma);
    case CARDMODE_WIMAX:
        return code(kOrderWimax);
    case CARDMODE_LTE:
        return code(has2G && has3G ? kOrderLteFirst : kOrderLte);
    default:
        return code(kOrderNone);
    }
}
}

// A first array too small is replaced by one of the size the library names
// through `count`, and the status is asked for again.
int NetSettingUILogic::readMultiModeStatus(unsigned char& flag, std::unique_ptr<int[]>& array, int& capacity,
                                           int& count, int& current)
{
    NS_TRACE();
    capacity = INITIAL_MODE_CAPACITY;
    count = capacity;
    array = modeArray(capacity);
    if (!array) {
        NS_WARN("%s : %s : %s : KORV_DevSrv_GetMultiModeCardStatus returned Error. !");
        return NS_ERR_PRECONDITION;
    }
    const int answer = NS_SDK(KORV_DevSrv_GetMultiModeCardStatus(&flag, array.get(), &count, &current));
    if (answer == 0)
        return NS_OK;
    if (count <= 0) {
        NS_WARN("%s : %s : %s : KORV_DevSrv_GetMultiModeCardStatus returned Error. !");
        cardAnswered(answer);
        return NS_ERR_PRECONDITION;
    }
    capacity = count;
    array = modeArray(capacity);
    if (!array) {
        NS_WARN("%s : %s : %s : KORV_DevSrv_GetMultiModeCardStatus returned Error. !");
        return NS_ERR_PRECONDITION;
    }
    if (!cardAnswered(NS_SDK(KORV_DevSrv_GetMultiModeCardStatus(&flag, array.get(), &count, &current)))) {
        NS_WARN("%s : %s : %s : KORV_DevSrv_GetMultiModeCardStatus returned error. Get mode list failed ");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}

int NetSettingUILogic::GetMultiModeCardStatus(unsigned char& isMultiMode, QList<_CARDMODE>& modes,
                                              _CARDMODE& currentMode)
{
    NS_TRACE();
    unsigned char flag = 0;
    int current = CARDMODE_UNKNOWN;
    int capacity = 0;
    int count = 0;
    std::unique_ptr<int[]> array;
    const int read = readMultiModeStatus(flag, array, capacity, count, current);
    if (read != NS_OK)
        return read;
    isMultiMode = flag;
    // Never read past the array, and hand out only real modes: the page
    // indexes its mode names by them.
    const int written = qBound(0, count, capacity);
    for (int i = 0; i < written; ++i) {
        if (isCardMode(array[i]))
            modes.append(static_cast<_CARDMODE>(array[i]));
        else
            NS_WARN("%s : %s : %s : ignored mode %d", array[i]);
    }
    currentMode = isCardMode(current) ? static_cast<_CARDMODE>(current) : CARDMODE_UNKNOWN;
    if (modes.isEmpty()) {
        NS_WARN("<======== %s : %s : %s : KORV_DevSrv_GetMultiModeCardStatus returned Error");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}

int NetSettingUILogic::GetCurrentNetMode(_CARDMODE& mode)
{
    NS_TRACE();
    int result = NS_OK;
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    if (!readNetConfigEx(record))
        result = NS_ERR_DEVICE_CALL;
    mode = modeOfOrderCode(NetSettingRecords::orderCode(record));
    if (mode == CARDMODE_UNKNOWN)
        result = NS_ERR_DEVICE_CALL;
    return result;
}

int NetSettingUILogic::GetCurrentAcqorders(QString& acqOrders)
{
    NS_TRACE();
    acqOrders.clear();
    QMap<QString, QString> bands;
    QMap<QString, QString> lteBands;
    QMap<QString, QString> orders;
    const int result = GetBandListEX(&bands, &lteBands, &orders);
    if (result != NS_OK) {
        NS_WARN("<======== %s : %s : %s : GetBandListEX returned failure");
        return result;
    }
    for (auto it = orders.constBegin(); it != orders.constEnd(); ++it) {
        if (it.key() != QLatin1String(kOrderAuto) && it.key() != QLatin1String(kOrderNone))
            acqOrders += it.key();
    }
    return NS_OK;
}

int NetSettingUILogic::SetCurrentNetMode(_CARDMODE mode)
{
    NS_TRACE();
    SetNetModeThread* worker = SetNetModeThread::GetInstance();
    // The worker copies the record while it runs; a second change started
    // meanwhile could not be written anyway.
    if (worker && worker->isRunning()) {
        NS_WARN("%s : %s : %s : a network mode change is still pending");
        return NS_OK;
    }
    // An earlier run has ended: the record is the logic's alone again.
    if (worker)
        NetSettingThreadCheck::threadJoined(worker);
    const int raw = NetSettingRecords::rawValue(mode);
    QString acqOrders;
    if (raw == CARDMODE_WCDMA || raw == CARDMODE_LTE)
        GetCurrentAcqorders(acqOrders);
    m_netModeConfigEx = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    NetSettingRecords::setOrderCode(m_netModeConfigEx, orderCodeOfMode(raw, acqOrders));
    m_netModeConfigEx.band = NetSettingRecords::kAnyBand;
    m_netModeConfigEx.ulParam1 = MODE_CHANGE_WORD_264;
    m_netModeConfigEx.ulParam2 = MODE_CHANGE_WORD_268;
    m_netModeConfigEx.lteBand = NetSettingRecords::kAnyBand;
    if (worker)
        worker->start(QThread::InheritPriority);
    return NS_OK;
}

// ---- the mode-change worker -------------------------------------------------------

SetNetModeThread* SetNetModeThread::m_pSetNetModeThread = nullptr;

SetNetModeThread::SetNetModeThread() : QThread(nullptr) {}

SetNetModeThread* SetNetModeThread::GetInstance()
{
    NS_TRACE();
    return NetSettingSingleton::obtain(m_pSetNetModeThread, [] { return new SetNetModeThread; });
}

void SetNetModeThread::Destroy()
{
    NS_TRACE();
    SetNetModeThread* worker = m_pSetNetModeThread;
    if (!worker)
        return;
    // The stop request, unlike a plain wake-up, also reaches a worker that is
    // not waiting yet; the write itself may still be under way.
    stopWorker(worker, WorkerStop::AtOnce, [worker] {
        const std::lock_guard<std::mutex> locker(worker->m_mutex);
        worker->m_bStopRequested = true;
        worker->WakeupThread();
    });
    delete m_pSetNetModeThread;
    m_pSetNetModeThread = nullptr;
}

void SetNetModeThread::WakeupThread()
{
    NS_TRACE();
    m_waitCondition.notify_all();
}

void SetNetModeThread::run()
{
    NS_TRACE();
    CommonUtils::ThreadCountInc(QStringLiteral(__FILE__), QStringLiteral("run"));
    // The logic outlives the worker: its tear-down ends the worker first.
    const _KORV_ST_NETCONFIGURATIONEX record = NetSettingUILogic::GetInstance()->m_netModeConfigEx;
    const bool written = NS_SDK(KORV_NetSrv_SetNetConfigurationEx(record)) == 0;
    if (!written)
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetNetConfigurationEx returned error");
    {
        std::unique_lock<std::mutex> locker(m_mutex);
        if (!m_bStopRequested)
            m_waitCondition.wait_for(locker, std::chrono::milliseconds(NetSettingTimings::current().netModeWaitMs));
    }
    emit SetCurrentNetModeResult(written);
    CommonUtils::ThreadCountDec(QStringLiteral(__FILE__), QStringLiteral("run"));
    NetSettingThreadCheck::threadEnds(this);
}
