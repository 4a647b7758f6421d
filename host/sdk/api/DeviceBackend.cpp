// The exported C functions: each hands the call to the backend chosen for
// the process on the library's first use.
#include "DeviceApi.h"
#include "KorvDeviceBackend.h"
#include "SdkLog.h"

#include <QByteArray>
#include <QtGlobal>

namespace
{
// The comparison is exact and case-sensitive: "ModemManager" is an unknown value, so it logs the
// warning and selects the simulated card. Unset, empty and "sim" select that card without a
// warning.
DeviceBackend::Kind chooseBackend()
{
    const QByteArray device = qgetenv("CONNMGR_DEVICE");
    if (device == "modemmanager") {
        qCInfo(lcSdk, "device library: ModemManager backend");
        return DeviceBackend::Kind::ModemManager;
    }
    if (!device.isEmpty() && device != "sim")
        qCWarning(lcSdk,
                  "device library: unknown CONNMGR_DEVICE \"%s\" (sim or modemmanager), using the simulated card",
                  device.constData());
    return DeviceBackend::Kind::Simulated;
}

bool onModemManager()
{
    return DeviceBackend::kind() == DeviceBackend::Kind::ModemManager;
}
}

namespace DeviceBackend
{
Kind kind()
{
    // The static is initialised once, even when several threads make the first call. Later changes
    // to the environment variable have no effect, so calls in one process cannot end up split
    // between backends.
    static const Kind chosen = chooseBackend();
    return chosen;
}

QString name()
{
    return onModemManager() ? QStringLiteral("modemmanager") : QStringLiteral("sim");
}

QString description()
{
    if (!onModemManager())
        return QStringLiteral("simulated card");
    return QStringLiteral("ModemManager: %1").arg(MmApi::modemDescription());
}
}

// Defines one exported function; the `GetDevStatus` entry returns
// `MmApi::KORV_DevSrv_GetDevStatus(status)` or its `SimApi` twin, with the backend's result passed
// on unchanged.
#define KORV_DISPATCH_DEVICE_FUNCTION(name, parameters, arguments)                                                     \
    KORV_API int name parameters                                                                                       \
    {                                                                                                                  \
        return onModemManager() ? MmApi::name arguments : SimApi::name arguments;                                      \
    }

extern "C" {
KORV_DEVICE_FUNCTIONS(KORV_DISPATCH_DEVICE_FUNCTION)
}
