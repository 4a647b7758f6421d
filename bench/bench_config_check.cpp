// The configuration checker at catalogue scale, against the floor of a bare
// QXmlStreamReader walking the same files, both sides in one run:
//
//   - a generated catalogue (bench/CatalogueGenerator.h, 10,000 files by
//     default, --files N) checked by one netsetting-config-check process,
//     against one bench_xml_walk process over the same folder, each pinned
//     to the same single core, alternating;
//   - one valid file of 10 KB to 1 MiB (the largest the reader accepts)
//     checked in this process, against a bare walk of it, and the log-log
//     slope of the checker's time over those sizes;
//   - the checker's peak resident memory for the largest file alone, a
//     tenth of the catalogue and all of it.
//
// --per-file CHECKER also times another checker program (one that takes one
// FILE, such as an earlier build) once per file on the first 200 files
// (--per-file-count N) and on each file size, as a process of its own.
#include "BenchSupport.h"
#include "CatalogueGenerator.h"
#include "ConfigChecker.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
const std::uint64_t kSeed = 20261224;

struct ChildRun
{
    double wallMs = -1;
    double cpuMs = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Starts the programs the benchmark measures. A process's peak memory
// counts that of the process it was forked from until its program starts,
// so the programs are started by a small process forked before this one
// has grown: it reads a command line (arguments ended by NUL, the line by
// an empty one) from `requests`, runs it with its output thrown away,
// pinned to the CPU given first, and writes the ChildRun to `answers`.
class Launcher
{
public:
    Launcher()
    {
        int requests[2], answers[2];
        if (pipe(requests) != 0 || pipe(answers) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(requests[1]);
            close(answers[0]);
            serve(requests[0], answers[1]);
            _exit(0);
        }
        close(requests[0]);
        close(answers[1]);
        m_requests = requests[1];
        m_answers = answers[0];
    }
    ~Launcher()
    {
        close(m_requests);
        close(m_answers);
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
    }

    ChildRun run(const QString& program, const QStringList& arguments, int cpu)
    {
        QByteArray request = QByteArray::number(cpu) + '\0' + program.toLocal8Bit() + '\0';
        for (const QString& argument : arguments)
            request += argument.toLocal8Bit() + '\0';
        request += '\0';
        ChildRun answer;
        if (write(m_requests, request.constData(), size_t(request.size())) != request.size()
            || read(m_answers, &answer, sizeof answer) != ssize_t(sizeof answer))
            return ChildRun{};
        return answer;
    }

private:
    static void serve(int requests, int answers)
    {
        QVector<QByteArray> words{QByteArray()};
        char c;
        while (read(requests, &c, 1) == 1) {
            if (c != '\0') {
                words.last() += c;
                continue;
            }
            if (!words.last().isEmpty()) {
                words << QByteArray();
                continue;
            }
            words.removeLast();
            const ChildRun answer = launch(words);
            if (write(answers, &answer, sizeof answer) != ssize_t(sizeof answer))
                return;
            words = {QByteArray()};
        }
    }

