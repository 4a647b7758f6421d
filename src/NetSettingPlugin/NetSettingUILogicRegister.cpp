// Network registration: automatic, manual (prepared here on the GUI thread)
// and the worker that selects the network and waits for the card to
// register on it.
#include "NetSettingUILogic.h"

#include "CommonUtils.h"
#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingSingleton.h"
#include "NetSettingThreadCheck.h"
#include "NetSettingTimings.h"
#include "NetSettingUILogicRecords.h"

#include <QElapsedTimer>
#include <mutex>

#include <cstring>

using NetSettingRecords::fieldBytes;
using NetSettingRecords::orderCode;
using NetSettingRecords::setOrderCode;
using NetSettingRecords::zeroed;

// Registers the card on a network. AutoReg hands the choice to the card and returns, while
// ManualReg and ProcessWithRegistered prepare a target, store it in m_stPlmnToRegister and start
// the single RegisterThread. That worker copies the target, selects it and polls until the card is
// registered on it or the time limit ends. While m_attemptRunning is set,
// refuseRegistrationRequest turns new manual requests away, so the target cannot change under the
// worker. The outcome arrives through the registerResult signal; the return values of the starting
// methods tell only how the preparation went.
RegisterThread* RegisterThread::m_pRegisterThread = nullptr;

using namespace CardCodes;

namespace
{
const unsigned char kNoAccessTech = 1;

// The numeric code as text, also the key of the two name tables. fieldBytes stops at the end of
// the array, so a code that fills the field without a NUL is read no further.
QString codeOf(const _KORV_ST_PLMNTYPE& network)
{
    return QString::fromLatin1(fieldBytes(network.szNumeric, sizeof network.szNumeric));
}

// A network record that selects `code` (at most 7 characters) with no
// particular access technology.
_KORV_ST_PLMNTYPE networkRecord(const QString& code)
{
    _KORV_ST_PLMNTYPE network = zeroed<_KORV_ST_PLMNTYPE>();
    network.ucAccessTech = kNoAccessTech;
    // A longer code is cut, not refused. The last byte keeps its zero from zeroed(), so the field
    // ends in NUL.
    const QByteArray bytes = code.toLatin1().left(int(sizeof network.szNumeric) - 1);
    memcpy(network.szNumeric, bytes.constData(), size_t(bytes.size()));
    return network;
}

// Reads the card's current network and registration mode; a failed read
// changes neither.
bool readCurrentNetwork(_KORV_ST_PLMNTYPE& network, int* mode = nullptr)
{
    // The library writes into local copies; whatever a failing call leaves in them does not reach
    // the caller.
    _KORV_ST_PLMNTYPE read = zeroed<_KORV_ST_PLMNTYPE>();
    int readMode = KORV_REGMODE_AUTO;
    if (NS_SDK(KORV_NetSrv_GetCurPlmn(&readMode, &read)) != 0)
        return false;
    network = read;
    if (mode)
        *mode = readMode;
    return true;
}

// Keeps the names the card reports for its current network, so that the
// naming of that network can use them.
void rememberNames(QHash<QString, QString>& shortNames, QHash<QString, QString>& longNames, std::mutex& mutex,
                   const _KORV_ST_PLMNTYPE& network)
{
    const QString code = codeOf(network);
    const QString shortName = QString::fromLatin1(fieldBytes(network.szShortName, sizeof network.szShortName));
    const QString longName = QString::fromLatin1(fieldBytes(network.szLongName, sizeof network.szLongName));
    // The texts are converted before the lock is taken, so it covers just the two inserts. An
    // insert replaces the name stored earlier for the same code, even by an empty one.
    std::lock_guard<std::mutex> lock(mutex);
    shortNames.insert(code, shortName);
    longNames.insert(code, longName);
}

// The suffix GetRegistrationData puts behind a network name. separate2G3G searches operator names
// for the same suffixes to tell their technology, so both must use the same constants.
const char* suffixFor(int accessTech)
{
    switch (accessTech) {
    case KORV_ACT_GSM:
        return kSuffix2G;
    case KORV_ACT_UTRAN:
        return kSuffix3G;
    case KORV_ACT_EUTRAN:
        return kSuffixLte;
    default:
        return "";
    }
}
}

