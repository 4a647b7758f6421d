// The C API over ModemManager: reads answer from the backend's property
// copy, writes go through the backend's thread.
#include "DeviceApi.h"
#include "MmBackend.h"
#include "MmMapping.h"
#include "MmWorker.h"
#include "SdkLog.h"

#include <ModemManager.h>

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <chrono>
#include <memory>

#include <cstdlib>
#include <cstring>
#include <mutex>

using namespace MmInternal;

namespace
{
enum
{
    MM_OK = 0,
    MM_ERROR = 1
};

// Returns MM_ERROR so that a caller can log and leave in one statement, `return refuse(...)`.
// Paths that return a bare MM_ERROR do so without a log line from here.
int refuse(const char* function, const char* reason)
{
    qCWarning(lcSdk, "device library: %s failed: %s", function, reason);
    return MM_ERROR;
}

// The modem the call is about; false without one. Only the first call of
// a stretch without a modem logs it (and none while ModemManager is not
// running: the backend said so once), so a page that keeps asking does not
// flood the log.
bool modemFor(const char* function, ModemView* view)
{
    // The first use creates the backend and, with an application object present, waits for its
    // first look at the service, so this call can block for up to the start timeout.
    Backend& backend = Backend::instance();
    *view = backend.modems().view();
    if (view->present)
        return true;
    if (backend.modems().firstCallWithoutModem())
        refuse(function, "no modem");
    return false;
}

// A status that cannot be read counts as not ready, so the network search and the registration are
// refused in that case too.
bool simReady(const ModemView& view)
{
    int status = 0;
    return simStatusOf(view.properties, &status) && status == KORV_SIM_STATUS_READY;
}

// Lists handed out to callers, as the simulated card keeps them: freed only
// once, and only when this library allocated them.
class Storage
{
public:
    // The memory is zeroed, so entries start with empty texts and zero numbers. A failed
    // allocation returns null and is not recorded.
    void* allocate(size_t bytes)
    {
        void* storage = calloc(1, bytes);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (storage)
            m_live.insert(storage);
        return storage;
    }
    // Null succeeds because an empty list carries a null pointer. A pointer that is not in the set
    // is refused without being touched.
    bool release(void* storage)
    {
        if (!storage)
            return true;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Lookup and removal are one step under the lock: of two threads releasing the same
        // pointer, one frees it and the other gets false.
        if (!m_live.remove(storage))
            return false;
        free(storage);
        return true;
    }
    // Compares the address without reading through it, so it can be asked about a pointer the
    // caller never initialised.
    bool owns(void* storage)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_live.contains(storage);
    }

private:
    std::mutex m_mutex;
    // Addresses handed out and not yet released. No type or size is kept, so one set serves band,
    // order and connection lists alike.
    QSet<void*> m_live;
};

Storage& storage()
{
    static Storage instance;
    return instance;
}

// Replaces the content of `list` with `count` zeroed items and lets `fill` complete each by index.
// A null list means the caller does not want it and counts as success; false means the allocation
// failed and the list is left empty. `fill` may be null only for a count of 0, and the count has
// to fit the 16-bit usCount.
template <typename Item>
bool fillList(_KORV_ST_BANDLIST* list, int count, const std::function<void(Item&, int)>& fill)
{
    if (!list)
        return true;
    // A caller may pass in a list it got earlier: its old array is freed here. Any other pointer,
    // such as an uninitialised one, is just overwritten.
    if (storage().owns(list->pItems))
        storage().release(list->pItems);
    list->pItems = nullptr;
    list->usCount = 0;
    if (count == 0)
        return true;
    auto* items = static_cast<Item*>(storage().allocate(sizeof(Item) * size_t(count)));
    if (!items)
        return false;
    for (int i = 0; i < count; ++i)
        fill(items[i], i);
    list->pItems = items;
    list->usCount = static_cast<unsigned short>(count);
    return true;
}

