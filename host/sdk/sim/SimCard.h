// The model behind the simulated data card: the card's state, the registered
// callbacks, the call bookkeeping and the event thread, all guarded by one
// mutex that is never held while a callback runs.
#ifndef SIM_CARD_H
#define SIM_CARD_H

#include "SimEventLoop.h"
#include "korv_sdk.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <condition_variable>
#include <mutex>

namespace SimInternal
{
enum
{
    SIM_OK = 0,
    SIM_ERROR = 1
};

// Marks "keep the current band" in a band mask of the extended record.
constexpr unsigned long long BAND_UNCHANGED = 0x40000000ULL;

struct Band
{
    unsigned long long mask = 0;
    QString name;
};

// One visible network on one access technology. `status` holds 0 unknown,
// 1 available or 3 forbidden; "current" (2) follows the registration.
struct Network
{
    QString code;
    QString shortName;
    QString longName;
    int act = KORV_ACT_GSM;
    int status = KORV_PLMN_STATUS_AVAILABLE;
};

struct PnnName
{
    QString code;
    QString name;
};

struct CardState
{
    bool present = true;
    QString deviceName;
    QString customizeName;
    int productType = PRODUCT_TYPE_WCDMA;
    int devStatus = KORV_DEV_STATUS_READY;
    int simStatus = KORV_SIM_STATUS_READY;
    bool pinReady = true;
    int cardLock = 0;
    unsigned int rfSoftware = 1;
    unsigned int rfHardware = 1;
    int connections = 0;
    bool multiMode = false;
    QList<int> modes;
    int currentMode = 8;
    QList<Band> bands;
    QList<Band> lteBands;
    QStringList lteOrders;
    QStringList supportedOrders;
    _KORV_ST_NETCONFIGURATIONEX config{};
    int cdmaPrefMode = KORV_CDMAPREFMODE_HYBRID;
    QList<Network> networks;
    QList<PnnName> pnn;
    QString homeNetwork;
    QString registeredCode;
    int registeredAct = KORV_ACT_GSM;
    int regMode = KORV_REGMODE_AUTO;
    int srvStatus = 0;
    int searchDelayMs = 3000;
    int registerDelayMs = 2000;
    int initDelayMs = 200;
};

enum CallbackKind
{
    CALLBACK_DEV_INIT,
    CALLBACK_DEV_MGR,
    CALLBACK_NET_SRV,
    CALLBACK_KIND_COUNT
};

class Sim
{
public:
    // The card, with the default profile ("lte") read at its first use.
    static Sim& instance();
    // The card for a profile load: when the load is the card's first use,
    // `loaded` takes the default profile's place (which is then not read).
    static Sim& instanceLoading(const CardState& loaded, const QString& profileName);
    // The event thread alone, without reading a profile.
    static EventLoop& eventLoop() { return object().loop; }

    std::mutex mutex;
    CardState card;
    QString profile;
    QHash<QString, int> calls;
    QHash<QString, int> faults;
    QHash<QString, QByteArray> records;
    QList<KORV_EVENT_CALLBACK> callbacks[CALLBACK_KIND_COUNT];
    // The callback running on the event thread now, and its end.
    KORV_EVENT_CALLBACK delivering = nullptr;
    std::condition_variable deliveryDone;
    // Storage handed out to callers and not yet given back.
    QSet<void*> liveStorage;
    // Bumped to cancel a pending search, registration or initialisation.
    quint64 searchGeneration = 0;
    quint64 registrationGeneration = 0;
    quint64 plugGeneration = 0;
    bool searching = false;
    // Declared last: stopped first at unload, while the state above lives.
    EventLoop loop;

private:
    Sim() = default;
    static Sim& object();
    void loadDefaultProfile();
    void start(const CardState& loaded, const QString& profileName);

    static const bool s_madeAtLoad;
};

// The short name of a library function: "KORV_NetSrv_GetPLMNList" and
// "GetPLMNList" both give "GetPLMNList".
QString functionKey(const QString& function);

// One call of a library function: takes the state lock, counts the call and
// consumes an injected fault.
class ApiCall
{
public:
    explicit ApiCall(const char* function);
    bool refused() const { return m_refused; }
    Sim& sim;
    CardState& card;
    std::unique_lock<std::mutex> lock;

private:
    bool m_refused = false;
};

// The card answers only while it is plugged in.
inline bool unavailable(const ApiCall& call)
{
    return call.refused() || !call.card.present;
}

// A query that copies one value of the card's state to `out`.
template <typename T>
int answer(const char* function, T* out, T (*value)(const CardState&))
{
    ApiCall call(function);
    if (!out || unavailable(call))
        return SIM_ERROR;
    *out = value(call.card);
    return SIM_OK;
}

// Runs the callbacks of `kind` for `event` on the event thread (payload
// empty: null data). Must be called without the state lock.
void deliver(CallbackKind kind, int event, const QByteArray& payload);
// Queues the delivery of `event` to `kinds` `delayMs` from now.
void postEvent(Sim& sim, QList<CallbackKind> kinds, int event, const QByteArray& payload, int delayMs = 0);
// Device events go to both device callbacks, network events (0..13) to the
// network callback.
QList<CallbackKind> callbackKindsOf(int event);

// State keys (see KorvSimControl.h), applied to and read from a state.
bool applyKey(CardState& card, const QString& key, const QVariant& value);
QVariant readKey(const CardState& card, const QString& key);
QStringList stateKeys();
// Builds the state of a profile file; false when it cannot be read.
bool readProfile(const QString& path, CardState& card);
QString profilePath(const QString& nameOrPath);
QStringList profileDirectories();

// Text helpers for the fixed-size fields of the records.
void copyText(char* target, size_t size, const QString& text);
QString readText(const char* source, size_t size);
QString orderCodeOf(const _KORV_ST_NETCONFIGURATIONEX& config);
void setOrderCode(_KORV_ST_NETCONFIGURATIONEX& config, const QString& code);

// Network model (state lock held).
int modeOfOrderCode(const QString& code, int currentMode);
QList<int> allowedTechnologies(const QString& orderCode);
int reachableNetwork(const CardState& card, const QString& code, int act);
int networkStatus(const CardState& card, const Network& network);
void registerOn(CardState& card, const Network& network, int regMode);
void loseService(CardState& card);
QByteArray searchResult(const CardState& card);

// Pending operations, decided on the event thread when their delay ends.
void scheduleRegistration(Sim& sim, int mode, const QString& code, int act);
void scheduleReselection(Sim& sim);
void scheduleSearch(Sim& sim);
void schedulePlugIn(Sim& sim);
void cancelPendingOperations(Sim& sim);

// Storage handed to callers (state lock held).
void* allocateStorage(Sim& sim, size_t bytes);
bool releaseStorage(Sim& sim, void* storage);
}

#endif
