#include "MmJobThread.h"

#include "SdkLog.h"

#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <memory>

namespace MmInternal
{
void JobThread::start(QObject* target, const char* name)
{
    m_thread = new QThread;
    m_thread->setObjectName(QLatin1String(name));
    m_target = target;
    m_target->moveToThread(m_thread);
    m_thread->start();
}

void JobThread::stop(int timeoutMs, std::function<void()> last)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || !m_thread)
            return;
        m_stopped = true;
    }
    // Nothing is posted any more: this job, the last, ends the target.
    const bool ended = waitForJob(
        "stop", timeoutMs,
        [this, last] {
            last();
            m_target = nullptr;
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

bool JobThread::onThread() const
{
    return m_thread && QThread::currentThread() == m_thread;
}

bool JobThread::runAndWait(const char* what, int timeoutMs, std::function<bool()> job)
{
    if (onThread())
        return job();
    return waitForJob(what, timeoutMs, std::move(job),
                      [this](std::function<void()> posted) { return post(std::move(posted)); });
}

bool JobThread::waitForJob(const char* what, int timeoutMs, std::function<bool()> job,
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

// Handed over under m_mutex, so that stop() cannot end the target while a
// job is being handed to it.
bool JobThread::post(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped || !m_target)
        return false;
    return handOver(std::move(job));
}

// The job travels in m_jobs, under a lock the thread checker sees, and Qt's
// event queue only carries the wake-up, by name, so that Qt builds that call
// inside its own library: a functor handed to invokeMethod would reach the
// target through Qt's queue alone, which locks out of the checker's sight.
// The wake-up is posted under the same lock, which the thread takes to find
// the job, so everything this call reads of the target comes before what the
// job does (the last job deletes the target).
bool JobThread::handOver(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_jobsMutex);
    m_jobs.push_back(std::move(job));
    if (QMetaObject::invokeMethod(m_target, "runJobs", Qt::QueuedConnection))
        return true;
    m_jobs.pop_back();
    return false;
}

// One job per wake-up: the wake-ups are posted in the order of the jobs,
// so each job still runs where its call stands among the target's events
// (a reply or signal queued before it is handled before it).
void JobThread::runJobs()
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

bool JobThread::settle(int timeoutMs)
{
    return runAndWait("settle", timeoutMs, [] { return true; }) && runAndWait("settle", timeoutMs, [] { return true; });
}

bool JobThread::settle(QDeadlineTimer deadline)
{
    const auto round = [this, deadline] {
        return !deadline.hasExpired() && runAndWait("settle", int(deadline.remainingTime()), [] { return true; });
    };
    return round() && round();
}
}
