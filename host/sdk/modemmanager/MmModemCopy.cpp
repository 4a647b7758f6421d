/*
 * Keeps a copy of the modems on the bus, selects one of them, and tells the library's callbacks
 * when that one arrives, goes, or gains or loses service. Changes to the set of modems end in
 * reselect(), which reruns chooseModem() and compares the result with the previous selection.
 * expectModeChange() opens a period in which a vanishing modem is not reported as removed; an
 * arrival, a change in place or cancelModeChange() closes it. One non-recursive mutex guards the
 * state, so it is released before callbacks are delivered or another locking method is called.
 */
#include "MmModemCopy.h"

#include "SdkLog.h"

#include <iterator>

namespace MmInternal
{
ModemCopy::ModemCopy(CallbackRegistry& callbacks, InPlaceCheck inPlaceCheck)
    : m_callbacks(callbacks),
      m_inPlaceCheck(std::move(inPlaceCheck))
{}

ModemView ModemCopy::view() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ModemView view;
    // The selection can briefly name a modem already taken out of the map, because the map changes
    // before reselect() runs; that also counts as no modem.
    auto it = m_modems.find(m_selected);
    if (m_stopped || it == m_modems.end())
        return view;
    view.present = true;
    view.properties = it.value();
    return view;
}

QString ModemCopy::selectedPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected;
}

quint64 ModemCopy::nextRegistration()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registrationPending = true;
    return ++m_registration;
}

// Only the newest registration may clear the pending flag. If requests 1 and 2 overlap, finishing
// 1 returns false and leaves service callbacks held back until 2 finishes.
bool ModemCopy::finishRegistration(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_registration)
        return false;
    m_registrationPending = false;
    return true;
}

void ModemCopy::modeChangeEndedInPlace()
{
    QString path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_modeChangePending)
            return;
        path = m_selected;
    }
    // A modem whose capabilities changed usually restarts: its object goes
    // at once and a new one comes back after a re-probe of seconds, and
    // the change ends with that arrival. Only a modem still there a moment
    // later changed in place.
    m_inPlaceCheck([this, path] {
        // Runs after the outer lock is released and takes its own. If an arrival has already ended
        // the change, endModeChange() does nothing, so it is counted once.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_selected == path && !path.isEmpty())
            endModeChange();
    });
}

// The caller must hold m_mutex.
void ModemCopy::endModeChange()
{
    if (!m_modeChangePending)
        return;
    m_modeChangePending = false;
    ++m_modeChangesFinished;
}

int ModemCopy::arrivals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrivals;
}

int ModemCopy::modeChangesFinished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modeChangesFinished;
}

// The caller must hold m_mutex. Without CONNMGR_MODEM the first path in string order wins.
QString ModemCopy::chooseModem() const
{
    if (m_modems.isEmpty())
        return QString();
    const QString wanted = qEnvironmentVariable("CONNMGR_MODEM");
    if (wanted.isEmpty())
        return m_modems.firstKey();
    bool isIndex = false;
    const int index = wanted.toInt(&isIndex);
    // The index follows the map's string order, where a path ending in /10 sorts before one ending
    // in /2. An index out of range selects nothing. A 15-digit identifier such as 350000000000000
    // overflows int, so toInt fails and it is compared as an equipment identifier below.
    if (isIndex)
        return index >= 0 && index < m_modems.size() ? std::next(m_modems.cbegin(), index).key() : QString();
    for (auto it = m_modems.begin(); it != m_modems.end(); ++it) {
        QString equipment;
        if (readString(it.value().modem(), "EquipmentIdentifier", &equipment) && equipment == wanted)
            return it.key();
    }
    return QString();
}

void ModemCopy::setModems(const QMap<QString, ModemProperties>& modems, bool initial)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_modems = modems;
    }
    reselect(initial);
}

