/*
 * Turns the JSON view of one card into report text, written straight to the caller's stream. The
 * entry point at the end hands parts of the view to helpers, so the order of its calls is the
 * order of the sections. Nothing is kept between calls. A key the view lacks reads as an empty
 * string, false, zero or an empty object, so an incomplete view prints defaults instead of
 * failing; where absence must differ from an empty or false value, the code asks whether the key
 * is there.
 */
#include "ConfigCardText.h"

#include <QJsonArray>
#include <QStringList>

namespace
{
// Joins an object of numbers into one line: {"a": 1, "b": 0} becomes "a=1 b=0". QJsonObject
// iterates in key order, so equal tables print alike. A value that is not a number prints as 0.
QString table(const QJsonObject& entries)
{
    QStringList parts;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        parts << it.key() + QLatin1Char('=') + QString::number(it.value().toInt());
    return parts.isEmpty() ? QStringLiteral("(none)") : parts.join(QLatin1Char(' '));
}

// `commonNote` and `moduleNote` say how the page offers the list when the
// common group or a device or customize module filled it. A band table no
// list filled leaves the page to offer the card's own bands.
void printItems(QTextStream& out, const QString& title, const QJsonObject& list, const char* commonNote = "",
                const char* moduleNote = "replaces what the card reports")
{
    const QString level = list.value("level").toString();
    const QJsonArray items = list.value("items").toArray();
    const bool common = level == QLatin1String("common");
    // Tested before anything else is printed, since this form replaces the heading, the note and
    // the items. Only a title that starts with "LTE" keeps its capitals in mid-sentence: "Bands"
    // gives "the card's own bands", "LTE bands" stays as it is.
    if (list.value("cardsOwn").toBool()) {
        out << title << ": the card's own " << (title.startsWith(QLatin1String("LTE")) ? title : title.toLower())
            << " (the file lists none)\n";
        return;
    }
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
        out << "  " << item.value("name").toString() << ": " << item.value("value").toString();
        // An item without the key prints no code at all, while one whose code is an empty string
        // prints "(none)", so the two cases stay apart in the report.
        if (item.contains("code"))
            out << " = order code "
                << (item.value("code").toString().isEmpty() ? QStringLiteral("(none)") : item.value("code").toString());
        out << ", label \"" << item.value("label").toString() << "\"";
        if (!item.value("langid").toString().isEmpty())
            out << " (" << item.value("langid").toString() << ")";
        out << "\n";
    }
}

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
    // Modules passed over come after all those read, each with its reason and without a line
    // number.
    for (const QJsonValue& value : view.value("notRead").toArray()) {
        const QJsonObject module = value.toObject();
        out << "  " << module.value("group").toString() << " \"" << module.value("name").toString()
            << "\" not read: " << module.value("reason").toString() << "\n";
    }
}

void printTabs(QTextStream& out, const QJsonObject& tabs)
{
    // The lambda captures the tabs by reference and is used only within this call. A key that is
    // missing counts as hidden.
    auto state = [&](const char* key, const char* name) {
        return QStringLiteral("%1 %2").arg(QLatin1String(name), tabs.value(key).toBool() ? "shown" : "hidden");
    };
    // The presence of a key, not its value, picks the line, so a multiMode entry that is false
    // still takes this branch. It has to be tested before networkType: an object holding both keys
    // would otherwise print the shorter line and lose the CDMA part.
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
    // Printed in addition to the tab line, whichever branch wrote it; a missing key counts as not
    // shown.
    if (!tabs.value("pageShown").toBool())
        out << "  no tab is shown: the Settings dialog leaves the page out\n";
}

// Reactions count from 1, the list from 0: 1 gives "no reaction", 4 gives the last text. A missing
// reaction arrives as 0 and asks for index -1; value() answers that, and anything above 4, with an
// empty string where operator[] would be out of bounds.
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
    // The empty case is caught here because the plain "(none)" from table() would not say that
    // every switch is then off.
    out << "Function switches: " << (functions.isEmpty() ? QStringLiteral("(none, all off)") : table(functions))
        << "\n";
    out << "Net search: " << table(view.value("netSearch").toObject())
        << "; after a failed manual registration: " << reactionText(view.value("registrationFailure").toInt()) << "\n";
    printItems(out, "Orders, syscfg form", view.value("orders").toObject(), "offered as listed", "offered as listed");
    printItems(out, "LTE orders, syscfgex form", view.value("lteOrders").toObject(),
               "only the codes the card reports are offered");
    printItems(out, "Bands", view.value("bands").toObject(), "offered when the card reports no bands");
    printItems(out, "LTE bands", view.value("lteBands").toObject(), "offered when the card reports no LTE bands");
}
}

void printCardView(QTextStream& out, const QJsonObject& view)
{
    const QJsonObject card = view.value("card").toObject();
    // Real names are quoted and the placeholder is not, so a device actually called none prints as
    // "none" in quotes and cannot be mistaken for a missing name.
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
    // A multi-mode card gets these tables even when its type is "cdma".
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
