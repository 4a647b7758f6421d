/*
 * Builds customisation documents as XML text from a seeded generator and stores them on disk. One
 * Random is passed by reference through the builders, and the order of its draws decides the
 * bytes, so a draw added, removed or moved changes what follows it in the same document.
 * validDocument assembles the common, device and customize groups up to a target size. file then
 * spoils some of these documents by editing the finished text, and write saves file after file.
 * The edits search for the exact text the builders produce, so a change to Writer's format or to
 * the tables must be carried over to them.
 */
#include "CatalogueGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// splitmix64: small, fast, and the same sequence on every machine (the
// standard library's distributions are not).
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next()
    {
        // The state moves by a fixed step and only the mixed copy in z is returned, so the
        // sequence depends on nothing but the seed and the number of draws so far. The arithmetic
        // relies on unsigned wrap-around.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 <= result < bound
    int below(int bound) { return bound <= 1 ? 0 : int(next() % std::uint64_t(bound)); }
    // below(100) gives 0 to 99, so 0 percent never holds and 100 always does.
    bool chance(int percent) { return below(100) < percent; }
    // Keeps the top 53 bits, as many as a double holds exactly, so the result is at least 0 and
    // strictly below 1. The logarithm in file() depends on never seeing 1.
    double uniform() { return double(next() >> 11) / double(1ull << 53); }
    template <typename T, std::size_t N>
    const T& pick(const T (&values)[N])
    {
        return values[below(int(N))];
    }

private:
    std::uint64_t m_state;
};

struct Choice
{
    const char* value;
    const char* langid;
};

// In this and the next tables the first entry matters: itemList always writes it first and picks
// the later ones at random.
const Choice kSyscfgOrders[] = {{"2", "IDS_ORDER_3G_PREFERRED"},
                                {"1", "IDS_ORDER_2G_PREFERRED"},
                                {"E", "IDS_ORDER_3G_ONLY"},
                                {"D", "IDS_ORDER_2G_ONLY"}};
const Choice kLteOrders[] = {{"00", "IDS_ORDER_AUTO"},           {"030201", "IDS_ORDER_LTE_PREFERRED"},
                             {"0201", "IDS_ORDER_3G_PREFERRED"}, {"03", "IDS_ORDER_LTE_ONLY"},
                             {"02", "IDS_ORDER_3G_ONLY"},        {"01", "IDS_ORDER_2G_ONLY"}};
const Choice kBands[] = {{"3FFFFFFF", "IDS_BAND_ALL"},     {"300", "IDS_BAND_GSM900"},
                         {"80", "IDS_BAND_GSM1800"},       {"400000", "IDS_BAND_WCDMA2100"},
                         {"4000000", "IDS_BAND_WCDMA850"}, {"2000000000000", "IDS_BAND_WCDMA900"}};
const Choice kLteBands[] = {{"7FFFFFFFFFFFFFFF", "IDS_LTEBAND_ALL"},
                            {"1", "IDS_LTEBAND_B1"},
                            {"4", "IDS_LTEBAND_B3"},
                            {"40", "IDS_LTEBAND_B7"},
                            {"80000", "IDS_LTEBAND_B20"}};
const Choice kCdmaModes[] = {
    {"2", "IDS_CDMA_MODE_CDMA_ONLY"}, {"4", "IDS_CDMA_MODE_EVDO_ONLY"}, {"8", "IDS_CDMA_MODE_HYBRID"}};
const char* const kCustomers[] = {"Opal Telecom", "Brightnet",        "Northwind Mobile", "Carrier Blue",
                                  "Tellus Data",  "Harbour Networks", "Summit Wireless",  "Riverside Telecom"};

