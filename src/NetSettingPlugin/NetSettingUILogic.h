// The network-settings logic: every conversation with the card, and the two
// worker threads (registration and multi-mode network mode change).
#ifndef NETSETTING_UI_LOGIC_H
#define NETSETTING_UI_LOGIC_H

#include "NetSettingConfigParse.h"
#include "korv_sdk.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QVector>

#include <mutex>

class StatusBarOpListParse;

// Pages of a single-mode card.
enum _EN_PAGE
{
    EN_PAGE_NETTYPE = 0,
    EN_PAGE_NETSEARCH = 1,
    EN_PAGE_NETSELECT = 2
};

// Network mode of a multi-mode card.
enum _CARDMODE
{
    CARDMODE_GLOBAL = 0,
    CARDMODE_GSM = 1,
    CARDMODE_CDMA = 2,
    CARDMODE_WCDMA = 3,
    CARDMODE_TD_SCDMA = 4,
    CARDMODE_WIMAX = 5,
    CARDMODE_LTE = 6,
    CARDMODE_UNKNOWN = 8
};

// CDMA preferred mode as the page handles it.
enum _EN_NETSETTING_CDMAPREFMODE
{
    CDMAPREFMODE_NONE = 0,
    CDMAPREFMODE_CDMA_ONLY = 1,
    CDMAPREFMODE_EVDO_ONLY = 2,
    CDMAPREFMODE_HYBRID = 3
};

// Registration mode reported by the card.
enum _EN_REGMODE
{
    EN_REGMODE_AUTO = 0,
    EN_REGMODE_MANUAL = 1
};

// What the card reports about LTE: bLteOrder selects the syscfgex form.
struct LteCapacity
{
    bool bLteBand;
    bool bLteOrder;
};
static_assert(sizeof(LteCapacity) == 2, "LteCapacity is two flags");

// One row of the operator list.
struct ST_PLMN_INFO
{
    bool b2G = false;
    bool b3G = false;
    bool bLTE = false;
    int nStatus = 0;
    QString strOpName;
    QString strOpCode;
};

enum
{
    OPERATOR_LIST_MAX = 20
};

// The operator list as the page shows it. nStatus: 0 registered,
// 1 available, 2 forbidden, 3 unknown.
struct ST_OPERATORLIST
{
    struct Item
    {
        QString strOpName;
        int nStatus = 3;
    } items[OPERATOR_LIST_MAX];
    int nCount = 0;
};

// Result codes of logic and page operations.
enum
{
    NS_OK = 0,
    NS_ERR_DEVICE_CALL = 1,
    NS_ERR_PRECONDITION = 13,
    NS_ERR_DEVICE_QUERY = 15,
    NS_ERR_INVALID_INPUT = 23,
    NS_ERR_DEVICE_NOT_READY = 53
};

class NetSettingUILogic : public QObject
{
    Q_OBJECT
public:
    static NetSettingUILogic* GetInstance();
    // Ends the workers and deletes the instance; nothing without one.
    static void Destroy();

    int Init();
    int RegisterCallbacks();
    int UnRegisterCallbacks();
    static int OnDevMgrInitEventNetSettingsCB(int event, void* data);
    static int OnDevMgrEventNetSettingsCB(int event, void* data);
    static int OnNetSrvEventNetSettingsCB(int event, void* data);

    // Device state.
    bool IsDeviceStatusReady();
    bool IsSimAvailable();
    bool IsSimStatusReady();
    bool IsPinStatusReady();
    bool IsCardLocked();
    bool IsRFSwitchEnabled();
    bool IsNetConnected();
    bool IsCalling();
    bool IsVideoCalling();
    _KORV_EN_PRODUCT_TYPE GetProductType();

    // Feature switches, page visibility and host settings.
    bool IsPageVisible(_EN_PAGE page);
    bool IsPageVisibleEx(_KORV_EN_PRODUCT_TYPE type, QString pageName);
    bool IsBandVisible();
    QHash<QString, int> GetWCDMAFunctionValueList();
    bool IsRoamCheckFeatureEnabled();
    bool IsAutoDialOnStartFeatureEnabled();
    bool IsRoamCheckEnabled();
    bool IsAutoDialOnStartEnabled();
    void SaveRoamCheckSetting(bool on);
    void SaveDialupCheckSetting(bool on);

