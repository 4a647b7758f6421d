/*
 * Keeps one set of four sibling plugin objects, enters them in the host's plugin container and
 * lets free functions steer and inspect them. A notification goes through PostNotify() or
 * broadcast() to deliverQueued(), which looks up the receiver and queues the call on its thread.
 * Subscriptions, recorded posts and the observer are guarded by the service's mutex, which is not
 * held while the observer runs or a delivery is queued. Device answers come from the modem library
 * or the simulated card, depending on the backend.
 */
#include "StandInSiblingObjects.h"

#include "KorvDeviceBackend.h"
#include "KorvSimControl.h"
#include "Startup.h"
#include "korv_sdk.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>

#include <memory>

namespace
{
struct Siblings
{
    StandInDeviceMgr deviceMgr;
    StandInNotifyService notifyService;
    StandInCallUI callUI;
    StandInDialupUI dialupUI;
};

// The set is built on the first call and lives until the process ends, so the raw pointers given
// to the container outlast any unregistering.
Siblings& siblings()
{
    static Siblings instance;
    return instance;
}

struct Registration
{
    const char* clsid;
    int interfaceNo;
    // A function rather than a pointer, so filling the table builds no sibling; registerAll() does
    // that when it calls it.
    QObject* (*object)();
};

const Registration g_registrations[] = {
    {CLSID_DEVICE_MGR, HOST_INTERFACE_DEVICE_MGR, [] { return static_cast<QObject*>(&siblings().deviceMgr); }},
    {CLSID_NOTIFY_SERVICE, HOST_INTERFACE_NOTIFY_SERVICE,
     [] { return static_cast<QObject*>(&siblings().notifyService); }},
    {CLSID_CALL_UI, HOST_INTERFACE_CALL_UI, [] { return static_cast<QObject*>(&siblings().callUI); }},
    {CLSID_DIALUP_UI, HOST_INTERFACE_DIALUP_UI, [] { return static_cast<QObject*>(&siblings().dialupUI); }},
};

// Hands `id` to the receiver registered as `clsid`, later, on the receiver's
// own (GUI) thread; nothing happens when there is none or it is gone by then.
void deliverQueued(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // Looked up at posting time, on the posting thread: a receiver registered after this call does
    // not get the message.
    QObject* receiver = Startup::GetPluginContainer()->GetPlugin(clsid, StandInSiblings::RECEIVER_INTERFACE);
    // The cast also yields null for a null receiver, so this covers both a missing one and one
    // without INotify.
    if (!qobject_cast<INotify*>(receiver))
        return;
    QPointer<QObject> guard(receiver);
    QMetaObject::invokeMethod(
        receiver,
        [guard, id, wParam, lParam] {
            if (INotify* notify = qobject_cast<INotify*>(guard.data()))
                notify->Notify(id, wParam, lParam);
        },
        Qt::QueuedConnection);
}
}

// ---- device manager ----------------------------------------------------------

// On a real modem (the ModemManager backend) the device manager answers
// from the modem through the library, as the real one does from the card.
bool StandInDeviceMgr::IsDeviceAvailable()
{
    if (DeviceBackend::kind() == DeviceBackend::Kind::ModemManager) {
        int status = 0;
        // A failed query counts as not available, whatever it left in status.
        return KORV_DevSrv_GetDevStatus(&status) == 0 && status == KORV_DEV_STATUS_READY;
    }
    return SimCard::get(QStringLiteral("present")).toBool()
           && SimCard::get(QStringLiteral("devStatus")).toInt() == KORV_DEV_STATUS_READY;
}

bool StandInDeviceMgr::IsPinReady()
{
    if (DeviceBackend::kind() == DeviceBackend::Kind::ModemManager) {
        int status = 0;
        return KORV_DevSrv_GetSimStatus(&status) == 0 && status == KORV_SIM_STATUS_READY;
    }
    // Does not consult "present": a card with present false and pinReady true still answers true
    // here.
    return SimCard::get(QStringLiteral("pinReady")).toBool();
}