// One file being written, indented as people write them.
class Writer
{
public:
    // A depth above 0 is for text that is later placed inside another Writer's open elements.
    explicit Writer(int depth = 0) : m_depth(depth) {}
    // The tag may carry attributes, while close takes the bare element name. Nothing checks that
    // the two match, so each builder has to pair them itself.
    void open(const QByteArray& tag) { line('<' + tag + '>', +1); }
    void close(const QByteArray& name) { line("</" + name + '>', -1); }
    // The value goes in as it is, without escaping, so callers must pass text free of quotes,
    // ampersands and angle brackets. An empty langid leaves the attribute out.
    void item(const QByteArray& name, const QByteArray& value, const QByteArray& langid = QByteArray())
    {
        QByteArray text = "<item name=\"" + name + "\" value=\"" + value + '"';
        if (!langid.isEmpty())
            text += " langid=\"" + langid + '"';
        line(text + "/>");
    }
    void line(const QByteArray& text, int step = 0)
    {
        // A closing tag steps back before it is written and an opening tag steps in afterwards,
        // which puts both in the same column with their content four spaces deeper.
        if (step < 0)
            m_depth += step;
        m_out += QByteArray(4 * m_depth, ' ') + text + '\n';
        if (step > 0)
            m_depth += step;
    }
    // A reference, so that validDocument can put the header in front, append a finished part or
    // put back an earlier state.
    QByteArray& out() { return m_out; }

private:
    QByteArray m_out;
    int m_depth;
};

void itemList(Writer& w, Random& random, const char* tag, const Choice* choices, int count, int take)
{
    w.open(tag);
    for (int i = 0; i < take; ++i) {
        // The modulo keeps the index inside the table, and a choice may come up twice. With count
        // 6, i = 2 and a draw of 5, the index is 7 % 6 = 1.
        const Choice& choice = choices[(i + (i ? random.below(count) : 0)) % count];
        w.item(QByteArray::number(i + 1).rightJustified(2, '0'), choice.value, choice.langid);
    }
    w.close(tag);
}

// A band list of many items: the known labels, then bands named by number.
void bandList(Writer& w, Random& random, const char* tag, const Choice* known, int knownCount, int take)
{
    w.open(tag);
    // With 6 known bands and take 10, items 01 to 06 come from the table in order and 07 to 10 are
    // single bits from bit 0 to bit 61, so bit 23 is written as 800000. Only the digits are put in
    // upper case; the "0x" prefix stays as it is.
    for (int i = 0; i < take; ++i) {
        const QByteArray name = QByteArray::number(i + 1).rightJustified(2, '0');
        if (i < knownCount)
            w.item(name, known[i].value, known[i].langid);
        else // some written with "0x", as the schema allows
            w.item(name, (random.chance(10) ? "0x" : "") + QByteArray::number(1ull << random.below(62), 16).toUpper());
    }
    w.close(tag);
}

void visible(Writer& w, bool netType, bool netSearch, bool netSelect, bool band)
{
    w.open("visible");
    w.item("NetType", netType ? "1" : "0");
    w.item("NetSearch", netSearch ? "1" : "0");
    w.item("NetSelect", netSelect ? "1" : "0");
    w.item("BandVisible", band ? "1" : "0");
    w.close("visible");
}

void common(Writer& w, Random& random)
{
    w.open("group name=\"common\"");
    w.open("module name=\"WCDMA\"");
    visible(w, true, true, false, true);
    w.open("function");
    w.item("2G3GSEPARATE", random.chance(30) ? "1" : "0");
    w.item("COPS4", "0");
    w.item("PNN", random.chance(50) ? "1" : "0");
    w.close("function");
    w.open("netsearch");
    w.item("processRegfailure", QByteArray::number(2 + random.below(3)));
    w.close("netsearch");
    itemList(w, random, "order", kSyscfgOrders, 4, 3);
    // Takes all six known bands, so each document has the value 80 and the GSM900 label that
    // addWarning looks for.
    bandList(w, random, "band", kBands, 6, 6);
    itemList(w, random, "lteorder", kLteOrders, 6, 6);
    w.close("module");
    w.open("module name=\"CDMA\"");
    visible(w, false, false, true, false);
    itemList(w, random, "netselect", kCdmaModes, 3, 3);
    w.close("module");
    if (random.chance(60)) {
        w.open("module name=\"TD-SCDMA\"");
        visible(w, true, true, false, false);
        itemList(w, random, "order", kSyscfgOrders, 4, 4);
        w.close("module");
    }
    w.close("group");
}

