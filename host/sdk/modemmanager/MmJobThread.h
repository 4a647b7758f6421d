// The backend's thread and the jobs handed to it: a caller on any thread
// posts a job or waits a bounded time for its result, and the thread runs
// the jobs one per wake-up, in the order they came, among the bus's
// replies and signals.
#ifndef MM_JOB_THREAD_H
#define MM_JOB_THREAD_H

#include <QDeadlineTimer>

#include <deque>
#include <functional>
#include <mutex>

class QObject;
class QThread;

namespace MmInternal
{
class JobThread
{
public:
    // Starts the thread named `name` with `target` moved to it; the target's
    // slot runJobs() calls runJobs() here.
    void start(QObject* target, const char* name);
    // Runs `last` as the thread's last job (it ends the target), waiting at
    // most `timeoutMs`, then ends the thread. Nothing is posted any more.
    void stop(int timeoutMs, std::function<void()> last);
    bool onThread() const;
    // Runs `job` on the thread and waits at most `timeoutMs` for its
    // result; false (and a log line) when the time passes or the thread is
    // stopped. On the thread itself the job runs at once.
    bool runAndWait(const char* what, int timeoutMs, std::function<bool()> job);
    // Runs `job` on the thread without waiting.
    bool post(std::function<void()> job);
    // Runs the oldest job handed over; on the thread, once per hand-over.
    void runJobs();
    // Twice round the thread's queue: what the first round's handlers
    // queued is done by the second.
    bool settle(int timeoutMs);
    bool settle(QDeadlineTimer deadline);

private:
    // Puts `job` into m_jobs and wakes the target to run it.
    bool handOver(std::function<void()> job);
    // Sends `job` to the thread through `send` and waits at most `timeoutMs`
    // for its result.
    bool waitForJob(const char* what, int timeoutMs, std::function<bool()> job,
                    const std::function<bool(std::function<void()>)>& send);

    // std::mutex rather than QMutex: the thread checker sees it.
    mutable std::mutex m_mutex;
    bool m_stopped = false;
    QThread* m_thread = nullptr;
    QObject* m_target = nullptr;
    std::mutex m_jobsMutex;
    std::deque<std::function<void()>> m_jobs;
};
}

#endif
