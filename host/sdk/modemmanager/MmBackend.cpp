#include "MmBackend.h"

#include "EventRecord.h"
#include "MmWorker.h"
#include "SdkLog.h"

#include <ModemManager.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <iterator>
#include <memory>

namespace MmInternal
{
// ---- callbacks -------------------------------------------------------------------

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
    if (!m_callbacks[kind].removeOne(callback))
        return false;
    // Once this returns the callback is not running and never runs again.
    if (!onDeliveringThread)
        m_done.wait(lock, [&] { return m_delivering != callback; });
    return true;
}

void CallbackRegistry::deliver(CallbackKind kind, int event, const QByteArray& payload)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const QList<KORV_EVENT_CALLBACK> snapshot = m_callbacks[kind];
    for (KORV_EVENT_CALLBACK callback : snapshot) {
        if (!m_callbacks[kind].contains(callback))
            continue;
        m_delivering = callback;
        lock.unlock();
        QByteArray data = payload;
        callback(event, data.isEmpty() ? nullptr : data.data());
        lock.lock();
        m_delivering = nullptr;
        m_done.notify_all();
    }
}

// ---- plain values --------------------------------------------------------------

namespace
{
QVariant plainArgument(const QDBusArgument& argument);

QString keyText(const QVariant& key)
{
    const QVariant plain = plainValue(key);
    return plain.toString();
}

QVariant plainArgument(const QDBusArgument& argument)
{
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
        return plainValue(argument.asVariant());
    case QDBusArgument::VariantType: {
        QDBusVariant variant;
        argument >> variant;
        return plainValue(variant.variant());
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list << plainArgument(argument);
        argument.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields << plainArgument(argument);
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const QString key = keyText(argument.asVariant());
            map.insert(key, plainArgument(argument));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    default:
        return QVariant();
    }
}
}

QVariant plainValue(const QVariant& value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QDBusArgument>())
        return plainArgument(value.value<QDBusArgument>());
    if (type == qMetaTypeId<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (type == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (type == qMetaTypeId<QDBusSignature>())
        return value.value<QDBusSignature>().signature();
    return value;
}

QString dbusErrorText(const QDBusError& error)
{
    if (error.name() == QLatin1String(MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized")
        || error.type() == QDBusError::AccessDenied)
        return QStringLiteral("not authorised to change the modem (%1: %2)").arg(error.name(), error.message());
    return QStringLiteral("%1: %2").arg(error.name(), error.message());
}

QVariantMap plainProperties(const QVariantMap& properties)
{
    QVariantMap plain;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        plain.insert(it.key(), plainValue(it.value()));
    return plain;
}

// ---- the backend -------------------------------------------------------------------

Backend& Backend::instance()
{
    // Never destroyed: the thread is stopped when the application object
    // goes, and calls after that fail.
    static Backend* backend = [] {
        auto* created = new Backend;
        created->start();
        return created;
    }();
    return *backend;
}

Backend::Backend() = default;

namespace
{
void stopAtApplicationEnd()
{
    Backend::instance().stop();
}
}

void Backend::start()
{
    if (!QCoreApplication::instance()) {
        qCWarning(lcSdk, "device library: the ModemManager backend needs an application object; no modem");
        m_stopped = true;
        return;
    }
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("modemmanager"));
    m_worker = new Worker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    // The first look at the service happens before the first answer, so a
    // modem that is there at start is there for the first read.
    runAndWait("start", kStartTimeoutMs + 1000, [this] {
        m_worker->connectToBus(kStartTimeoutMs);
        return true;
    });
    qAddPostRoutine(stopAtApplicationEnd);
}

void Backend::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || !m_thread)
            return;
        m_stopped = true;
    }
    // Nothing is posted any more: this job, the last, ends the worker.
    const bool ended = waitForJob(
        "stop", kWriteTimeoutMs,
        [this] {
            m_worker->disconnectFromBus();
            delete m_worker;
            m_worker = nullptr;
            return true;
        },
        [this](std::function<void()> job) { return handOver(std::move(job)); });
    if (!ended)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

bool Backend::onWorkerThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}

