// Registration outcome: failure reaction, way back, restoring the order.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

int NetSettingUILogic::GetRegFailHandle()
{
    return 4;
}

int NetSettingUILogic::processRegFailureToPrevNetwork()
{
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::getFunctionEnabled()
{
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::setNetConfigurations()
{
    return NS_ERR_DEVICE_CALL;
}

void NetSettingUILogic::restoreNetworkTypeConfig()
{
}

bool NetSettingUILogic::isSeparationInForce()
{
    return false;
}