QByteArray deviceName(int family, int model)
{
    // Five letters, hence the modulo 5. Family 0 and model 0 give KV-W100.
    static const char kLetters[] = "WLTCM";
    return "KV-" + QByteArray(1, kLetters[family % 5]) + QByteArray::number(100 + model);
}

void deviceModule(Writer& w, Random& random, const QByteArray& name)
{
    // Of ten equally likely kinds, 0 to 6 are WCDMA, 7 is TD-SCDMA and 8 and 9 are CDMA. A CDMA
    // module gets only a visible block and a netselect list; the others get order or lteorder,
    // never both.
    const int kind = random.below(10);
    const char* type = kind < 7 ? "WCDMA" : kind < 8 ? "TD-SCDMA" : "CDMA";
    w.open("module name=\"" + name + "\" type=\"" + type + '"');
    if (kind >= 8) {
        visible(w, false, false, true, false);
        itemList(w, random, "netselect", kCdmaModes, 3, 2 + random.below(2));
    } else {
        if (random.chance(40))
            visible(w, true, random.chance(80), false, kind < 7);
        if (random.chance(50))
            itemList(w, random, "order", kSyscfgOrders, 4, 2 + random.below(3));
        else
            itemList(w, random, "lteorder", kLteOrders, 6, 3 + random.below(4));
        if (random.chance(60))
            bandList(w, random, "band", kBands, 6, 3 + random.below(8));
        if (random.chance(50))
            bandList(w, random, "lteband", kLteBands, 5, 4 + random.below(16));
    }
    w.close("module");
}

void customizeModule(Writer& w, Random& random, int number)
{
    // The number is the module's position in validDocument's loop, so names do not repeat within a
    // document: number 2 gives KV_OP1002.
    const QByteArray name = "KV_OP" + QByteArray::number(1000 + number);
    w.open("module name=\"" + name + "\" describe=\"" + random.pick(kCustomers) + ": customer "
           + QByteArray::number(number) + '"');
    w.open("netsearch");
    w.item("processRegfailure", QByteArray::number(1 + random.below(4)));
    w.close("netsearch");
    if (random.chance(60))
        itemList(w, random, "lteorder", kLteOrders, 6, 2 + random.below(3));
    if (random.chance(30)) {
        w.open("function");
        w.item("2G3GSEPARATE", "1");
        w.item("COPS4", random.chance(50) ? "1" : "0");
        w.item("PNN", "1");
        w.close("function");
    }
    if (random.chance(20))
        itemList(w, random, "netselect", kCdmaModes, 3, 3);
    w.close("module");
}

// Device and customisation modules are added until the file reaches
// `target` bytes; the groups' ends follow.
QByteArray validDocument(Random& random, qint64 target)
{
    Writer w;
    w.out() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Customisation of the network settings page for "
              + QByteArray(random.pick(kCustomers)) + ". -->\n";
    w.open("NetSettingConfig version=\"1\"");
    common(w, random);
    const int family = random.below(5);
    // Room for what is added after the loop: the two groups' tags and the root's end tag take
    // about 100 bytes.
    const qint64 tail = 200;
    // About two device modules for each customisation module.
    Writer devicePart(2), customizePart(2);
    for (int model = 0; w.out().size() + devicePart.out().size() + customizePart.out().size() + tail < target;
         ++model) {
        Writer& part = model % 3 == 2 ? customizePart : devicePart;
        // Modules have no size known in advance, so each one is written first and the part is
        // restored from this copy if the module goes past the target. Modules 0 to 2 are kept in
        // any case, so only from the fourth on does an overshoot end the loop this way.
        const QByteArray before = part.out();
        if (&part == &devicePart)
            deviceModule(part, random, deviceName(family, model));
        else
            customizeModule(part, random, model);
        if (w.out().size() + devicePart.out().size() + customizePart.out().size() + tail > target && model > 2) {
            part.out() = before;
            break;
        }
    }
    // The parts were written at depth 2, the depth inside a group, so their text is appended
    // unchanged.
    auto group = [&](const char* name, Writer& part) {
        w.open(QByteArray("group name=\"") + name + '"');
        w.out() += part.out();
        w.close("group");
    };
    group("device", devicePart);
    group("customize", customizePart);
    w.close("NetSettingConfig");
    return w.out();
}

