// Registration outcome: the configured failure reaction, the way back to the
// previous network and the restoring of the acquisition order that a
// registration with 2G/3G separation forced.
//
// The records written here come from the card: m_regNetConfigEx only when
// the last separated registration read the card's record and the card took
// the forced order, m_savedNetConfigEx only when that registration read the
// card's record. Otherwise the write is skipped, so the card never receives
// an all-zero or outdated band configuration. The saved record is written
// back once; after that it is outdated.
#include "NetSettingUILogic.h"

#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingUILogicRecords.h"

#include <cstring>

using NetSettingRecords::orderCode;
using NetSettingRecords::setOrderCode;

using namespace CardCodes;

int NetSettingUILogic::GetRegFailHandle()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return kRegFailExit;
    const QHash<QString, int> netSearch = m_pNetSettingConfigParse->GetNetSearchList();
    const QHash<QString, int>::const_iterator it = netSearch.constFind(QLatin1String(kRegFailItem));
    if (it == netSearch.constEnd())
        return kRegFailOfferPrevious;
    if (it.value() >= kRegFailNothing && it.value() <= kRegFailExit)
        return it.value();
    return kRegFailNothing;
}

int NetSettingUILogic::processRegFailureToPrevNetwork()
{
    NS_TRACE();
    if (const int refused = refuseRegistrationRequest())
        return refused;

    if (isSeparationInForce()) {
        // Force the technology the previous network was registered with.
        switch (m_stCurrentPlmn.ucAccessTech) {
        case KORV_ACT_GSM:
            if (m_regNetConfig.mode == kSysMode3GOnly) {
                m_regNetConfig.mode = kSysMode2GOnly;
                setNetConfigurations();
            }
            break;
        case KORV_ACT_UTRAN:
            if (m_regNetConfig.mode == kSysMode2GOnly) {
                m_regNetConfig.mode = kSysMode3GOnly;
                setNetConfigurations();
            }
            break;
        case KORV_ACT_EUTRAN:
            if (orderCode(m_regNetConfigEx) == QLatin1String(kOrderLte))
                setNetConfigurations();
            break;
        default:
            break;
        }
    }

    const int result = getFunctionEnabled();
    startRegistration(m_stCurrentPlmn);
    return result;
}

int NetSettingUILogic::getFunctionEnabled()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse)
        return NS_ERR_PRECONDITION;
    return isSeparationInForce() ? setNetConfigurations() : NS_OK;
}

int NetSettingUILogic::setNetConfigurations()
{
    NS_TRACE();
    if (!m_bRegNetConfigExRead) {
        NS_LOG("%s : %s : %s : no forced configuration in place, nothing written");
        return NS_OK;
    }
    if (m_regNetConfig.mode == kSysMode2GOnly)
        setOrderCode(m_regNetConfigEx, QLatin1String(kOrder2G));
    else if (m_regNetConfig.mode == kSysMode3GOnly)
        setOrderCode(m_regNetConfigEx, QLatin1String(kOrder3G));
    else if (m_stCurrentPlmn.ucAccessTech == KORV_ACT_EUTRAN && orderCode(m_regNetConfigEx) == QLatin1String(kOrderLte))
        memcpy(m_regNetConfigEx.acqOrderCode, m_savedNetConfigEx.acqOrderCode, sizeof m_regNetConfigEx.acqOrderCode);

    if (NS_SDK(KORV_NetSrv_SetNetConfigurationEx(m_regNetConfigEx)) != 0) {
        NS_WARN("<======== %s : %s : %s :KORV_NetSrv_SetNetConfigurationEx failed");
        return NS_ERR_DEVICE_CALL;
    }
    return NS_OK;
}

void NetSettingUILogic::restoreNetworkTypeConfig()
{
    NS_TRACE();
    if (!m_pNetSettingConfigParse) {
        NS_WARN("%s : %s : %s : m_pNetSettingConfigParse is NULL");
        return;
    }
    if (!isSeparationInForce())
        return;
    NS_LOG("%s : %s : %s : b2G3GSEPEnabled and !bCOPS4Enabled");
    if (!m_bSavedNetConfigExRead) {
        NS_LOG("%s : %s : %s : no configuration read before the registration, nothing written");
        return;
    }
    if (NS_SDK(KORV_NetSrv_SetNetConfigurationEx(m_savedNetConfigEx)) != 0)
        NS_WARN("<======== %s : %s : %s : KORV_NetSrv_SetNetConfigurationEx returned error");
    m_bSavedNetConfigExRead = false;
    m_bRegNetConfigExRead = false;
}

bool NetSettingUILogic::isSeparationInForce()
{
    NS_TRACE();
    const QHash<QString, int> switches = GetWCDMAFunctionValueList();
    return switches.value(QLatin1String(kSwitchSeparate)) == 1 && switches.value(QLatin1String(kSwitchCops4)) != 1;
}
