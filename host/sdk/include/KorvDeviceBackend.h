// Which implementation of the device-service library runs in this process
// (KorvModemManagerControl.h has the ModemManager backend's own queries).
// The backend is chosen once, at the library's first use, from
// CONNMGR_DEVICE ("sim", the default, or "modemmanager"); CONNMGR_MODEM picks
// a modem by index (0 the first) or equipment identifier.
#ifndef KORV_DEVICE_BACKEND_H
#define KORV_DEVICE_BACKEND_H

#include <QString>

#if defined(KORV_SDK_BUILD)
#define KORV_BACKEND_API __attribute__((visibility("default")))
#else
#define KORV_BACKEND_API
#endif

namespace DeviceBackend
{
enum class Kind
{
    Simulated,
    ModemManager
};

// The backend of this process (chosen on the first call).
KORV_BACKEND_API Kind kind();
// "sim" or "modemmanager", as CONNMGR_DEVICE spells them.
KORV_BACKEND_API QString name();
// One line for a person: "simulated card" or "ModemManager: <modem>".
KORV_BACKEND_API QString description();
}

#endif