// Replaces the `n`-th occurrence (counted from 0, wrapping) of `from`.
bool replaceOne(QByteArray& text, const QByteArray& from, const QByteArray& to, int n)
{
    // The places are collected first because wrapping needs their number: with 3 places, n = 7
    // picks 7 % 3 = 1, the second. False tells addWarning that the text is absent and another
    // mistake must be tried.
    std::vector<int> places;
    for (int at = text.indexOf(from); at >= 0; at = text.indexOf(from, at + 1))
        places.push_back(at);
    if (places.empty())
        return false;
    text.replace(places[size_t(n) % places.size()], from.size(), to);
    return true;
}

// Renames the `n`-th (wrapping) element `from` with no element of its name
// inside, start and end tag.
bool renameElement(QByteArray& text, const QByteArray& from, const QByteArray& to, int n)
{
    // Matches only start tags without attributes, as Writer produces them for lists such as band.
    std::vector<int> places;
    for (int at = text.indexOf('<' + from + '>'); at >= 0; at = text.indexOf('<' + from + '>', at + 1))
        places.push_back(at);
    if (places.empty())
        return false;
    const int start = places[size_t(n) % places.size()];
    const int end = text.indexOf("</" + from + '>', start);
    if (end < 0)
        return false;
    // The end tag is changed first: it lies behind the start tag, so start stays valid even if the
    // new name has another length.
    text.replace(end + 2, from.size(), to);
    text.replace(start + 1, from.size(), to);
    return true;
}

// Mistakes the checker warns about and the page survives.
void addWarning(QByteArray& text, Random& random)
{
    // Each mistake returns whether it found its text, and each leaves the XML well-formed, so the
    // reader gets to the end of the file.
    const std::function<bool()> mistakes[] = {
        [&] { return replaceOne(text, "name=\"NetSearch\"", "name=\"NetSerch\"", random.below(8)); },
        [&] { return replaceOne(text, "value=\"80\"", "value=\"ZZ\"", random.below(8)); },
        [&] { return replaceOne(text, "IDS_BAND_GSM900", "IDS_BAND_GSM9OO", random.below(8)); },
        [&] { return renameElement(text, "band", "bnad", random.below(8)); },
        [&] { return replaceOne(text, "name=\"02\" value=", "name=\"01\" value=", random.below(8)); },
        [&] { return replaceOne(text, "name=\"01\" value=\"00\"", "name=\"01\" valeu=\"00\"", random.below(4)); },
        [&] { return replaceOne(text, "value=\"1\"/>", "value=\"yes\"/>", random.below(16)); },
        [&] { return replaceOne(text, "type=\"WCDMA\"", "type=\"wcdma\"", random.below(8)); },
        [&] { return replaceOne(text, "<group name=\"customize\">", "<group name=\"customise\">", 0); },
        [&] { return replaceOne(text, "processRegfailure\" value=\"2\"", "processRegfailure\" value=\"7\"", 0); },
    };
    const int count = int(sizeof mistakes / sizeof mistakes[0]);
    // The work is done in the condition: mistakes are drawn until one applies, with at most 20
    // attempts for the 10 entries.
    for (int tries = 0; tries < 2 * count && !mistakes[random.below(count)](); ++tries) {
    }
}

