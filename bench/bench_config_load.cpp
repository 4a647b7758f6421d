// Configuration load: NetSettingConfigParse::LoadFile of the shipped file
// and of generated valid files 10x and 100x its size, for a single-mode and
// a multi-mode card, against the floor of reading the same file with a bare
// QXmlStreamReader loop over every token.
#include "BenchSupport.h"

#include "KorvSimControl.h"
#include "NetSettingConfigParse.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace
{
QByteArray shippedConfig()
{
    QFile file(QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped file grown to `factor` times its size with copies of its
// device and customisation modules under names no card has: still a valid
// file, and the reader walks every copy.
QByteArray scaledConfig(const QByteArray& shipped, int factor)
{
    if (factor <= 1)
        return shipped;
    const int deviceStart = shipped.indexOf("<group name=\"device\">");
    const int customizeEnd = shipped.indexOf("</group>", shipped.indexOf("<group name=\"customize\">"));
    const QByteArray sections = shipped.mid(deviceStart, customizeEnd - deviceStart);
    QByteArray copies;
    const qint64 target = qint64(shipped.size()) * factor;
    for (int copy = 1; shipped.size() + copies.size() < target; ++copy) {
        QByteArray modules = sections;
        modules.replace("<group name=\"device\">", "")
            .replace("</group>", "")
            .replace("<group name=\"customize\">", "");
        modules.replace(QByteArray("<module name=\"KV"), "<module name=\"COPY" + QByteArray::number(copy) + "-KV");
        copies += modules;
    }
    QByteArray result = shipped;
    const int at = result.indexOf("</group>", result.indexOf("<group name=\"customize\">"));
    return result.insert(at, copies);
}

int tokenCount = 0;

void bareReaderLoop(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QXmlStreamReader reader(&file);
    int tokens = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        ++tokens;
    }
    tokenCount = tokens;
}
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // As the host runs the plugin: warnings on, traces off.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.*.debug=false"));
    const Bench::Options options = Bench::parseOptions(application.arguments());

    QTemporaryDir root;
    const QString folder = root.path() + QStringLiteral("/plugins/NetSettingPlugin");
    QDir().mkpath(folder);
    qputenv("CONNMGR_PLUGIN_PATH", root.path().toUtf8());
    const QByteArray shipped = shippedConfig();
    if (shipped.isEmpty()) {
        std::fprintf(stderr, "bench_config_load: the shipped configuration is missing\n");
        return 1;
    }

    NetSettingConfigParse* parse = NetSettingConfigParse::GetInstance();
    for (const char* profile : {"lte", "multimode"}) {
        if (!SimCard::loadProfile(QLatin1String(profile)))
            return 1;
        for (int factor : {1, 10, 100}) {
            const QString name = QStringLiteral("NetSettingConfig_%1x.xml").arg(factor);
            QFile file(folder + QLatin1Char('/') + name);
            const QByteArray content = scaledConfig(shipped, factor);
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return 1;
            file.close();
            if (!parse->LoadFile(name)) {
                std::fprintf(stderr, "bench_config_load: %s does not load\n", qPrintable(name));
                return 1;
            }
            const QString what =
                QStringLiteral("LoadFile %1x (%2 KB), %3 card").arg(factor).arg(content.size() / 1024).arg(profile);
            Bench::compare(
                options, what, [&] { parse->LoadFile(name); }, [&] { bareReaderLoop(file.fileName()); },
                factor == 1 ? QStringLiteral("<= 1.2") : QStringLiteral("<= 1.1"));
        }
    }
    NetSettingConfigParse::Destroy();
    return 0;
}
