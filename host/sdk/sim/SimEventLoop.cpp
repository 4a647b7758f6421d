#include "SimEventLoop.h"

namespace SimInternal
{
EventLoop::~EventLoop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        m_tasks.clear();
    }
    m_wake.notify_all();
    if (!m_thread.joinable())
        return;
    // A process ending from inside a callback cannot wait for itself.
    if (onEventThread())
        m_thread.detach();
    else
        m_thread.join();
}

void EventLoop::post(int delayMs, std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return;
    if (!m_thread.joinable()) {
        m_thread = std::thread(&EventLoop::run, this);
        m_threadId = m_thread.get_id();
    }
    m_tasks.emplace(Clock::now() + std::chrono::milliseconds(delayMs < 0 ? 0 : delayMs), std::move(task));
    m_wake.notify_all();
}

void EventLoop::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.clear();
    if (!m_running)
        m_idle.notify_all();
}

void EventLoop::flush()
{
    if (onEventThread())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stopping || (m_tasks.empty() && !m_running); });
}

bool EventLoop::onEventThread() const
{
    return std::this_thread::get_id() == m_threadId.load();
}

void EventLoop::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_idle.notify_all();
            m_wake.wait(lock);
            continue;
        }
        auto first = m_tasks.begin();
        // A copy: clear() may drop the entry while this thread waits.
        const Clock::time_point due = first->first;
        if (due > Clock::now()) {
            m_wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> task = std::move(first->second);
        m_tasks.erase(first);
        m_running = true;
        lock.unlock();
        task();
        lock.lock();
        m_running = false;
    }
    m_idle.notify_all();
}
}
