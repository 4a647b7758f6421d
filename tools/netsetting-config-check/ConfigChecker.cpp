#include "ConfigChecker.h"

#include "ConfigLabels.h"
#include "ConfigValueTexts.h"
#include "NetSettingCardCodes.h"
#include "NetSettingConfigVocabulary.h"

#include <QJsonArray>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace Vocabulary = NetSettingConfigVocabulary;
using ConfigValueTexts::didYouMean;
using ConfigValueTexts::quoted;
using ModuleFate = NetSettingConfigObserver::ModuleFate;

namespace
{
// The cards read with every module of the file (see cardsFor): one per
// kind, and a multi-mode one.
const int kWholeLoads = PRODUCT_TYPE_UNKNOWN - PRODUCT_TYPE_WCDMA + 2;

int groupRank(const QString& name)
{
    // A later position in groupNames means a higher rank. A name not in that list gives -1, so
    // callers pass known groups.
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
    // The level is used as an index, so the enum and groupNames must stay in the same order. An
    // index out of range gives an empty name, and itemTable then leaves the level out.
    return Vocabulary::groupNames().value(level);
}

QJsonObject integerTable(const QHash<QString, int>& table)
{
    // The hash has no fixed order, but a JSON object keeps its keys sorted, so the output is the
    // same from run to run.
    QJsonObject object;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject itemTable(const QMap<QString, ST_ITEM>* table, const QString& tag, const QString& level)
{
    QSet<QString> keys;
    for (const ST_ITEM& item : *table)
        keys.insert(item.strLangID);
    ConfigLabels::instance().prepare(keys);
    QJsonArray items;
    for (auto it = table->cbegin(); it != table->cend(); ++it) {
        QJsonObject item{
            {"name", it.key()},
            {"value", it.value().strValue},
            {"langid", it.value().strLangID},
            {"label", it.value().strLangID.isEmpty() ? it.key() : ConfigLabels::instance().text(it.value().strLangID)}};
        if (tag == QLatin1String("order"))
            item.insert("code", ConfigValueTexts::syscfgOrderCode(it.value().strValue));
        items.append(item);
    }
    QJsonObject object{{"items", items}};
    if (!level.isEmpty())
        object.insert("level", level);
    return object;
}

// A band table; from the common group an empty one lets the page offer the
// card's own bands.
QJsonObject bandTable(const QMap<QString, ST_ITEM>* table, const QString& tag, _EN_CONFIGTYPE level)
{
    QJsonObject object = itemTable(table, tag, levelName(level));
    if (level == EN_CONFIGTYPE_COMMON && table->isEmpty())
        object.insert("cardsOwn", true);
    return object;
}

bool shown(const QHash<QString, int>& table, const char* key)
{
    // A missing key counts as 0, so a tab the file does not mention is hidden.
    return table.value(QLatin1String(key), 0) != 0;
}

// The reaction to a failed manual registration, as the page chooses it.
int registrationFailureReaction(const QHash<QString, int>& netSearch)
{
    // Looked up with constFind because a missing item and a bad value lead to different reactions:
    // without the item the previous network is offered, while a value outside the range, such as
    // 9, makes the page do nothing.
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
    // The case of the first letter tells the two sources apart. A message starting in lower case
    // gets "the file" as its subject; anything else, an empty message included, is put in
    // parentheses as an XML error.
    if (!message.isEmpty() && message.at(0).isLower())
        return QStringLiteral("the file ") + message;
    QString reason = message;
    // The full stop would otherwise stand inside the parentheses in the middle of the sentence.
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
        // The switches come from two tables here: the network type, registration and band tabs
        // from the WCDMA one, the CDMA mode tab from the CDMA one. The ordinary page list is not
        // consulted.
        tabs.insert("networkType", shown(config->GetWCDMAVisiblePage(), "ShowDualModeNetType"));
        tabs.insert("registration", shown(config->GetWCDMAVisiblePage(), "ShowDualModeNetSearch"));
        tabs.insert("cdmaMode", shown(config->GetCDMAVisiblePage(), "ShowDualModeNetSelect"));
        tabs.insert("band", shown(config->GetWCDMAVisiblePage(), "BandVisible"));
    } else if (card.productType == PRODUCT_TYPE_CDMA) {
        // The keys left out in this branch read as false when pageShown is worked out below.
        tabs.insert("cdmaMode", shown(pages, "NetSelect"));
    } else {
        tabs.insert("networkType", shown(pages, "NetType"));
        tabs.insert("registration", shown(pages, "NetSearch"));
        // A TD-SCDMA card gets no band selector, whatever the file says.
        tabs.insert("band", card.productType != PRODUCT_TYPE_TDSCDMA && shown(pages, "BandVisible"));
    }
    // Without a tab to show, the Settings dialog leaves the page out.
    tabs.insert("pageShown", card.multiMode || tabs.value("networkType").toBool() || tabs.value("registration").toBool()
                                 || tabs.value("cdmaMode").toBool());
    return tabs;
}

// What keeps a module from being read as meant, or empty when nothing does.
QString moduleProblem(const ConfigLoadsRecorder::Module& module)
{
    const ConfigEvent& event = module.event;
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

ConfigChecker::ConfigChecker(const QString& path) : m_document(path) {}

ConfigChecker::ConfigChecker(const QString& name, const QByteArray& content) : m_document(name, content) {}

NetSettingConfigParse* ConfigChecker::load(const ConfigCard& card, NetSettingConfigObserver* observer,
                                           ConfigLoadScope scope)
{
    NetSettingConfigParse::Destroy();
    NetSettingConfigParse* config = NetSettingConfigParse::GetInstance();
    config->LoadDocumentFor(m_document, card, observer, scope);
    takeText();
    return config;
}

// The text the reader read, for finding the start of what it reports: it
// stands after a token, with offsets in UTF-16 code units of that text.
void ConfigChecker::takeText()
{
    if (m_textTaken)
        return;
    m_textTaken = true;
    m_text = QString::fromUtf8(m_document.content());
    // The reader reads a byte-order mark as no character.
    if (m_text.startsWith(QChar(0xFEFF)))
        m_text.remove(0, 1);
    m_lineStarts.append(0);
    for (int i = 0; i < m_text.size(); ++i)
        if (m_text.at(i) == QLatin1Char('\n'))
            m_lineStarts.append(i + 1);
}

// The reader stands after a start tag; a finding points at its "<", as
// compilers point at the start of what they mean.
ConfigPosition ConfigChecker::startOf(const ConfigPosition& at) const
{
    const qint64 end = at.offset;
    // Also keeps the index below within the text. An offset that does not stand right behind a ">"
    // is not after a start tag, and the reader's position is returned unchanged.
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
    // Lines and columns are counted from 1; a position the reader left at 0 is raised to that.
    m_findings.append(ConfigFinding{std::max<qint64>(start.line, 1), std::max<qint64>(start.column, 1), error, text});
}

QList<ConfigFinding> ConfigChecker::check()
{
    m_findings.clear();
    ConfigStructureRecorder structure;
    load(ConfigCard{}, &structure);
    for (const ConfigEvent& event : structure.events)
        if (event.kind == ConfigEvent::Refused) {
            NetSettingConfigParse::Destroy();
            return {ConfigFinding{1, 1, true, event.name}};
        }
    reportStructure(structure.events);
    // The first cards read every module of the common group and every
    // module another card does not read; each further card adds only what
    // it reads of its own modules.
    ConfigLoadsRecorder loads;
    const QVector<ConfigCard> cards = cardsFor(structure.events);
    for (int i = 0; i < cards.size(); ++i) {
        loads.startLoad(cards.at(i).multiMode);
        load(cards.at(i), &loads, i < kWholeLoads ? ConfigLoadScope::Whole : ConfigLoadScope::CardModules);
    }
    NetSettingConfigParse::Destroy();
    reportModules(loads);
    reportLists(loads);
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
QVector<ConfigCard> ConfigChecker::cardsFor(const QVector<ConfigEvent>& structure)
{
    QStringList devices, customizations;
    QSet<QString> deviceSet, customizationSet;
    for (const ConfigEvent& event : structure) {
        if (event.kind != ConfigEvent::Module || event.tag == QLatin1String("common"))
            continue;
        const bool device = event.tag == QLatin1String("device");
        QSet<QString>& seen = device ? deviceSet : customizationSet;
        if (!seen.contains(event.name)) {
            seen.insert(event.name);
            (device ? devices : customizations) << event.name;
        }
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

// Parse errors and the groups, which are the same for every card.
void ConfigChecker::reportStructure(const QVector<ConfigEvent>& structure)
{
    QStringList groupsSeen;
    for (const ConfigEvent& event : structure) {
        if (event.kind == ConfigEvent::ParseError) {
            m_findings.append(ConfigFinding{std::max<qint64>(event.at.line, 1), std::max<qint64>(event.at.column, 1),
                                            true, parseErrorText(event.name)});
        } else if (event.kind == ConfigEvent::Group && !event.flag) {
            report(event.at, false,
                   QStringLiteral("unknown group %1 is ignored%2")
                       .arg(quoted(event.name), didYouMean(event.name, Vocabulary::groupNames())));
        } else if (event.kind == ConfigEvent::Group) {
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
void ConfigChecker::reportModules(const ConfigLoadsRecorder& loads)
{
    for (const ConfigLoadsRecorder::Module& module : loads.modules) {
        const QString problem = moduleProblem(module);
        if (!problem.isEmpty())
            report(module.event.at, false, problem);
    }
}

// Elements passed over for every card, empty lists, and items.
void ConfigChecker::reportLists(const ConfigLoadsRecorder& loads)
{
    QHash<qint64, QSet<QString>> namesByList;
    QHash<qint64, const ConfigEvent*> firstByList; // the item its table offers first
    QSet<QString> labelKeys;
    for (const ConfigEvent& item : loads.items) {
        namesByList[item.listAt].insert(item.name);
        const ConfigEvent*& first = firstByList[item.listAt];
        // Of two items of one name the later stays in the table.
        if (!first || item.name < first->name || item.name == first->name)
            first = &item;
        labelKeys.insert(item.langId);
    }
    ConfigLabels::instance().prepare(labelKeys);
    for (const ConfigEvent& element : loads.skippedElements)
        if (!loads.listsRead.contains(element.at.offset))
            report(element.at, false, ConfigValueTexts::skippedText(element));
    for (const ConfigEvent& list : loads.emptyLists)
        report(list.at, false,
               list.tag == QLatin1String("visible")
                   ? QStringLiteral("empty <visible> list: the page list is emptied and every tab is hidden")
                   : QStringLiteral("empty <%1> list empties the %2")
                         .arg(list.tag, ConfigValueTexts::tableName(list.tag)));
    for (const ConfigEvent& item : loads.items)
        reportItem(item, namesByList.value(item.listAt), *firstByList.value(item.listAt));
}

void ConfigChecker::reportItem(const ConfigEvent& item, const QSet<QString>& listNames, const ConfigEvent& first)
{
    if (item.flag)
        report(
            item.at, false,
            QStringLiteral("item %1 appears twice in <%2>: this one replaces the one on line %3")
                .arg(quoted(item.name), item.tag, QString::number(startOf(ConfigPosition{0, 0, item.earlier}).line)));
    const QString problem =
        item.known ? ConfigValueTexts::valueProblem(item, first) : ConfigValueTexts::unknownItemText(item, listNames);
    if (!problem.isEmpty())
        report(item.at, false, problem);
    const QStringList missing = ConfigLabels::instance().languagesWithout(item.langId);
    if (!missing.isEmpty())
        report(item.at, false,
               QStringLiteral("label key %1 is not in the language files (%2): the page shows "
                              "the key itself")
                   .arg(quoted(item.langId), missing.join(QStringLiteral(", "))));
}

// The modules `card` reads, and its device and customize names whose
// module it does not read, with the reason. A name no module has is a card
// the file leaves alone; it is a finding when a module has nearly that name.
ConfigChecker::CardModules ConfigChecker::modulesFor(const ConfigCard& card, const QVector<ConfigEvent>& events,
                                                     QList<ConfigFinding>* findings) const
{
    CardModules result;
    QStringList deviceNames, customizeNames;
    QHash<QString, ConfigPosition> modulesAt; // the first module of each group and name
    bool deviceRead = false;
    for (const ConfigEvent& event : events) {
        if (event.kind != ConfigEvent::Module)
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
        const QString meant = ConfigValueTexts::nearest(name, names);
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
    ConfigModulesRecorder recorder;
    NetSettingConfigParse* config = load(card, &recorder);
    const CardModules modules = modulesFor(card, recorder.events, findings);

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
        {"bands", bandTable(bands, "band", bandLevel)},
        {"lteBands", bandTable(lteBands, "lteband", lteBandLevel)},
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
    // Passing all texts to one arg() call replaces the markers in a single pass, so a "%1" inside
    // a file name or finding is left as it is.
    return QStringLiteral("%1:%2:%3: %4: %5")
        .arg(file, QString::number(finding.line), QString::number(finding.column),
             finding.error ? QStringLiteral("error") : QStringLiteral("warning"), finding.text);
}