void ModemCopy::updateModem(const QString& path, const std::function<void(ModemProperties&)>& change)
{
    bool wasNew = false;
    int statusBefore = 0;
    int statusAfter = 0;
    bool deliverService = false;
    bool capabilitiesChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasNew = !m_modems.contains(path);
        ModemProperties& modem = m_modems[path];
        modem.path = path;
        const bool knewStatus = srvStatusOf(modem, &statusBefore);
        unsigned int capsBefore = 0;
        readUint(modem.modem(), "CurrentCapabilities", &capsBefore);
        // Runs under the lock, so `change` must not call back into this object's locking methods.
        change(modem);
        unsigned int capsAfter = 0;
        readUint(modem.modem(), "CurrentCapabilities", &capsAfter);
        capabilitiesChanged = capsBefore != capsAfter;
        // Registered or lost service outside a registration request: the
        // network callbacks hear of it as they do from the card.
        deliverService = !wasNew && !m_registrationPending && path == m_selected && knewStatus
                         && srvStatusOf(modem, &statusAfter) && statusBefore != statusAfter;
    }
    // reselect() announces a new modem, with its service state, if it becomes the selected one.
    if (wasNew) {
        reselect(false);
        return;
    }
    if (capabilitiesChanged && path == selectedPath())
        modeChangeEndedInPlace();
    if (deliverService)
        m_callbacks.deliver({CALLBACK_NET_SRV},
                            statusAfter == KORV_SRV_STATUS_REGISTERED ? EVENT_SRV_MS_AVAILABLE
                                                                      : EVENT_SRV_MS_UNAVAILABLE,
                            QByteArray(reinterpret_cast<const char*>(&statusAfter), sizeof statusAfter));
}

void ModemCopy::removeModem(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_modems.remove(path))
            return;
    }
    reselect(false);
}

void ModemCopy::serviceGone()
{
    // Cleared before the modems, so that a callback run by the removal already gets the "not
    // running" text from absenceText().
    setServiceRunning(false);
    setModems({}, false);
}

void ModemCopy::setServiceRunning(bool running)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceRunning = running;
}

// True once per absence: reselect() rearms it when a modem is selected again.
bool ModemCopy::firstCallWithoutModem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Not running: the backend said so when it found out.
    if (!m_serviceRunning || m_noModemLogged)
        return false;
    m_noModemLogged = true;
    return true;
}

void ModemCopy::expectModeChange()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modeChangePending = true;
    // The grace period outlasts a change that ended in place, so a modem that restarts late is
    // still treated as restarting.
    m_restartGrace.setRemainingTime(kRestartGraceMs);
}

void ModemCopy::cancelModeChange()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modeChangePending = false;
    // A default-constructed QDeadlineTimer has already expired, which ends the grace period.
    m_restartGrace = QDeadlineTimer();
}

bool ModemCopy::modeChangePending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modeChangePending;
}

bool ModemCopy::hasModem(const QString& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modems.contains(path);
}

void ModemCopy::reselect(bool initial)
{
    QString before;
    QString after;
    bool quietRemoval = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        before = m_selected;
        after = chooseModem();
        m_selected = after;
        if (!after.isEmpty())
            m_noModemLogged = false;
        // The initial selection counts as an arrival but delivers no callbacks.
        if (before == after || initial) {
            if (initial && !after.isEmpty())
                ++m_arrivals;
            return;
        }
        if (!after.isEmpty()) {
            ++m_arrivals;
            endModeChange();
            m_restartGrace = QDeadlineTimer();
        }
        // A modem restarting for a capability change goes and comes back:
        // that is not a removal for the page.
        quietRemoval = after.isEmpty() && (m_modeChangePending || !m_restartGrace.hasExpired());
        if (!before.isEmpty() && !after.isEmpty())
            qCInfo(lcSdk, "device library: modem %s replaced by %s", qPrintable(before), qPrintable(after));
    }
    if (after.isEmpty()) {
        qCInfo(lcSdk, "device library: modem %s gone%s", qPrintable(before), quietRemoval ? " (mode change)" : "");
        if (!quietRemoval)
            m_callbacks.deliver({CALLBACK_DEV_INIT, CALLBACK_DEV_MGR}, KORV_EVENT_DEV_DEVICE_REMOVED);
        return;
    }
    qCInfo(lcSdk, "device library: modem %s arrived", qPrintable(after));
    m_callbacks.deliver({CALLBACK_DEV_INIT, CALLBACK_DEV_MGR}, KORV_EVENT_DEV_DEVICE_INIT_FINISH);
    int status = 0;
    // view() locks again and may by now be empty, in which case no service event follows.
    if (srvStatusOf(view().properties, &status) && status == KORV_SRV_STATUS_REGISTERED)
        m_callbacks.deliver({CALLBACK_NET_SRV}, EVENT_SRV_MS_AVAILABLE,
                            QByteArray(reinterpret_cast<const char*>(&status), sizeof status));
}

QString ModemCopy::absenceText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceRunning ? QStringLiteral("no modem") : QStringLiteral("ModemManager is not running");
}

// Makes view() report no modem from now on; the stored modems and the selection stay as they are.
void ModemCopy::stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stopped = true;
}
}
