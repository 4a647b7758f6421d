// The stand-in sibling plugins as QObjects, as the host's container holds
// them. Tests and the host application use the functions of
// StandInSiblings.h instead.
#ifndef STAND_IN_SIBLING_OBJECTS_H
#define STAND_IN_SIBLING_OBJECTS_H

#include "SiblingInterfaces.h"
#include "StandInSiblings.h"

#include <QAtomicInt>
#include <QMutex>
#include <QObject>

#include <functional>

class StandInDeviceMgr : public QObject, public IDeviceMgr
{
    Q_OBJECT
    Q_INTERFACES(IDeviceMgr)

public:
    bool IsDeviceAvailable() override;
    bool IsPinReady() override;
    void checkPINWithWin7() override;
    int checkPinCalls() const { return m_checkPinCalls.loadAcquire(); }

private:
    // Atomic, so calls counted on one thread can be read on another without a lock.
    QAtomicInt m_checkPinCalls;
};

class StandInNotifyService : public QObject, public INotifyService
{
    Q_OBJECT
    Q_INTERFACES(INotifyService)

public:
    void RegisterNotify(QString clsid, unsigned int id) override;
    void UnRegisterNotify(QString clsid, unsigned int id) override;
    void PostNotify(QString targetClsid, unsigned int id, unsigned int wParam, unsigned int lParam) override;

    QList<QPair<QString, unsigned int>> registrations() const;
    QList<StandInPost> posts() const;
    void clearPosts();
    void setPostObserver(std::function<void(const StandInPost&)> observer);
    // Goes to the subscribers only: a broadcast is neither kept in posts() nor shown to the
    // observer.
    void broadcast(unsigned int id, unsigned int wParam, unsigned int lParam);

private:
    // Guards the three members below; mutable so that the const getters can lock it. It is not
    // recursive, so it must be released before foreign code such as the observer runs.
    mutable QMutex m_mutex;
    QList<QPair<QString, unsigned int>> m_registrations;
    QList<StandInPost> m_posts;
    std::function<void(const StandInPost&)> m_observer;
};

class StandInCallUI : public QObject, public ICallUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(ICallUIPlugin)

public:
    bool IsInCall() override { return m_inCall.loadAcquire() != 0; }
    void setInCall(bool inCall) { m_inCall.storeRelease(inCall ? 1 : 0); }

private:
    // Starts at 0, so IsInCall answers false until setInCall(true).
    QAtomicInt m_inCall;
};

class StandInDialupUI : public QObject, public IDialupUIService
{
    Q_OBJECT
    Q_INTERFACES(IDialupUIService)

public:
    unsigned int GetConnectState() override { return unsigned(m_state.loadAcquire()); }
    void setState(unsigned int state) { m_state.storeRelease(int(state)); }

private:
    // QAtomicInt holds a signed int, hence the casts on the way in and out; the state is 0 until
    // setState is called.
    QAtomicInt m_state;
};

#endif
