// The ModemManager backend of the device-service library, made of one part
// per job: the thread with its own connection to the system bus (a worker
// on a job thread), the copy of every modem's properties that the worker
// keeps current and the C functions read, the callbacks it delivers to, and
// what the library remembers of its callers' requests. The backend starts
// them at its first use and stops them when the application object goes.
#ifndef MM_BACKEND_H
#define MM_BACKEND_H

#include "MmCallbacks.h"
#include "MmJobThread.h"
#include "MmModemCopy.h"
#include "MmRequestState.h"
#include "MmWriter.h"

namespace MmInternal
{
class Worker;

// Time limits of a write.
constexpr int kWriteTimeoutMs = 10000; // the longest a caller waits for a write
// A write's own calls may be answered this long after the write began; what
// the modem takes after its caller stopped waiting is put back.
constexpr int kLateAnswerMs = 30000;
// A manual registration asked for off the GUI thread waits this long for
// the network's answer: the registration page's own limit.
constexpr int kRegisterAnswerWaitMs = 30000;

class Backend
{
public:
    static Backend& instance();

    ModemCopy& modems() { return m_modems; }
    CallbackRegistry& callbacks() { return m_callbacks; }
    RequestState& requests() { return m_requests; }
    JobThread& thread() { return m_thread; }
    // On the backend's thread only, or in a job posted to it.
    Worker* worker() const { return m_worker; }
    // Hands a write to the backend's thread and waits for its answer, at
    // most kWriteTimeoutMs in all, whatever the service does; a write whose
    // modem goes ends at once. Not from the backend's own thread, where it
    // could not be waited for.
    bool write(const char* what, WritePlanner plan);

    void stop();

private:
    Backend();
    void start();

    CallbackRegistry m_callbacks;
    ModemCopy m_modems;
    RequestState m_requests;
    JobThread m_thread;
    Worker* m_worker = nullptr;
};
}

#endif
