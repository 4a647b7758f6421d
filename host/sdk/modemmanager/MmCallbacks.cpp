/*
 * Keeps the registered callbacks by kind and runs them outside the lock, so that a callback may
 * itself register or unregister. m_delivering names the one running now; remove() waits on it and
 * deliverRecord() clears it.
 */
#include "MmCallbacks.h"

#include "EventRecord.h"

namespace MmInternal
{
bool CallbackRegistry::add(CallbackKind kind, KORV_EVENT_CALLBACK callback)
{
    if (!callback)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_callbacks[kind].contains(callback))
        m_callbacks[kind].append(callback);
    return true;
}

bool CallbackRegistry::remove(CallbackKind kind, KORV_EVENT_CALLBACK callback, bool onDeliveringThread)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A callback unregistered while it runs is only taken off the list here; the wait below is for
    // the call in progress. On the delivering thread that wait would be for the caller itself and
    // never end.
    if (!m_callbacks[kind].removeOne(callback))
        return false;
    // Once this returns the callback is not running and never runs again.
    if (!onDeliveringThread)
        m_done.wait(lock, [&] { return m_delivering != callback; });
    return true;
}

void CallbackRegistry::deliver(const QList<CallbackKind>& kinds, int event, const QByteArray& payload)
{
    const QByteArray record = DeviceEvents::wholeRecord(event, payload);
    for (CallbackKind kind : kinds)
        deliverRecord(kind, event, record);
}

void CallbackRegistry::deliverRecord(CallbackKind kind, int event, const QByteArray& record)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const QList<KORV_EVENT_CALLBACK> snapshot = m_callbacks[kind];
    for (KORV_EVENT_CALLBACK callback : snapshot) {
        // The lock was open during the previous callback, so one in the snapshot may have been
        // removed since.
        if (!m_callbacks[kind].contains(callback))
            continue;
        m_delivering = callback;
        lock.unlock();
        QByteArray data = record;
        callback(event, data.isEmpty() ? nullptr : data.data());
        lock.lock();
        m_delivering = nullptr;
        m_done.notify_all();
    }
}
}
