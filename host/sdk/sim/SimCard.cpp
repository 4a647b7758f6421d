#include "SimCard.h"

#include "EventRecord.h"
#include "SdkLog.h"

#include <QtGlobal>

#include <cstdlib>
#include <cstring>

namespace SimInternal
{
Sim& Sim::object()
{
    static Sim sim;
    return sim;
}

// Made while the library loads, before any caller's objects, so that it is
// destroyed after them (its event thread stopped first). The profile is
// read later: a process that never asks the card reads none.
const bool Sim::s_madeAtLoad = (Sim::object(), true);
static std::once_flag g_profileChosen;

Sim& Sim::instance()
{
    Sim& sim = object();
    std::call_once(g_profileChosen, [&sim] { sim.loadDefaultProfile(); });
    return sim;
}

Sim& Sim::instanceLoading(const CardState& loaded, const QString& profileName)
{
    Sim& sim = object();
    std::call_once(g_profileChosen, [&] { sim.start(loaded, profileName); });
    return sim;
}

void Sim::loadDefaultProfile()
{
    CardState loaded;
    if (!readProfile(profilePath(QStringLiteral("lte")), loaded))
        qCWarning(lcSdk, "simulated card: default profile \"lte\" not found, starting with an empty card");
    start(loaded, QStringLiteral("lte"));
}

void Sim::start(const CardState& loaded, const QString& profileName)
{
    std::lock_guard<std::mutex> lock(mutex);
    card = loaded;
    profile = profileName;
}

QString functionKey(const QString& function)
{
    static const char* const prefixes[] = {"KORV_DevSrv_", "KORV_NetSrv_", "KORV_NetConnectSrv_", "KORV_"};
    for (const char* prefix : prefixes) {
        if (function.startsWith(QLatin1String(prefix)))
            return function.mid(int(strlen(prefix)));
    }
    return function;
}

ApiCall::ApiCall(const char* function) : sim(Sim::instance()), card(sim.card), lock(sim.mutex)
{
    const QString key = functionKey(QLatin1String(function));
    ++sim.calls[key];
    auto fault = sim.faults.find(key);
    if (fault == sim.faults.end())
        return;
    m_refused = true;
    if (fault.value() > 0 && --fault.value() == 0)
        sim.faults.erase(fault);
}

QList<CallbackKind> callbackKindsOf(int event)
{
    if (event >= 0 && event <= 13)
        return {CALLBACK_NET_SRV};
    return {CALLBACK_DEV_INIT, CALLBACK_DEV_MGR};
}

void deliver(CallbackKind kind, int event, const QByteArray& payload)
{
    const QByteArray record = DeviceEvents::wholeRecord(event, payload);
    Sim& sim = Sim::instance();
    std::unique_lock<std::mutex> lock(sim.mutex);
    const QList<KORV_EVENT_CALLBACK> snapshot = sim.callbacks[kind];
    for (KORV_EVENT_CALLBACK callback : snapshot) {
        // Unregistered by an earlier callback of this round: skipped.
        if (!sim.callbacks[kind].contains(callback))
            continue;
        sim.delivering = callback;
        lock.unlock();
        // Each callback gets its own copy, so none sees another's changes.
        QByteArray data = record;
        callback(event, data.isEmpty() ? nullptr : data.data());
        lock.lock();
        sim.delivering = nullptr;
        sim.deliveryDone.notify_all();
    }
}

void postEvent(Sim& sim, QList<CallbackKind> kinds, int event, const QByteArray& payload, int delayMs)
{
    sim.loop.post(delayMs, [kinds, event, payload] {
        for (CallbackKind kind : kinds)
            deliver(kind, event, payload);
    });
}

void* allocateStorage(Sim& sim, size_t bytes)
{
    void* storage = calloc(1, bytes);
    if (storage)
        sim.liveStorage.insert(storage);
    return storage;
}

bool releaseStorage(Sim& sim, void* storage)
{
    if (!storage)
        return true;
    // Only what this library handed out is freed, and only once.
    if (!sim.liveStorage.remove(storage))
        return false;
    free(storage);
    return true;
}

void copyText(char* target, size_t size, const QString& text)
{
    memset(target, 0, size);
    QByteArray bytes = text.toUtf8();
    size_t length = qMin(size_t(bytes.size()), size - 1);
    // Never cut a multi-byte character in two.
    while (length > 0 && length < size_t(bytes.size()) && (uchar(bytes[int(length)]) & 0xC0) == 0x80)
        --length;
    memcpy(target, bytes.constData(), length);
}

QString readText(const char* source, size_t size)
{
    return QString::fromUtf8(source, int(strnlen(source, size)));
}

QString orderCodeOf(const _KORV_ST_NETCONFIGURATIONEX& config)
{
    return readText(config.acqOrderCode, sizeof config.acqOrderCode);
}

void setOrderCode(_KORV_ST_NETCONFIGURATIONEX& config, const QString& code)
{
    copyText(config.acqOrderCode, sizeof config.acqOrderCode, code);
}
}
