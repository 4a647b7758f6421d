// Network registration: automatic, manual, and the registration worker.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

RegisterThread* RegisterThread::m_pRegisterThread = nullptr;

int NetSettingUILogic::AutoReg()
{
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::ManualReg(int)
{
    return NS_ERR_PRECONDITION;
}

int NetSettingUILogic::separate2G3G(_KORV_ST_NETCONFIGURATIONTYPE&, QHash<QString, int>::iterator&,
                                    QHash<QString, int>&, ST_PLMN_INFO&, _KORV_ST_PLMNTYPE&)
{
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::ProcessWithRegistered()
{
    return NS_ERR_PRECONDITION;
}

bool NetSettingUILogic::IsRegisterSuccessful()
{
    return false;
}

int NetSettingUILogic::GetRegistrationData(_EN_REGMODE&, QString&)
{
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::startRegistration()
{
    return NS_ERR_PRECONDITION;
}

RegisterThread::RegisterThread()
{
}

RegisterThread* RegisterThread::GetInstance()
{
    if (!m_pRegisterThread)
        m_pRegisterThread = new RegisterThread;
    return m_pRegisterThread;
}

void RegisterThread::Destroy()
{
    if (!m_pRegisterThread)
        return;
    m_pRegisterThread->wait();
    delete m_pRegisterThread;
    m_pRegisterThread = nullptr;
}

void RegisterThread::run()
{
    emit registerResult(false);
}