// `masks` runs parallel to `bands` and must be at least as long. Three bands give four items: item
// 0 carries `all`, and item 3 carries bands[2] with masks[2].
bool fillBands(_KORV_ST_BANDLIST* list, const QList<unsigned int>& bands, const QList<unsigned long long>& masks,
               unsigned long long all)
{
    // Without bands the "All Bands" entry is left out too, so the caller sees a count of 0 and a
    // null pointer.
    if (bands.isEmpty())
        return fillList<_KORV_ST_BANDITEM>(list, 0, nullptr);
    // "All Bands" first, then each band with its own mask.
    return fillList<_KORV_ST_BANDITEM>(list, bands.size() + 1, [&](_KORV_ST_BANDITEM& item, int i) {
        item.band = i == 0 ? all : masks[i - 1];
        copyText(item.name, sizeof item.name, i == 0 ? QStringLiteral("All Bands") : bandName(bands[i - 1]));
    });
}

// Clearing the record after the release makes a second release of it a successful no-op. If the
// pointer is not one of the library's, the record stays unchanged and the call fails.
bool releaseList(_KORV_ST_BANDLIST* list)
{
    if (!list)
        return true;
    if (!storage().release(list->pItems))
        return false;
    list->pItems = nullptr;
    list->usCount = 0;
    return true;
}

int registerCallback(CallbackKind kind, KORV_EVENT_CALLBACK callback)
{
    return Backend::instance().callbacks().add(kind, callback) ? MM_OK : MM_ERROR;
}

int unregisterCallback(CallbackKind kind, KORV_EVENT_CALLBACK callback)
{
    Backend& backend = Backend::instance();
    return backend.callbacks().remove(kind, callback, backend.thread().onThread()) ? MM_OK : MM_ERROR;
}

// Common course of the reads that deliver one value: check the pointer, take a view of the modem,
// let `read` convert its properties. `reason` is logged only when `read` fails.
template <typename T>
int answer(const char* function, T* out, bool (*read)(const ModemProperties&, T*), const char* reason)
{
    ModemView view;
    // Tested before modemFor(), so a call with a null pointer does not use up the one log line for
    // a missing modem.
    if (!out)
        return MM_ERROR;
    if (!modemFor(function, &view))
        return MM_ERROR;
    return read(view.properties, out) ? MM_OK : refuse(function, reason);
}
}

namespace MmApi
{
int KORV_DevSrv_GetDevStatus(int* status)
{
    return answer<int>("GetDevStatus", status, devStatusOf, "State missing or not of type i");
}

int KORV_DevSrv_GetSimStatus(int* status)
{
    return answer<int>("GetSimStatus", status, simStatusOf, "UnlockRequired missing or not of type u");
}

int KORV_DevSrv_GetCardLockStatus(unsigned char* lock, unsigned char* reserved1, unsigned char* reserved2)
{
    const int result =
        answer<unsigned char>("GetCardLockStatus", lock, cardLockOf, "UnlockRequired missing or not of type u");
    // The reserved bytes are optional and are written only on success; `lock` is required, as
    // answer() refuses a null one.
    if (result == MM_OK) {
        if (reserved1)
            *reserved1 = 0;
        if (reserved2)
            *reserved2 = 0;
    }
    return result;
}

int KORV_DevSrv_GetRFSwitch(_KORV_ST_RFSWITCH* rf)
{
    return answer<_KORV_ST_RFSWITCH>("GetRFSwitch", rf, rfSwitchOf, "PowerState missing, unknown or not of type u");
}

int KORV_DevSrv_GetProductType(_KORV_EN_PRODUCT_TYPE* type)
{
    return answer<_KORV_EN_PRODUCT_TYPE>("GetProductType", type, productTypeOf,
                                         "CurrentCapabilities or SupportedCapabilities missing or of a wrong type");
}

int KORV_DevSrv_GetMultiModeCardStatus(unsigned char* isMultiMode, int* modes, int* count, int* currentMode)
{
    ModemView view;
    // An array without a count is refused, because its capacity would be unknown.
    if ((modes && !count) || !modemFor("GetMultiModeCardStatus", &view))
        return MM_ERROR;
    bool multiMode = false;
    QList<int> offered;
    int current = 8;
    if (!multiModeOf(view.properties, &multiMode, &offered, &current))
        return refuse("GetMultiModeCardStatus", "capabilities or modes missing or of a wrong type");
    // Checked before any other output is written. With room for 2 and 3 modes offered, `count`
    // becomes 3, the call fails and the caller can repeat it with a larger array.
    if (modes && *count < offered.size()) {
        *count = offered.size();
        return MM_ERROR;
    }
    if (isMultiMode)
        *isMultiMode = multiMode ? 1 : 0;
    // A null `modes` skips the copy. If `count` is given, the call then succeeds and still reports
    // the number of modes.
    for (int i = 0; modes && i < offered.size(); ++i)
        modes[i] = offered[i];
    if (count)
        *count = offered.size();
    if (currentMode)
        *currentMode = current;
    return MM_OK;
}

int KORV_DevSrv_GetDeviceName(char* name)
{
    ModemView view;
    QString model;
    if (!name || !modemFor("GetDeviceName", &view))
        return MM_ERROR;
    if (!deviceNameOf(view.properties, &model))
        return refuse("GetDeviceName", "Model missing or not of type s");
    // `name` is a bare pointer, so the size has to be repeated here: it must match the 25 bytes
    // the header asks of callers. The same goes for the 129 bytes of GetCustomizeName.
    copyText(name, 25, model);
    return MM_OK;
}

int KORV_DevSrv_GetCustomizeName(char* name)
{
    ModemView view;
    if (!name || !modemFor("GetCustomizeName", &view))
        return MM_ERROR;
    copyText(name, 129, customizeNameOf(view.properties));
    return MM_OK;
}

int KORV_DevSrv_RegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback)
{
    return registerCallback(CALLBACK_DEV_INIT, callback);
}

