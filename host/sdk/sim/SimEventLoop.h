// The simulated card's event thread: one worker that runs queued tasks in
// order of their due time (tasks due at the same time keep their order).
// Every callback of the library runs on this thread.
#ifndef SIM_EVENT_LOOP_H
#define SIM_EVENT_LOOP_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace SimInternal
{
class EventLoop
{
public:
    EventLoop() = default;
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Runs `task` on the event thread `delayMs` milliseconds from now.
    void post(int delayMs, std::function<void()> task);
    // Drops every task not yet started.
    void clear();
    // Returns when no task is queued or running (at once on the event thread).
    void flush();
    bool onEventThread() const;

private:
    using Clock = std::chrono::steady_clock;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::multimap<Clock::time_point, std::function<void()>> m_tasks;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId{};
};
}

#endif
