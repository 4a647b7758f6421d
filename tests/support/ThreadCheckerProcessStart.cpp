// Built into every test of a ThreadSanitizer build (tests/CMakeLists.txt).
//
// Qt 6's QProcess starts a program the way vfork() does: clone() with
// CLONE_VM | CLONE_VFORK, the child running in the parent's memory until it
// calls exec. The checker's clone() handling takes every clone for a fork
// and runs its after-fork step in the child, which then, in the shared
// memory, marks the parent itself as forked while it had several threads:
// the parent's next new thread ends the process ("starting new threads
// after multi-threaded fork is not supported"), and with die_after_fork=0
// the checker instead stops looking at the thread that started the program,
// silently, for the rest of the run.
//
// This clone() comes before the checker's: a vfork-like clone goes straight
// to the C library's, so the checker neither sees the child nor changes its
// own state for it (the child only sets up its descriptors and calls exec,
// while the parent thread waits); every other clone goes on to the checker.
#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cstdarg>

extern "C" __attribute__((visibility("default"))) int clone(int (*function)(void*), void* stack, int flags,
                                                            void* argument, ...)
{
    va_list rest;
    va_start(rest, argument);
    pid_t* parentTid = va_arg(rest, pid_t*);
    void* tls = va_arg(rest, void*);
    pid_t* childTid = va_arg(rest, pid_t*);
    va_end(rest);

    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const Clone cLibrary = reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
    static const Clone checker = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    const bool vforkLike = (flags & CLONE_VM) && (flags & CLONE_VFORK) && !(flags & CLONE_THREAD);
    return (vforkLike ? cLibrary : checker)(function, stack, flags, argument, parentTid, tls, childTid);
}