int KORV_DevSrv_UnRegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback(CALLBACK_DEV_INIT, callback);
}

int KORV_DevSrv_RegisterDevMgrCallback(KORV_EVENT_CALLBACK callback)
{
    return registerCallback(CALLBACK_DEV_MGR, callback);
}

int KORV_DevSrv_UnRegisterDevMgrCallback(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback(CALLBACK_DEV_MGR, callback);
}

int KORV_NetSrv_RegisterNetSrvEvent(KORV_EVENT_CALLBACK callback)
{
    return registerCallback(CALLBACK_NET_SRV, callback);
}

int KORV_NetSrv_UnRegisterNetSrvEvent(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback(CALLBACK_NET_SRV, callback);
}

// Lists only the bearers whose flag is true, with the map key as profile name: three bearers with
// two connected give a count of 2. The caller owns the array and returns it through
// ReleaseConnectionStatus. An array already in `*list` is overwritten, not freed as fillList()
// does.
int KORV_NetConnectSrv_GetConnectionStatus(_KORV_ST_CONNECTION** list, int* count)
{
    ModemView view;
    if (!list || !count || !modemFor("GetConnectionStatus", &view))
        return MM_ERROR;
    QStringList connected;
    for (auto it = view.properties.bearersConnected.begin(); it != view.properties.bearersConnected.end(); ++it) {
        if (it.value())
            connected << it.key();
    }
    _KORV_ST_CONNECTION* entries = nullptr;
    // No connection is a success with a null list and a count of 0; the release function accepts
    // that null.
    if (!connected.isEmpty()) {
        entries = static_cast<_KORV_ST_CONNECTION*>(
            storage().allocate(sizeof(_KORV_ST_CONNECTION) * size_t(connected.size())));
        // The outputs are assigned after this point, so a failed allocation leaves them as the
        // caller had them.
        if (!entries)
            return MM_ERROR;
        for (int i = 0; i < connected.size(); ++i) {
            copyText(entries[i].szProfileName, sizeof entries[i].szProfileName, connected[i]);
            entries[i].ulState = 1;
        }
    }
    *list = entries;
    *count = connected.size();
    return MM_OK;
}