int NetSettingUILogic::AutoReg()
{
    NS_TRACE();
    // In automatic mode the record names no network: its code is empty.
    const _KORV_ST_PLMNTYPE anyNetwork = zeroed<_KORV_ST_PLMNTYPE>();
    if (NS_SDK(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_AUTO, anyNetwork)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SelectCurPlmn returned Error");
        return NS_ERR_DEVICE_CALL;
    }
    // Tells that the card took the request, not that it has registered; nothing here waits for
    // that.
    return NS_OK;
}

// Registers on row `index` of the operator list as it stands now. A failed separate2G3G does not
// hold the attempt back: the worker starts all the same, and the error code is returned beside it.
int NetSettingUILogic::ManualReg(int index)
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    if (index < 0)
        return NS_ERR_INVALID_INPUT;
    if (const int refused = refuseRegistrationRequest())
        return refused;

    // Keeps the network in use before the attempt. A failed read is just logged, and
    // m_stCurrentPlmn then holds its earlier value.
    if (!readCurrentNetwork(m_stCurrentPlmn))
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetCurPlmn failed");

    ST_PLMN_INFO row;
    bool listed = false;
    {
        // The range check and the copy share one lock, so the list cannot shrink between them.
        // Everything after works on the copy, and no card call is made under the lock.
        std::lock_guard<std::mutex> lock(m_opListMutex);
        listed = index < m_vecOperatorList.size();
        if (listed)
            row = m_vecOperatorList.at(index);
    }
    if (!listed) {
        NS_WARN("%s : %s : %s : invalid input");
        return NS_ERR_INVALID_INPUT;
    }

    _KORV_ST_PLMNTYPE network = networkRecord(row.strOpCode);
    int result = NS_OK;
    QHash<QString, int> switches = GetWCDMAFunctionValueList();
    // value() gives 0 for a missing key, so an absent switch counts as off.
    if (switches.value(QLatin1String(kSwitchSeparate)) == 1) {
        _KORV_ST_NETCONFIGURATIONTYPE configuration = zeroed<_KORV_ST_NETCONFIGURATIONTYPE>();
        QHash<QString, int>::iterator it = switches.end();
        result = separate2G3G(configuration, it, switches, row, network);
        if (result == NS_OK)
            m_regNetConfig = configuration;
        else
            NS_WARN("%s : %s : %s : separate2G3G failed");
    }
    startRegistration(network);
    return result;
}

// Ties the registration to the technology shown by the suffix in the row's name. With kSwitchCops4
// at 1 the technology goes into `network`; otherwise a forced order code is written to the card.
// For a 2G row with the switch off, `configuration` gets kSysMode2GOnly and kAcqOrder2GFirst, and
// the record gets kOrder2G.
int NetSettingUILogic::separate2G3G(_KORV_ST_NETCONFIGURATIONTYPE& configuration, QHash<QString, int>::iterator& it,
                                    QHash<QString, int>& switches, ST_PLMN_INFO& row, _KORV_ST_PLMNTYPE& network)
{
    NS_TRACE();
    int result = NS_OK;
    _KORV_ST_NETCONFIGURATIONEX record = zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    // Without the card's own record nothing is forced, so no made-up record
    // can reach the card, and nothing is left to restore afterwards.
    const bool read =
        readNetConfigEx(record, "<======== %s : %s : %s : KORV_NetSrv_GetNetConfigurationdEx returned error");
    m_bSavedNetConfigExRead = read;
    // Cleared first, so that an order forced by an earlier attempt is not taken for one of this
    // attempt.
    m_bRegNetConfigExRead = false;
    if (read) {
        m_netConfigEx = record;
        m_bNetConfigExRead = true;
        m_savedNetConfigEx = record;
    } else {
        result = NS_ERR_DEVICE_CALL;
    }

    takeSyscfgFrom(configuration, record);
    // Copied before the branches below change `configuration`, so m_netConfig keeps the values
    // from before any forcing.
    if (read)
        m_netConfig = configuration;

    it = switches.find(QLatin1String(kSwitchCops4));
    const bool cops4 = it != switches.end() && it.value() == 1;

    // The first suffix found wins, in the order 2G, 3G, LTE. A name with none of them forces
    // nothing.
    if (row.strOpName.contains(QLatin1String(kSuffix2G))) {
        if (cops4) {
            network.ucAccessTech = KORV_ACT_GSM;
        } else {
            configuration.mode = kSysMode2GOnly;
            configuration.acqOrder = kAcqOrder2GFirst;
            setOrderCode(record, QLatin1String(kOrder2G));
        }
    } else if (row.strOpName.contains(QLatin1String(kSuffix3G))) {
        if (cops4) {
            network.ucAccessTech = KORV_ACT_UTRAN;
        } else {
            configuration.mode = kSysMode3GOnly;
            configuration.acqOrder = kAcqOrder3GFirst;
            setOrderCode(record, QLatin1String(kOrder3G));
        }
    } else if (row.strOpName.contains(QLatin1String(kSuffixLte))) {
        if (cops4)
            network.ucAccessTech = KORV_ACT_EUTRAN;
        else
            setOrderCode(record, QLatin1String(kOrderLte));
    }

    if (!read) {
        NS_WARN("%s : %s : %s : no configuration read, acquisition order left unchanged");
        return result;
    }
    // m_netConfigEx was read from the card just above, so the card is written only when the order
    // really changes. If it already holds kOrder2G, a 2G row writes nothing and
    // m_bRegNetConfigExRead stays false.
    if (orderCode(record) != orderCode(m_netConfigEx)) {
        m_regNetConfigEx = record;
        // Only a forced order that the card took has to be followed when
        // going back to the previous network.
        m_bRegNetConfigExRead = NS_SDK(KORV_NetSrv_SetNetConfigurationEx(record)) == 0;
        if (!m_bRegNetConfigExRead) {
            NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetNetConfigurationEx returned error");
            result = NS_ERR_DEVICE_CALL;
        }
    }
    return result;
}