    // Network type, acquisition order and band.
    void GetBandListAndOrderEx(LteCapacity& cap);
    int GetBandList(QMap<QString, QString>* bandMap);
    int GetBandListEX(QMap<QString, QString>* bandMap, QMap<QString, QString>* lteBandMap,
                      QMap<QString, QString>* orderMap);
    void ReleaseBandList();
    void ReleaseBandListEx();
    int GetNetworkAcqOrder(QMap<QString, QString>* orderMap);
    int GetLteNetworkAcqOrder(QMap<QString, QString>* orderMap);
    int GetCurrentNetworkOrderandBand(int& orderIndex, int& bandIndex);
    int GetCurrentNetworkExAcorderandBand(int& orderIndex, int& bandIndex, int& lteBandIndex);
    int SaveSettings(int orderIndex, int bandIndex, int lteBandIndex);
    void sortBandList(_KORV_ST_BANDLIST& list);
    int getIndexOfAllBandsString(const _KORV_ST_BANDLIST& list);
    void insertBandList(_KORV_ST_BANDLIST& list, QMap<QString, QString>* map);
    int CustomSetBandList(_KORV_ST_BANDLIST& list, const QMap<QString, ST_ITEM>* table, QMap<QString, QString>* map);
    void getSystemModeAndOrder(unsigned int code, _KORV_ST_NETCONFIGURATIONTYPE& cfg);
    void TransformSyscfgStruct(const _KORV_ST_NETCONFIGURATIONTYPE& cfg, QString& out);
    void TransformSyscfgexStruct(_KORV_ST_NETCONFIGURATIONTYPE& cfg, const QString& code);
    QMap<QString, ST_ITEM> GetLteOrderTable() const { return m_lteOrderTable; }
    LteCapacity GetLteCapacity() const { return m_lteCapacity; }
    // Failed reads of the card's state (every read the logic makes while the
    // page is built or reloaded: identity, device, SIM and radio state, product
    // type, multi-mode status, band lists, configurations, SIM names). The
    // page compares the count around a build to know it was built whole.
    unsigned int CardReadFailures() const { return m_cardReadFailures.load(); }
    // Whether the configuration's tables were chosen for the card's own
    // identity: its last load read the card's names and types.
    bool ConfigurationFitsTheCard() const
    {
        return m_pNetSettingConfigParse && !m_pNetSettingConfigParse->IdentityReadFailed();
    }

    // CDMA preferred mode.
    int GetCdmaModes(QMap<QString, QString>* modes);
    int GetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE* mode);
    int SetCDMAPrefMode(_EN_NETSETTING_CDMAPREFMODE mode);
    int GetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE* mode);
    int SetCurrentCDMASubNetMode(_KORV_EN_CDMAPREFMODE mode);

    // Multi-mode card network mode.
    int GetMultiModeCardStatus(unsigned char& isMultiMode, QList<_CARDMODE>& modes, _CARDMODE& currentMode);
    int GetCurrentNetMode(_CARDMODE& mode);
    int SetCurrentNetMode(_CARDMODE mode);
    int GetCurrentAcqorders(QString& acqOrders);
    _KORV_ST_NETCONFIGURATIONEX GetNetModeConfigEx() const { return m_netModeConfigEx; }

    // Operator list.
    static bool isValidOpCode(const QString& code);
    static int divideOpCodetoMCCandMNC(const QString& code, QString& mcc, QString& mnc);
    int populatePNNInfo();
    int GetOperatorList();
    int constructOpList(void* payload);
    void getOperatorStaus();
    QString getOperatorNameFromID(const QString& code);
    ST_OPERATORLIST GetOperatorsListToDisplay();

    // Registration.
    int AutoReg();
    int ManualReg(int index);
    int separate2G3G(_KORV_ST_NETCONFIGURATIONTYPE& configuration, QHash<QString, int>::iterator& it,
                     QHash<QString, int>& switches, ST_PLMN_INFO& row, _KORV_ST_PLMNTYPE& network);
    int ProcessWithRegistered();
    bool IsRegisterSuccessful();
    int GetRegistrationData(_EN_REGMODE& mode, QString& name);
    _KORV_ST_PLMNTYPE GetPlmnToRegister() const { return m_stPlmnToRegister; }

    // Registration outcome.
    int GetRegFailHandle();
    int processRegFailureToPrevNetwork();
    int getFunctionEnabled();
    int setNetConfigurations();
    void restoreNetworkTypeConfig();

signals:
    void OperatorListChanged();
    void onNetworkServiceAvailable();
    void onNetworkServiceDisable();
    void disableUI();
    void enableUI();

