// netsetting-config-check: what the network settings page makes of a
// NetSettingConfig.xml, checked with the plugin's own reader.
//
//   netsetting-config-check [--strict] [--json] [FILE...]
//   netsetting-config-check FILE... --device NAME --customize NAME --type wcdma|cdma|tdscdma|unknown [--multimode]
//
// A FILE that is a folder stands for every *.xml under it; "-" is standard
// input. Findings are printed as FILE:LINE:COLUMN: error|warning: text, file
// after file. Exit status, the worst over all files: 0 clean, 1 warnings
// and --strict, 2 errors (or a wrong command line).
#include "ConfigCardText.h"
#include "ConfigChecker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace
{
const char* const kStandardInputName = "<stdin>";

// The reader's log is for the plugin; the checker reports findings. Its
// categories are switched off, so that nothing is formatted for nothing.
QLoggingCategory::CategoryFilter previousFilter = nullptr;

void quietCategories(QLoggingCategory* category)
{
    if (previousFilter)
        previousFilter(category);
    if (qstrncmp(category->categoryName(), "connmgr.", 8) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, false);
    }
}

// The reader's own log is for the plugin; the checker reports findings.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

int usage(QString message)
{
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    QTextStream(stderr) << "netsetting-config-check: " << message << " (see --help)\n";
    return 2;
}

// The files a FILE argument stands for: a folder every *.xml under it, in
// the order of their paths.
QStringList filesOf(const QString& argument)
{
    if (argument == QLatin1String("-") || !QFileInfo(argument).isDir())
        return {argument};
    QStringList files;
    QDirIterator it(argument, {QStringLiteral("*.xml")}, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

ConfigChecker checkerFor(const QString& file)
{
    if (file != QLatin1String("-"))
        return ConfigChecker(file);
    // One byte past the size cap tells an oversized input from one of exactly the cap.
    QFile input;
    input.open(stdin, QIODevice::ReadOnly | QIODevice::Text);
    return ConfigChecker(QLatin1String(kStandardInputName), input.read(1024 * 1024 + 1));
}

struct Request
{
    bool json = false;
    bool strict = false;
    bool wantCard = false;
    ConfigCard card;
};

// Checks one file and prints what it found; the status as for the whole run.
int checkFile(const QString& file, const Request& request, QTextStream& out, QJsonArray* reports)
{
    ConfigChecker checker = checkerFor(file);
    const QString name = file == QLatin1String("-") ? QLatin1String(kStandardInputName) : file;
    QList<ConfigFinding> findings = checker.check();
    const QJsonObject view = request.wantCard ? checker.cardView(request.card, &findings) : QJsonObject();
    bool errors = false, warnings = false;
    for (const ConfigFinding& finding : findings)
        (finding.error ? errors : warnings) = true;
    if (request.json) {
        QJsonArray list;
        for (const ConfigFinding& finding : findings)
            list.append(QJsonObject{{"line", finding.line},
                                    {"column", finding.column},
                                    {"severity", finding.error ? "error" : "warning"},
                                    {"text", finding.text}});
        QJsonObject report{{"file", name}, {"findings", list}};
        if (request.wantCard)
            report.insert("card", view);
        reports->append(report);
    } else {
        for (const ConfigFinding& finding : findings)
            out << ConfigChecker::format(name, finding) << "\n";
        if (request.wantCard)
            printCardView(out, view);
        out.flush();
    }
    if (errors)
        return 2;
    return warnings && request.strict ? 1 : 0;
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netsetting-config-check"));
    previousFilter = QLoggingCategory::installFilter(quietCategories);
    qInstallMessageHandler(quiet);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks network settings customisation files with the plugin's own reader and, given a card, shows what\n"
        "that card gets from each. A FILE that is a folder stands for every *.xml under it, - for standard input.\n"
        "Findings are printed as FILE:LINE:COLUMN: error|warning: text, file after file.\n"
        "Exit status, the worst over all files: 0 clean, 1 warnings with --strict, 2 errors or a wrong command "
        "line."));
    // -device works as --device does, as with xmllint.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("files or folders to check (default: NetSettingConfig.xml beside this program)"),
        QStringLiteral("[FILE...]"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("device name the card reports"),
                                    QStringLiteral("NAME"));
    const QCommandLineOption customize(QStringLiteral("customize"),
                                       QStringLiteral("customisation name the card reports"), QStringLiteral("NAME"));
    const QCommandLineOption type(QStringLiteral("type"),
                                  QStringLiteral("card kind: wcdma (the default), cdma, tdscdma or unknown"),
                                  QStringLiteral("KIND"), QStringLiteral("wcdma"));
    const QCommandLineOption multiMode(QStringLiteral("multimode"), QStringLiteral("the card is multi-mode"));
    const QCommandLineOption json(QStringLiteral("json"),
                                  QStringLiteral("print JSON, for scripts: an object for one FILE, else an array"));
    const QCommandLineOption strict(QStringLiteral("strict"), QStringLiteral("exit with 1 when there are warnings"));
    parser.addOptions({device, customize, type, multiMode, json, strict});
    // Parsed here rather than by process(), which exits with 1 on a wrong
    // command line: 1 means warnings.
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);

    static const QStringList kinds{"wcdma", "cdma", "tdscdma", "unknown"};
    const int kind = kinds.indexOf(parser.value(type));
    if (kind < 0)
        return usage(QStringLiteral("--type takes wcdma, cdma, tdscdma or unknown"));
    Request request;
    request.json = parser.isSet(json);
    request.strict = parser.isSet(strict);
    request.wantCard = parser.isSet(device) || parser.isSet(customize) || parser.isSet(type) || parser.isSet(multiMode);
    request.card =
        ConfigCard{parser.value(device), parser.value(customize), _KORV_EN_PRODUCT_TYPE(kind), parser.isSet(multiMode)};

    QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty())
        arguments << QCoreApplication::applicationDirPath() + QStringLiteral("/NetSettingConfig.xml");
    if (arguments.count(QStringLiteral("-")) > 1)
        return usage(QStringLiteral("standard input (-) can be read once"));

    QTextStream out(stdout);
    QJsonArray reports;
    int status = 0;
    for (const QString& argument : qAsConst(arguments)) {
        const QStringList files = filesOf(argument);
        if (files.isEmpty())
            status = std::max(status, usage(QStringLiteral("%1 holds no *.xml file").arg(argument)));
        for (const QString& file : files)
            status = std::max(status, checkFile(file, request, out, &reports));
    }
    if (request.json) {
        // One file named as such gets its report alone, as scripts reading one file expect.
        const bool single = arguments.size() == 1 && !QFileInfo(arguments.first()).isDir();
        out << (single && reports.size() == 1 ? QJsonDocument(reports.first().toObject()) : QJsonDocument(reports))
                   .toJson(QJsonDocument::Indented);
    }
    return status;
}