    static ChildRun launch(QVector<QByteArray>& words)
    {
        ChildRun run;
        if (words.size() < 2)
            return run;
        const int cpu = words.takeFirst().toInt();
        QVector<char*> argv;
        for (QByteArray& word : words)
            argv << word.data();
        argv << nullptr;
        const double start = Bench::nowMs();
        const pid_t pid = fork();
        if (pid == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
            return run;
        run.wallMs = Bench::nowMs() - start;
        run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
                    + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
        run.maxRssKb = usage.ru_maxrss;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_answers = -1;
};

Launcher* launcher = nullptr;

ChildRun runChild(const QString& program, const QStringList& arguments, int cpu)
{
    return launcher->run(program, arguments, cpu);
}

void bareWalk(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd())
        reader.readNext();
}

int checkInProcess(const QString& path)
{
    ConfigChecker checker(path);
    return checker.check().size();
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, {QStringLiteral("*.xml")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

double median(QVector<double> samples)
{
    return Bench::summarise(std::move(samples)).median;
}

// Least-squares slope of log(time) over log(size).
double logLogSlope(const QVector<QPair<double, double>>& points)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const auto& point : points) {
        const double x = std::log(point.first), y = std::log(point.second);
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    const double n = points.size();
    return n < 2 ? 0.0 : (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

struct Setup
{
    Bench::Options options;
    int files = 10000;
    QString perFile;
    int perFileCount = 200;
    int cpu = 0;
    QString checker;
    QString floorProgram;
};

Setup parseSetup(const QStringList& arguments)
{
    Setup setup;
    setup.options = Bench::parseOptions(arguments);
    if (setup.options.quick)
        setup.files = 300;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--files"))
            setup.files = qMax(1, arguments.at(i + 1).toInt());
        else if (arguments.at(i) == QLatin1String("--per-file"))
            setup.perFile = arguments.at(i + 1);
        else if (arguments.at(i) == QLatin1String("--per-file-count"))
            setup.perFileCount = qMax(1, arguments.at(i + 1).toInt());
    }
    setup.cpu = qMax(0, sched_getcpu());
    setup.checker = QStringLiteral(NETSETTING_BUILD_DIR "/plugins/NetSettingPlugin/netsetting-config-check");
    setup.floorProgram = QStringLiteral(NETSETTING_BUILD_DIR "/bench/bench_xml_walk");
    return setup;
}

// The catalogue, one process each side, alternating; the checker's peak
// memory of those runs goes to `catalogueRssKb`.
bool measureCatalogue(const Setup& setup, const QString& folder, const QString& what, long* catalogueRssKb)
{
    const int runs = setup.options.quick ? 1 : qMin(setup.options.runs, 5);
    const QStringList checkerArguments{QStringLiteral("--strict"), folder};
    QVector<double> checkerWall, floorWall, checkerCpu, floorCpu;
    for (int i = setup.options.quick ? 0 : -1; i < runs; ++i) {
        ChildRun checker, floor;
        if (i % 2) {
            floor = runChild(setup.floorProgram, {folder}, setup.cpu);
            checker = runChild(setup.checker, checkerArguments, setup.cpu);
        } else {
            checker = runChild(setup.checker, checkerArguments, setup.cpu);
            floor = runChild(setup.floorProgram, {folder}, setup.cpu);
        }
        // The catalogue has files with errors: the checker exits with 2.
        if (checker.status != 2 || floor.status != 0) {
            std::fprintf(stderr, "bench_config_check: a run failed (checker %d, floor %d)\n", checker.status,
                         floor.status);
            return false;
        }
        *catalogueRssKb = std::max(*catalogueRssKb, checker.maxRssKb);
        if (i < 0)
            continue;
        checkerWall << checker.wallMs;
        floorWall << floor.wallMs;
        checkerCpu << checker.cpuMs;
        floorCpu << floor.cpuMs;
    }
    Bench::report(what + QStringLiteral(", wall"), checkerWall, floorWall, QStringLiteral("<= 10, under 20 s"));
    Bench::report(what + QStringLiteral(", CPU"), checkerCpu, floorCpu, QStringLiteral("-"));
    return true;
}

// One file of each size in this process; the slope of the check's median
// time over the sizes.
void measureSizes(const Setup& setup, const QVector<QPair<qint64, QString>>& sizes)
{
    QVector<QPair<double, double>> points;
    for (const auto& size : sizes) {
        const QString& path = size.second;
        const QString what = QStringLiteral("one file of %1 KB, in one process").arg(size.first / 1024);
        for (int i = 0; i < setup.options.warmUp; ++i) {
            checkInProcess(path);
            bareWalk(path);
        }
        QVector<double> checked, walked;
        for (int i = 0; i < setup.options.runs; ++i) {
            if (i % 2) {
                walked << Bench::timeMs([&] { bareWalk(path); });
                checked << Bench::timeMs([&] { checkInProcess(path); });
            } else {
                checked << Bench::timeMs([&] { checkInProcess(path); });
                walked << Bench::timeMs([&] { bareWalk(path); });
            }
        }
        Bench::report(what, checked, walked,
                      size.first >= 1024 * 1024 ? QStringLiteral("under 1000 ms") : QStringLiteral("-"));
        points.append({double(size.first), median(checked)});
    }
    std::printf("%-52s %.2f (goal <= 1.1)\n", "log-log slope of the check time, 10 KB to 1 MiB", logLogSlope(points));
    std::fflush(stdout);
}

// Another checker that takes one file: a process per file.
void measurePerFile(const Setup& setup, const QStringList& catalogue, const QVector<QPair<qint64, QString>>& sizes)
{
    const QStringList sample = catalogue.mid(0, setup.perFileCount);
    double wall = 0;
    for (const QString& file : sample)
        wall += runChild(setup.perFile, {QStringLiteral("--strict"), file}, setup.cpu).wallMs;
    std::printf("%-52s %d files %.0f ms, %.2f ms a file, %.1f s for %d files\n", "per-file checker, a process each",
                int(sample.size()), wall, wall / sample.size(), wall / sample.size() * catalogue.size() / 1000.0,
                int(catalogue.size()));
    QVector<QPair<double, double>> points;
    for (const auto& size : sizes) {
        const ChildRun run = runChild(setup.perFile, {QStringLiteral("--strict"), size.second}, setup.cpu);
        std::printf("%-52s %.0f ms, peak memory %ld KB\n",
                    qPrintable(QStringLiteral("per-file checker, one file of %1 KB").arg(size.first / 1024)),
                    run.wallMs, run.maxRssKb);
        points.append({double(size.first), run.wallMs});
    }
    std::printf("%-52s %.2f\n", "per-file checker, log-log slope 10 KB to 1 MiB", logLogSlope(points));
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    Launcher programs;
    launcher = &programs;
    QCoreApplication application(argc, argv);
    // The checker's quiet: the reader logs nothing here either.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.*=false"));
    qputenv("CONNMGR_PLUGIN_PATH", NETSETTING_BUILD_DIR);
    const Setup setup = parseSetup(application.arguments());
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(setup.cpu, &set);
    sched_setaffinity(0, sizeof set, &set);

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("catalogue"));
    qint64 bytes = 0;
    if (!Catalogue::write(folder, kSeed, setup.files, &bytes)) {
        std::fprintf(stderr, "bench_config_check: cannot write the catalogue\n");
        return 1;
    }
    const QStringList catalogue = filesUnder(folder);
    QVector<qint64> fileSizes;
    for (const QString& file : catalogue)
        fileSizes << QFileInfo(file).size();
    std::sort(fileSizes.begin(), fileSizes.end());
    const QString what = QStringLiteral("catalogue of %1 files (%2 MB, median %3 KB), one process")
                             .arg(catalogue.size())
                             .arg(bytes / 1e6, 0, 'f', 0)
                             .arg(fileSizes.value(fileSizes.size() / 2) / 1024.0, 0, 'f', 1);

    QVector<QPair<qint64, QString>> sizes;
    for (qint64 size : {10 * 1024, 32 * 1024, 100 * 1024, 320 * 1024, 1024 * 1024}) {
        const QString path = root.filePath(QStringLiteral("size-%1.xml").arg(size));
        QFile file(path);
        const QByteArray content = Catalogue::validFileOfSize(kSeed + size, size);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return 1;
        sizes.append({size, path});
    }

    long catalogueRssKb = 0;
    if (setup.options.wants(what) && !measureCatalogue(setup, folder, what, &catalogueRssKb))
        return 1;
    if (setup.options.wants(QStringLiteral("one file")))
        measureSizes(setup, sizes);
    if (setup.options.wants(QStringLiteral("memory"))) {
        const long largest = runChild(setup.checker, {sizes.last().second}, setup.cpu).maxRssKb;
        const long tenth = runChild(setup.checker, {folder + QStringLiteral("/00")}, setup.cpu).maxRssKb;
        if (catalogueRssKb == 0)
            catalogueRssKb = runChild(setup.checker, {folder}, setup.cpu).maxRssKb;
        std::printf("%-52s 1 MiB file alone %ld KB, %d files %ld KB, %d files %ld KB (goal: set by the largest "
                    "file)\n",
                    "checker peak memory", largest, int(filesUnder(folder + QStringLiteral("/00")).size()), tenth,
                    int(catalogue.size()), catalogueRssKb);
        std::fflush(stdout);
    }
    if (!setup.perFile.isEmpty())
        measurePerFile(setup, catalogue, sizes);
    return 0;
}
