// The C API of the device-service library, listed once: each backend
// implements every function under its own namespace, and the exported C
// functions hand each call to the backend chosen for the process.
#ifndef DEVICE_API_H
#define DEVICE_API_H

#include "korv_sdk.h"

#include <QString>

// X(name, parameters, arguments) for every function of korv_sdk.h.
#define KORV_DEVICE_FUNCTIONS(X)                                                                                       \
    X(KORV_DevSrv_GetDevStatus, (int* status), (status))                                                               \
    X(KORV_DevSrv_GetSimStatus, (int* status), (status))                                                               \
    X(KORV_DevSrv_GetCardLockStatus, (unsigned char* lock, unsigned char* reserved1, unsigned char* reserved2),        \
      (lock, reserved1, reserved2))                                                                                    \
    X(KORV_DevSrv_GetRFSwitch, (_KORV_ST_RFSWITCH * rf), (rf))                                                         \
    X(KORV_DevSrv_GetProductType, (_KORV_EN_PRODUCT_TYPE * type), (type))                                              \
    X(KORV_DevSrv_GetMultiModeCardStatus, (unsigned char* isMultiMode, int* modes, int* count, int* currentMode),      \
      (isMultiMode, modes, count, currentMode))                                                                        \
    X(KORV_DevSrv_GetDeviceName, (char* name), (name))                                                                 \
    X(KORV_DevSrv_GetCustomizeName, (char* name), (name))                                                              \
    X(KORV_DevSrv_RegisterDevInitEventCallback, (KORV_EVENT_CALLBACK callback), (callback))                            \
    X(KORV_DevSrv_UnRegisterDevInitEventCallback, (KORV_EVENT_CALLBACK callback), (callback))                          \
    X(KORV_DevSrv_RegisterDevMgrCallback, (KORV_EVENT_CALLBACK callback), (callback))                                  \
    X(KORV_DevSrv_UnRegisterDevMgrCallback, (KORV_EVENT_CALLBACK callback), (callback))                                \
    X(KORV_NetConnectSrv_GetConnectionStatus, (_KORV_ST_CONNECTION * *list, int* count), (list, count))                \
    X(KORV_NetConnectSrv_ReleaseConnectionStatus, (_KORV_ST_CONNECTION * list), (list))                                \
    X(KORV_NetSrv_RegisterNetSrvEvent, (KORV_EVENT_CALLBACK callback), (callback))                                     \
    X(KORV_NetSrv_UnRegisterNetSrvEvent, (KORV_EVENT_CALLBACK callback), (callback))                                   \
    X(KORV_NetSrv_GetNetConfigurationEx, (_KORV_ST_NETCONFIGURATIONEX * config), (config))                             \
    X(KORV_NetSrv_SetNetConfigurationEx, (_KORV_ST_NETCONFIGURATIONEX config), (config))                               \
    X(KORV_NetSrv_GetBandListAndOrderEx,                                                                               \
      (_KORV_ST_BANDLIST * bands, _KORV_ST_BANDLIST * lteBands, _KORV_ST_BANDLIST * lteOrders),                        \
      (bands, lteBands, lteOrders))                                                                                    \
    X(KORV_NetSrv_ReleaseBandListEx,                                                                                   \
      (_KORV_ST_BANDLIST * bands, _KORV_ST_BANDLIST * lteBands, _KORV_ST_BANDLIST * lteOrders),                        \
      (bands, lteBands, lteOrders))                                                                                    \
    X(KORV_NetSrv_GetCDMAPrefMod, (_KORV_EN_CDMAPREFMODE * mode), (mode))                                              \
    X(KORV_NetSrv_SetCDMAPrefMod, (_KORV_EN_CDMAPREFMODE mode), (mode))                                                \
    X(KORV_NetSrv_GetPLMNList, (void), ())                                                                             \
    X(KORV_NetSrv_SelectCurPlmn, (int mode, _KORV_ST_PLMNTYPE plmn), (mode, plmn))                                     \
    X(KORV_NetSrv_GetCurPlmn, (int* mode, _KORV_ST_PLMNTYPE* plmn), (mode, plmn))                                      \
    X(KORV_NetSrv_GetPnnList, (_KORV_ST_PNNLIST * list), (list))                                                       \
    X(KORV_NetSrv_ReleasePnnList, (_KORV_ST_PNNLIST * list), (list))                                                   \
    X(KORV_NetSrv_GetSrvStatus, (int* status), (status))                                                               \
    X(KORV_SetSettings, (const unsigned short* section, const unsigned short* key, const unsigned short* value),       \
      (section, key, value))

// Turns one entry of the list into a prototype. `arguments` goes unused here, but each X must
// accept all three fields, because the list passes them to whichever macro it is given.
// `parameters` brings its own parentheses, which also keep its commas from splitting it into
// several macro arguments. So the entry `(KORV_DevSrv_GetDevStatus, (int* status), (status))`
// becomes `int KORV_DevSrv_GetDevStatus(int* status);`, and an entry with `(void), ()` becomes a
// function without parameters that is called with empty parentheses. The return type is fixed to
// `int`, so a function returning anything else cannot join the list.
#define KORV_DECLARE_DEVICE_FUNCTION(name, parameters, arguments) int name parameters;

// The simulated card.
namespace SimApi
{
// The namespace lets these functions bear the same names as the exported C functions without
// clashing with them. The dispatcher refers to both `SimApi::name` and `MmApi::name` for each
// entry, so a function added to the list needs a definition in this backend as well as in the
// other, even if it only reports failure; otherwise the library has an unresolved reference. A
// definition must repeat the listed parameter types exactly, since a different type makes another
// function and leaves the declared one undefined.
KORV_DEVICE_FUNCTIONS(KORV_DECLARE_DEVICE_FUNCTION)
}

// The modem behind the system's ModemManager service.
namespace MmApi
{
// The same list expanded a second time, so both backends have identical signatures and the
// dispatcher can choose between them in a single conditional expression. A change to an entry's
// parameters therefore reaches this namespace, `SimApi` and the exported functions together, and
// the definitions in both backends have to follow. `modemDescription` stands outside the list on
// purpose of its type: it returns a `QString`, gets no exported C function and has no counterpart
// in `SimApi`.
KORV_DEVICE_FUNCTIONS(KORV_DECLARE_DEVICE_FUNCTION)
// The modem served, for a person: "<path> (<model>)" or "no modem".
QString modemDescription();
}

#endif