// A pointer released before, or not handed out by this library, fails, provided its address has
// not been handed out again since.
int KORV_NetConnectSrv_ReleaseConnectionStatus(_KORV_ST_CONNECTION* list)
{
    return storage().release(list) ? MM_OK : MM_ERROR;
}

int KORV_NetSrv_GetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX* config)
{
    ModemView view;
    if (!config || !modemFor("GetNetConfigurationEx", &view))
        return MM_ERROR;
    const QVariantMap modem = view.properties.modem();
    QString code;
    QList<unsigned int> supported;
    QList<unsigned int> current;
    if (!currentOrderCodeOf(view.properties, &code))
        return refuse("GetNetConfigurationEx", "capabilities or CurrentModes missing or of a wrong type");
    if (!readUintList(modem, "SupportedBands", &supported) || !readUintList(modem, "CurrentBands", &current))
        return refuse("GetNetConfigurationEx", "SupportedBands or CurrentBands missing or not of type au");
    // Cleared only once all reads have succeeded, so a failed call leaves the caller's record
    // alone. ulParam1, ulParam2 and the reserved blocks are returned as zero.
    memset(config, 0, sizeof *config);
    copyText(config->acqOrderCode, sizeof config->acqOrderCode, code);
    // The current bands are split over two masks, `band` and `lteBand`, using the table built from
    // the supported bands.
    bandMasksOf(bandTableOf(supported), current, &config->band, &config->lteBand);
    return MM_OK;
}

int KORV_NetSrv_SetNetConfigurationEx(_KORV_ST_NETCONFIGURATIONEX config)
{
    ModemView view;
    if (!modemFor("SetNetConfigurationEx", &view))
        return MM_ERROR;
    Backend& backend = Backend::instance();
    bool multiMode = false;
    QList<int> modes;
    int modeBefore = 8;
    // The mode has to be read before the write, as the copy may show the new one afterwards. The
    // result is not checked: the values only decide whether the mode comparison below takes place.
    multiModeOf(view.properties, &multiMode, &modes, &modeBefore);
    // The plan is made on the backend's thread from the properties handed to it there, not from
    // `view`. `config` is captured by value because the wait is limited and the request can
    // outlive this call. On the backend's own thread the write is refused.
    const bool written =
        backend.write("SetNetConfigurationEx", [config](const ModemProperties& modem, WritePlan* plan) {
            return planConfiguration(modem, config, plan);
        });
    if (!written)
        return MM_ERROR;
    // A mode change without a restart has ended with the write.
    int modeAfter = 8;
    // write() lets the thread settle before it returns, so this new view includes what the modem
    // announced meanwhile. A mode going from 8 to 2 is reported as ended; 8 before and after is
    // not.
    if (multiMode && multiModeOf(backend.modems().view().properties, &multiMode, &modes, &modeAfter)
        && modeAfter != modeBefore)
        backend.modems().modeChangeEndedInPlace();
    return MM_OK;
}

int KORV_NetSrv_GetBandListAndOrderEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands,
                                      _KORV_ST_BANDLIST* lteOrders)
{
    ModemView view;
    if (!modemFor("GetBandListAndOrderEx", &view))
        return MM_ERROR;
    QList<unsigned int> supported;
    QList<unsigned int> capabilities;
    if (!readUintList(view.properties.modem(), "SupportedBands", &supported)
        || !readUintList(view.properties.modem(), "SupportedCapabilities", &capabilities))
        return refuse("GetBandListAndOrderEx", "SupportedBands or SupportedCapabilities missing or not of type au");
    const BandTable table = bandTableOf(supported);
    bool lte = false;
    // Each entry is a bit mask of capabilities usable together, and one entry with the LTE bit is
    // enough. For GSM/UMTS (4) and GSM/UMTS with LTE (12), 4 & 8 is 0 but 12 & 8 is 8, so `lte`
    // becomes true.
    for (unsigned int entry : capabilities)
        lte = lte || (entry & MM_MODEM_CAPABILITY_LTE);
    // Cards without LTE use the syscfg form: no LTE bands, no LTE orders.
    const QStringList orders = lte ? offeredOrderCodes(view.properties) : QStringList();
    // Each of the three lists may be null if it is not wanted. The chain stops at the first failed
    // allocation.
    if (fillBands(bands, table.bands, table.bandMasks, kAllBands)
        && fillBands(lteBands, lte ? table.lteBands : QList<unsigned int>(), table.lteBandMasks, kAllLteBands)
        && fillList<_KORV_ST_ORDERITEM>(lteOrders, orders.size(), [&](_KORV_ST_ORDERITEM& item, int i) {
               copyText(item.acqOrderCode, sizeof item.acqOrderCode, orders[i]);
           }))
        return MM_OK;
    // The caller gets all lists or none. A list the chain did not reach still holds the caller's
    // own pointer: it is freed if it came from this library and otherwise left unchanged.
    releaseList(bands);
    releaseList(lteBands);
    releaseList(lteOrders);
    return MM_ERROR;
}

