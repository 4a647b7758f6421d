// The callbacks of one process, as the simulated card keeps them: a set per
// kind; unregistering waits until the callback is not running. The C
// functions register them, the backend's thread delivers to them.
#ifndef MM_CALLBACKS_H
#define MM_CALLBACKS_H

#include "korv_sdk.h"

#include <QByteArray>
#include <QList>

#include <condition_variable>
#include <mutex>

namespace MmInternal
{
enum CallbackKind
{
    CALLBACK_DEV_INIT,
    CALLBACK_DEV_MGR,
    CALLBACK_NET_SRV,
    CALLBACK_KIND_COUNT
};

class CallbackRegistry
{
public:
    bool add(CallbackKind kind, KORV_EVENT_CALLBACK callback);
    bool remove(CallbackKind kind, KORV_EVENT_CALLBACK callback, bool onDeliveringThread);
    // Runs every callback of each of `kinds` with the whole record of
    // `event` (each callback gets its own copy; no payload: null).
    void deliver(const QList<CallbackKind>& kinds, int event, const QByteArray& payload = QByteArray());

private:
    void deliverRecord(CallbackKind kind, int event, const QByteArray& record);

    std::mutex m_mutex;
    std::condition_variable m_done;
    QList<KORV_EVENT_CALLBACK> m_callbacks[CALLBACK_KIND_COUNT];
    KORV_EVENT_CALLBACK m_delivering = nullptr;
};
}

#endif
