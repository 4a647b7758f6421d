// The backend's copy of every modem's properties: the backend's thread keeps
// it current from the bus, the C functions read it under a mutex, so a read
// never waits on the bus. It chooses the modem the library serves and tells
// the callbacks what a change means for it: a modem arriving or leaving,
// service gained or lost, a mode change ended.
#ifndef MM_MODEM_COPY_H
#define MM_MODEM_COPY_H

#include "MmCallbacks.h"
#include "MmMapping.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QString>

#include <functional>
#include <mutex>

namespace MmInternal
{
constexpr int kRestartGraceMs = 5000; // a modem leaves this soon after a capability change
constexpr int kInPlaceCheckMs = 1500; // a modem still there this long after one changed in place

// The modem the backend serves, as the C functions see it.
struct ModemView
{
    bool present = false;
    ModemProperties properties;
};

class ModemCopy
{
public:
    // Runs `check` on the backend's thread after kInPlaceCheckMs.
    using InPlaceCheck = std::function<void(std::function<void()> check)>;
    ModemCopy(CallbackRegistry& callbacks, InPlaceCheck inPlaceCheck);

    // ---- for the C functions (any thread) ----
    ModemView view() const;
    // True once per stretch without a modem while the service runs: the
    // first call that finds no modem says so, the others fail quietly.
    bool firstCallWithoutModem();
    // Registration requests: a newer one replaces a waiting one; while one
    // waits, its answer (not a property change) tells the network callbacks.
    quint64 nextRegistration();
    bool finishRegistration(quint64 generation);
    // The modem announced the mode a change asked for: the change ends
    // with the re-probed modem's arrival, or after kInPlaceCheckMs when
    // the modem stays (it needed no restart).
    void modeChangeEndedInPlace();
    // The backend stopped: no modem from now on.
    void stop();

    // ---- for the host and the tests ----
    // Why there is no modem: "ModemManager is not running" or "no modem".
    QString absenceText() const;
    int arrivals() const;
    int modeChangesFinished() const;

    // ---- for the backend's thread ----
    void setModems(const QMap<QString, ModemProperties>& modems, bool initial);
    void updateModem(const QString& path, const std::function<void(ModemProperties&)>& change);
    void removeModem(const QString& path);
    void serviceGone();
    // Whether ModemManager owns its name on the bus (the panel tells "not
    // running" from "no modem").
    void setServiceRunning(bool running);
    void expectModeChange();
    void cancelModeChange();
    bool modeChangePending() const;
    bool hasModem(const QString& path) const;
    QString selectedPath() const;

private:
    // The modem CONNMGR_MODEM names (index or equipment identifier), else
    // the first; empty when there is none. Lock held.
    QString chooseModem() const;
    void reselect(bool initial);
    // A pending mode change has ended: counted once. Lock held.
    void endModeChange();

    CallbackRegistry& m_callbacks;
    const InPlaceCheck m_inPlaceCheck;
    // std::mutex rather than QMutex: the thread checker sees it.
    mutable std::mutex m_mutex;
    QMap<QString, ModemProperties> m_modems;
    QString m_selected;
    bool m_serviceRunning = false;
    bool m_noModemLogged = false;
    quint64 m_registration = 0;
    bool m_registrationPending = false;
    int m_arrivals = 0;
    int m_modeChangesFinished = 0;
    bool m_modeChangePending = false;
    // Until this passes, the modem leaving is its restart for a capability
    // change, even when its new capabilities were announced first.
    QDeadlineTimer m_restartGrace;
    bool m_stopped = false;
};
}

#endif