int KORV_NetSrv_ReleaseBandListEx(_KORV_ST_BANDLIST* bands, _KORV_ST_BANDLIST* lteBands, _KORV_ST_BANDLIST* lteOrders)
{
    // Each result goes into its own variable first; joined directly with &&, a failure on one list
    // would leave the following ones allocated.
    const bool released = releaseList(bands);
    const bool lteReleased = releaseList(lteBands);
    const bool ordersReleased = releaseList(lteOrders);
    return released && lteReleased && ordersReleased ? MM_OK : MM_ERROR;
}

int KORV_NetSrv_GetCDMAPrefMod(_KORV_EN_CDMAPREFMODE* mode)
{
    return answer<_KORV_EN_CDMAPREFMODE>("GetCDMAPrefMod", mode, cdmaPrefModeOf,
                                         "no CDMA capability, or CurrentModes missing or of a wrong type");
}

int KORV_NetSrv_SetCDMAPrefMod(_KORV_EN_CDMAPREFMODE mode)
{
    ModemView view;
    if (!modemFor("SetCDMAPrefMod", &view))
        return MM_ERROR;
    const bool written =
        Backend::instance().write("SetCDMAPrefMod", [mode](const ModemProperties& modem, WritePlan* plan) {
            return planCdmaMode(modem, mode, plan);
        });
    return written ? MM_OK : MM_ERROR;
}

// Success means only that the search was queued; the networks arrive later with
// EVENT_NETSRV_PLMN_ALL.
int KORV_NetSrv_GetPLMNList(void)
{
    ModemView view;
    if (!modemFor("GetPLMNList", &view))
        return MM_ERROR;
    if (!view.properties.has(kModem3gppInterface))
        return refuse("GetPLMNList", "the modem has no 3GPP interface, it cannot search for networks");
    if (!simReady(view))
        return refuse("GetPLMNList", "the SIM is not ready");
    Backend& backend = Backend::instance();
    // Claims the single search slot. It comes after the other checks so that their refusals have
    // nothing to undo.
    if (!backend.requests().beginSearch())
        return refuse("GetPLMNList", "a search is running");
    const QString path = view.properties.path;
    // The lambda runs after this function may have returned, so it holds its own copy of the path.
    // The reference to the backend stays valid because that object is never destroyed.
    if (backend.thread().post([&backend, path] { backend.worker()->scan(path); }))
        return MM_OK;
    // No scan will run to end this search, so the slot is given back here; otherwise later calls
    // would be refused with "a search is running".
    backend.requests().endSearch();
    return refuse("GetPLMNList", "the backend is stopped");
}

