// Control API of the simulated card, for tests and the stand-in host.
#include "KorvSimControl.h"
#include "SdkLog.h"
#include "SimCard.h"

#include <QDir>
#include <QFileInfo>

using namespace SimInternal;

namespace SimCard
{
bool loadProfile(const QString& nameOrPath)
{
    CardState loaded;
    const QString path = profilePath(nameOrPath);
    if (!readProfile(path, loaded)) {
        qCWarning(lcSdk, "simulated card: profile \"%s\" not loaded", qPrintable(nameOrPath));
        return false;
    }
    const QString name = QFileInfo(path).completeBaseName();
    Sim& sim = Sim::instanceLoading(loaded, name);
    sim.loop.clear();
    std::lock_guard<std::mutex> lock(sim.mutex);
    cancelPendingOperations(sim);
    sim.card = loaded;
    sim.profile = name;
    sim.calls.clear();
    sim.faults.clear();
    sim.records.clear();
    return true;
}

QStringList profileNames()
{
    QStringList names;
    for (const QString& directory : profileDirectories()) {
        for (const QFileInfo& file : QDir(directory).entryInfoList({"*.json"}, QDir::Files)) {
            if (!names.contains(file.completeBaseName()))
                names << file.completeBaseName();
        }
    }
    names.sort();
    return names;
}

QString profileName()
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    return sim.profile;
}

QVariant get(const QString& key)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    return readKey(sim.card, key);
}

bool set(const QString& key, const QVariant& value)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    if (applyKey(sim.card, key, value))
        return true;
    qCWarning(lcSdk, "simulated card: cannot set \"%s\"", qPrintable(key));
    return false;
}

void plug(bool present)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    cancelPendingOperations(sim);
    sim.card.present = present;
    if (present) {
        schedulePlugIn(sim);
        return;
    }
    loseService(sim.card);
    postEvent(sim, callbackKindsOf(KORV_EVENT_DEV_DEVICE_REMOVED), KORV_EVENT_DEV_DEVICE_REMOVED, QByteArray());
}

void failNext(const QString& function, int count)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    const QString key = functionKey(function);
    if (count == 0)
        sim.faults.remove(key);
    else
        sim.faults[key] = count < 0 ? -1 : count;
}

void fireEvent(int event, const QByteArray& payload)
{
    Sim& sim = Sim::instance();
    postEvent(sim, callbackKindsOf(event), event, payload);
}

int callCount(const QString& function)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    return sim.calls.value(functionKey(function));
}

void resetCallCounts()
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    sim.calls.clear();
}

QByteArray lastRecord(const QString& setter)
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    return sim.records.value(functionKey(setter));
}

int registeredCallbackCount()
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    int count = 0;
    for (const QList<KORV_EVENT_CALLBACK>& callbacks : sim.callbacks)
        count += callbacks.size();
    return count;
}

void flushEvents()
{
    Sim::eventLoop().flush();
}

int liveStorageCount()
{
    Sim& sim = Sim::instance();
    std::lock_guard<std::mutex> lock(sim.mutex);
    return sim.liveStorage.size();
}
}
