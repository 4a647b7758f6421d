// Tells ThreadSanitizer about a join it cannot see. QThread::wait() and
// QThread::isRunning() learn that a thread has ended inside the
// uninstrumented Qt core, so the checker would take every later use of what
// the thread touched (deleting its QThread object, reading its results) for
// a race. A thread that others join that way calls threadEnds(itself) as its
// very last step, and the joining side calls threadJoined(the thread) once
// wait() or isRunning() said it has ended. Without the checker both are
// empty.
#ifndef NETSETTING_THREAD_CHECK_H
#define NETSETTING_THREAD_CHECK_H

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace NetSettingThreadCheck
{
inline void threadEnds(const void* thread)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(thread));
#else
    (void)thread;
#endif
}

inline void threadJoined(const void* thread)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(thread));
#else
    (void)thread;
#endif
}
}

#endif
