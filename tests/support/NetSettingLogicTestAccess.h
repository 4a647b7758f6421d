// The one friend of NetSettingUILogic: every logic test reads the logic's
// state through this class, so each translation unit sees the same
// definition. Prefer what the card received (KorvSimControl) or what the
// logic answers through its public calls; read a member here only where the
// outcome is held inside the logic until a later call.
#ifndef NET_SETTING_LOGIC_TEST_ACCESS_H
#define NET_SETTING_LOGIC_TEST_ACCESS_H

#include "NetSettingUILogic.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <mutex>

class NetSettingLogicTestAccess
{
public:
    // Readers and tables the logic holds.
    static NetSettingConfigParse* config(NetSettingUILogic* logic) { return logic->m_pNetSettingConfigParse; }
    static StatusBarOpListParse* opList(NetSettingUILogic* logic) { return logic->m_pOpListParse; }
    // The host setting keys the logic reads after Init.
    static QStringList settingNames(NetSettingUILogic* logic)
    {
        return {logic->m_strImsiRoam, logic->m_strRoamingCheck,    logic->m_strEnable,   logic->m_strTrue,
                logic->m_strFalse,    logic->m_strAutoDialOnStart, logic->m_strCheckbox, logic->m_strOne};
    }

    // Band and order lists; the references are handed to the logic's own
    // list operations.
    static _KORV_ST_BANDLIST& bandList(NetSettingUILogic* logic) { return logic->m_bandList; }
    static _KORV_ST_BANDLIST& lteBandList(NetSettingUILogic* logic) { return logic->m_lteBandList; }
    static _KORV_ST_BANDLIST& lteOrderList(NetSettingUILogic* logic) { return logic->m_lteOrderList; }
    static QStringList lteOrderCodes(NetSettingUILogic* logic) { return logic->m_lteOrderCodes.keys(); }
    static int ownedLists(NetSettingUILogic* logic) { return logic->m_ownBandStorage.size(); }

    // Network configurations: the one Apply writes, the ones a registration
    // forces and restores.
    static const _KORV_ST_NETCONFIGURATIONTYPE& netConfig(NetSettingUILogic* logic) { return logic->m_netConfig; }
    static const _KORV_ST_NETCONFIGURATIONEX& netConfigEx(NetSettingUILogic* logic) { return logic->m_netConfigEx; }
    static const _KORV_ST_NETCONFIGURATIONTYPE& regNetConfig(NetSettingUILogic* logic) { return logic->m_regNetConfig; }
    static const _KORV_ST_NETCONFIGURATIONEX& savedNetConfigEx(NetSettingUILogic* logic)
    {
        return logic->m_savedNetConfigEx;
    }
    static bool regNetConfigExRead(NetSettingUILogic* logic) { return logic->m_bRegNetConfigExRead; }
    static bool savedNetConfigExRead(NetSettingUILogic* logic) { return logic->m_bSavedNetConfigExRead; }

    // Registration targets.
    static const _KORV_ST_PLMNTYPE& plmnToRegister(NetSettingUILogic* logic) { return logic->m_stPlmnToRegister; }
    static const _KORV_ST_PLMNTYPE& currentPlmn(NetSettingUILogic* logic) { return logic->m_stCurrentPlmn; }

    // The operator list and its name tables, read under the logic's lock
    // because the search worker fills them.
    static QVector<ST_PLMN_INFO> rows(NetSettingUILogic* logic)
    {
        std::lock_guard<std::mutex> lock(logic->m_opListMutex);
        return logic->m_vecOperatorList;
    }
    static QHash<QString, QString> shortNames(NetSettingUILogic* logic)
    {
        std::lock_guard<std::mutex> lock(logic->m_opListMutex);
        return logic->m_hashShortName;
    }
    static QHash<QString, QString> longNames(NetSettingUILogic* logic)
    {
        std::lock_guard<std::mutex> lock(logic->m_opListMutex);
        return logic->m_hashLongName;
    }
    // Reads the SIM's network names from the card, as the search does
    // before it starts.
    static int readSimNames(NetSettingUILogic* logic) { return logic->populatePNNInfo(); }
    static int pnnCount(NetSettingUILogic* logic)
    {
        std::lock_guard<std::mutex> lock(logic->m_opListMutex);
        return logic->m_hashPnnInfo.size();
    }
};

#endif
