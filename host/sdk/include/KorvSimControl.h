// Control API of the simulated data card behind libsdk.so.1, for tests and
// for the stand-in host's device panel. The vocabulary of state keys is the
// one the JSON profiles use; host/sdk/README.md documents it.
//
// State keys (get/set; QVariant types in brackets):
//   "present" [bool]           card plugged in
//   "deviceName" [string]      name reported by GetDeviceName (max 24 chars)
//   "customizeName" [string]   name reported by GetCustomizeName (max 128)
//   "productType" [int]        0 WCDMA, 1 CDMA, 2 TD-SCDMA, 3 unknown
//   "devStatus" [int]          3 ready
//   "simStatus" [int]          1 ready, 255 no SIM, others not ready
//   "pinReady" [bool]          what the device manager's IsPinReady answers
//   "cardLock" [int]           first card-lock byte (2 locked)
//   "rfSwitch" [list of 2 int] software and hardware radio states (1 1 = on)
//   "connections" [int]        number of data connections
//   "multiMode" [bool]         multi-mode card
//   "modes" [list of int]      _CARDMODE values offered, library order
//   "currentMode" [int]        current _CARDMODE
//   "bands" [list of {"band": hex string, "name": string}]
//   "lteBands" [same]
//   "lteOrders" [list of string]   order codes the card supports (syscfgex)
//   "acqOrderCode" [string]    current order code of the extended record
//   "band", "lteBand" [hex string]  current masks
//   "supportedOrders" [list of string] codes SetNetConfigurationEx accepts
//   "cdmaPrefMode" [int]       2, 4 or 8
//   "networks" [list of {"code","short","long","act" int,"status" int}]
//   "pnn" [list of {"code","name"}]
//   "homeNetwork" [string]     code registered by automatic registration
//   "registeredCode" [string]  code currently registered on ("" none)
//   "registeredAct" [int]      access technology of the registration
//   "regMode" [int]            0 automatic, 1 manual
//   "srvStatus" [int]          2 registered
//   "searchDelayMs" [int], "registerDelayMs" [int]
//   "initDelayMs" [int]        time from plug(true) to event 6014
#ifndef KORV_SIM_CONTROL_H
#define KORV_SIM_CONTROL_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#if defined(KORV_SDK_BUILD)
#define KORV_SIM_API __attribute__((visibility("default")))
#else
#define KORV_SIM_API
#endif

namespace SimCard
{
// Profiles: "wcdma", "lte" (default), "tdscdma", "cdma", "multimode", or a
// path to a JSON file. Loading resets every state, counter and fault.
KORV_SIM_API bool loadProfile(const QString& nameOrPath);
KORV_SIM_API QStringList profileNames();
KORV_SIM_API QString profileName();

KORV_SIM_API QVariant get(const QString& key);
KORV_SIM_API bool set(const QString& key, const QVariant& value);

// Plug in (fires 6014 on the device callbacks after initialisation) or pull
// out (fires 6601) the card.
KORV_SIM_API void plug(bool present);

// The next `count` calls of the named library function (for example
// "KORV_NetSrv_SetNetConfigurationEx") fail; count 0 clears the fault,
// count -1 makes every call fail.
KORV_SIM_API void failNext(const QString& function, int count = 1);

// Delivers an event on the library's event thread: device events to both
// device callbacks, events 0..13 to the network callback (payload copied).
KORV_SIM_API void fireEvent(int event, const QByteArray& payload = QByteArray());

// What the plugin did.
KORV_SIM_API int callCount(const QString& function);
KORV_SIM_API void resetCallCounts();
// Raw bytes of the last record a setter received: "SetNetConfigurationEx"
// (792 bytes), "SelectCurPlmn" (4-byte mode followed by the 137-byte record),
// "SetCDMAPrefMod" (4 bytes).
KORV_SIM_API QByteArray lastRecord(const QString& setter);
// Number of callbacks registered now (all three kinds together).
KORV_SIM_API int registeredCallbackCount();
// Waits until the event thread has delivered everything queued.
KORV_SIM_API void flushEvents();
// Number of lists (band, order, PNN, connection) the library handed out and
// that were not given back yet.
KORV_SIM_API int liveStorageCount();
}

#endif
