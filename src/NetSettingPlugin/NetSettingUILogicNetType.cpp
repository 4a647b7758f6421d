// Network type, acquisition order and band of the card.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

void NetSettingUILogic::GetBandListAndOrderEx(LteCapacity& cap)
{
    NS_TRACE();
    cap = m_lteCapacity;
}

int NetSettingUILogic::GetBandList(QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::GetBandListEX(QMap<QString, QString>*, QMap<QString, QString>*, QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

void NetSettingUILogic::ReleaseBandList()
{
    NS_TRACE();
}

void NetSettingUILogic::ReleaseBandListEx()
{
    NS_TRACE();
}

void NetSettingUILogic::releaseBandLists(const QList<_KORV_ST_BANDLIST*>&)
{
}

int NetSettingUILogic::GetNetworkAcqOrder(QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

int NetSettingUILogic::GetLteNetworkAcqOrder(QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

int NetSettingUILogic::GetCurrentNetworkOrderandBand(int&, int&)
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::GetCurrentNetworkExAcorderandBand(int&, int&, int&)
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::SaveSettings(int, int, int)
{
    NS_TRACE();
    return NS_ERR_INVALID_INPUT;
}

void NetSettingUILogic::sortBandList(_KORV_ST_BANDLIST&)
{
    NS_TRACE();
}

int NetSettingUILogic::getIndexOfAllBandsString(_KORV_ST_BANDLIST& list)
{
    NS_TRACE();
    return list.usCount;
}

void NetSettingUILogic::insertBandList(_KORV_ST_BANDLIST&, QMap<QString, QString>*)
{
    NS_TRACE();
}

int NetSettingUILogic::CustomSetBandList(_KORV_ST_BANDLIST&, QMap<QString, ST_ITEM>*, QMap<QString, QString>*)
{
    NS_TRACE();
    return NS_ERR_PRECONDITION;
}

void NetSettingUILogic::getSystemModeAndOrder(unsigned int, _KORV_ST_NETCONFIGURATIONTYPE&)
{
    NS_TRACE();
}

void NetSettingUILogic::TransformSyscfgStruct(const _KORV_ST_NETCONFIGURATIONTYPE&, QString&)
{
    NS_TRACE();
}

void NetSettingUILogic::TransformSyscfgexStruct(_KORV_ST_NETCONFIGURATIONTYPE&, const QString&)
{
    NS_TRACE();
}
