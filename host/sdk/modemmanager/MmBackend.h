// The ModemManager backend of the device-service library: one thread with
// its own connection to the system bus keeps a copy of every modem's
// properties current (object manager and PropertiesChanged signals), makes
// the library's writes and delivers the library's events. The C functions
// read the copy under a mutex, so a read never waits on the bus.
#ifndef MM_BACKEND_H
#define MM_BACKEND_H

#include "MmMapping.h"
#include "MmWriter.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QMap>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class QDBusError;
class QThread;

namespace MmInternal
{
class Worker;

enum CallbackKind
{
    CALLBACK_DEV_INIT,
    CALLBACK_DEV_MGR,
    CALLBACK_NET_SRV,
    CALLBACK_KIND_COUNT
};

// Time limits of the calls on the bus.
constexpr int kWriteTimeoutMs = 10000; // the longest a caller waits for a write
// A write's own calls may be answered this long after the write began; what
// the modem takes after its caller stopped waiting is put back.
constexpr int kLateAnswerMs = 30000;
constexpr int kScanTimeoutMs = 315000; // a real network scan takes minutes
constexpr int kRegisterTimeoutMs = 315000;
constexpr int kStartTimeoutMs = 3000; // first look at the service when the library starts
constexpr int kRestartGraceMs = 5000; // a modem leaves this soon after a capability change
constexpr int kInPlaceCheckMs = 1500; // a modem still there this long after one changed in place
// A manual registration asked for off the GUI thread waits this long for
// the network's answer: the registration page's own limit.
constexpr int kRegisterAnswerWaitMs = 30000;

// The answer to one Register call, for a caller that waits for it.
struct RegisterAnswer
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool failed = false;
};

// The modem the backend serves, as the C functions see it.
struct ModemView
{
    bool present = false;
    ModemProperties properties;
};

// The callbacks of one process, as the simulated card keeps them: a set per
// kind; unregistering waits until the callback is not running.
class CallbackRegistry
{
public:
    bool add(CallbackKind kind, KORV_EVENT_CALLBACK callback);
    bool remove(CallbackKind kind, KORV_EVENT_CALLBACK callback, bool onDeliveringThread);
    // Runs every callback of `kind` (payload copied for each; empty: null).
    void deliver(CallbackKind kind, int event, const QByteArray& payload);

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    QList<KORV_EVENT_CALLBACK> m_callbacks[CALLBACK_KIND_COUNT];
    KORV_EVENT_CALLBACK m_delivering = nullptr;
};

class Backend
{
public:
    static Backend& instance();

    // ---- for the C functions (any thread) ----
    ModemView view() const;
    CallbackRegistry& callbacks() { return m_callbacks; }
    bool onWorkerThread() const;
    // Runs `job` on the backend's thread and waits at most `timeoutMs` for
    // its result; false (and a log line) when the time passes or the backend
    // is stopped. On the backend's own thread the job runs at once.
    bool runAndWait(const char* what, int timeoutMs, std::function<bool()> job);
    // Runs `job` on the backend's thread without waiting.
    bool post(std::function<void()> job);
    // Hands a write to the backend's thread and waits for its answer, at
    // most kWriteTimeoutMs in all, whatever the service does; a write whose
    // modem goes ends at once. Not from the backend's own thread, where it
    // could not be waited for.
    bool write(const char* what, WritePlanner plan);
    // Runs the oldest job handed over; on the worker's thread, once per
    // hand-over.
    void runJobs();
    int regMode() const;
    void setRegMode(int mode);
    // True once per stretch without a modem while the service runs: the
    // first call that finds no modem says so, the others fail quietly.
    bool firstCallWithoutModem();
    // One search at a time.
    bool beginSearch();
    void endSearch();
    // Registration requests: a newer one replaces a waiting one; while one
    // waits, its answer (not a property change) tells the network callbacks.
    quint64 nextRegistration();
    bool finishRegistration(quint64 generation);
    Worker* worker() const { return m_worker; }
    // The modem announced the mode a change asked for: the change ends
    // with the re-probed modem's arrival, or after kInPlaceCheckMs when
    // the modem stays (it needed no restart).
    void modeChangeEndedInPlace();

    // ---- for the host and the tests ----
    QString modemDescription() const;
    // Why there is no modem: "ModemManager is not running" or "no modem".
    QString absenceText() const;
    QMap<QString, QString> stateTexts() const;
    int arrivals() const;
    int modeChangesFinished() const;
    bool settle(int timeoutMs);
    bool settle(QDeadlineTimer deadline);

    // ---- for the worker ----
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
    void deliver(QList<CallbackKind> kinds, int event, const QByteArray& payload = QByteArray());
    QString selectedPath() const;

    void stop();

private:
    Backend();
    void start();
    // The modem CONNMGR_MODEM names (index or equipment identifier), else
    // the first; empty when there is none. Lock held.
    QString chooseModem() const;
    void reselect(bool initial);
    // A pending mode change has ended: counted once. Lock held.
    void endModeChange();

    // Puts `job` into m_jobs and wakes the worker to run it.
    bool handOver(std::function<void()> job);
    // Sends `job` to the worker through `send` and waits at most `timeoutMs`
    // for its result.
    bool waitForJob(const char* what, int timeoutMs, std::function<bool()> job,
                    const std::function<bool(std::function<void()>)>& send);

    // std::mutex rather than QMutex: the thread checker sees it.
    mutable std::mutex m_mutex;
    QMap<QString, ModemProperties> m_modems;
    QString m_selected;
    int m_regMode = KORV_REGMODE_AUTO;
    bool m_serviceRunning = false;
    bool m_noModemLogged = false;
    bool m_searching = false;
    quint64 m_registration = 0;
    bool m_registrationPending = false;
    int m_arrivals = 0;
    int m_modeChangesFinished = 0;
    bool m_modeChangePending = false;
    // Until this passes, the modem leaving is its restart for a capability
    // change, even when its new capabilities were announced first.
    QDeadlineTimer m_restartGrace;
    bool m_stopped = false;

    CallbackRegistry m_callbacks;
    QThread* m_thread = nullptr;
    Worker* m_worker = nullptr;
    std::mutex m_jobsMutex;
    std::deque<std::function<void()>> m_jobs;
};

// Turns a value received from the bus into plain Qt values: arrays into
// QVariantList, structures into QVariantList, dictionaries into QVariantMap,
// object paths and signatures into QString, variants into their content.
QVariant plainValue(const QVariant& value);
QVariantMap plainProperties(const QVariantMap& properties);
// An error answer for the log; a refused authorisation says so.
QString dbusErrorText(const QDBusError& error);
}

#endif