private:
    NetSettingUILogic();
    ~NetSettingUILogic() override;

    using PageSignal = void (NetSettingUILogic::*)();
    static int onDeviceEvent(int event, bool deviceManagerCallback);
    // Sends `signal` from a callback that holds the instance through `locker`.
    int emitFromCallback(std::unique_lock<std::mutex>& locker, PageSignal signal);
    // Queues `signal` from the library's thread for the GUI thread, folded
    // into the signals still waiting there (see the definition).
    void queueSignal(PageSignal signal);
    // On the GUI thread: sends the signals waiting, in their order.
    Q_INVOKABLE void sendQueuedSignals();

    bool isMultiModeCard();
    // Whether a read of the card answered 0; a failure is counted.
    bool cardAnswered(int result);
    // Steps of SaveSettings: the order at `orderIndex` in the syscfg form
    // (into both records; 23 when there is none), or in the syscfgex form
    // with the LTE band (no order gives kOrderNone).
    int chooseSyscfgOrder(const QMap<QString, ST_ITEM>& orderTable, int orderIndex, _KORV_ST_NETCONFIGURATIONTYPE& cfg,
                          _KORV_ST_NETCONFIGURATIONEX& ex);
    void chooseSyscfgexOrderAndLteBand(const QMap<QString, ST_ITEM>& orderTable, int orderIndex, int lteBandIndex,
                                       _KORV_ST_NETCONFIGURATIONEX& ex);
    // Step of GetMultiModeCardStatus: the device library's answer in an
    // array of `capacity` entries, `count` of them written.
    int readMultiModeStatus(unsigned char& flag, std::unique_ptr<int[]>& array, int& capacity, int& count,
                            int& current);
    // NS_OK when an order query can run, else its answer.
    int orderQueryReady(const QMap<QString, QString>* orderMap);
    // Reads the card's extended configuration into `record`; a failed read
    // is logged as `failureLog` says and leaves `record` zeroed.
    bool readNetConfigEx(
        _KORV_ST_NETCONFIGURATIONEX& record,
        const char* failureLog = "<======== %s : %s : %s : KORV_NetSrv_GetNetConfigurationEx returned Error");
    // Returns each list's storage to its owner (the logic or the library)
    // and empties the list.
    void releaseBandLists(const QList<_KORV_ST_BANDLIST*>& lists);
    // Offers the library again the lists it refused to take back.
    void returnRefusedBandLists();
    // Gives the SIM's name list back to the library; a list it refuses
    // keeps its storage for the next read or release.
    void releasePnnList();
    // Refills the three lists from the library; 0, or 1 when the call failed.
    int fetchBandLists();
    // Drops a list the card reported longer than `limit`, with a warning.
    void refuseOversizedList(_KORV_ST_BANDLIST& list, int limit, const char* kind);
    // Takes the order, band and the two opaque words of `record` into `cfg`;
    // an order code without a syscfg form leaves the mode and order as they are.
    void takeSyscfgFrom(_KORV_ST_NETCONFIGURATIONTYPE& cfg, const _KORV_ST_NETCONFIGURATIONEX& record);
    bool isSeparationInForce();
    int refuseRegistrationRequest();
    int startRegistration(const _KORV_ST_PLMNTYPE& network);

    NetSettingConfigParse* m_pNetSettingConfigParse;
    StatusBarOpListParse* m_pOpListParse;

    // Host setting names.
    QString m_strImsiRoam;
    QString m_strRoamingCheck;
    QString m_strEnable;
    QString m_strTrue;
    QString m_strFalse;
    QString m_strAutoDialOnStart;
    QString m_strCheckbox;
    QString m_strOne;

    // Bands, orders and the configuration last read.
    _KORV_ST_BANDLIST m_bandList;
    _KORV_ST_BANDLIST m_lteBandList;
    _KORV_ST_BANDLIST m_lteOrderList;
    _EN_CONFIGTYPE m_bandSource;
    _EN_CONFIGTYPE m_lteBandSource;
    _EN_CONFIGTYPE m_lteOrderSource;
    QMap<QString, QString> m_lteOrderCodes;
    QMap<QString, ST_ITEM> m_lteOrderTable;
    _KORV_ST_NETCONFIGURATIONTYPE m_netConfig;
    _KORV_ST_NETCONFIGURATIONEX m_netConfigEx;
    bool m_bNetConfigExRead = false; // m_netConfigEx holds a record read from the card
    std::atomic<unsigned int> m_cardReadFailures{0};
    LteCapacity m_lteCapacity;
    // Band-list storage allocated by CustomSetBandList; any other list
    // storage was filled by the library and goes back to it.
    QSet<void*> m_ownBandStorage;
    // Library lists whose release failed, in the release call's positions;
    // kept so that their storage is not lost.
    struct RefusedBandLists
    {
        _KORV_ST_BANDLIST lists[3];
    };
    QList<RefusedBandLists> m_refusedBandLists;

    // Multi-mode switch record.
    _KORV_ST_NETCONFIGURATIONEX m_netModeConfigEx;

    // The SIM's name list while it is read, and after a refused release.
    _KORV_ST_PNNLIST m_pnnList{};

    // Operator list. The list is built on the library's thread and read on
    // the GUI thread; m_opListMutex guards these five tables. A standard
    // mutex, so that thread checkers see the hand-over.
    QHash<QString, _KORV_ST_SPNNINFO> m_hashPnnInfo;
    QHash<QString, QString> m_hashShortName;
    QHash<QString, QString> m_hashLongName;
    QVector<ST_PLMN_INFO> m_vecOperatorList;
    ST_OPERATORLIST m_stOperatorListToDisplay;
    mutable std::mutex m_opListMutex;

    // The signals callbacks on the library's thread queued for the GUI
    // thread and not yet sent, each at most once, oldest first.
    std::mutex m_queuedSignalsMutex;
    QVector<PageSignal> m_queuedSignals;

    // Registration.
    _KORV_ST_PLMNTYPE m_stPlmnToRegister;
    _KORV_ST_PLMNTYPE m_stCurrentPlmn;
    _KORV_ST_NETCONFIGURATIONTYPE m_regNetConfig;
    _KORV_ST_NETCONFIGURATIONEX m_regNetConfigEx;
    _KORV_ST_NETCONFIGURATIONEX m_savedNetConfigEx;
    bool m_bRegNetConfigExRead;   // m_regNetConfigEx holds a record read from the card
    bool m_bSavedNetConfigExRead; // m_savedNetConfigEx holds a record read from the card

    friend class RegisterThread;
    friend class SetNetModeThread;
    friend class NetSettingLogicTestAccess;
};

