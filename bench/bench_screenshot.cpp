// The host's screenshot mode as a whole process (connmgr-host --screenshot)
// against a minimal Qt program that renders one widget to PNG; the two
// alternate. Wall time is the figure; the processes' CPU time is printed
// beside it.
#include "BenchSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace
{
// RUSAGE_CHILDREN covers only children that have ended and been waited for, and it accumulates
// over all of them. A single run's share is therefore the difference between two readings. One
// second plus 250000 microseconds gives 1250 ms.
double childrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Wall and CPU milliseconds of one run of `program`, or a negative wall
// time when it fails.
QPair<double, double> run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Output goes to the null device so that neither program's figure includes this process
    // draining pipes.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpu = childrenCpuMs();
    const double start = Bench::nowMs();
    process.start(program, arguments);
    const bool ok =
        process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    const double wall = Bench::nowMs() - start;
    // By now waitForFinished() has collected a finished child, so its CPU time is in the total.
    // Runs never overlap, so the difference belongs to this one alone.
    return {ok ? wall : -1, childrenCpuMs() - cpu};
}
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const Bench::Options options = Bench::parseOptions(application.arguments());
    QTemporaryDir folder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CONNMGR_DATA_DIR"), folder.path());
    // Rules inherited from the caller's shell would change how much the programs log, and with it
    // their time.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    const QString host = QStringLiteral(NETSETTING_BUILD_DIR "/connmgr-host");
    const QString minimal = QStringLiteral(NETSETTING_BUILD_DIR "/bench/bench_min_screenshot");
    const QStringList hostArguments{QStringLiteral("--screenshot"), folder.filePath(QStringLiteral("host.png"))};
    const QStringList minimalArguments{folder.filePath(QStringLiteral("minimal.png"))};

    QVector<double> hostWall, minimalWall, hostCpu, minimalCpu;
    for (int i = -options.warmUp; i < options.runs; ++i) {
        // The order swaps every round so that neither program always profits from running second.
        // It holds in warm-up too: -1 % 2 is -1, which converts to true.
        const bool minimalFirst = i % 2;
        QPair<double, double> first =
            minimalFirst ? run(minimal, minimalArguments, environment) : run(host, hostArguments, environment);
        QPair<double, double> second =
            minimalFirst ? run(host, hostArguments, environment) : run(minimal, minimalArguments, environment);
        // After the swap `first` is the host's result and `second` the minimal program's,
        // whichever ran first.
        if (minimalFirst)
            std::swap(first, second);
        // A failure ends the benchmark even during warm-up, since this check stands before the
        // warm-up rounds are dropped.
        if (first.first < 0 || second.first < 0) {
            std::fprintf(stderr, "bench_screenshot: a run failed\n");
            return 1;
        }
        if (i < 0)
            continue;
        hostWall << first.first;
        hostCpu << first.second;
        minimalWall << second.first;
        minimalCpu << second.second;
    }
    Bench::report(QStringLiteral("connmgr-host --screenshot, wall"), hostWall, minimalWall, QStringLiteral("<= 2"));
    Bench::report(QStringLiteral("connmgr-host --screenshot, CPU"), hostCpu, minimalCpu, QStringLiteral("-"));
    return 0;
}