bool Backend::runAndWait(const char* what, int timeoutMs, std::function<bool()> job)
{
    if (onWorkerThread())
        return job();
    return waitForJob(what, timeoutMs, std::move(job),
                      [this](std::function<void()> posted) { return post(std::move(posted)); });
}

bool Backend::waitForJob(const char* what, int timeoutMs, std::function<bool()> job,
                         const std::function<bool(std::function<void()>)>& send)
{
    struct Outcome
    {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool result = false;
    };
    auto outcome = std::make_shared<Outcome>();
    const bool posted = send([outcome, job] {
        const bool result = job();
        std::lock_guard<std::mutex> lock(outcome->mutex);
        outcome->finished = true;
        outcome->result = result;
        outcome->done.notify_all();
    });
    if (!posted)
        return false;
    std::unique_lock<std::mutex> lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return outcome->finished; })) {
        qCWarning(lcSdk, "device library: %s did not finish within %d ms; reported as failed", what, timeoutMs);
        return false;
    }
    return outcome->result;
}

bool Backend::write(const char* what, WritePlanner plan)
{
    const QDeadlineTimer deadline(kWriteTimeoutMs);
    if (onWorkerThread()) {
        qCWarning(lcSdk,
                  "device library: %s failed: called on the library's own thread, where no write can be waited for",
                  what);
        return false;
    }
    WriteRequest request{what, std::move(plan), std::make_shared<WriteOutcome>(), deadline,
                         QDeadlineTimer(kLateAnswerMs)};
    const std::shared_ptr<WriteOutcome> outcome = request.outcome;
    if (!post([this, request] { m_worker->write(request); })) {
        qCWarning(lcSdk, "device library: %s failed: the backend is stopped", what);
        return false;
    }
    const bool written = outcome->wait(what, kWriteTimeoutMs, deadline);
    // What the modem announced meanwhile is in the copy before the caller
    // reads back, within what is left of the time.
    settle(deadline);
    return written;
}

// Handed over under m_mutex, so that stop() cannot end the worker while a
// job is being handed to it.
bool Backend::post(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped || !m_worker)
        return false;
    return handOver(std::move(job));
}

// The job travels in m_jobs, under a lock the thread checker sees, and Qt's
// event queue only carries the wake-up, by name, so that Qt builds that call
// inside its own library: a functor handed to invokeMethod would reach the
// worker through Qt's queue alone, which locks out of the checker's sight.
// The wake-up is posted under the same lock, which the worker takes to find
// the job, so everything this call reads of the worker comes before what the
// job does (the last job deletes the worker).
bool Backend::handOver(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    m_jobs.push_back(std::move(job));
    if (QMetaObject::invokeMethod(m_worker, "runJobs", Qt::QueuedConnection))
        return true;
    m_jobs.pop_back();
    return false;
}

// One job per wake-up: the wake-ups are posted in the order of the jobs,
// so each job still runs where its call stands among the worker's events
// (a reply or signal queued before it is handled before it).
void Backend::runJobs()
{
    std::function<void()> job;
    {
        std::lock_guard<std::mutex> lock(m_jobsMutex);
        if (m_jobs.empty())
            return;
        job = std::move(m_jobs.front());
        m_jobs.pop_front();
    }
    job();
}

ModemView Backend::view() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    ModemView view;
    auto it = m_modems.find(m_selected);
    if (m_stopped || it == m_modems.end())
        return view;
    view.present = true;
    view.properties = it.value();
    return view;
}

QString Backend::selectedPath() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected;
}

int Backend::regMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_regMode;
}

void Backend::setRegMode(int mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_regMode = mode;
}

bool Backend::beginSearch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_searching)
        return false;
    m_searching = true;
    return true;
}

void Backend::endSearch()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_searching = false;
}

quint64 Backend::nextRegistration()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_registrationPending = true;
    return ++m_registration;
}

bool Backend::finishRegistration(quint64 generation)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (generation != m_registration)
        return false;
    m_registrationPending = false;
    return true;
}

