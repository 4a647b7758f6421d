// The ModemManager backend's queries for the host and the tests. They start
// nothing while the simulated card runs.
#include "DeviceApi.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "MmBackend.h"

using MmInternal::Backend;

namespace
{
bool onModemManager()
{
    return DeviceBackend::kind() == DeviceBackend::Kind::ModemManager;
}
}

namespace MmApi
{
QString modemDescription()
{
    return Backend::instance().modemDescription();
}
}

namespace ModemManagerControl
{
QMap<QString, QString> modemState()
{
    return onModemManager() ? Backend::instance().stateTexts() : QMap<QString, QString>();
}

int arrivals()
{
    return onModemManager() ? Backend::instance().arrivals() : 0;
}

int modeChangesFinished()
{
    return onModemManager() ? Backend::instance().modeChangesFinished() : 0;
}

bool settle(int timeoutMs)
{
    return onModemManager() ? Backend::instance().settle(timeoutMs) : true;
}
}