// How long a tear-down first waits for a worker thread, in the measure of
// the host's CommonUtils::WaitForThreadToStop.
const int kWorkerStopLimit = 5;

// When a worker is asked to stop during a tear-down.
enum class WorkerStop
{
    AfterLimit, // an attempt that ends within the limit still reports
    AtOnce      // what the worker waits for will not come any more
};

// Ends `worker` before it is deleted: asks it to stop through `askToStop`
// when `when` says, waits kWorkerStopLimit, and then waits until it has
// ended, so a running thread is never deleted.
void stopWorker(QThread* worker, WorkerStop when, const std::function<void()>& askToStop);

// Selects m_stPlmnToRegister and polls the card until it is registered on it.
class RegisterThread : public QThread
{
    Q_OBJECT
public:
    static RegisterThread* GetInstance();
    static void Destroy();
    // True from the start of an attempt until it has reported its result;
    // a registration request meanwhile is refused.
    static bool IsAttemptRunning();

signals:
    void registerResult(bool ok);

protected:
    void run() override;

private:
    RegisterThread();
    QAtomicInt m_attemptRunning; // 1 while an attempt runs; set by the logic when it starts one
    static RegisterThread* m_pRegisterThread;

    friend class NetSettingUILogic;
};

// Writes a multi-mode card's new mode and waits for the host to report the
// end of the change.
class SetNetModeThread : public QThread
{
    Q_OBJECT
public:
    static SetNetModeThread* GetInstance();
    static void Destroy();
    void WakeupThread();

signals:
    void SetCurrentNetModeResult(bool ok);

protected:
    void run() override;

private:
    SetNetModeThread();
    // Standard locks rather than QMutex and QWaitCondition: the wait unlocks
    // and locks again inside the Qt core, which tells the thread checker
    // nothing of it, while Qt 6's inline QMutex code tells it of the other
    // locks; it then took Destroy's lock for a second lock of a mutex the
    // waiting worker held.
    std::mutex m_mutex;
    std::condition_variable m_waitCondition;
    bool m_bStopRequested = false; // set by Destroy, under m_mutex
    static SetNetModeThread* m_pSetNetModeThread;
};

#endif
