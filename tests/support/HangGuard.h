// The limits of the tests' waits. A wait ends as soon as what it waits for
// is there; its limit only says when to stop waiting for something that
// never comes, so it is a guard against a hang, never a timing. Under the
// sanitizers the code runs several times slower, and a CI machine may run
// several builds on two cores: every limit is scaled by factor().
#ifndef HANG_GUARD_H
#define HANG_GUARD_H

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

namespace HangGuard
{
// The limit a wait starts from when the test names none.
constexpr int kDefaultMs = 30000;
// A wait of the code under test that a test means to see cut short: set
// this long, an end below half of it shows the cut on any machine.
constexpr int kLongWaitMs = 60000;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HANG_GUARD_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HANG_GUARD_SANITIZED 1
#endif
#endif

// 5 under a sanitizer, else 1; NETSETTING_TEST_SLOWDOWN=<n> multiplies it
// for a machine slower still.
inline int factor()
{
#ifdef HANG_GUARD_SANITIZED
    const int sanitized = 5;
#else
    const int sanitized = 1;
#endif
    bool ok = false;
    const int slowdown = qEnvironmentVariableIntValue("NETSETTING_TEST_SLOWDOWN", &ok);
    return sanitized * (ok && slowdown > 1 ? slowdown : 1);
}

// `limitMs` scaled for this build and machine.
inline int ms(int limitMs)
{
    return limitMs * factor();
}

// Processes events until `condition` holds or the scaled `limitMs` passed;
// the condition is asked once more at the end, so that a wait woken late on
// a busy machine still sees what arrived meanwhile.
template <class Condition>
bool waitUntil(Condition condition, int limitMs = kDefaultMs)
{
    const QDeadlineTimer deadline(qint64(ms(limitMs)));
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return condition();
}
}

#endif
