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

#include <memory>

class QDBusServiceWatcher;

namespace MmInternal
{
class Backend;
struct RegisterAnswer;

class Worker : public QObject
{
    Q_OBJECT

public:
    explicit Worker(Backend* backend);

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
    void addModem(const QString& path, const QVariantMap& interfaces);

    Backend* m_backend;
    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    Writer* m_writer;
};
}

#endif
