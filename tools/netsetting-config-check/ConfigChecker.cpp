#include "ConfigChecker.h"

#include "Change.h"
#include "NetSettingCardCodes.h"
#include "NetSettingConfigObserver.h"
#include "NetSettingConfigVocabulary.h"

#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace Vocabulary = NetSettingConfigVocabulary;
using ModuleFate = NetSettingConfigObserver::ModuleFate;

namespace
{
// What one load of the file reported, in the order the reader met it.
struct Event
{
    enum Kind
    {
        Refused,
        ParseError,
        Group,
        Module,
        List,
        Item,
        ListEnd,
        Skipped
    } kind;
    ConfigPosition at;
    QString name;  // group, module, item or element name; the refusal or error text
    QString tag;   // list tag; the module's group; where an element was skipped
    QString value; // item value; module type
    ModuleFate fate = ModuleFate::Read;
    bool flag = false;   // item replaced an earlier one; group or element known
    bool known = true;   // item name known
    int count = 0;       // items of a list
    qint64 earlier = -1; // offset of the item this one replaced
    QString langId{};    // item label key
    qint64 listAt = -1;  // offset of the item's list
};

class Recorder : public NetSettingConfigObserver
{
public:
    QVector<Event> events;

    void refused(const QString& reason) override { add({Event::Refused, {}, reason, {}, {}}); }
    void parseError(const ConfigPosition& at, const QString& message) override
    {
        add({Event::ParseError, at, message, {}, {}});
    }
    void group(const ConfigPosition& at, QStringView name, bool known) override
    {
        Event event{Event::Group, at, name.toString(), {}, {}};
        event.flag = known;
        add(event);
    }
    void module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                ModuleFate fate) override
    {
        Event event{Event::Module, at, name.toString(), group, type.toString()};
        event.fate = fate;
        add(event);
    }
    void list(const ConfigPosition& at, QLatin1String tag, QStringView scope) override
    {
        m_listItems.clear();
        m_listAt = at.offset;
        add({Event::List, at, scope.toString(), tag, {}});
    }
    void item(const ConfigPosition& at, QLatin1String tag, QStringView name, QStringView value, QStringView langId,
              bool known) override
    {
        Event event{Event::Item, at, name.toString(), tag, value.toString()};
        event.langId = langId.toString();
        event.known = known;
        event.earlier = m_listItems.value(event.name, -1);
        event.flag = event.earlier >= 0;
        event.listAt = m_listAt;
        m_listItems.insert(event.name, at.offset);
        add(event);
    }
    void listEnd(const ConfigPosition& at, QLatin1String tag, int items) override
    {
        Event event{Event::ListEnd, at, {}, tag, {}};
        event.count = items;
        add(event);
    }
    // The items inside an element passed over are its own business: only the
    // element is reported.
    void skipped(const ConfigPosition& at, QStringView element, QLatin1String where, bool known) override
    {
        const bool item = element == QLatin1String("item");
        if (item && m_inSkippedElement)
            return;
        Event event{Event::Skipped, at, element.toString(), where, {}};
        event.flag = known;
        events.append(event);
        m_inSkippedElement = !item;
    }

private:
    void add(const Event& event)
    {
        m_inSkippedElement = false;
        events.append(event);
    }
    bool m_inSkippedElement = false;
    QHash<QString, qint64> m_listItems;
    qint64 m_listAt = -1;
};

