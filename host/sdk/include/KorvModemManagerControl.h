// What the host's device panel and the tests may ask of the ModemManager
// backend (KorvDeviceBackend.h tells which backend runs). While the
// simulated card runs, the modem state is empty, both counts are 0 and
// settle() returns true at once.
#ifndef KORV_MODEMMANAGER_CONTROL_H
#define KORV_MODEMMANAGER_CONTROL_H

#include <QMap>
#include <QString>

#if defined(KORV_SDK_BUILD)
#define KORV_MM_API __attribute__((visibility("default")))
#else
#define KORV_MM_API
#endif

namespace ModemManagerControl
{
// The modem's state as the library maps it, by the simulated card's state
// key names ("deviceName", "acqOrderCode", "band", "registeredCode", ...).
KORV_MM_API QMap<QString, QString> modemState();
// Times a modem arrived (the service appeared with one, or one was added),
// and times a mode change ended with the modem back.
KORV_MM_API int arrivals();
KORV_MM_API int modeChangesFinished();
// Waits up to `timeoutMs` until the backend's thread has handled everything
// the bus sent so far and delivered the events it caused; false on timeout.
KORV_MM_API bool settle(int timeoutMs = 5000);
}

#endif
