// Operator list: search, naming of the visible networks, the display list.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

bool NetSettingUILogic::isValidOpCode(const QString&)
{
    return false;
}

int NetSettingUILogic::divideOpCodetoMCCandMNC(const QString& code, QString& mcc, QString& mnc)
{
    mcc = code.left(3);
    mnc = code.mid(3);
    return NS_OK;
}

int NetSettingUILogic::populatePNNInfo()
{
    return NS_OK;
}

int NetSettingUILogic::GetOperatorList()
{
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::constructOpList(void*)
{
    return NS_ERR_INVALID_INPUT;
}

void NetSettingUILogic::getOperatorStaus()
{
}

QString NetSettingUILogic::getOperatorNameFromID(const QString& code)
{
    return code;
}

ST_OPERATORLIST NetSettingUILogic::GetOperatorsListToDisplay()
{
    return ST_OPERATORLIST();
}
