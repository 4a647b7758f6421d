// Plugin load: loading the plugin file, its instance and the host's
// interface casts, each in a fresh process, against an empty plugin of the
// same kind; the two alternate.
#include "BenchSupport.h"

#include "CommonUtils.h"
#include "HostInterfaces.h"
#include "KorvSimControl.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QProcess>

namespace
{
// In a fresh process: load, instance and casts of `file`, in milliseconds.
int loadChild(const QString& file)
{
    // The host has its core library and the card's library loaded, and a
    // card profile read, before it loads a plugin.
    if (!SimCard::loadProfile(QStringLiteral("lte")) || CommonUtils::GetPluginLibraryPath().isEmpty())
        return 1;
    QPluginLoader loader(file);
    IUIPlugin* plugin = nullptr;
    INotify* notify = nullptr;
    const double ms = Bench::timeMs([&] {
        QObject* root = loader.instance();
        plugin = qobject_cast<IUIPlugin*>(root);
        notify = qobject_cast<INotify*>(root);
    });
    if (!plugin || !notify) {
        std::fprintf(stderr, "bench_plugin_load: %s: %s\n", qPrintable(file), qPrintable(loader.errorString()));
        return 1;
    }
    std::printf("%.4f\n", ms);
    return 0;
}

double childMs(const QString& program, const QString& file)
{
    QProcess child;
    child.start(program, {QStringLiteral("--load-child"), file});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble();
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CONNMGR_PLUGIN_PATH", NETSETTING_BUILD_DIR);
    QApplication application(argc, argv);
    // As the host runs the plugin: warnings on, traces off.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.*.debug=false"));
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--load-child"))
        return loadChild(arguments.at(2));

    const Bench::Options options = Bench::parseOptions(arguments);
    const QString program = application.applicationFilePath();
    const QString plugin = QStringLiteral(NETSETTING_BUILD_DIR "/plugins/NetSettingPlugin/libNetSettingPlugin.so");
    const QString empty = QStringLiteral(NETSETTING_BUILD_DIR "/bench/libbench_empty_plugin.so");
    QVector<double> project;
    QVector<double> floor;
    for (int i = 0; i < options.runs; ++i) {
        const bool emptyFirst = i % 2;
        const double first = childMs(program, emptyFirst ? empty : plugin);
        const double second = childMs(program, emptyFirst ? plugin : empty);
        if (first < 0 || second < 0) {
            std::fprintf(stderr, "bench_plugin_load: a load failed\n");
            return 1;
        }
        project << (emptyFirst ? second : first);
        floor << (emptyFirst ? first : second);
    }
    Bench::report(QStringLiteral("plugin load + instance + interface casts"), project, floor, QStringLiteral("<= 1.5"));
    return 0;
}