// Mistakes that stop the reading: the checker reports an error.
void addError(QByteArray& text, Random& random)
{
    // Drawn before the switch, so the position is used up whichever case follows.
    const int at = text.indexOf("</module>", int(random.uniform() * text.size()));
    switch (random.below(4)) {
    case 0: // a mismatched end tag
        if (at > 0)
            text.replace(at, 9, "</modul>");
        break;
    case 1: // cut off
        // Keeps 30 to 90 percent of the text, which always loses the root's end tag.
        text.truncate(int(text.size() * (0.3 + 0.6 * random.uniform())));
        break;
    // The byte E9 opens a three-byte sequence in UTF-8, but a space follows it, while the document
    // declares itself as UTF-8.
    case 2: // a byte that is not UTF-8
        if (at > 0)
            text.insert(at, "<!-- caf\xE9 -->");
        break;
    // The declaration goes ahead of the root element, the place where XML allows one.
    default: // declares an entity
        text.insert(text.indexOf("<NetSettingConfig"), "<!DOCTYPE NetSettingConfig [<!ENTITY brand \"Opal\">]>\n");
        break;
    }
}
}

namespace Catalogue
{
File file(std::uint64_t seed, int index)
{
    // Each index gets its own starting state, so a file can be made without those before it. The +
    // 1 keeps index 0 from using the bare seed.
    Random random(seed ^ (0xD1B54A32D192ED03ull * std::uint64_t(index + 1)));
    // Log-normal sizes: median 12 KB, most between 5 and 30 KB, within 3 to 60 KB.
    const double normal = std::sqrt(-2.0 * std::log(1.0 - random.uniform())) * std::cos(6.283185307 * random.uniform());
    // The target's median is 13 KB, a little above the files' own, since validDocument drops the
    // module that would pass it. A normal value of 1 gives about 20.4 KB, and -1 about 8.3 KB.
    const qint64 size = qBound(qint64(3 * 1024), qint64(13 * 1024 * std::exp(0.45 * normal)), qint64(60 * 1024));
    File result;
    // A thousand files to a folder: index 1234 becomes 01/card-01234.xml. bench_config_check takes
    // folder 00 as its smaller sample, so the numbering matters there too.
    result.name =
        QStringLiteral("%1/card-%2.xml").arg(index / 1000, 2, 10, QLatin1Char('0')).arg(index, 5, 10, QLatin1Char('0'));
    result.content = validDocument(random, size);
    const int kind = random.below(100);
    // A draw of 0 to 59 leaves the file valid, 60 to 89 adds one to three warnings and 90 to 99
    // one error.
    if (kind >= 90) {
        result.kind = Kind::Errors;
        addError(result.content, random);
    } else if (kind >= 60) {
        result.kind = Kind::Warnings;
        for (int i = 0, n = 1 + random.below(3); i < n; ++i)
            addWarning(result.content, random);
    }
    return result;
}

QByteArray validFileOfSize(std::uint64_t seed, qint64 bytes)
{
    Random random(seed);
    QByteArray document = validDocument(random, bytes);
    // A comment before the root's end tag makes up the rest.
    const qint64 missing = bytes - document.size();
    // The 10 bytes a padding comment needs when empty. For 10240 bytes and a document of 10000,
    // 230 filler characters plus the frame make exactly 240. A gap under 10 bytes stays unfilled.
    const QByteArray frame("<!--  -->\n");
    if (missing >= frame.size())
        document.insert(document.lastIndexOf("</NetSettingConfig>"),
                        "<!-- " + QByteArray(int(missing - frame.size()), 'x') + " -->\n");
    return document;
}

bool write(const QString& folder, std::uint64_t seed, int count, qint64* totalBytes)
{
    qint64 total = 0;
    for (int i = 0; i < count; ++i) {
        const File generated = file(seed, i);
        const QString path = folder + QLatin1Char('/') + generated.name;
        // Its result is not looked at: if the folder cannot be made, opening the file below fails
        // and reports it.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        // The first failure ends the run; files already written stay on disk and totalBytes is
        // left untouched.
        if (!out.open(QIODevice::WriteOnly) || out.write(generated.content) != generated.content.size())
            return false;
        total += generated.content.size();
    }
    if (totalBytes)
        *totalBytes = total;
    return true;
}
}
