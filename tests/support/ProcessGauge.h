// What the process holds at one moment, for the storm tests: heap in use,
// resident memory, open file descriptors and threads, and what the simulated
// card handed out (registered callbacks, lists not given back). Two readings
// taken around many cycles show whether anything grows per cycle.
#ifndef PROCESS_GAUGE_H
#define PROCESS_GAUGE_H

#include "KorvSimControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>
#include <unistd.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PROCESS_GAUGE_SANITIZED 1
// Both sanitizer runtimes count the heap their allocator hands out; the C
// library's own counters do not see it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#define PROCESS_GAUGE_SANITIZED 0
#endif

struct ProcessGauge
{
    qint64 heapBytes = 0;
    qint64 residentBytes = 0;
    int fileDescriptors = 0;
    int threads = 0;
    int callbacks = 0;
    int lists = 0;

    // Under a sanitizer freed memory stays resident in its quarantine and
    // shadow memory grows with use, by design: resident memory says nothing
    // about leaks there, the heap count does.
    static bool residentMemoryIsMeaningful() { return !PROCESS_GAUGE_SANITIZED; }

    // Reads the gauge. Qt's global thread pool starts threads on demand (Qt
    // 6's raster engine paints on it), each with an event dispatcher's
    // descriptor and its own heap, and keeps them for half a minute after
    // their last job. They are Qt's, not the plugin's (which uses no pool):
    // the pool ends them first, so that a reading counts what the plugin
    // holds.
    static ProcessGauge read()
    {
        endQtsPoolThreads();
        ProcessGauge gauge;
#if PROCESS_GAUGE_SANITIZED
        gauge.heapBytes = qint64(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        gauge.heapBytes = qint64(info.uordblks + info.hblkhd);
#endif
        gauge.residentBytes = residentPages() * qint64(sysconf(_SC_PAGESIZE));
        gauge.fileDescriptors = entries(QStringLiteral("/proc/self/fd"));
        gauge.threads = entries(QStringLiteral("/proc/self/task"));
        gauge.callbacks = SimCard::registeredCallbackCount();
        gauge.lists = SimCard::liveStorageCount();
        return gauge;
    }

    QString describe() const
    {
        return QStringLiteral("heap %1 KiB, resident %2 KiB, %3 descriptors, %4 threads, %5 callbacks, %6 lists")
            .arg(heapBytes / 1024)
            .arg(residentBytes / 1024)
            .arg(fileDescriptors)
            .arg(threads)
            .arg(callbacks)
            .arg(lists);
    }

private:
    // A hang guard only: the pool's jobs are a few paints.
    static constexpr int kPoolLimitMs = 10000;

    static int entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
    }

    // The pool joins its threads; each then still frees what it holds on its
    // way out of the kernel's list of the process's threads. Qt names the
    // threads of its pools "Thread (pooled)".
    static void endQtsPoolThreads()
    {
        QThreadPool::globalInstance()->waitForDone(kPoolLimitMs);
        QElapsedTimer clock;
        clock.start();
        while (poolThreads() > 0 && clock.elapsed() < kPoolLimitMs)
            QThread::msleep(1);
    }

    static int poolThreads()
    {
        const QString tasks = QStringLiteral("/proc/self/task/");
        int count = 0;
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks + task + QStringLiteral("/comm"));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
                ++count;
        }
        return count;
    }

    static qint64 residentPages()
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> fields = statm.readAll().split(' ');
        return fields.size() > 1 ? fields[1].toLongLong() : 0;
    }
};

#endif