// Registers manually on the network the card reports now instead of on a list row. If that read
// fails, the network kept from before is used. An error from getFunctionEnabled is returned but
// does not stop the attempt.
int NetSettingUILogic::ProcessWithRegistered()
{
    NS_TRACE();
    if (const int refused = refuseRegistrationRequest())
        return refused;
    if (!readCurrentNetwork(m_stCurrentPlmn))
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetCurPlmn failed");
    rememberNames(m_hashShortName, m_hashLongName, m_opListMutex, m_stCurrentPlmn);

    const int result = getFunctionEnabled();
    startRegistration(m_stCurrentPlmn);
    return result;
}

// A failed status call counts as not registered. The answer does not say on which network, which
// is why run compares the code as well.
bool NetSettingUILogic::IsRegisterSuccessful()
{
    NS_TRACE();
    int status = 0;
    return NS_SDK(KORV_NetSrv_GetSrvStatus(&status)) == 0 && status == KORV_SRV_STATUS_REGISTERED;
}

// Fills `name` in manual mode only. A reported mode that is neither automatic nor manual leaves
// both outputs untouched with NS_OK, so callers should give them starting values.
int NetSettingUILogic::GetRegistrationData(_EN_REGMODE& mode, QString& name)
{
    NS_TRACE();
    _KORV_ST_PLMNTYPE network = zeroed<_KORV_ST_PLMNTYPE>();
    int regMode = KORV_REGMODE_AUTO;
    if (!readCurrentNetwork(network, &regMode)) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetCurPlmnreturned error");
        mode = EN_REGMODE_AUTO;
        return NS_ERR_DEVICE_CALL;
    }
    // Has to come before getOperatorNameFromID below, which can then find the names just stored.
    rememberNames(m_hashShortName, m_hashLongName, m_opListMutex, network);

    if (regMode == KORV_REGMODE_AUTO) {
        mode = EN_REGMODE_AUTO;
    } else if (regMode == KORV_REGMODE_MANUAL) {
        mode = EN_REGMODE_MANUAL;
        name = getOperatorNameFromID(codeOf(network));
        if (name.isEmpty())
            name = QString::fromLatin1(fieldBytes(network.szShortName, sizeof network.szShortName));
        name += QLatin1String(suffixFor(network.ucAccessTech));
    }
    return NS_OK;
}

// 13 while there is no configuration or an attempt still runs: a new request
// would overwrite the network under the running worker.
int NetSettingUILogic::refuseRegistrationRequest()
{
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    if (RegisterThread::IsAttemptRunning()) {
        NS_WARN("%s : %s : %s : a registration is still running, request refused");
        return NS_ERR_PRECONDITION;
    }
    return NS_OK;
}

