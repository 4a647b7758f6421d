// netsetting-config-check: what the network settings page makes of a
// NetSettingConfig.xml, checked with the plugin's own reader.
//
//   netsetting-config-check [FILE] [--strict] [--json]
//   netsetting-config-check [FILE] --device NAME --customize NAME --type wcdma|cdma|tdscdma|unknown [--multimode]
//
// Findings are printed as FILE:LINE:COLUMN: error|warning: text. Exit status:
// 0 clean, 1 warnings only and --strict, 2 errors (or a wrong command line).
#include "ConfigChecker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

#include <cstdio>

namespace
{
// The reader's own log is for the plugin; the checker reports findings.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Keys come out in sorted order, not file order, because QJsonObject keeps its members sorted:
// {"b":1,"a":0} gives "a=0 b=1". A value that is not a whole number prints as 0, since toInt()
// falls back to that.
QString table(const QJsonObject& entries)
{
    QStringList parts;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        parts << it.key() + QLatin1Char('=') + QString::number(it.value().toInt());
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QLatin1Char(' '));
}

// `commonNote` and `moduleNote` say how the page offers the list when the
// common group or a device or customize module filled it.
void printItems(QTextStream& out, const QString& title, const QJsonObject& list, const char* commonNote = "",
                const char* moduleNote = "replaces what the card reports")
{
    // A view without this list gives an empty level and no items, so the line reads just "title:
    // (none)". A level other than common is named even when its list is empty, because an empty
    // list from a module is still that module's decision.
    const QString level = list.value("level").toString();
    const QJsonArray items = list.value("items").toArray();
    const bool common = level == QLatin1String("common");
    out << title;
    // An empty table of the common level is one no list filled.
    if (!level.isEmpty() && !(common && items.isEmpty()))
        out << ", from the " << level << " group (" << (common ? commonNote : moduleNote) << ")";
    out << ":";
    if (items.isEmpty())
        out << " (none)";
    out << "\n";
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        // The test below is for the presence of "code", not for its content: an item without the
        // key gets no order code part at all, while one whose code is empty prints "= order code
        // (none)".
        out << "  " << item.value("name").toString() << ": " << item.value("value").toString();
        if (item.contains("code"))
            out << " = order code "
                << (item.value("code").toString().isEmpty() ? QStringLiteral("(none)") : item.value("code").toString());
        out << ", label \"" << item.value("label").toString() << "\"";
        if (!item.value("langid").toString().isEmpty())
            out << " (" << item.value("langid").toString() << ")";
        out << "\n";
    }
}

// Modules that were read are listed by line number, with the type added when the entry carries
// one. Those passed over follow with the reason in place of a line.
void printModules(QTextStream& out, const QJsonObject& view)
{
    out << "Modules read:\n";
    for (const QJsonValue& value : view.value("modules").toArray()) {
        const QJsonObject module = value.toObject();
        out << "  line " << module.value("line").toInt() << ": " << module.value("group").toString() << " \""
            << module.value("name").toString() << "\"";
        if (module.contains("type"))
            out << " (" << module.value("type").toString() << ")";
        out << "\n";
    }
    for (const QJsonValue& value : view.value("notRead").toArray()) {
        const QJsonObject module = value.toObject();
        out << "  " << module.value("group").toString() << " \"" << module.value("name").toString()
            << "\" not read: " << module.value("reason").toString() << "\n";
    }
}

// The shape of the view picks the wording: contains() asks whether a key is there, not whether it
// is true, so a networkType of false still prints "network type hidden". The multi-mode test has
// to come first, as that branch reads networkType too and such a view could otherwise be taken for
// a single-mode one.
void printTabs(QTextStream& out, const QJsonObject& tabs)
{
    // A missing key counts as false and prints as hidden. With band set to true, state("band",
    // "band selector") gives "band selector shown".
    auto state = [&](const char* key, const char* name) {
        return QStringLiteral("%1 %2").arg(QLatin1String(name), tabs.value(key).toBool() ? "shown" : "hidden");
    };
    if (tabs.contains("multiMode"))
        out << "Tabs: the multi-mode tab; advanced dialog in GSM, WCDMA and LTE mode: "
            << state("networkType", "network type") << " (" << state("band", "band selector") << "), "
            << state("registration", "registration") << "; in CDMA mode: " << state("cdmaMode", "CDMA preferred mode")
            << "\n";
    else if (tabs.contains("networkType"))
        out << "Tabs: " << state("networkType", "network type") << " (" << state("band", "band selector") << "), "
            << state("registration", "registration") << "\n";
    else
        out << "Tabs: " << state("cdmaMode", "CDMA preferred mode") << "\n";
    if (!tabs.value("pageShown").toBool())
        out << "  no tab is shown: the Settings dialog leaves the page out\n";
}

