// Shared pieces of the benchmark programs: interleaved timing of a project
// side against its floor, and the one-line report of each measure.
//
// Every program takes "--runs N" (default 25), "--quick" (one run, no
// warm-up: CI checks that the program still works, not its times) and
// "--only TEXT" (only the measures whose name contains TEXT).
#ifndef BENCH_SUPPORT_H
#define BENCH_SUPPORT_H

#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace Bench
{
struct Options
{
    int runs = 25;
    int warmUp = 3;
    bool quick = false;
    QString only;

    bool wants(const QString& what) const { return only.isEmpty() || what.contains(only); }
};

inline Options parseOptions(const QStringList& arguments)
{
    Options options;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--quick")) {
            options.quick = true;
            options.runs = 1;
            options.warmUp = 0;
        } else if (arguments.at(i) == QLatin1String("--runs") && i + 1 < arguments.size()) {
            options.runs = qMax(1, arguments.at(++i).toInt());
        } else if (arguments.at(i) == QLatin1String("--only") && i + 1 < arguments.size()) {
            options.only = arguments.at(++i);
        }
    }
    return options;
}

inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds `work` takes.
inline double timeMs(const std::function<void()>& work)
{
    const double start = nowMs();
    work();
    return nowMs() - start;
}

struct Summary
{
    double min = 0;
    double median = 0;
};

inline Summary summarise(QVector<double> samples)
{
    if (samples.isEmpty())
        return {};
    std::sort(samples.begin(), samples.end());
    const int n = samples.size();
    const double median = n % 2 ? samples.at(n / 2) : (samples.at(n / 2 - 1) + samples.at(n / 2)) / 2;
    return {samples.first(), median};
}

// Prints one measure: this project, its floor and their ratio, for the
// minimum and the median. `goal` is printed for the reader, never judged.
inline void report(const QString& what, const QVector<double>& project, const QVector<double>& floor,
                   const QString& goal, const char* unit = "ms")
{
    const Summary p = summarise(project);
    const Summary f = summarise(floor);
    std::printf("%-52s project min %9.3f median %9.3f %s | floor min %9.3f median %9.3f %s | ratio min %5.2f "
                "median %5.2f (goal %s, %d runs)\n",
                qPrintable(what), p.min, p.median, unit, f.min, f.median, unit, f.min > 0 ? p.min / f.min : 0.0,
                f.median > 0 ? p.median / f.median : 0.0, qPrintable(goal), int(project.size()));
    std::fflush(stdout);
}

// A measure without a floor: the figure against its goal.
inline void reportValue(const QString& what, const QVector<double>& samples, const QString& goal,
                        const char* unit = "ms")
{
    const Summary s = summarise(samples);
    QVector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    std::printf("%-52s min %9.3f median %9.3f max %9.3f %s (goal %s, %d runs)\n", qPrintable(what), s.min, s.median,
                sorted.isEmpty() ? 0.0 : sorted.last(), unit, qPrintable(goal), int(samples.size()));
    std::fflush(stdout);
}

// Runs `project` and `floor` alternately, the order swapped every run so
// that neither side always runs on a warmer cache, and reports them.
inline void compare(const Options& options, const QString& what, const std::function<void()>& project,
                    const std::function<void()>& floor, const QString& goal)
{
    if (!options.wants(what))
        return;
    for (int i = 0; i < options.warmUp; ++i) {
        project();
        floor();
    }
    QVector<double> projectMs;
    QVector<double> floorMs;
    for (int i = 0; i < options.runs; ++i) {
        if (i % 2) {
            floorMs << timeMs(floor);
            projectMs << timeMs(project);
        } else {
            projectMs << timeMs(project);
            floorMs << timeMs(floor);
        }
    }
    report(what, projectMs, floorMs, goal);
}
}

#endif