// Edits (insertion, deletion, change, swap of neighbours) between two names,
// ignoring case.
int editDistance(const QString& a, const QString& b)
{
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    QVector<QVector<int>> d(x.size() + 1, QVector<int>(y.size() + 1));
    for (int i = 0; i <= x.size(); ++i)
        d[i][0] = i;
    for (int j = 0; j <= y.size(); ++j)
        d[0][j] = j;
    for (int i = 1; i <= x.size(); ++i) {
        for (int j = 1; j <= y.size(); ++j) {
            const int change = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString didYouMean(const QString& name, const QStringList& candidates)
{
    const QString best = ConfigChecker::nearest(name, candidates);
    return best.isEmpty() ? QString() : QStringLiteral("; did you mean %1?").arg(quoted(best));
}

// As didYouMean, for element names, written as tags.
QString didYouMeanElement(const QString& name)
{
    const QString best = ConfigChecker::nearest(name, NetSettingConfigVocabulary::elements());
    return best.isEmpty() ? QString() : QStringLiteral("; did you mean <%1>?").arg(best);
}

QString tableName(const QString& tag)
{
    static const QHash<QString, QString> names{
        {"band", "band table"},          {"lteband", "LTE band table"},    {"order", "acquisition-order table"},
        {"lteorder", "LTE order table"}, {"netselect", "CDMA mode table"}, {"visible", "page list"},
        {"function", "functions list"},  {"netsearch", "net search list"}};
    return names.value(tag, tag);
}

// The order code an item of an "order" list stands for, parsed as the page
// parses it, or empty when the page would write none.
QString syscfgOrderCode(const QString& value)
{
    bool ok = false;
    const unsigned long long parsed = value.toULongLong(&ok, 16);
    switch (ok ? static_cast<unsigned int>(parsed) : 0u) {
    case CardCodes::kAcqOrder2GFirst:
        return QLatin1String(CardCodes::kOrder2GFirst);
    case CardCodes::kAcqOrder3GFirst:
        return QLatin1String(CardCodes::kOrder3GFirst);
    case CardCodes::kSysMode2GOnly:
        return QLatin1String(CardCodes::kOrder2G);
    case CardCodes::kSysMode3GOnly:
        return QLatin1String(CardCodes::kOrder3G);
    case CardCodes::kSysModeTdscdma:
        return QLatin1String(CardCodes::kOrderTdscdma);
    default:
        return QString();
    }
}

// An order code: automatic alone, or distinct technology codes in order of
// preference.
bool isKnownOrderCode(const QString& code)
{
    using namespace CardCodes;
    static const QStringList technologies{kOrder2G,      kOrder3G,    kOrderLte, kOrderCdma1x,
                                          kOrderTdscdma, kOrderWimax, kOrderEvdo};
    if (code == QLatin1String(kOrderAuto))
        return true;
    if (code.isEmpty() || code.size() % 2 != 0)
        return false;
    QSet<QString> seen;
    for (int i = 0; i < code.size(); i += 2) {
        const QString technology = code.mid(i, 2);
        if (!technologies.contains(technology) || seen.contains(technology))
            return false;
        seen.insert(technology);
    }
    return true;
}

// What the page makes of an integer value that is not plainly 0 or 1.
QString integerValueProblem(const QString& tag, const QString& name, const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (tag == QLatin1String("netsearch")) {
        if (ok && value >= 1 && value <= 4 && text == QString::number(value))
            return QString();
        return QStringLiteral("reaction %1 is not one of 1 to 4: the page reacts as with 1 (no reaction)")
            .arg(quoted(text));
    }
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        return QString();
    if (tag == QLatin1String("visible"))
        return QStringLiteral("visibility value %1 is not 0 or 1: it reads as %2 (%3)")
            .arg(quoted(text), QString::number(value), value != 0 ? "shown" : "hidden");
    const bool on = name == QLatin1String("PNN") ? value != 0 : value == 1;
    return QStringLiteral("switch value %1 is not 0 or 1: it reads as %2 (%3)")
        .arg(quoted(text), QString::number(value), on ? "on" : "off");
}

QString itemValueProblem(const QString& tag, const QString& value)
{
    if (tag == QLatin1String("band") || tag == QLatin1String("lteband")) {
        bool ok = false;
        value.toULongLong(&ok, 16);
        if (!ok)
            return QStringLiteral("band mask %1 is not a hexadecimal number of at most 16 digits: it reads as 0, "
                                  "so choosing this band leaves the card on all bands")
                .arg(quoted(value));
    } else if (tag == QLatin1String("order")) {
        if (syscfgOrderCode(value).isEmpty())
            return QStringLiteral("order %1 is not one of the codes 1, 2, D, E, F: choosing it writes no "
                                  "acquisition order")
                .arg(quoted(value));
    } else if (tag == QLatin1String("lteorder")) {
        if (!isKnownOrderCode(value))
            return QStringLiteral("order code %1 is not made of the known technology codes (00 alone, or 01 to "
                                  "07 at most once each): a card cannot be set to it")
                .arg(quoted(value));
    }
    return QString();
}

// The languages whose files do not know the label key `langId`, among
// those whose files were found; the page shows such a key as it is.
QStringList languagesWithoutLabel(const QString& langId)
{
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("zh_CN")};
    const QString current = Change::Language();
    QStringList missing;
    for (const QString& language : languages) {
        Change::SetLanguage(language);
        // A key of the page's own tells whether this language's files are there.
        const bool filesFound =
            Change::tr(QStringLiteral("IDS_NET_SELECT"), "NetSettingPlugin") != QLatin1String("IDS_NET_SELECT");
        if (filesFound && Change::tr(langId, "NetSettingPlugin") == langId)
            missing << language;
    }
    Change::SetLanguage(current);
    return missing;
}

// What the page makes of a list without `name`, which every list of
// switches replaces its tables with as a whole.
QString missingSwitchText(const QString& tag, const QString& name)
{
    static const QHash<QString, QString> hidden{
        {"NetType", "the network type tab"},
        {"NetSearch", "the registration tab"},
        {"NetSelect", "the CDMA preferred-mode tab"},
        {"BandVisible", "the band selector"},
        {"ShowDualModeNetType", "the advanced dialog's network type tab"},
        {"ShowDualModeNetSearch", "the advanced dialog's registration tab"},
        {"ShowDualModeNetSelect", "the advanced dialog's CDMA preferred-mode tab"}};
    QString result = QStringLiteral("This list has no %1, so ").arg(quoted(name));
    if (tag == QLatin1String("netsearch"))
        return result + QStringLiteral("a failed manual registration offers the previous network");
    if (tag == QLatin1String("visible"))
        return result + hidden.value(name) + QStringLiteral(" is hidden");
    return result + QStringLiteral("the switch is off");
}

// An item name the page never looks up, the name meant, and what its
// absence does when the list lacks that name.
QString unknownItemText(const Event& event, const QSet<QString>& listNames)
{
    const QString meant = ConfigChecker::nearest(event.name, NetSettingConfigVocabulary::integerItems(event.tag));
    QString text = QStringLiteral("unknown item %1 in <%2> is never looked up").arg(quoted(event.name), event.tag);
    if (meant.isEmpty())
        return text;
    text += QStringLiteral("; did you mean %1?").arg(quoted(meant));
    if (!listNames.contains(meant))
        text += QLatin1Char(' ') + missingSwitchText(event.tag, meant);
    return text;
}

QString skippedText(const Event& event)
{
    if (!event.flag)
        return QStringLiteral("unknown element <%1> is ignored%2").arg(event.name, didYouMeanElement(event.name));
    if (event.name == QLatin1String("item") && event.tag.endsWith(QLatin1String("module")))
        return QStringLiteral("<item> outside a list is ignored");
    if (event.name == QLatin1String("netselect"))
        return QStringLiteral("<netselect> is ignored here: it is read in a CDMA module and, for a multi-mode "
                              "card, in a customize module");
    if (event.tag == QLatin1String("CDMA module"))
        return QStringLiteral("<%1> is ignored in a CDMA module, which reads only <netselect> and <visible>")
            .arg(event.name);
    if (Vocabulary::itemLists().contains(event.tag) || Vocabulary::integerLists().contains(event.tag))
        return QStringLiteral("<%1> inside <%2> is ignored: a list holds <item> elements").arg(event.name, event.tag);
    return QStringLiteral("<%1> is ignored inside a module").arg(event.name);
}

int groupRank(const QString& name)
{
    return Vocabulary::groupNames().indexOf(name);
}

QString productTypeName(_KORV_EN_PRODUCT_TYPE type)
{
    switch (type) {
    case PRODUCT_TYPE_WCDMA:
        return QStringLiteral("wcdma");
    case PRODUCT_TYPE_CDMA:
        return QStringLiteral("cdma");
    case PRODUCT_TYPE_TDSCDMA:
        return QStringLiteral("tdscdma");
    default:
        return QStringLiteral("unknown");
    }
}

QString levelName(_EN_CONFIGTYPE level)
{
    return Vocabulary::groupNames().value(level);
}

QJsonObject integerTable(const QHash<QString, int>& table)
{
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject itemTable(const QMap<QString, ST_ITEM>* table, const QString& tag, const QString& level)
{
    QJsonArray items;
    for (auto it = table->cbegin(); it != table->cend(); ++it) {
        QJsonObject item{{"name", it.key()},
                         {"value", it.value().strValue},
                         {"langid", it.value().strLangID},
                         {"label", it.value().strLangID.isEmpty()
                                       ? it.key()
                                       : Change::tr(it.value().strLangID, "NetSettingPlugin")}};
        if (tag == QLatin1String("order"))
            item.insert("code", syscfgOrderCode(it.value().strValue));
        items.append(item);
    }
    QJsonObject object{{"items", items}};
    if (!level.isEmpty())
        object.insert("level", level);
    return object;
}

bool shown(const QHash<QString, int>& table, const char* key)
{
    return table.value(QLatin1String(key), 0) != 0;
}

// The reaction to a failed manual registration, as the page chooses it.
int registrationFailureReaction(const QHash<QString, int>& netSearch)
{
    const auto it = netSearch.constFind(QStringLiteral("processRegfailure"));
    if (it == netSearch.constEnd())
        return CardCodes::kRegFailOfferPrevious;
    if (it.value() >= CardCodes::kRegFailNothing && it.value() <= CardCodes::kRegFailExit)
        return it.value();
    return CardCodes::kRegFailNothing;
}

// A parse error as the reader met it: the reader's own refusals are phrased
// without a subject, the XML reader's messages are sentences.
QString parseErrorText(const QString& message)
{
    if (!message.isEmpty() && message.at(0).isLower())
        return QStringLiteral("the file ") + message;
    QString reason = message;
    if (reason.endsWith(QLatin1Char('.')))
        reason.chop(1);
    return QStringLiteral("not well-formed XML (%1): reading stops here, and the page gets only what the lines "
                          "before gave")
        .arg(reason);
}

// The tabs `card` is shown with the tables `config` read for it.
QJsonObject tabsView(NetSettingConfigParse* config, const ConfigCard& card)
{
    const QHash<QString, int> pages = config->GetPageList();
    QJsonObject tabs;
    if (card.multiMode) {
        // The multi-mode tab, and an advanced dialog with the tabs of the
        // card's current mode.
        tabs.insert("multiMode", true);
        tabs.insert("networkType", shown(config->GetWCDMAVisiblePage(), "ShowDualModeNetType"));
        tabs.insert("registration", shown(config->GetWCDMAVisiblePage(), "ShowDualModeNetSearch"));
        tabs.insert("cdmaMode", shown(config->GetCDMAVisiblePage(), "ShowDualModeNetSelect"));
        tabs.insert("band", shown(config->GetWCDMAVisiblePage(), "BandVisible"));
    } else if (card.productType == PRODUCT_TYPE_CDMA) {
        tabs.insert("cdmaMode", shown(pages, "NetSelect"));
    } else {
        tabs.insert("networkType", shown(pages, "NetType"));
        tabs.insert("registration", shown(pages, "NetSearch"));
        tabs.insert("band", card.productType != PRODUCT_TYPE_TDSCDMA && shown(pages, "BandVisible"));
    }
    // Without a tab to show, the Settings dialog leaves the page out.
    tabs.insert("pageShown", card.multiMode || tabs.value("networkType").toBool() || tabs.value("registration").toBool()
                                 || tabs.value("cdmaMode").toBool());
    return tabs;
}

// What the reads of all cards told of one module.
struct SeenModule
{
    Event event;
    QSet<int> fates;
    bool readSingle = false;
    bool readMulti = false;
};

// What keeps a module from being read as meant, or empty when nothing does.
QString moduleProblem(const SeenModule& module)
{
    const Event& event = module.event;
    const QString name = quoted(event.name);
    const bool common = event.tag == QLatin1String("common");
    const bool unknownKind = module.fates.contains(int(ModuleFate::UnknownKind));
    if (event.name.isEmpty() && !common)
        return QStringLiteral("%1 module without a \"name\": only a card whose names cannot be read gets it")
            .arg(event.tag);
    if (module.readSingle || module.readMulti) {
        if (!common || module.readSingle)
            return QString();
        return QStringLiteral("only multi-mode cards read this %1 module: single-mode cards take the first %1 "
                              "module of the common group")
            .arg(name);
    }
    if (unknownKind && common && event.name.isEmpty())
        return QStringLiteral("common module without a \"name\" names no card kind and is never read");
    if (unknownKind && common)
        return QStringLiteral("common module %1 names no card kind and is never read%2")
            .arg(name, didYouMean(event.name, Vocabulary::cardKinds()));
    if (unknownKind && event.value.isEmpty())
        return QStringLiteral("device module %1 has no \"type\" and is never read").arg(name);
    if (unknownKind)
        return QStringLiteral("device module %1 has the unknown type %2 and is never read%3")
            .arg(name, quoted(event.value), didYouMean(event.value, Vocabulary::cardKinds()));
    if (event.tag == QLatin1String("device"))
        return QStringLiteral("device module %1 (type %2) is never read: an earlier %1 module of type WCDMA or "
                              "TD-SCDMA ends the device group")
            .arg(name, event.value);
    if (event.tag == QLatin1String("customize"))
        return QStringLiteral("customize module %1 is never read: the earlier module of that name is read instead")
            .arg(name);
    return QStringLiteral("common module %1 is never read: the first %1 module of the common group is read instead")
        .arg(name);
}
}

struct ConfigChecker::Run
{
    QVector<Event> events;
};

// What the reads reported, by place in the file.
struct ConfigChecker::Seen
{
    using Module = SeenModule;
    QMap<qint64, Module> modules;
    QMap<qint64, Event> skipped, items, emptyLists;
    QSet<qint64> listsRead;
};

ConfigChecker::ConfigChecker(const QString& path) : m_path(path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        m_text = QString::fromUtf8(file.read(2 * 1024 * 1024));
    m_lineStarts.append(0);
    for (int i = 0; i < m_text.size(); ++i)
        if (m_text.at(i) == QLatin1Char('\n'))
            m_lineStarts.append(i + 1);
}

ConfigChecker::Run ConfigChecker::load(const ConfigCard& card)
{
    Recorder recorder;
    Run run;
    NetSettingConfigParse::GetInstance()->LoadFileFor(m_path, card, &recorder);
    run.events = recorder.events;
    NetSettingConfigParse::Destroy();
    return run;
}

// The reader stands after a start tag; a finding points at its "<", as
// compilers point at the start of what they mean.
ConfigPosition ConfigChecker::startOf(const ConfigPosition& at) const
{
    const qint64 end = at.offset;
    if (end <= 0 || end > m_text.size() || m_text.at(end - 1) != QLatin1Char('>'))
        return at;
    const qint64 open = m_text.lastIndexOf(QLatin1Char('<'), end - 1);
    if (open < 0)
        return at;
    const auto line = std::upper_bound(m_lineStarts.cbegin(), m_lineStarts.cend(), open) - m_lineStarts.cbegin();
    return ConfigPosition{line, open - m_lineStarts.at(line - 1) + 1, open};
}

void ConfigChecker::report(const ConfigPosition& at, bool error, const QString& text)
{
    const ConfigPosition start = startOf(at);
    m_findings.append(ConfigFinding{std::max<qint64>(start.line, 1), std::max<qint64>(start.column, 1), error, text});
}

QList<ConfigFinding> ConfigChecker::check()
{
    m_findings.clear();
    const Run first = load(ConfigCard{});
    for (const Event& event : first.events)
        if (event.kind == Event::Refused)
            return {ConfigFinding{1, 1, true, event.name}};
    reportStructure(first);
    const Seen seen = readForEveryCard(cardsFor(first));
    reportModules(seen);
    reportLists(seen);
    std::stable_sort(m_findings.begin(), m_findings.end(), [](const ConfigFinding& a, const ConfigFinding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return m_findings;
}

// The cards to read the file for, so that every module is read for some
// card unless its place keeps it from ever being read. The common group
// depends on the card's kind alone: every kind is read once. A device
// module is read by its type whatever the card, so one card per further
// device name; a customize module by a WCDMA reader (a single-mode card)
// or with the CDMA lists too (a multi-mode card), so two per further
// customize name.
QVector<ConfigCard> ConfigChecker::cardsFor(const Run& first)
{
    QStringList devices, customizations;
    for (const Event& event : first.events) {
        if (event.kind != Event::Module)
            continue;
        QStringList& names = event.tag == QLatin1String("device") ? devices : customizations;
        if (event.tag != QLatin1String("common") && !names.contains(event.name))
            names << event.name;
    }
    QVector<ConfigCard> cards;
    for (int type = PRODUCT_TYPE_WCDMA; type <= PRODUCT_TYPE_UNKNOWN; ++type)
        cards << ConfigCard{devices.value(0), customizations.value(0), _KORV_EN_PRODUCT_TYPE(type), false};
    cards << ConfigCard{devices.value(0), customizations.value(0), PRODUCT_TYPE_WCDMA, true};
    const int names = std::max(devices.size(), customizations.size());
    for (int i = 1; i < names; ++i) {
        cards << ConfigCard{devices.value(i), customizations.value(i), PRODUCT_TYPE_WCDMA, false};
        if (i < customizations.size())
            cards << ConfigCard{devices.value(i), customizations.value(i), PRODUCT_TYPE_WCDMA, true};
    }
    return cards;
}

ConfigChecker::Seen ConfigChecker::readForEveryCard(const QVector<ConfigCard>& cards)
{
    Seen seen;
    for (const ConfigCard& card : cards) {
        const Run run = load(card);
        for (int i = 0; i < run.events.size(); ++i) {
            const Event& event = run.events[i];
            const qint64 at = event.at.offset;
            if (event.kind == Event::Module) {
                // Another card's module tells nothing new once it is known.
                if (event.fate == ModuleFate::NotForCard && seen.modules.contains(at))
                    continue;
                Seen::Module& module = seen.modules[at];
                module.event = event;
                module.fates.insert(int(event.fate));
                if (event.fate == ModuleFate::Read)
                    (card.multiMode ? module.readMulti : module.readSingle) = true;
            } else if (event.kind == Event::List) {
                seen.listsRead.insert(at);
                const bool empty = i + 1 < run.events.size() && run.events[i + 1].kind == Event::ListEnd
                                   && run.events[i + 1].count == 0;
                if (empty)
                    seen.emptyLists.insert(at, event);
            } else if (event.kind == Event::Item) {
                seen.items.insert(at, event);
            } else if (event.kind == Event::Skipped) {
                seen.skipped.insert(at, event);
            }
        }
    }
    return seen;
}

// Parse errors and the groups, which are the same for every card.
void ConfigChecker::reportStructure(const Run& first)
{
    QStringList groupsSeen;
    for (const Event& event : first.events) {
        if (event.kind == Event::ParseError) {
            m_findings.append(ConfigFinding{std::max<qint64>(event.at.line, 1), std::max<qint64>(event.at.column, 1),
                                            true, parseErrorText(event.name)});
        } else if (event.kind == Event::Group && !event.flag) {
            report(event.at, false,
                   QStringLiteral("unknown group %1 is ignored%2")
                       .arg(quoted(event.name), didYouMean(event.name, Vocabulary::groupNames())));
        } else if (event.kind == Event::Group) {
            for (const QString& earlier : groupsSeen)
                if (groupRank(earlier) > groupRank(event.name)) {
                    report(event.at, false,
                           QStringLiteral("the %1 group comes after the %2 group: its lists "
                                          "replace the %2 group's for the same tables")
                               .arg(event.name, earlier));
                    break;
                }
            groupsSeen << event.name;
        }
    }
}

// Modules no card reads, and why.
void ConfigChecker::reportModules(const Seen& seen)
{
    for (const Seen::Module& module : seen.modules) {
        const QString problem = moduleProblem(module);
        if (!problem.isEmpty())
            report(module.event.at, false, problem);
    }
}

// Elements passed over for every card, empty lists, and items.
void ConfigChecker::reportLists(const Seen& seen)
{
    QHash<qint64, QSet<QString>> namesByList;
    for (const Event& event : seen.items)
        namesByList[event.listAt].insert(event.name);
    for (const Event& event : seen.skipped)
        if (!seen.listsRead.contains(event.at.offset))
            report(event.at, false, skippedText(event));
    for (const Event& event : seen.emptyLists)
        report(event.at, false,
               event.tag == QLatin1String("visible")
                   ? QStringLiteral("empty <visible> list: the page list is emptied and every tab is hidden")
                   : QStringLiteral("empty <%1> list empties the %2").arg(event.tag, tableName(event.tag)));
    for (const Event& event : seen.items) {
        if (event.flag)
            report(event.at, false,
                   QStringLiteral("item %1 appears twice in <%2>: this one replaces the one on line %3")
                       .arg(quoted(event.name), event.tag,
                            QString::number(startOf(ConfigPosition{0, 0, event.earlier}).line)));
        QString problem;
        if (!event.known)
            problem = unknownItemText(event, namesByList.value(event.listAt));
        else if (Vocabulary::integerLists().contains(event.tag))
            problem = integerValueProblem(event.tag, event.name, event.value);
        else
            problem = itemValueProblem(event.tag, event.value);
        // Every value problem ends in what the page makes of it; without a
        // value, which a misspelled attribute leaves, that is what matters.
        const int consequence = problem.indexOf(QLatin1String(": "));
        if (event.known && event.value.isEmpty() && consequence > 0)
            problem = QStringLiteral("item %1 has no \"value\"").arg(quoted(event.name)) + problem.mid(consequence);
        if (!problem.isEmpty())
            report(event.at, false, problem);
        const QStringList missing = event.langId.isEmpty() ? QStringList() : languagesWithoutLabel(event.langId);
        if (!missing.isEmpty())
            report(event.at, false,
                   QStringLiteral("label key %1 is not in the language files (%2): the page shows "
                                  "the key itself")
                       .arg(quoted(event.langId), missing.join(QStringLiteral(", "))));
    }
}

// The modules `card` reads, and its device and customize names whose
// module it does not read, with the reason. A name no module has is a card
// the file leaves alone; it is a finding when a module has nearly that name.
ConfigChecker::CardModules ConfigChecker::modulesFor(const ConfigCard& card, const Run& run,
                                                     QList<ConfigFinding>* findings) const
{
    CardModules result;
    QStringList deviceNames, customizeNames;
    QHash<QString, ConfigPosition> modulesAt; // the first module of each group and name
    bool deviceRead = false;
    for (const Event& event : run.events) {
        if (event.kind != Event::Module)
            continue;
        if (!modulesAt.contains(event.tag + QLatin1Char('/') + event.name))
            modulesAt.insert(event.tag + QLatin1Char('/') + event.name, startOf(event.at));
        if (event.tag == QLatin1String("device"))
            deviceNames << event.name;
        else if (event.tag == QLatin1String("customize"))
            customizeNames << event.name;
        if (event.fate != ModuleFate::Read)
            continue;
        deviceRead |= event.tag == QLatin1String("device");
        result.customizeRead |= event.tag == QLatin1String("customize");
        QJsonObject module{{"group", event.tag}, {"name", event.name}, {"line", startOf(event.at).line}};
        if (!event.value.isEmpty())
            module.insert("type", event.value);
        result.read.append(module);
    }
    auto noModule = [&](const char* group, const QString& name, const QStringList& names) {
        // At the module meant, whose name may hold the misspelling.
        const QString meant = nearest(name, names);
        const ConfigPosition at = modulesAt.value(QLatin1String(group) + QLatin1Char('/') + meant);
        if (!meant.isEmpty())
            findings->append(ConfigFinding{at.line, at.column, false,
                                           QStringLiteral("no %1 module is read for %2; did you mean %3?")
                                               .arg(QLatin1String(group), quoted(name), quoted(meant))});
        const bool unknownKind = card.productType == PRODUCT_TYPE_UNKNOWN && !card.multiMode;
        const QString reason = !names.contains(name) ? QStringLiteral("no module has this name")
                               : unknownKind && qstrcmp(group, "customize") == 0
                                   ? QStringLiteral("a card of unknown kind reads no customize module")
                                   : QStringLiteral("the module of this name is not read for this card");
        result.notRead.append(QJsonObject{{"group", QLatin1String(group)}, {"name", name}, {"reason", reason}});
    };
    if (!deviceRead && !card.deviceName.isEmpty())
        noModule("device", card.deviceName, deviceNames);
    if (!result.customizeRead && !card.customizeName.isEmpty())
        noModule("customize", card.customizeName, customizeNames);
    return result;
}

QJsonObject ConfigChecker::cardView(const ConfigCard& card, QList<ConfigFinding>* findings)
{
    Recorder recorder;
    NetSettingConfigParse* config = NetSettingConfigParse::GetInstance();
    config->LoadFileFor(m_path, card, &recorder);
    const CardModules modules = modulesFor(card, Run{recorder.events}, findings);

    _EN_CONFIGTYPE bandLevel = EN_CONFIGTYPE_COMMON, lteBandLevel = EN_CONFIGTYPE_COMMON,
                   lteOrderLevel = EN_CONFIGTYPE_COMMON;
    const QMap<QString, ST_ITEM>* bands = config->GetBandList(&bandLevel);
    const QMap<QString, ST_ITEM>* lteBands = config->GetLteBandList(&lteBandLevel);
    QMap<QString, ST_ITEM>* lteOrders = config->GetSyscfgexOrderType(&lteOrderLevel);
    QJsonObject view{
        {"card", QJsonObject{{"device", card.deviceName},
                             {"customize", card.customizeName},
                             {"type", productTypeName(card.productType)},
                             {"multiMode", card.multiMode}}},
        {"modules", modules.read},
        {"notRead", modules.notRead},
        {"describe", modules.customizeRead ? config->GetDescribe() : QString()},
        {"tabs", tabsView(config, card)},
        {"pageList", integerTable(config->GetPageList())},
        {"functions", integerTable(card.multiMode ? config->GetWCDMAFunction() : config->GetFunctionsList())},
        {"netSearch", integerTable(config->GetNetSearchList())},
        {"registrationFailure", registrationFailureReaction(config->GetNetSearchList())},
        {"orders", itemTable(config->GetNetworkAccOrder(), "order", levelName(config->GetOrderType()))},
        {"lteOrders", itemTable(lteOrders, "lteorder", levelName(lteOrderLevel))},
        {"bands", itemTable(bands, "band", levelName(bandLevel))},
        {"lteBands", itemTable(lteBands, "lteband", levelName(lteBandLevel))},
        {"cdmaModes", itemTable(config->GetCdmaModes(), "netselect", QString())}};
    if (card.multiMode)
        view.insert("multiModeTables", QJsonObject{{"wcdmaVisible", integerTable(config->GetWCDMAVisiblePage())},
                                                   {"cdmaVisible", integerTable(config->GetCDMAVisiblePage())},
                                                   {"tdscdmaVisible", integerTable(config->GetTDCDMAVisiblePage())}});
    NetSettingConfigParse::Destroy();
    return view;
}

QString ConfigChecker::format(const QString& file, const ConfigFinding& finding)
{
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(file, QString::number(finding.line), QString::number(finding.column),
             finding.error ? QStringLiteral("error") : QStringLiteral("warning"), finding.text);
}

QString ConfigChecker::nearest(const QString& name, const QStringList& candidates)
{
    QString best;
    int bestDistance = std::max(1, int(name.size()) / 3) + 1;
    for (const QString& candidate : candidates) {
        const int distance = editDistance(name, candidate);
        if (distance > 0 && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
        if (distance == 0 && candidate != name)
            return candidate; // differs in case only
    }
    return best;
}