void StandInDeviceMgr::checkPINWithWin7()
{
    m_checkPinCalls.fetchAndAddOrdered(1);
}

// ---- notification service ----------------------------------------------------

void StandInNotifyService::RegisterNotify(QString clsid, unsigned int id)
{
    QMutexLocker lock(&m_mutex);
    const auto registration = qMakePair(clsid, id);
    // Registering (A, 5) twice and (A, 6) once leaves two entries, so broadcast(5) reaches A once.
    if (!m_registrations.contains(registration))
        m_registrations << registration;
}

void StandInNotifyService::UnRegisterNotify(QString clsid, unsigned int id)
{
    QMutexLocker lock(&m_mutex);
    // There is no count of registrations: one call undoes however many were made for the pair.
    m_registrations.removeAll(qMakePair(clsid, id));
}

void StandInNotifyService::PostNotify(QString targetClsid, unsigned int id, unsigned int wParam, unsigned int lParam)
{
    const StandInPost post{targetClsid, id, wParam, lParam};
    std::function<void(const StandInPost&)> observer;
    {
        // The observer is copied under the lock and called after it is released, so it may itself
        // call posts() or setPostObserver().
        QMutexLocker lock(&m_mutex);
        m_posts << post;
        observer = m_observer;
    }
    // Recording and observing come before the receiver lookup, so a post to an absent receiver is
    // still seen.
    if (observer)
        observer(post);
    deliverQueued(targetClsid, id, wParam, lParam);
}

QList<QPair<QString, unsigned int>> StandInNotifyService::registrations() const
{
    QMutexLocker lock(&m_mutex);
    return m_registrations;
}

QList<StandInPost> StandInNotifyService::posts() const
{
    QMutexLocker lock(&m_mutex);
    return m_posts;
}

void StandInNotifyService::clearPosts()
{
    QMutexLocker lock(&m_mutex);
    m_posts.clear();
}

void StandInNotifyService::setPostObserver(std::function<void(const StandInPost&)> observer)
{
    QMutexLocker lock(&m_mutex);
    m_observer = std::move(observer);
}

void StandInNotifyService::broadcast(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // Walks a copy, so the lock is free during delivery. Broadcasts are neither recorded as posts
    // nor shown to the observer.
    for (const auto& registration : registrations()) {
        if (registration.second == id)
            deliverQueued(registration.first, id, wParam, lParam);
    }
}

// ---- functions for tests and the host application ------------------------------

namespace StandInSiblings
{
void registerAll()
{
    for (const Registration& registration : g_registrations)
        Startup::GetPluginContainer()->RegisterPlugin(QLatin1String(registration.clsid), registration.interfaceNo,
                                                      registration.object());
}

void unregisterAll()
{
    // Only the container entries go; subscriptions, posts and the observer carry over to the next
    // registerAll().
    for (const Registration& registration : g_registrations)
        Startup::GetPluginContainer()->UnregisterPlugin(QLatin1String(registration.clsid), registration.interfaceNo);
}

QList<QPair<QString, unsigned int>> registrations()
{
    return siblings().notifyService.registrations();
}

QList<StandInPost> posts()
{
    return siblings().notifyService.posts();
}

void clearPosts()
{
    siblings().notifyService.clearPosts();
}

void setPostObserver(std::function<void(const StandInPost&)> observer)
{
    siblings().notifyService.setPostObserver(std::move(observer));
}

void broadcast(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    siblings().notifyService.broadcast(id, wParam, lParam);
}

void setInCall(bool inCall)
{
    siblings().callUI.setInCall(inCall);
}

void setDialupState(unsigned int state)
{
    siblings().dialupUI.setState(state);
}

int checkPinCalls()
{
    return siblings().deviceMgr.checkPinCalls();
}

// Uses the same key as the table's device manager entry and puts back the same object, so its call
// count survives removal.
void setDeviceMgrRegistered(bool registered)
{
    IPluginContainer* container = Startup::GetPluginContainer();
    if (registered)
        container->RegisterPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR, &siblings().deviceMgr);
    else
        container->UnregisterPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR);
}
}
