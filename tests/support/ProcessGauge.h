// What the process holds at one moment, for the storm tests: heap in use,
// resident memory, open file descriptors and threads, and what the simulated
// card handed out (registered callbacks, lists not given back). Two readings
// taken around many cycles show whether anything grows per cycle.
#ifndef PROCESS_GAUGE_H
#define PROCESS_GAUGE_H

#include "KorvSimControl.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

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

    static ProcessGauge read()
    {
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
    static int entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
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
