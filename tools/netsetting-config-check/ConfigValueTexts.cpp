/*
 * Words the findings about single items and elements from what the reader recorded of them.
 * valueProblem() picks a check by the list's tag, and that check returns an empty string for a
 * value with nothing to report, otherwise the defect followed by what the page makes of it.
 * unknownItemText() and skippedText() do the same for names the reader passes over. Suggestions
 * for misspelled names come from nearest(), which compares by edit distance. Nothing is kept
 * between calls but constant tables and patterns.
 */
#include "ConfigValueTexts.h"

#include "NetSettingCardCodes.h"
#include "NetSettingConfigVocabulary.h"

#include <QHash>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace Vocabulary = NetSettingConfigVocabulary;

namespace
{
// Edits (insertion, deletion, change, swap of neighbours) between two names,
// ignoring case.
int editDistance(const QString& a, const QString& b)
{
    // Folding both names first makes distance 0 mean "equal but for case", which nearest() relies
    // on.
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    // d[i][j] is the number of edits between the first i characters of x and the first j of y; row
    // and column 0 stand for an empty name, reached by deletions or insertions alone.
    QVector<QVector<int>> d(x.size() + 1, QVector<int>(y.size() + 1));
    for (int i = 0; i <= x.size(); ++i)
        d[i][0] = i;
    for (int j = 0; j <= y.size(); ++j)
        d[0][j] = j;
    for (int i = 1; i <= x.size(); ++i) {
        for (int j = 1; j <= y.size(); ++j) {
            const int change = x[i - 1] == y[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            // Two neighbours in the wrong order count as one edit, added to the distance before
            // the pair: "NetTpye" is 1 away from "NetType", where two changes would make it 2.
            if (i > 1 && j > 1 && x[i - 1] == y[j - 2] && x[i - 2] == y[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[x.size()][y.size()];
}

// As didYouMean, for element names, written as tags.
QString didYouMeanElement(const QString& name)
{
    const QString best = ConfigValueTexts::nearest(name, Vocabulary::elements());
    return best.isEmpty() ? QString() : QStringLiteral("; did you mean <%1>?").arg(best);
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
    // The loop below would accept an empty code, having nothing to turn down. Each technology
    // takes two characters, so an odd length cannot be a whole sequence.
    if (code.isEmpty() || code.size() % 2 != 0)
        return false;
    QSet<QString> seen;
    // "0201" splits into 02 and 01 and passes; "0202" fails on its second pair as a repeat. The
    // automatic code is not among the technologies, so it fails as part of a longer code.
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
    // Text that is no number, or one too large for an int, converts to 0, and the messages below
    // then give 0 as the value read.
    const int value = text.toInt(&ok, 10);
    if (tag == QLatin1String("netsearch")) {
        // Printing the number back and comparing admits one spelling per reaction: "2" passes,
        // while "02" and "+2" convert to 2 but differ from it as text.
        if (ok && value >= 1 && value <= 4 && text == QString::number(value))
            return QString();
        return QStringLiteral("reaction %1 is not one of 1 to 4: the page reacts as with 1 (no reaction)")
            .arg(ConfigValueTexts::quoted(text));
    }
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        return QString();
    if (tag == QLatin1String("visible"))
        return QStringLiteral("visibility value %1 is not 0 or 1: it reads as %2 (%3)")
            .arg(ConfigValueTexts::quoted(text), QString::number(value), value != 0 ? "shown" : "hidden");
    // PNN is on for any value but 0, the other switches for exactly 1: a value of 2 reads as on
    // for PNN and as off elsewhere.
    const bool on = name == QLatin1String("PNN") ? value != 0 : value == 1;
    return QStringLiteral("switch value %1 is not 0 or 1: it reads as %2 (%3)")
        .arg(ConfigValueTexts::quoted(text), QString::number(value), on ? "on" : "off");
}

// The page reads masks and syscfg codes as hexadecimal numbers, with or
// without "0x" (and tolerates more: blanks around them, a "+", leading
// zeros); the schema takes the written forms below and nothing else, and
// the checker holds a value to the schema's form.
const QRegularExpression& maskForm()
{
    // Sixteen hexadecimal digits are 64 bits, so whatever matches fits the unsigned long long that
    // maskProblem() converts to. The "0x" is not counted among the digits.
    static const QRegularExpression form(QStringLiteral("^(0[xX])?[0-9A-Fa-f]{1,16}$"));
    return form;
}

const QRegularExpression& syscfgForm()
{
    // Leading zeros are allowed before the one digit that counts, so "2", "02" and "0x0D" match,
    // while "12" does not.
    static const QRegularExpression form(QStringLiteral("^(0[xX])?0*[12DEFdef]$"));
    return form;
}

QString hexNumber(unsigned long long value)
{
    // Only the digits are put in upper case, the prefix stays as it is: 255 gives 0xFF.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

QString maskProblem(const QString& value)
{
    if (maskForm().match(value).hasMatch())
        return QString();
    bool ok = false;
    // Only values outside the schema's form get here. Seventeen digits such as "00000000000000003"
    // still convert and are reported as read as 0x3; letters beyond F, an empty value or more than
    // 64 bits fail and count as 0.
    const unsigned long long mask = value.toULongLong(&ok, 16);
    if (!ok)
        return QStringLiteral("band mask %1 is not a hexadecimal number of at most 16 digits: it reads as 0, so "
                              "choosing this band keeps the card on the bands it has")
            .arg(ConfigValueTexts::quoted(value));
    return QStringLiteral("band mask %1 is not written as the schema has it (at most 16 hexadecimal digits, "
                          "\"0x\" before them or not): the page reads it as %2")
        .arg(ConfigValueTexts::quoted(value), hexNumber(mask));
}

// A card whose order no item of the table offers is set to the table's
// first entry as the page opens.
QString setToFirst(const QString& first)
{
    // An empty name selects the general wording, which lteOrderProblem() asks for on purpose.
    return first.isEmpty() ? QStringLiteral("; a card on an order no other item offers is set to the first order "
                                            "offered when the page opens")
                           : QStringLiteral("; a card on an order no other item offers is set to the first one, "
                                            "%1, when the page opens")
                                 .arg(ConfigValueTexts::quoted(first));
}

QString syscfgOrderProblem(const ConfigEvent& item, const ConfigEvent& first)
{
    const QString code = ConfigValueTexts::syscfgOrderCode(item.value);
    if (!code.isEmpty()) {
        // A value can have a code and still be reported: "+2" converts to 2 but does not match the
        // form, so the finding names the digit the page reads instead of a refusal.
        if (syscfgForm().match(item.value).hasMatch())
            return QString();
        return QStringLiteral("order %1 is not written as the schema has it (one of 1, 2, D, E, F, \"0x\" before "
                              "it or not): the page reads it as %2")
            .arg(ConfigValueTexts::quoted(item.value),
                 QString::number(item.value.toULongLong(nullptr, 16), 16).toUpper());
    }
    const QString what = item.value.isEmpty()
                             ? QStringLiteral("item %1 has no \"value\"").arg(ConfigValueTexts::quoted(item.name))
                             : QStringLiteral("order %1 is not one of the codes 1, 2, D, E, F")
                                   .arg(ConfigValueTexts::quoted(item.value));
    // When the first entry is one the card refuses, writing it fails and
    // the card keeps its order.
    const bool firstWritten = !ConfigValueTexts::syscfgOrderCode(first.value).isEmpty();
    // If this item is itself the first of its table, its code is empty and so is this addition:
    // the remark about being set to the first order appears only when another, valid item leads
    // the table.
    const QString opening = firstWritten ? setToFirst(first.name) : QString();
    return what + QStringLiteral(": choosing it writes an empty order code, which the card refuses") + opening;
}

// From the common group the page offers only the codes the card reports,
// which a malformed code never is; from a device or customize module every
// item, whatever the card takes. The first item offered of a multi-mode
// card may be the automatic order the page adds: it is not named.
QString lteOrderProblem(const ConfigEvent& item, const ConfigEvent& first)
{
    if (isKnownOrderCode(item.value))
        return QString();
    const QString what =
        item.value.isEmpty()
            ? QStringLiteral("item %1 has no \"value\", so its order code is empty")
                  .arg(ConfigValueTexts::quoted(item.name))
            : QStringLiteral("order code %1 is not made of the known technology codes (00 alone, or 01 to 07 at "
                             "most once each)")
                  .arg(ConfigValueTexts::quoted(item.value));
    // `first` is not consulted here: the page may leave that item out as well, so it does not tell
    // which order the card is set to.
    if (item.scope == QLatin1String("common"))
        return what + QStringLiteral(": no card reports it, so the page leaves the item out") + setToFirst(QString());
    // Here every item is offered, so the first one decides: the remark is added only if its code
    // is well formed, and never when the malformed item is the first itself.
    const QString opening = isKnownOrderCode(first.value) ? setToFirst(QString()) : QString();
    return what + QStringLiteral(": the page offers it, and choosing it writes that code, which the card refuses")
           + opening;
}

// What the page makes of a list without `name`, which every list of
// switches replaces its tables with as a whole.
QString missingSwitchText(const QString& tag, const QString& name)
{
    // A visibility name without an entry here would leave the sentence below without its subject,
    // so a new tab switch needs its text added.
    static const QHash<QString, QString> hidden{
        {"NetType", "the network type tab"},
        {"NetSearch", "the registration tab"},
        {"NetSelect", "the CDMA preferred-mode tab"},
        {"BandVisible", "the band selector"},
        {"ShowDualModeNetType", "the advanced dialog's network type tab"},
        {"ShowDualModeNetSearch", "the advanced dialog's registration tab"},
        {"ShowDualModeNetSelect", "the advanced dialog's CDMA preferred-mode tab"}};
    QString result = QStringLiteral("This list has no %1, so ").arg(ConfigValueTexts::quoted(name));
    // A missing reaction differs from an invalid one: registrationFailureReaction() in
    // ConfigChecker.cpp offers the previous network when the item is absent, but does nothing when
    // its value is out of range.
    if (tag == QLatin1String("netsearch"))
        return result + QStringLiteral("a failed manual registration offers the previous network");
    if (tag == QLatin1String("visible"))
        return result + hidden.value(name) + QStringLiteral(" is hidden");
    return result + QStringLiteral("the switch is off");
}
}

namespace ConfigValueTexts
{
QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString nearest(const QString& name, const QStringList& candidates)
{
    QString best;
    // Up to a third of the name's length may differ, and at least one edit. The 1 is added because
    // the comparison below is strict: nine characters give 3 + 1 = 4, so distances up to 3
    // qualify, and two characters still allow one edit.
    int bestDistance = std::max(1, int(name.size()) / 3) + 1;
    for (const QString& candidate : candidates) {
        const int distance = editDistance(name, candidate);
        // An exact match is no suggestion, hence the test for more than 0. Among equally near
        // candidates the earlier one stays.
        if (distance > 0 && distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
        // A name that differs in case alone beats any candidate found so far, whatever its
        // distance.
        if (distance == 0 && candidate != name)
            return candidate; // differs in case only
    }
    return best;
}

QString didYouMean(const QString& name, const QStringList& candidates)
{
    const QString best = nearest(name, candidates);
    // The separator is part of the result, so callers append it unconditionally and an empty one
    // leaves no stray punctuation.
    return best.isEmpty() ? QString() : QStringLiteral("; did you mean %1?").arg(quoted(best));
}

QString tableName(const QString& tag)
{
    static const QHash<QString, QString> names{
        {"band", "band table"},          {"lteband", "LTE band table"},    {"order", "acquisition-order table"},
        {"lteorder", "LTE order table"}, {"netselect", "CDMA mode table"}, {"visible", "page list"},
        {"function", "functions list"},  {"netsearch", "net search list"}};
    // A tag without an entry is shown as it is.
    return names.value(tag, tag);
}

QString syscfgOrderCode(const QString& value)
{
    bool ok = false;
    const unsigned long long parsed = value.toULongLong(&ok, 16);
    // A value that does not convert is taken as 0, which matches no case and so gives the empty
    // result that syscfgOrderProblem() treats as a code the card refuses.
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

QString valueProblem(const ConfigEvent& item, const ConfigEvent& first)
{
    // Both order checks word a missing value themselves, so they return before the rewording at
    // the end.
    if (item.tag == QLatin1String("order"))
        return syscfgOrderProblem(item, first);
    if (item.tag == QLatin1String("lteorder"))
        return lteOrderProblem(item, first);
    QString problem;
    if (Vocabulary::integerLists().contains(item.tag))
        problem = integerValueProblem(item.tag, item.name, item.value);
    else if (item.tag == QLatin1String("band") || item.tag == QLatin1String("lteband"))
        problem = maskProblem(item.value);
    // Every value problem ends in what the page makes of it; without a
    // value, which a misspelled attribute leaves, that is what matters.
    const int consequence = problem.indexOf(QLatin1String(": "));
    // The first ": " parts the defect from its consequence, and an empty value cannot bring in one
    // of its own. For an empty NetType in <visible>, the part before it becomes: item "NetType"
    // has no "value", and ": it reads as 0 (hidden)" stays. New messages must keep that separator.
    // Without a problem the index is -1 and nothing is added.
    if (item.value.isEmpty() && consequence > 0)
        problem = QStringLiteral("item %1 has no \"value\"").arg(quoted(item.name)) + problem.mid(consequence);
    return problem;
}

QString unknownItemText(const ConfigEvent& item, const QSet<QString>& listNames)
{
    const QString meant = nearest(item.name, Vocabulary::integerItems(item.tag));
    QString text = QStringLiteral("unknown item %1 in <%2> is never looked up").arg(quoted(item.name), item.tag);
    if (meant.isEmpty())
        return text;
    text += QStringLiteral("; did you mean %1?").arg(quoted(meant));
    // The effect of the misspelling is told only if the list lacks the meant name. With "NetTyp"
    // taken for "NetType", a list that also holds "NetType" loses nothing; one without it hides
    // the network type tab.
    if (!listNames.contains(meant))
        text += QLatin1Char(' ') + missingSwitchText(item.tag, meant);
    return text;
}

QString skippedText(const ConfigEvent& element)
{
    // An unset flag marks a name that is unknown anywhere; the cases below are known elements in a
    // place where they are not read. There `tag` names what encloses the element, either a list or
    // a kind of module.
    if (!element.flag)
        return QStringLiteral("unknown element <%1> is ignored%2").arg(element.name, didYouMeanElement(element.name));
    // This comes before the CDMA case because "CDMA module" ends in "module" too, and a stray
    // <item> there gets this text rather than the general one.
    if (element.name == QLatin1String("item") && element.tag.endsWith(QLatin1String("module")))
        return QStringLiteral("<item> outside a list is ignored");
    if (element.name == QLatin1String("netselect"))
        return QStringLiteral("<netselect> is ignored here: it is read in a CDMA module and, for a multi-mode "
                              "card, in a customize module");
    if (element.tag == QLatin1String("CDMA module"))
        return QStringLiteral("<%1> is ignored in a CDMA module, which reads only <netselect> and <visible>")
            .arg(element.name);
    if (Vocabulary::itemLists().contains(element.tag) || Vocabulary::integerLists().contains(element.tag))
        return QStringLiteral("<%1> inside <%2> is ignored: a list holds <item> elements")
            .arg(element.name, element.tag);
    // What is left is a known element that none of the cases above explains.
    return QStringLiteral("<%1> is ignored inside a module").arg(element.name);
}
}