void Backend::modeChangeEndedInPlace()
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
    post([this, path] {
        QTimer::singleShot(kInPlaceCheckMs, m_worker, [this, path] {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_selected == path && !path.isEmpty())
                endModeChange();
        });
    });
}

void Backend::endModeChange()
{
    if (!m_modeChangePending)
        return;
    m_modeChangePending = false;
    ++m_modeChangesFinished;
}

int Backend::arrivals() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_arrivals;
}

int Backend::modeChangesFinished() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modeChangesFinished;
}

bool Backend::settle(int timeoutMs)
{
    // Twice round the thread's queue: what the first round's handlers
    // queued is done by the second.
    return runAndWait("settle", timeoutMs, [] { return true; }) && runAndWait("settle", timeoutMs, [] { return true; });
}

bool Backend::settle(QDeadlineTimer deadline)
{
    const auto round = [this, deadline] {
        return !deadline.hasExpired() && runAndWait("settle", int(deadline.remainingTime()), [] { return true; });
    };
    return round() && round();
}

QString Backend::chooseModem() const
{
    if (m_modems.isEmpty())
        return QString();
    const QString wanted = qEnvironmentVariable("CONNMGR_MODEM");
    if (wanted.isEmpty())
        return m_modems.firstKey();
    bool isIndex = false;
    const int index = wanted.toInt(&isIndex);
    if (isIndex)
        return index >= 0 && index < m_modems.size() ? std::next(m_modems.cbegin(), index).key() : QString();
    for (auto it = m_modems.begin(); it != m_modems.end(); ++it) {
        QString equipment;
        if (readString(it.value().modem(), "EquipmentIdentifier", &equipment) && equipment == wanted)
            return it.key();
    }
    return QString();
}

void Backend::setModems(const QMap<QString, ModemProperties>& modems, bool initial)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_modems = modems;
    }
    reselect(initial);
}

void Backend::updateModem(const QString& path, const std::function<void(ModemProperties&)>& change)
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
        change(modem);
        unsigned int capsAfter = 0;
        readUint(modem.modem(), "CurrentCapabilities", &capsAfter);
        capabilitiesChanged = capsBefore != capsAfter;
        // Registered or lost service outside a registration request: the
        // network callbacks hear of it as they do from the card.
        deliverService = !wasNew && !m_registrationPending && path == m_selected && knewStatus
                         && srvStatusOf(modem, &statusAfter) && statusBefore != statusAfter;
    }
    if (wasNew) {
        reselect(false);
        return;
    }
    if (capabilitiesChanged && path == selectedPath())
        modeChangeEndedInPlace();
    if (deliverService)
        deliver({CALLBACK_NET_SRV},
                statusAfter == KORV_SRV_STATUS_REGISTERED ? EVENT_SRV_MS_AVAILABLE : EVENT_SRV_MS_UNAVAILABLE,
                QByteArray(reinterpret_cast<const char*>(&statusAfter), sizeof statusAfter));
}

void Backend::removeModem(const QString& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_modems.remove(path))
            return;
    }
    reselect(false);
}

void Backend::serviceGone()
{
    setServiceRunning(false);
    setModems({}, false);
}

void Backend::setServiceRunning(bool running)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serviceRunning = running;
}

bool Backend::firstCallWithoutModem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Not running: the backend said so when it found out.
    if (!m_serviceRunning || m_noModemLogged)
        return false;
    m_noModemLogged = true;
    return true;
}

void Backend::expectModeChange()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modeChangePending = true;
    m_restartGrace.setRemainingTime(kRestartGraceMs);
}

void Backend::cancelModeChange()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_modeChangePending = false;
    m_restartGrace = QDeadlineTimer();
}

bool Backend::modeChangePending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modeChangePending;
}

bool Backend::hasModem(const QString& path) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_modems.contains(path);
}