// Reactions are numbered from 1, so 1 maps to index 0, "no reaction", and 4 to index 3, "tell the
// user and leave the page". QStringList::value() returns an empty string outside the list, so 0,
// which is also what a missing registrationFailure reads as, prints no text instead of failing.
QString reactionText(int reaction)
{
    static const QStringList texts{"no reaction", "offer automatic registration", "offer the previous network",
                                   "tell the user and leave the page"};
    return texts.value(reaction - 1);
}

// What a network type and registration page gets: not shown to a
// single-mode CDMA card.
void printNetworkTables(QTextStream& out, const QJsonObject& view)
{
    const QJsonObject functions = view.value("functions").toObject();
    // An empty table gets its own wording here, because for function switches the absence of
    // entries means they are all off, which the plain "(none)" of table() would not say.
    out << "Function switches: " << (functions.isEmpty() ? QStringLiteral("(none, all off)") : table(functions))
        << "\n";
    out << "Net search: " << table(view.value("netSearch").toObject())
        << "; after a failed manual registration: " << reactionText(view.value("registrationFailure").toInt()) << "\n";
    printItems(out, "Orders, syscfg form", view.value("orders").toObject(), "offered as listed", "offered as listed");
    // Just the common note is passed here and for the two band lists, so a list from a device or
    // customize module gets the default note, "replaces what the card reports". The syscfg orders
    // above override both notes.
    printItems(out, "LTE orders, syscfgex form", view.value("lteOrders").toObject(),
               "only the codes the card reports are offered");
    printItems(out, "Bands", view.value("bands").toObject(), "offered when the card reports no bands");
    printItems(out, "LTE bands", view.value("lteBands").toObject(), "offered when the card reports no LTE bands");
}

void printCard(QTextStream& out, const QJsonObject& view)
{
    const QJsonObject card = view.value("card").toObject();
    // A name that is empty prints as a bare none, while real names are quoted, so a card that
    // truly reports the name none can be told apart.
    auto name = [&](const char* key) {
        const QString value = card.value(key).toString();
        return value.isEmpty() ? QStringLiteral("none") : QLatin1Char('"') + value + QLatin1Char('"');
    };
    const bool multiMode = card.value("multiMode").toBool();
    out << "Card: device " << name("device") << ", customize " << name("customize") << ", type "
        << card.value("type").toString() << ", " << (multiMode ? "multi-mode" : "single-mode") << "\n";
    printModules(out, view);
    if (!view.value("describe").toString().isEmpty())
        out << "Customisation: " << view.value("describe").toString() << "\n";
    printTabs(out, view.value("tabs").toObject());
    out << "Page list: " << table(view.value("pageList").toObject()) << "\n";
    // A multi-mode card of type cdma still gets these tables; they are left out when the card is
    // both single-mode and cdma.
    if (multiMode || card.value("type").toString() != QLatin1String("cdma"))
        printNetworkTables(out, view);
    printItems(out, "CDMA modes", view.value("cdmaModes").toObject());
    if (view.contains("multiModeTables")) {
        const QJsonObject tables = view.value("multiModeTables").toObject();
        out << "WCDMA-mode visibility: " << table(tables.value("wcdmaVisible").toObject()) << "\n";
        out << "CDMA-mode visibility: " << table(tables.value("cdmaVisible").toObject()) << "\n";
        out << "TD-SCDMA-mode visibility: " << table(tables.value("tdscdmaVisible").toObject()) << "\n";
    }
}

// The message is taken by value because it is trimmed here: Qt's parser errors may end in a full
// stop, which would sit badly before "(see --help)". The text goes to stderr, so a script reading
// JSON from stdout gets no stray text, and the returned 2 is the exit status callers pass on.
int usage(QString message)
{
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    QTextStream(stderr) << "netsetting-config-check: " << message << " (see --help)\n";
    return 2;
}
}

