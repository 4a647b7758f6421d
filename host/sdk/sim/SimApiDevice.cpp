// Device, connection and settings functions of the simulated card.
#include "DeviceApi.h"
#include "SimCard.h"

#include "CommonUtils.h"

using namespace SimInternal;

namespace
{
int registerCallback(const char* function, CallbackKind kind, KORV_EVENT_CALLBACK callback)
{
    ApiCall call(function);
    if (call.refused() || !callback)
        return SIM_ERROR;
    // Registering twice still means one call per event.
    if (!call.sim.callbacks[kind].contains(callback))
        call.sim.callbacks[kind].append(callback);
    return SIM_OK;
}

int unregisterCallback(const char* function, CallbackKind kind, KORV_EVENT_CALLBACK callback)
{
    ApiCall call(function);
    if (call.refused() || !call.sim.callbacks[kind].removeOne(callback))
        return SIM_ERROR;
    // Once this returns the callback is not running and never runs again; from
    // inside a callback there is nothing to wait for.
    if (!call.sim.loop.onEventThread())
        call.sim.deliveryDone.wait(call.lock, [&] { return call.sim.delivering != callback; });
    return SIM_OK;
}

QString fromUtf16(const unsigned short* text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text));
}
}

namespace SimApi
{

int KORV_DevSrv_GetDevStatus(int* status)
{
    return answer<int>("GetDevStatus", status, [](const CardState& c) { return c.devStatus; });
}

int KORV_DevSrv_GetSimStatus(int* status)
{
    return answer<int>("GetSimStatus", status, [](const CardState& c) { return c.simStatus; });
}

int KORV_DevSrv_GetCardLockStatus(unsigned char* lock, unsigned char* reserved1, unsigned char* reserved2)
{
    ApiCall call("GetCardLockStatus");
    if (!lock || unavailable(call))
        return SIM_ERROR;
    *lock = static_cast<unsigned char>(call.card.cardLock);
    if (reserved1)
        *reserved1 = 0;
    if (reserved2)
        *reserved2 = 0;
    return SIM_OK;
}

int KORV_DevSrv_GetRFSwitch(_KORV_ST_RFSWITCH* rf)
{
    return answer<_KORV_ST_RFSWITCH>("GetRFSwitch", rf, [](const CardState& c) {
        return _KORV_ST_RFSWITCH{c.rfSoftware, c.rfHardware};
    });
}

int KORV_DevSrv_GetProductType(_KORV_EN_PRODUCT_TYPE* type)
{
    return answer<_KORV_EN_PRODUCT_TYPE>(
        "GetProductType", type, [](const CardState& c) { return static_cast<_KORV_EN_PRODUCT_TYPE>(c.productType); });
}

int KORV_DevSrv_GetMultiModeCardStatus(unsigned char* isMultiMode, int* modes, int* count, int* currentMode)
{
    ApiCall call("GetMultiModeCardStatus");
    if (unavailable(call) || (modes && !count))
        return SIM_ERROR;
    const CardState& card = call.card;
    const int needed = card.modes.size();
    if (modes && *count < needed) {
        // Too small: the caller learns the size and asks again.
        *count = needed;
        return SIM_ERROR;
    }
    if (isMultiMode)
        *isMultiMode = card.multiMode ? 1 : 0;
    for (int i = 0; modes && i < needed; ++i)
        modes[i] = card.modes[i];
    if (count)
        *count = needed;
    if (currentMode)
        *currentMode = card.currentMode;
    return SIM_OK;
}

int KORV_DevSrv_GetDeviceName(char* name)
{
    ApiCall call("GetDeviceName");
    if (!name || unavailable(call))
        return SIM_ERROR;
    copyText(name, 25, call.card.deviceName);
    return SIM_OK;
}

int KORV_DevSrv_GetCustomizeName(char* name)
{
    ApiCall call("GetCustomizeName");
    if (!name || unavailable(call))
        return SIM_ERROR;
    copyText(name, 129, call.card.customizeName);
    return SIM_OK;
}

int KORV_DevSrv_RegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback)
{
    return registerCallback("RegisterDevInitEventCallback", CALLBACK_DEV_INIT, callback);
}

int KORV_DevSrv_UnRegisterDevInitEventCallback(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback("UnRegisterDevInitEventCallback", CALLBACK_DEV_INIT, callback);
}

int KORV_DevSrv_RegisterDevMgrCallback(KORV_EVENT_CALLBACK callback)
{
    return registerCallback("RegisterDevMgrCallback", CALLBACK_DEV_MGR, callback);
}

int KORV_DevSrv_UnRegisterDevMgrCallback(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback("UnRegisterDevMgrCallback", CALLBACK_DEV_MGR, callback);
}

int KORV_NetSrv_RegisterNetSrvEvent(KORV_EVENT_CALLBACK callback)
{
    return registerCallback("RegisterNetSrvEvent", CALLBACK_NET_SRV, callback);
}

int KORV_NetSrv_UnRegisterNetSrvEvent(KORV_EVENT_CALLBACK callback)
{
    return unregisterCallback("UnRegisterNetSrvEvent", CALLBACK_NET_SRV, callback);
}

int KORV_NetConnectSrv_GetConnectionStatus(_KORV_ST_CONNECTION** list, int* count)
{
    ApiCall call("GetConnectionStatus");
    if (!list || !count || unavailable(call))
        return SIM_ERROR;
    const int connections = qMax(0, call.card.connections);
    _KORV_ST_CONNECTION* entries = nullptr;
    if (connections > 0) {
        entries = static_cast<_KORV_ST_CONNECTION*>(
            allocateStorage(call.sim, sizeof(_KORV_ST_CONNECTION) * size_t(connections)));
        if (!entries)
            return SIM_ERROR;
        for (int i = 0; i < connections; ++i) {
            copyText(entries[i].szProfileName, sizeof entries[i].szProfileName,
                     QStringLiteral("Connection %1").arg(i + 1));
            entries[i].ulState = 1;
        }
    }
    *list = entries;
    *count = connections;
    return SIM_OK;
}

int KORV_NetConnectSrv_ReleaseConnectionStatus(_KORV_ST_CONNECTION* list)
{
    ApiCall call("ReleaseConnectionStatus");
    if (call.refused())
        return SIM_ERROR;
    return releaseStorage(call.sim, list) ? SIM_OK : SIM_ERROR;
}

int KORV_SetSettings(const unsigned short* section, const unsigned short* key, const unsigned short* value)
{
    {
        ApiCall call("SetSettings");
        if (call.refused() || !section || !key || !value)
            return SIM_ERROR;
    }
    // The host store has its own lock; the card's is not needed for it.
    CommonUtils::SetSettings(fromUtf16(section), fromUtf16(key), fromUtf16(value));
    return SIM_OK;
}

} // namespace SimApi