int KORV_NetSrv_SelectCurPlmn(int mode, _KORV_ST_PLMNTYPE plmn)
{
    ModemView view;
    if (!modemFor("SelectCurPlmn", &view))
        return MM_ERROR;
    if (!view.properties.has(kModem3gppInterface))
        return refuse("SelectCurPlmn", "the modem has no 3GPP interface");
    if (!simReady(view))
        return refuse("SelectCurPlmn", "the SIM is not ready");
    // The field need not be terminated, hence the bounded length. "00101" gives 5; a result of 8
    // means there is no NUL in the field, and manual mode refuses it below, so a code has at most
    // 7 characters.
    const size_t length = strnlen(plmn.szNumeric, sizeof plmn.szNumeric);
    const QString code = mode == KORV_REGMODE_MANUAL ? QString::fromLatin1(plmn.szNumeric, int(length)) : QString();
    if (mode != KORV_REGMODE_AUTO && mode != KORV_REGMODE_MANUAL)
        return refuse("SelectCurPlmn", "unknown registration mode");
    if (mode == KORV_REGMODE_MANUAL && (code.isEmpty() || length == sizeof plmn.szNumeric))
        return refuse("SelectCurPlmn", "no network code");
    // ModemManager keeps no automatic/manual flag: the library remembers
    // what it asked for. Register takes no access technology.
    Backend& backend = Backend::instance();
    // GetCurPlmn reports this remembered value as the registration mode.
    backend.requests().setRegMode(mode);
    const quint64 generation = backend.modems().nextRegistration();
    const QString path = view.properties.path;
    // The registration page asks on its worker thread: a manual request
    // waits there for the network's answer, so that a refusal fails the
    // call at once. On the GUI thread (and for automatic registration) the
    // call returns at once and the outcome arrives as an event.
    const QCoreApplication* app = QCoreApplication::instance();
    const bool wait = mode == KORV_REGMODE_MANUAL && app && QThread::currentThread() != app->thread();
    // Shared with the worker because the wait below can run out while the request is still going
    // on; the answer must then outlive this call. Null marks a call that does not wait.
    auto answer = wait ? std::make_shared<RegisterAnswer>() : nullptr;
    if (!backend.thread().post([&backend, path, code, generation, answer] {
            backend.worker()->registerOn(path, code, generation, answer);
        }))
        return refuse("SelectCurPlmn", "the backend is stopped");
    if (!answer)
        return MM_OK;
    std::unique_lock<std::mutex> lock(answer->mutex);
    // The condition is tested before sleeping, so an answer that came before the wait is not
    // missed, and a spurious wake-up does not end it. The lock is held again afterwards while
    // `done` and `failed` are read. Only an answer that came in time and failed makes the call
    // fail.
    answer->answered.wait_for(lock, std::chrono::milliseconds(kRegisterAnswerWaitMs), [&] { return answer->done; });
    // No answer yet: the request goes on and the caller watches for it.
    return answer->done && answer->failed ? MM_ERROR : MM_OK;
}

int KORV_NetSrv_GetCurPlmn(int* mode, _KORV_ST_PLMNTYPE* plmn)
{
    ModemView view;
    if (!plmn || !modemFor("GetCurPlmn", &view))
        return MM_ERROR;
    // Not logged, since having no network is an ordinary state. `mode` is left unwritten in this
    // case.
    if (!currentPlmnOf(view.properties, plmn))
        return MM_ERROR; // registered nowhere: no current network
    if (mode)
        *mode = Backend::instance().requests().regMode();
    return MM_OK;
}

int KORV_NetSrv_GetPnnList(_KORV_ST_PNNLIST* list)
{
    (void)list;
    return refuse("GetPnnList", "ModemManager offers no SIM network names");
}

int KORV_NetSrv_ReleasePnnList(_KORV_ST_PNNLIST* list)
{
    if (!list)
        return MM_OK;
    // A null pointer in the record passes. A pointer that storage() did not hand out fails the
    // call and stays in the record.
    if (!storage().release(list->pstPnnInfo))
        return MM_ERROR;
    list->pstPnnInfo = nullptr;
    list->ulCount = 0;
    return MM_OK;
}

int KORV_NetSrv_GetSrvStatus(int* status)
{
    return answer<int>("GetSrvStatus", status, srvStatusOf, "RegistrationState missing or not of type u");
}

// Does not go through the backend, so it works without a modem.
int KORV_SetSettings(const unsigned short* section, const unsigned short* key, const unsigned short* value)
{
    // The host's settings store, whatever the card.
    return SimApi::KORV_SetSettings(section, key, value);
}
}
