// The stand-in host for the page benchmarks: the process environment they
// run in, waiting on the event loop, and the longest GUI-thread gap a 1 ms
// timer sees. One started host and widgets by object name come from the
// tests' HostRun.h.
#ifndef BENCH_HOST_H
#define BENCH_HOST_H

#include "BenchSupport.h"
#include "HostRun.h"

#include "CommonUtils.h"

#include <QApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace BenchHost
{
using HostAppFixture::findWidget;
using HostAppFixture::HostRun;

// Before the application object: offscreen, English, a fresh settings
// store, the build tree's plugin.
inline void prepareEnvironment(const QTemporaryDir& data)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CONNMGR_DATA_DIR", data.path().toUtf8());
    qputenv("CONNMGR_PLUGIN_PATH", NETSETTING_BUILD_DIR);
    qputenv("CONNMGR_LANG", "en");
}

// After the application object: as the host runs the plugin, warnings on,
// traces off.
inline void hostLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.*.debug=false"));
    // The figures are the output: the plugin's warnings about the simulated
    // card, the offscreen platform's notes and the host's trace are not.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
}

// Processes events until `done` holds (true) or `limitMs` passed (false).
inline bool waitFor(const std::function<bool()>& done, int limitMs = 10000)
{
    const double end = Bench::nowMs() + limitMs;
    while (!done()) {
        if (Bench::nowMs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest time the GUI thread kept a 1 ms timer waiting while `action`
// (started from the event loop) ran and until `done` held.
inline double longestGapMs(const std::function<void()>& action, const std::function<bool()>& done, int limitMs = 10000)
{
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    double last = Bench::nowMs();
    double longest = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = Bench::nowMs();
        longest = qMax(longest, now - last);
        last = now;
    });
    ticker.start(1);
    QTimer::singleShot(0, action);
    waitFor([&] { return Bench::nowMs() - last < 0.5 && done(); }, limitMs);
    longest = qMax(longest, Bench::nowMs() - last);
    return longest;
}
}

#endif
