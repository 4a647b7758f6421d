// Which implementation of the device-service library runs in this process,
// and what the host's device panel and the tests may ask of the ModemManager
// backend. The backend is chosen once, at the library's first use, from
// CONNMGR_DEVICE ("sim", the default, or "modemmanager"); CONNMGR_MODEM picks
// a modem by index (0 the first) or equipment identifier.
#ifndef KORV_DEVICE_BACKEND_H
#define KORV_DEVICE_BACKEND_H

#include <QMap>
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

// ModemManager backend only (empty or 0 for the simulated card).
// The modem's state as the library maps it, by the simulated card's state
// key names ("deviceName", "acqOrderCode", "band", "registeredCode", ...).
KORV_BACKEND_API QMap<QString, QString> modemState();
// Times a modem arrived (the service appeared with one, or one was added),
// and times a mode change ended with the modem back.
KORV_BACKEND_API int arrivals();
KORV_BACKEND_API int modeChangesFinished();
// Waits up to `timeoutMs` until the backend's thread has handled everything
// the bus sent so far and delivered the events it caused; false on timeout.
KORV_BACKEND_API bool settle(int timeoutMs = 5000);
}

#endif
