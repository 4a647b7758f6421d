// Network mode of a multi-mode card and the worker that switches it.
#include "NetSettingUILogic.h"

#include "NetSettingLog.h"

SetNetModeThread* SetNetModeThread::m_pSetNetModeThread = nullptr;

int NetSettingUILogic::GetMultiModeCardStatus(unsigned char&, QList<_CARDMODE>&, _CARDMODE&)
{
    NS_TRACE();
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::GetCurrentNetMode(_CARDMODE& mode)
{
    NS_TRACE();
    mode = CARDMODE_UNKNOWN;
    return NS_ERR_DEVICE_CALL;
}

int NetSettingUILogic::SetCurrentNetMode(_CARDMODE)
{
    NS_TRACE();
    return NS_OK;
}

int NetSettingUILogic::GetCurrentAcqorders(QString& acqOrders)
{
    NS_TRACE();
    acqOrders.clear();
    return NS_OK;
}

SetNetModeThread::SetNetModeThread() : QThread(nullptr)
{
}

SetNetModeThread* SetNetModeThread::GetInstance()
{
    if (!m_pSetNetModeThread)
        m_pSetNetModeThread = new SetNetModeThread;
    return m_pSetNetModeThread;
}

void SetNetModeThread::Destroy()
{
    if (m_pSetNetModeThread) {
        m_pSetNetModeThread->wait();
        delete m_pSetNetModeThread;
        m_pSetNetModeThread = nullptr;
    }
}

void SetNetModeThread::WakeupThread()
{
    m_waitCondition.wakeAll();
}

void SetNetModeThread::run()
{
    emit SetCurrentNetModeResult(false);
}