int main(int argc, char* argv[])
{
    // The application object has to exist before arguments() and applicationDirPath() are used
    // below.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("netsetting-config-check"));
    // This silences qDebug() and qWarning() for the whole process, Qt's own messages included.
    // Anything the user must see therefore goes through a QTextStream, as in usage().
    qInstallMessageHandler(quiet);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks a network settings customisation file with the plugin's own reader and, given a card, shows what\n"
        "that card gets. Findings are printed as FILE:LINE:COLUMN: error|warning: text.\n"
        "Exit status: 0 clean, 1 warnings with --strict, 2 errors or a wrong command line."));
    // -device works as --device does, as with xmllint.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("the file to check (default: NetSettingConfig.xml beside this program)"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("device name the card reports"),
                                    QStringLiteral("NAME"));
    const QCommandLineOption customize(QStringLiteral("customize"),
                                       QStringLiteral("customisation name the card reports"), QStringLiteral("NAME"));
    const QCommandLineOption type(QStringLiteral("type"),
                                  QStringLiteral("card kind: wcdma (the default), cdma, tdscdma or unknown"),
                                  QStringLiteral("KIND"), QStringLiteral("wcdma"));
    const QCommandLineOption multiMode(QStringLiteral("multimode"), QStringLiteral("the card is multi-mode"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("print JSON, for scripts"));
    const QCommandLineOption strict(QStringLiteral("strict"), QStringLiteral("exit with 1 when there are warnings"));
    parser.addOptions({device, customize, type, multiMode, json, strict});
    // Parsed here rather than by process(), which exits with 1 on a wrong
    // command line: 1 means warnings.
    if (!parser.parse(QCoreApplication::arguments()))
        return usage(parser.errorText());
    // parse() does not act on the help options as process() would, so they are handled here.
    // showHelp() ends the process and does not return.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return usage(QStringLiteral("one FILE at most"));
    const QString file = files.isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/NetSettingConfig.xml")
                             : files.first();
    // The index found here is cast to _KORV_EN_PRODUCT_TYPE below, so the order of these words
    // must follow the values of that enum: tdscdma becomes 2. The match is case-sensitive, so
    // "WCDMA" gives -1 and is refused.
    static const QStringList kinds{"wcdma", "cdma", "tdscdma", "unknown"};
    const int kind = kinds.indexOf(parser.value(type));
    if (kind < 0)
        return usage(QStringLiteral("--type takes wcdma, cdma, tdscdma or unknown"));
    // isSet() ignores default values: an explicit --type wcdma asks for a card view, while leaving
    // --type out does not, though value(type) is wcdma in both cases.
    const bool wantCard =
        parser.isSet(device) || parser.isSet(customize) || parser.isSet(type) || parser.isSet(multiMode);

    ConfigChecker checker(file);
    QList<ConfigFinding> findings = checker.check();
    QJsonObject view;
    if (wantCard) {
        const ConfigCard card{parser.value(device), parser.value(customize), _KORV_EN_PRODUCT_TYPE(kind),
                              parser.isSet(multiMode)};
        // The card's own findings join the list before the severities are counted, so an unmatched
        // device name affects the exit status as well as the output.
        view = checker.cardView(card, &findings);
    }

    bool errors = false, warnings = false;
    // The conditional yields one of the two variables itself, so the assignment sets the flag for
    // this finding's severity and leaves the other as it was.
    for (const ConfigFinding& finding : findings)
        (finding.error ? errors : warnings) = true;

    QTextStream out(stdout);
    if (parser.isSet(json)) {
        QJsonArray list;
        for (const ConfigFinding& finding : findings)
            list.append(QJsonObject{{"line", finding.line},
                                    {"column", finding.column},
                                    {"severity", finding.error ? "error" : "warning"},
                                    {"text", finding.text}});
        // "findings" is present even when empty, as [], while "card" is added just when a card
        // option was given.
        QJsonObject report{{"file", file}, {"findings", list}};
        if (wantCard)
            report.insert("card", view);
        out << QJsonDocument(report).toJson(QJsonDocument::Indented);
    } else {
        for (const ConfigFinding& finding : findings)
            out << ConfigChecker::format(file, finding) << "\n";
        if (wantCard)
            printCard(out, view);
    }
    out.flush();
    // Errors are tested first, so one error among three warnings gives 2 with or without --strict.
    // Three warnings alone give 1 with --strict and 0 without it.
    if (errors)
        return 2;
    return warnings && parser.isSet(strict) ? 1 : 0;
}
