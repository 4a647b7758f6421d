#include "MmBackend.h"

#include "MmWorker.h"
#include "SdkLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <memory>

namespace MmInternal
{
Backend& Backend::instance()
{
    // Never destroyed: the thread is stopped when the application object
    // goes, and calls after that fail.
    static Backend* backend = [] {
        // C++ runs this once even when several threads call first, and the others wait until
        // start() is over. Code on the worker must therefore use the Backend it was handed during
        // that time: calling instance() there would block until start() stops waiting.
        auto* created = new Backend;
        created->start();
        return created;
    }();
    return *backend;
}

// The copy's check whether a modem changed in place runs on the backend's
// thread, once the modem has had time to leave.
Backend::Backend()
    : m_modems(m_callbacks, [this](std::function<void()> check) {
          m_thread.post([this, check] { QTimer::singleShot(kInPlaceCheckMs, m_worker, check); });
      })
{}

namespace
{
// qAddPostRoutine() takes a plain function without arguments, so the backend is reached through
// instance().
void stopAtApplicationEnd()
{
    Backend::instance().stop();
}
}

void Backend::start()
{
    if (!QCoreApplication::instance()) {
        qCWarning(lcSdk, "device library: the ModemManager backend needs an application object; no modem");
        m_modems.stop();
        return;
    }
    m_worker = new Worker(m_modems, m_requests, m_callbacks, m_thread);
    m_thread.start(m_worker, "modemmanager");
    // The first look at the service happens before the first answer, so a
    // modem that is there at start is there for the first read.
    m_thread.runAndWait("start", kStartTimeoutMs + 1000, [this] {
        m_worker->connectToBus(kStartTimeoutMs);
        return true;
    });
    qAddPostRoutine(stopAtApplicationEnd);
}

void Backend::stop()
{
    m_modems.stop();
    m_thread.stop(kWriteTimeoutMs, [this] {
        m_worker->disconnectFromBus();
        delete m_worker;
        m_worker = nullptr;
    });
}

bool Backend::write(const char* what, WritePlanner plan)
{
    const QDeadlineTimer deadline(kWriteTimeoutMs);
    if (m_thread.onThread()) {
        qCWarning(lcSdk,
                  "device library: %s failed: called on the library's own thread, where no write can be waited for",
                  what);
        return false;
    }
    WriteRequest request{what, std::move(plan), std::make_shared<WriteOutcome>(), deadline,
                         QDeadlineTimer(kLateAnswerMs)};
    const std::shared_ptr<WriteOutcome> outcome = request.outcome;
    if (!m_thread.post([this, request] { m_worker->write(request); })) {
        qCWarning(lcSdk, "device library: %s failed: the backend is stopped", what);
        return false;
    }
    const bool written = outcome->wait(what, kWriteTimeoutMs, deadline);
    // What the modem announced meanwhile is in the copy before the caller
    // reads back, within what is left of the time.
    m_thread.settle(deadline);
    return written;
}
}
