// The backend's thread side: the connection to the system bus, the signal
// handlers that keep the property copy current, and the calls the C
// functions ask for.
#ifndef MM_WORKER_H
#define MM_WORKER_H

#include "MmMapping.h"
#include "MmWriter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QDBusServiceWatcher;

namespace MmInternal
{
class CallbackRegistry;
class JobThread;
class ModemCopy;
class RequestState;

// Time limits of the worker's calls on the bus.
constexpr int kScanTimeoutMs = 315000; // a real network scan takes minutes
constexpr int kRegisterTimeoutMs = 315000;
constexpr int kStartTimeoutMs = 3000; // first look at the service when the library starts

// The answer to one Register call, for a caller that waits for it.
struct RegisterAnswer
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool failed = false;
};

class Worker : public QObject
{
    Q_OBJECT

public:
    Worker(ModemCopy& modems, RequestState& requests, CallbackRegistry& callbacks, JobThread& thread);

    // Connects to the system bus and reads what the service offers now.
    void connectToBus(int timeoutMs);
    void disconnectFromBus();

    // The library's writes: one at a time, answered through their outcome.
    void write(const WriteRequest& request);
    // The long calls: answered through the library's events.
    void scan(const QString& path);
    // `answer`, when given, learns the outcome of Register.
    void registerOn(const QString& path, const QString& code, quint64 generation,
                    std::shared_ptr<RegisterAnswer> answer = nullptr);

public slots:
    // The backend's wake-up for one job it handed over.
    void runJobs();
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);
    void onServiceRegistered();
    void onServiceUnregistered();

private:
    // Every modem with its SIM and bearers, read with blocking calls.
    QMap<QString, ModemProperties> readAllModems(int timeoutMs);
    void readSimAndBearers(ModemProperties& modem, int timeoutMs);
    QVariantMap readProperties(const QString& path, const char* interface, int timeoutMs);
    // Steps of onPropertiesChanged: the selected modem's SIM or a bearer
    // (true when it was either), a modem's own interfaces.
    bool simOrBearerChanged(const QString& interface, const QString& path, const QVariantMap& changed,
                            const QStringList& invalidated);
    void modemChanged(const QString& interface, const QString& path, const QVariantMap& changed,
                      const QStringList& invalidated);
    // A modem announced is read once the signals queued behind its
    // announcement are handled (see the definition).
    void announceModem(const QString& path, const QVariantMap& interfaces);
    void readAnnouncedModem(const QString& path, quint64 announcement);
    // Interfaces a known or announced modem gains or loses, or property
    // changes of an announced one; false when `path` is neither.
    bool changeAnnouncedModem(const QString& path, const std::function<void(ModemProperties&)>& change);

    ModemCopy* m_modems;
    RequestState* m_requests;
    CallbackRegistry* m_callbacks;
    JobThread* m_thread;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    Writer* m_writer;
    // Modems announced and not yet read, each with the number of its
    // latest announcement.
    struct Announced
    {
        ModemProperties properties;
        quint64 announcement = 0;
    };
    QMap<QString, Announced> m_announced;
    quint64 m_announcements = 0;
};
}

#endif
