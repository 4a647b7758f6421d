// What the simulated card received through KORV_NetSrv_SetNetConfigurationEx,
// for the tests of the logic parts that write network configurations.
#ifndef NET_CONFIG_WRITES_H
#define NET_CONFIG_WRITES_H

#include "KorvSimControl.h"
#include "NetSettingUILogicRecords.h"
#include "korv_sdk.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace NetConfigWrites
{
// The record of the last write; all zero when there was none.
inline _KORV_ST_NETCONFIGURATIONEX writtenRecord()
{
    const QByteArray raw = SimCard::lastRecord(QStringLiteral("SetNetConfigurationEx"));
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    if (raw.size() == int(sizeof record))
        memcpy(&record, raw.constData(), sizeof record);
    return record;
}

// The writes since the card's call counts were last reset.
inline int writes()
{
    return SimCard::callCount(QStringLiteral("KORV_NetSrv_SetNetConfigurationEx"));
}
}

#endif