void Backend::reselect(bool initial)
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
            deliver({CALLBACK_DEV_INIT, CALLBACK_DEV_MGR}, KORV_EVENT_DEV_DEVICE_REMOVED);
        return;
    }
    qCInfo(lcSdk, "device library: modem %s arrived", qPrintable(after));
    deliver({CALLBACK_DEV_INIT, CALLBACK_DEV_MGR}, KORV_EVENT_DEV_DEVICE_INIT_FINISH);
    int status = 0;
    if (srvStatusOf(view().properties, &status) && status == KORV_SRV_STATUS_REGISTERED)
        deliver({CALLBACK_NET_SRV}, EVENT_SRV_MS_AVAILABLE,
                QByteArray(reinterpret_cast<const char*>(&status), sizeof status));
}

void Backend::deliver(QList<CallbackKind> kinds, int event, const QByteArray& payload)
{
    const QByteArray record = DeviceEvents::wholeRecord(event, payload);
    for (CallbackKind kind : kinds)
        m_callbacks.deliver(kind, event, record);
}

// ---- for the host --------------------------------------------------------------

QString Backend::absenceText() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_serviceRunning ? QStringLiteral("no modem") : QStringLiteral("ModemManager is not running");
}

QString Backend::modemDescription() const
{
    const ModemView modem = view();
    if (!modem.present)
        return absenceText();
    QString model;
    readString(modem.properties.modem(), "Model", &model);
    return QStringLiteral("%1 (%2)").arg(modem.properties.path, model);
}

QMap<QString, QString> Backend::stateTexts() const
{
    QMap<QString, QString> texts;
    const ModemView modem = view();
    texts.insert(QStringLiteral("profile"), QStringLiteral("ModemManager"));
    if (!modem.present) {
        texts.insert(QStringLiteral("device"), absenceText());
        return texts;
    }
    const ModemProperties& p = modem.properties;
    QString name;
    deviceNameOf(p, &name);
    texts.insert(QStringLiteral("device"), QStringLiteral("%1 / %2 (%3)").arg(name, customizeNameOf(p), p.path));
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    if (productTypeOf(p, &type))
        texts.insert(QStringLiteral("productType"), QString::number(type));
    int sim = 0;
    _KORV_ST_RFSWITCH rf{};
    if (simStatusOf(p, &sim) && rfSwitchOf(p, &rf))
        texts.insert(
            QStringLiteral("simStatus"),
            QStringLiteral("SIM %1, radio %2").arg(sim).arg(rf.swState ? QStringLiteral("on") : QStringLiteral("off")));
    QString code;
    if (currentOrderCodeOf(p, &code))
        texts.insert(QStringLiteral("acqOrderCode"), code);
    QList<unsigned int> supported;
    QList<unsigned int> current;
    if (readUintList(p.modem(), "SupportedBands", &supported) && readUintList(p.modem(), "CurrentBands", &current)) {
        unsigned long long band = 0;
        unsigned long long lteBand = 0;
        bandMasksOf(bandTableOf(supported), current, &band, &lteBand);
        texts.insert(QStringLiteral("band"), QString::number(band, 16));
        texts.insert(QStringLiteral("lteBand"), QString::number(lteBand, 16));
    }
    _KORV_ST_PLMNTYPE plmn{};
    const int regMode = this->regMode();
    texts.insert(QStringLiteral("registeredCode"),
                 currentPlmnOf(p, &plmn)
                     ? QStringLiteral("%1 on %2, %3")
                           .arg(QString::fromUtf8(plmn.szNumeric))
                           .arg(plmn.ucAccessTech)
                           .arg(regMode == KORV_REGMODE_MANUAL ? QStringLiteral("manual") : QStringLiteral("automatic"))
                     : QStringLiteral("none"));
    int status = 0;
    if (srvStatusOf(p, &status))
        texts.insert(QStringLiteral("srvStatus"), QString::number(status));
    _KORV_EN_CDMAPREFMODE cdma = KORV_CDMAPREFMODE_NONE;
    if (cdmaPrefModeOf(p, &cdma))
        texts.insert(QStringLiteral("cdmaPrefMode"), QString::number(cdma));
    bool multiMode = false;
    QList<int> modes;
    int currentMode = 8;
    if (multiModeOf(p, &multiMode, &modes, &currentMode))
        texts.insert(QStringLiteral("currentMode"),
                     multiMode ? QString::number(currentMode) : QStringLiteral("single-mode"));
    return texts;
}
}