// Expects that refuseRegistrationRequest has let the caller through, because the target is
// overwritten before the wait for the old run.
int NetSettingUILogic::startRegistration(const _KORV_ST_PLMNTYPE& network)
{
    NS_TRACE();
    m_stPlmnToRegister = network;
    const QHash<QString, int> switches = GetWCDMAFunctionValueList();
    // Also true when the switch is missing. It drops a technology that came with the card's
    // current network, as ProcessWithRegistered passes it.
    if (switches.value(QLatin1String(kSwitchCops4)) == 0)
        m_stPlmnToRegister.ucAccessTech = kNoAccessTech;

    RegisterThread* thread = RegisterThread::GetInstance();
    // An attempt that has reported its result may still be winding down.
    thread->wait();
    // Set here and not in run, so a request made before the thread gets going is already refused.
    thread->m_attemptRunning.storeRelease(1);
    // start() does nothing on a thread that still runs. Without the wait above, the flag could
    // stay 1 with no run left to clear it.
    thread->start();
    return NS_OK;
}

RegisterThread::RegisterThread()
{
    NS_TRACE();
}

RegisterThread* RegisterThread::GetInstance()
{
    NS_TRACE();
    return NetSettingSingleton::obtain(m_pRegisterThread, [] { return new RegisterThread; });
}

// Looks at the pointer directly, so that asking does not create the thread; no thread means no
// attempt.
bool RegisterThread::IsAttemptRunning()
{
    NS_TRACE();
    return m_pRegisterThread && m_pRegisterThread->m_attemptRunning.loadAcquire() != 0;
}

void RegisterThread::Destroy()
{
    NS_TRACE();
    if (!m_pRegisterThread)
        return;
    RegisterThread* worker = m_pRegisterThread;
    // The interruption ends the polling loop at its next check, after the current sleep and card
    // calls, and keeps run from emitting a result.
    stopWorker(worker, WorkerStop::AfterLimit, [worker] { worker->requestInterruption(); });
    // A QThread must have finished before it is deleted, hence the stop first.
    delete m_pRegisterThread;
    m_pRegisterThread = nullptr;
}

void RegisterThread::run()
{
    NS_TRACE();
    const QString sourceFile = QString::fromLatin1(__FILE__);
    CommonUtils::ThreadCountInc(sourceFile, QStringLiteral("run"));
    NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
    // A copy, so the loop compares with the network this attempt selected.
    const _KORV_ST_PLMNTYPE target = logic->m_stPlmnToRegister;
    const NetSettingTimings timings = NetSettingTimings::current();

    bool registered = false;
    if (NS_SDK(KORV_NetSrv_SelectCurPlmn(KORV_REGMODE_MANUAL, target)) != 0) {
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SelectCurPlmn returned error");
    } else {
        QElapsedTimer clock;
        clock.start();
        // hasExpired asks for more than its argument, so the 1 taken off ends the loop once the
        // full limit is reached: with a limit of 1000, hasExpired(999) turns true at 1000. The
        // limit must be above 0, since hasExpired(-1) never becomes true. The check precedes the
        // sleep, so the last poll may end after the limit.
        while (!isInterruptionRequested() && !clock.hasExpired(timings.registerLimitMs - 1)) {
            msleep(unsigned(timings.registerPollMs));
            if (!logic->IsRegisterSuccessful())
                continue;
            _KORV_ST_PLMNTYPE current = zeroed<_KORV_ST_PLMNTYPE>();
            if (!readCurrentNetwork(current)) {
                NS_WARN("<======== %s : %s : %s : KORV_NetSrv_GetCurPlmn failed");
                // A failed read counts as not there yet; the next round tries again.
                continue;
            }
            // Being registered is not enough, as the card may still be on its former network. The
            // comparison is bounded by the field size, so a code without a NUL is fine.
            if (qstrncmp(current.szNumeric, target.szNumeric, sizeof target.szNumeric) == 0) {
                registered = true;
                break;
            }
        }
    }

    const bool abandoned = isInterruptionRequested();
    // Cleared before the signal, so a receiver can ask for a new registration at once;
    // startRegistration then waits for this run to end.
    m_attemptRunning.storeRelease(0);
    // A refused selection and an expired limit both report false; an interrupted attempt reports
    // nothing.
    if (!abandoned)
        emit registerResult(registered);
    CommonUtils::ThreadCountDec(sourceFile, QStringLiteral("run"));
    NetSettingThreadCheck::threadEnds(this);
}
