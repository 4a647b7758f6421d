// netsetting-config-check as a customiser runs it: the finding for each kind
// of mistake, refused files, the clean shipped file, many files in one run,
// and the report of each shipped card profile against the page that card
// gets.
#include "KorvSimControl.h"
#include "NetSettingPageTestAccess.h"
#include "PageHarness.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using Access = NetSettingPageTestAccess;

namespace
{
// One finished run of the checker. A default-made Result means the run failed, and the tests tell
// that by its status.
struct Result
{
    // A value the tests never expect from the checker: the data rows here name 0, 1 and 2, so a
    // run that timed out or crashed cannot match one of them.
    int status = -1;
    QStringList lines;
    // The undivided output, kept beside the lines because the JSON reports are parsed from the
    // whole of it.
    QByteArray out;
};

// Runs the built checker to its end and gathers its exit code and standard output. Standard error
// is not read, so a message written there does not appear in `lines`. Given an `input` path, that
// file becomes the program's standard input.
Result runChecker(const QStringList& arguments, const QString& input = QString())
{
    QProcess process;
    // The redirection has to be set before start(), which is when QProcess applies it.
    if (!input.isEmpty())
        process.setStandardInputFile(input);
    process.start(QStringLiteral(NETSETTING_BUILD_DIR "/plugins/NetSettingPlugin/netsetting-config-check"), arguments);
    // A program that cannot start, one still running after 30 seconds and one that crashed all end
    // here as status -1. The QProcess destructor then kills a process left running.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    Result result{process.exitCode(), {}, process.readAllStandardOutput()};
    // Skipping empty parts drops the piece after the last newline, so a run that prints nothing
    // gives an empty list and compares equal to QStringList().
    result.lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return result;
}

// The checker repeats the path it was given in front of each finding, so the tests build their
// expected lines from this same string.
QString dataFile(const QString& name)
{
    return QStringLiteral(NETSETTING_TEST_DATA "/config-check/") + name;
}

QString shippedFile()
{
    return QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml");
}

// The checker's view of the card the simulated card is now.
QJsonObject cardReport()
{
    // The position in this list is the card's productType number: 2 gives "tdscdma". The order
    // must therefore follow that numbering, and the words are those --type takes.
    static const QStringList kinds{"wcdma", "cdma", "tdscdma", "unknown"};
    QStringList arguments{shippedFile(), "--json",
                          "--device",    SimCard::get("deviceName").toString(),
                          "--customize", SimCard::get("customizeName").toString(),
                          "--type",      kinds.value(SimCard::get("productType").toInt())};
    // Multi-mode is an option of its own beside the kind: a multi-mode card still passes its
    // productType as --type.
    if (SimCard::get("multiMode").toBool())
        arguments << "--multimode";
    // A failed run has no output, which parses to an empty object. The caller has to check for
    // content, as a missing member reads as an empty value and not as an error.
    const Result result = runChecker(arguments);
    return QJsonDocument::fromJson(result.out).object();
}

// The labels of a table in the report, in the order the report lists them. A table that is missing
// or has no "items" gives an empty list.
QStringList labels(const QJsonObject& table)
{
    QStringList result;
    for (const QJsonValue& item : table.value("items").toArray())
        result << item.toObject().value("label").toString();
    return result;
}

// The entries a combo box offers, in order. The loop condition tests the pointer too, so a null
// combo reads like one without entries.
QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// As comboTexts() for tabs: a null tab widget gives no titles, which equals an expected list that
// is empty because both tabs are hidden.
QStringList tabTitles(QTabWidget* tabs)
{
    QStringList titles;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    return titles;
}

// Looks the key up in the translation context of the page's own class, so the expected titles come
// out in the language the page is using.
QString pageText(const char* key)
{
    return CNetSettingUIService::tr(key);
}
}

// Most tests here run only the checker and compare its lines and exit status; the last two also
// open the page on a simulated card and compare it with what the checker says. A slot with a
// partner ending in _data runs once for each row that partner adds.
class TestConfigCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void findsEachMistake_data();
    void findsEachMistake();
    void refusedFiles_data();
    void refusedFiles();
    void shippedFileIsClean();
    void cardNamesWithoutModule_data();
    void cardNamesWithoutModule();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void jsonCarriesTheSameFindings();
    void manyFilesInOneRun();
    void standardInput();
    void cardViewNamesTheCardsOwnBands();
    void orderWithoutCodeIsReplacedAsThePageOpens_data();
    void orderWithoutCodeIsReplacedAsThePageOpens();
    void reportMatchesThePage_data();
    void reportMatchesThePage();
};

// QtTest calls this before every row, not just every slot, so no card state or configuration
// passes from one row to the next. Tests about another card reset again with that card's profile.
void TestConfigCheck::init()
{
    TestSupport::resetEnvironment(QStringLiteral("lte"));
}

// Findings are written without the file's path, which the test puts in front. Neighbouring string
// literals join into one, so the commas alone separate findings: a comma left out would merge two
// of them into one expected line.
void TestConfigCheck::findsEachMistake_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("findings");
    // The exit status with --strict: 0 for no findings, 1 when there are only warnings, 2 when
    // there is an error.
    QTest::addColumn<int>("status");

    QTest::newRow("clean") << "clean.xml" << QStringList() << 0;
    QTest::newRow("malformed")
        << "malformed.xml"
        << QStringList{"6:22: error: not well-formed XML (Opening and ending tag mismatch): reading "
                       "stops here, and the page gets only what the lines before gave"}
        << 2;
    QTest::newRow("unknown group") << "unknown-group.xml"
                                   << QStringList{"2:5: warning: unknown element <grop> is ignored; did you mean "
                                                  "<group>?",
                                                  "5:5: warning: unknown group \"comon\" is ignored; did you mean "
                                                  "\"common\"?"}
                                   << 1;
    // Type names in the file are matched with their case: "wcdma" is unknown there although it is
    // the spelling the --type option takes.
    QTest::newRow("unknown module kind and type")
        << "unknown-module.xml"
        << QStringList{"3:9: warning: common module \"WCMDA\" names no card kind and is never read; did you mean "
                       "\"WCDMA\"?",
                       "6:9: warning: device module \"KV-W210\" has the unknown type \"wcdma\" and is never read; "
                       "did you mean \"WCDMA\"?"}
        << 1;
    QTest::newRow("misspelled module attributes")
        << "module-attributes.xml"
        << QStringList{"3:9: warning: common module without a \"name\" names no card kind and is never read",
                       "6:9: warning: device module without a \"name\": only a card whose names cannot be read gets it",
                       "7:9: warning: device module \"KV-W210\" has no \"type\" and is never read",
                       "10:9: warning: customize module without a \"name\": only a card whose names cannot be read "
                       "gets it"}
        << 1;
    // The suggestion comes from the known item names, not from the list at hand. That is why the
    // second finding can propose "NetSearch" and also say that the list has none, with the effect
    // on the page.
    QTest::newRow("unknown list and item")
        << "unknown-element.xml"
        << QStringList{"4:13: warning: unknown element <bnad> is ignored; did you mean <band>?",
                       "8:17: warning: unknown item \"NetSerch\" in <visible> is never looked up; did you mean "
                       "\"NetSearch\"? This list has no \"NetSearch\", so the registration tab is hidden",
                       "12:17: warning: unknown item \"COPS\" in <function> is never looked up; did you mean "
                       "\"COPS4\"?"}
        << 1;
    QTest::newRow("list out of its place")
        << "misplaced-list.xml"
        << QStringList{"4:13: warning: <netselect> is ignored here: it is read in a CDMA module and, for a "
                       "multi-mode card, in a customize module",
                       "9:13: warning: <band> is ignored in a CDMA module, which reads only <netselect> and "
                       "<visible>"}
        << 1;
    // Text that is not a number reads as 0, and what 0 means depends on the list: hidden for a
    // visibility, off for a switch. A number out of range is kept, so 2 still counts as shown,
    // while reaction 5 falls back to 1.
    QTest::newRow("integer values")
        << "integer-values.xml"
        << QStringList{"5:17: warning: visibility value \"2\" is not 0 or 1: it reads as 2 (shown)",
                       "6:17: warning: visibility value \"yes\" is not 0 or 1: it reads as 0 (hidden)",
                       "9:17: warning: switch value \"on\" is not 0 or 1: it reads as 0 (off)",
                       "12:17: warning: reaction \"5\" is not one of 1 to 4: the page reacts as with 1 (no "
                       "reaction)"}
        << 1;
    // A missing value also reads as 0, but the finding tells the effect for the list it stands in:
    // a hidden tab in one, a band choice that changes nothing in the other.
    QTest::newRow("misspelled value attribute")
        << "missing-value.xml"
        << QStringList{"5:17: warning: item \"NetSearch\" has no \"value\": it reads as 0 (hidden)",
                       "8:17: warning: item \"01\" has no \"value\": it reads as 0, so choosing this band keeps the "
                       "card on the bands it has"}
        << 1;
    QTest::newRow("label key")
        << "label-key.xml"
        << QStringList{"5:17: warning: label key \"IDS_BAND_AL\" is not in the language files (en, zh_CN): the page "
                       "shows the key itself"}
        << 1;
    // Two ways to reach 0: a mask with letters that are not hexadecimal, and one too long, since
    // 16 digits of 4 bits fill 64 bits.
    QTest::newRow("band masks")
        << "band-mask.xml"
        << QStringList{"5:17: warning: band mask \"ZZ\" is not a hexadecimal number of at most 16 digits: it reads "
                       "as 0, so choosing this band keeps the card on the bands it has",
                       "8:17: warning: band mask \"1FFFFFFFFFFFFFFFF\" is not a hexadecimal number of at most 16 "
                       "digits: it reads as 0, so choosing this band keeps the card on the bands it has"}
        << 1;
    // The two mistakes end differently. Order "7" stays on offer and writes an empty code when
    // chosen; code "0303" names technology 03 twice, so no card matches it and the item is left
    // out.
    QTest::newRow("order codes")
        << "order-code.xml"
        << QStringList{"5:17: warning: order \"7\" is not one of the codes 1, 2, D, E, F: choosing it writes an "
                       "empty order code, which the card refuses",
                       "8:17: warning: order code \"0303\" is not made of the known technology codes (00 alone, or "
                       "01 to 07 at most once each): no card reports it, so the page leaves the item out; a card on "
                       "an order no other item offers is set to the first order offered when the page opens"}
        << 1;
    // A misspelled "value" leaves an order without its code: the page then
    // writes another order to a card on that one as it opens.
    QTest::newRow("orders without a code")
        << "order-value.xml"
        << QStringList{"10:17: warning: item \"1\" has no \"value\", so its order code is empty: no card reports "
                       "it, so the page leaves the item out; a card on an order no other item offers is set to the "
                       "first order offered when the page opens",
                       "20:17: warning: item \"2\" has no \"value\": choosing it writes an empty order code, which "
                       "the card refuses; a card on an order no other item offers is set to the first one, \"1\", "
                       "when the page opens"}
        << 1;
    // Masks and codes with "0x" are what the page reads; other forms it
    // reads as well, but the schema does not take them.
    QTest::newRow("hexadecimal forms") << "hex-masks.xml" << QStringList() << 0;
    // The readings here are usable, unlike those of the "band masks" row: a leading space or a
    // plus sign is skipped, and extra leading zeros make the text too long for the schema without
    // changing the value 0x80000.
    QTest::newRow("forms the schema does not take")
        << "mask-forms.xml"
        << QStringList{"6:17: warning: band mask \" 80000\" is not written as the schema has it (at most 16 "
                       "hexadecimal digits, \"0x\" before them or not): the page reads it as 0x80000",
                       "7:17: warning: band mask \"000000000000080000\" is not written as the schema has it (at most "
                       "16 hexadecimal digits, \"0x\" before them or not): the page reads it as 0x80000",
                       "11:17: warning: order \"+E\" is not written as the schema has it (one of 1, 2, D, E, F, "
                       "\"0x\" before it or not): the page reads it as E"}
        << 1;
    // Where the byte is, not where the XML reader had decoded to.
    QTest::newRow("a byte that is not UTF-8")
        << "encoding.xml"
        << QStringList{"8:25: error: not well-formed XML (Encountered incorrectly encoded content: byte 0xE9 is not "
                       "UTF-8): reading stops here, and the page gets only what the lines before gave"}
        << 2;
    QTest::newRow("empty list") << "empty-list.xml"
                                << QStringList{"11:13: warning: empty <band> list empties the band table"} << 1;
    // The finding stands at the later item, the one that counts, and names the line of the item it
    // replaces.
    QTest::newRow("duplicate item")
        << "duplicate-item.xml"
        << QStringList{"6:17: warning: item \"1\" appears twice in <order>: this one replaces the one on line 5"} << 1;
    // Among modules of one name the first is the one read, the opposite of items in a list, where
    // the last one wins.
    QTest::newRow("modules never read")
        << "never-read-module.xml"
        << QStringList{"4:9: warning: only multi-mode cards read this \"WCDMA\" module: single-mode cards take the "
                       "first \"WCDMA\" module of the common group",
                       "6:9: warning: common module \"TD-SCDMA\" is never read: the first \"TD-SCDMA\" module of the "
                       "common group is read instead",
                       "10:9: warning: device module \"KV-M800\" (type CDMA) is never read: an earlier \"KV-M800\" "
                       "module of type WCDMA or TD-SCDMA ends the device group",
                       "14:9: warning: customize module \"KV_OPALTEL\" is never read: the earlier module of that name "
                       "is read instead"}
        << 1;
    // Position alone decides here: the groups are applied in file order, so a common group placed
    // last overrides the more specific device lists.
    QTest::newRow("common group after the device group")
        << "common-after-device.xml"
        << QStringList{"5:5: warning: the common group comes after the device group: its lists replace the device "
                       "group's for the same tables"}
        << 1;
}

// One line per finding, as compilers write them; warnings fail only with
// --strict, errors always.
void TestConfigCheck::findsEachMistake()
{
    QFETCH(QString, file);
    QFETCH(QStringList, findings);
    QFETCH(int, status);
    const QString path = dataFile(file);
    QStringList expected;
    // Gives lines such as "<path>:6:22: error: ...", with the line and column directly after the
    // path.
    for (const QString& finding : findings)
        expected << path + QLatin1Char(':') + finding;

    // The whole list is compared, so an extra finding or another order of findings fails as well
    // as a missing one.
    const Result strict = runChecker({path, "--strict"});
    QCOMPARE(strict.lines, expected);
    QCOMPARE(strict.status, status);
    // Run again without --strict: an expected 1 becomes 0 while 2 stays 2.
    QCOMPARE(runChecker({path}).status, status == 2 ? 2 : 0);
}

void TestConfigCheck::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("finding");
    // Tells a missing file from an empty one, as both would have empty content.
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << "1:1: error: the file does not exist" << false;
    // 1048576 spaces plus 18 and 19 characters of tags make 1048613 bytes, just over the cap. The
    // XML itself is well-formed, so size is the sole reason to refuse it.
    QTest::newRow("over the size cap") << QByteArray("<NetSettingConfig>") + QByteArray(1024 * 1024, ' ')
                                              + QByteArray("</NetSettingConfig>")
                                       << "1:1: error: the file is larger than 1048576 bytes and is not read" << true;
    // Column 45 is the ">" that closes the document type declaration, so the finding points at the
    // end of the declaration and not at the entity inside it.
    QTest::newRow("declaring entities")
        << QByteArray("<!DOCTYPE NetSettingConfig [<!ENTITY a \"b\">]><NetSettingConfig/>")
        << "1:45: error: the file declares entities, which a configuration file must not" << true;
}

void TestConfigCheck::refusedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, finding);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("NetSettingConfig.xml"));
    // The QFile lives in this block so that its destructor flushes and closes the file before the
    // checker reads it.
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const Result result = runChecker({path});
    QCOMPARE(result.lines, QStringList{path + QLatin1Char(':') + finding});
    // No --strict was given: a refused file is an error and fails the run regardless.
    QCOMPARE(result.status, 2);
}

void TestConfigCheck::shippedFileIsClean()
{
    // With --strict a single warning would already make the status 1, so the shipped file has to
    // be free of warnings too.
    const Result result = runChecker({shippedFile(), "--strict"});
    QCOMPARE(result.lines, QStringList());
    QCOMPARE(result.status, 0);
    // Without FILE the checker reads the file beside it.
    QCOMPARE(runChecker({"--strict"}).status, 0);
}

// A misspelled device or customisation name reads no module: the card view
// says so and names the module meant. A name no module comes close to is a
// card the file leaves alone, which only the view shows, with the reason.
void TestConfigCheck::cardNamesWithoutModule_data()
{
    QTest::addColumn<QStringList>("card");
    QTest::addColumn<QStringList>("lines"); // the first lines printed; FILE stands for the file's path
    QTest::addColumn<int>("status");
    // The file's module is "KV-W21O", ending in the letter O, and the card is "KV-W210", ending in
    // a zero. The two look alike in many fonts, so do not "correct" one to the other here.
    QTest::newRow("misspelled")
        << QStringList{"--device", "KV-W210", "--customize", "KV_OPALTEL", "--type", "wcdma"}
        << QStringList{"FILE:3:9: warning: no device module is read for \"KV-W210\"; did you mean \"KV-W21O\"?",
                       "FILE:6:9: warning: no customize module is read for \"KV_OPALTEL\"; did you mean "
                       "\"KV_OPALTE\"?",
                       "Card: device \"KV-W210\", customize \"KV_OPALTEL\", type wcdma, single-mode",
                       "Modules read:", "  device \"KV-W210\" not read: no module has this name"}
        << 1;
    // This row also covers long options with a single dash, and the default kind: no --type is
    // given and the view says wcdma. Names without a near match bring no finding, so the status
    // stays 0 even with --strict.
    QTest::newRow("another card")
        << QStringList{"-device", "KV-C150", "-customize", "KV_STANDARD"}
        << QStringList{"Card: device \"KV-C150\", customize \"KV_STANDARD\", type wcdma, single-mode",
                       "Modules read:", "  device \"KV-C150\" not read: no module has this name",
                       "  customize \"KV_STANDARD\" not read: no module has this name"}
        << 0;
    // The name matches a module this time, and the kind of the card is what keeps the module from
    // being read.
    QTest::newRow("card of unknown kind")
        << QStringList{"--customize", "KV_OPALTE", "--type", "unknown"}
        << QStringList{"Card: device none, customize \"KV_OPALTE\", type unknown, single-mode", "Modules read:",
                       "  customize \"KV_OPALTE\" not read: a card of unknown kind reads no customize module",
                       "Tabs: network type hidden (band selector hidden), registration hidden"}
        << 0;
}

void TestConfigCheck::cardNamesWithoutModule()
{
    QFETCH(QStringList, card);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    const QString path = dataFile(QStringLiteral("device-name.xml"));
    const Result result = runChecker(QStringList{path, "--strict"} + card);
    // Only the beginning of the output is compared, as the view goes on after these lines. Output
    // shorter than expected still fails, since mid() then returns fewer lines. The "^" limits the
    // replacement to a FILE that begins a line.
    QCOMPARE(result.lines.mid(0, lines.size()), lines.replaceInStrings(QRegularExpression("^FILE"), path));
    QCOMPARE(result.status, status);
}

// A wrong command line is an error, never mistaken for warnings.
void TestConfigCheck::wrongCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    // "lte" names a card profile of the simulator but is no kind the option takes.
    QTest::newRow("unknown kind") << QStringList{shippedFile(), "--type", "lte"};
    QTest::newRow("unknown option") << QStringList{shippedFile(), "--devce", "KV-W210"};
    // Standard input can be read through only once, so a second "-" could get nothing.
    QTest::newRow("standard input twice") << QStringList{"-", "-"};
}

void TestConfigCheck::wrongCommandLine()
{
    QFETCH(QStringList, arguments);
    const Result result = runChecker(arguments);
    QCOMPARE(result.status, 2);
    // Status 2 is also that of a file with errors. The empty standard output tells the two apart:
    // a file error prints a finding there.
    QCOMPARE(result.lines, QStringList());
}

// Rebuilds the text form from the JSON fields and compares it with a plain run, so the two outputs
// cannot drift apart. The order of the findings counts as well.
void TestConfigCheck::jsonCarriesTheSameFindings()
{
    const QString path = dataFile(QStringLiteral("integer-values.xml"));
    const QStringList text = runChecker({path}).lines;
    const Result json = runChecker({path, "--json"});
    // The file has warnings, but without --strict they leave the status at 0, in JSON as in text.
    QCOMPARE(json.status, 0);
    const QJsonObject report = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(report.value("file").toString(), path);
    QStringList fromJson;
    for (const QJsonValue& value : report.value("findings").toArray()) {
        const QJsonObject finding = value.toObject();
        // This arg() overload takes strings only, hence QString::number(). It fills all five
        // places in one pass, so a "%1" inside the path or the text is not taken for a
        // placeholder.
        fromJson << QStringLiteral("%1:%2:%3: %4: %5")
                        .arg(path, QString::number(finding.value("line").toInt()),
                             QString::number(finding.value("column").toInt()), finding.value("severity").toString(),
                             finding.value("text").toString());
    }
    QCOMPARE(fromJson, text);
    // The card part of the report appears when the command line describes a card, which this one
    // does not.
    QVERIFY(!report.contains("card"));
}

// A catalogue is checked in one run: each file's findings as a run of its
// own prints them, file after file in the order of their paths, and the
// worst status of them all.
void TestConfigCheck::manyFilesInOneRun()
{
    QTemporaryDir catalogue;
    const QDir data(QStringLiteral(NETSETTING_TEST_DATA "/config-check"));
    QStringList expected;
    int worst = 0;
    const QStringList names = data.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (int i = 0; i < names.size(); ++i) {
        // Two levels deep for every other file.
        const QString folder = catalogue.filePath(i % 2 ? QStringLiteral("a/b") : QStringLiteral("a"));
        // QFile::copy() does not create folders, so the folder has to exist first.
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(data.filePath(names.at(i)), folder + QLatin1Char('/') + names.at(i)));
    }
    QStringList paths;
    for (QDirIterator it(catalogue.path(), {"*.xml"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        paths << it.next();
    // QDirIterator promises no order. The sort compares whole paths character by character, and
    // "/" comes before the letters: "a/b/clean.xml" goes before "a/band-mask.xml".
    std::sort(paths.begin(), paths.end());
    for (const QString& path : paths) {
        // Run with the same path string the folder run is expected to print, so the lines can be
        // compared unchanged.
        const Result alone = runChecker({path, "--strict"});
        expected += alone.lines;
        worst = qMax(worst, alone.status);
    }
    // Files named beside the folder come in the order given.
    const QString shipped = shippedFile();
    // The shipped file is clean, so naming it adds no lines and `expected` covers the whole run.
    const Result all = runChecker({"--strict", catalogue.path(), shipped});
    QCOMPARE(all.lines, expected);
    QCOMPARE(all.status, worst);
    // Makes sure the catalogue holds a file with an error. With warnings alone the comparison
    // above would say nothing about errors prevailing.
    QCOMPARE(worst, 2);
    // Unlike standard input, a file may be named twice.
    QCOMPARE(runChecker({"--strict", shipped, shipped}).status, 0);

    // As an array in JSON, one report per file.
    const QJsonArray reports = QJsonDocument::fromJson(runChecker({"--json", catalogue.path()}).out).array();
    // If the output were a single object, array() would be empty and this comparison would fail.
    QCOMPARE(reports.size(), paths.size());
    QCOMPARE(reports.first().toObject().value("file").toString(), paths.first());

    // A folder without any XML file is an error and not a clean result, so a wrong folder name
    // cannot pass for a checked catalogue.
    QTemporaryDir empty;
    const Result none = runChecker({empty.path()});
    QCOMPARE(none.status, 2);
    QVERIFY(none.lines.isEmpty());
}

void TestConfigCheck::standardInput()
{
    const QString path = dataFile(QStringLiteral("missing-value.xml"));
    QStringList expected = runChecker({path}).lines;
    // Only the name in front of each finding differs between the two runs; line, column and text
    // have to be the same.
    expected.replaceInStrings(path + QLatin1Char(':'), QStringLiteral("<stdin>:"));
    const Result fromInput = runChecker({"-", "--strict"}, path);
    QCOMPARE(fromInput.lines, expected);
    // The first run had no --strict and this one does: the findings are the same, and only the
    // status depends on the option.
    QCOMPARE(fromInput.status, 1);
}

// No list of bands in the file leaves the page offering the card's own:
// the view says so rather than that there are none.
void TestConfigCheck::cardViewNamesTheCardsOwnBands()
{
    // Naming a device is enough to get the card view. The lines are looked for anywhere in the
    // output, as their place is not what this test is about.
    const Result result = runChecker({dataFile(QStringLiteral("no-lte-bands.xml")), "--device", "KV-L520"});
    QVERIFY(result.lines.contains(QStringLiteral("Bands: the card's own bands (the file lists none)")));
    QVERIFY(result.lines.contains(QStringLiteral("LTE bands: the card's own LTE bands (the file lists none)")));
}

void TestConfigCheck::orderWithoutCodeIsReplacedAsThePageOpens_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // order-value.xml: the LTE orders 1 (automatic, without a code), 2 (03)
    // and 3 (030201) in the common group; the syscfg orders 1 (3G first)
    // and 2 (3G only, without a code) for the device KV-W210.
    QTest::newRow("LTE card on automatic") << "lte"
                                           << "00"
                                           << "03";
    // The card is on 02, which order 2 was meant to offer. Without its code nothing matches 02, so
    // the card gets order 1, the first one offered: 0201.
    QTest::newRow("WCDMA card on 3G only") << "wcdma"
                                           << "02"
                                           << "0201";
}

// What the checker says of an order without a code is what the page does:
// a card on the order the item was meant for comes out on another one.
void TestConfigCheck::orderWithoutCodeIsReplacedAsThePageOpens()
{
    QFETCH(QString, profile);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Replaces the profile that init() loaded. The order code must be set after this and before
    // the page opens, because the page replaces the code while opening.
    TestSupport::resetEnvironment(profile);
    QFile file(dataFile(QStringLiteral("order-value.xml")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    TestSupport::usePluginConfig(QString::fromUtf8(file.readAll()));
    QVERIFY(SimCard::set(QStringLiteral("acqOrderCode"), before));
    PageHarness page;
    QVERIFY(page.open());
    // Let the page finish its work before the card is read back.
    PageHarness::settle();
    QCOMPARE(SimCard::get(QStringLiteral("acqOrderCode")).toString(), after);
}

void TestConfigCheck::reportMatchesThePage_data()
{
    QTest::addColumn<QString>("profile");
    // The rows come from the simulator's own list, so a profile added there is checked here
    // without a change to this test.
    for (const QString& profile : SimCard::profileNames())
        QTest::newRow(qPrintable(profile)) << profile;
}

// What the checker says a shipped card gets is what the page shows that card:
// its tabs, its orders where the file decides them, its CDMA modes.
void TestConfigCheck::reportMatchesThePage()
{
    QFETCH(QString, profile);
    TestSupport::resetEnvironment(profile);
    // Asked for after the reset, since cardReport() reads the simulated card, and before the page
    // opens, since opening the page can change the card's order.
    const QJsonObject checked = cardReport();
    // A run that failed would pass this line too, because missing findings also read as an empty
    // array. The check that `tabs` is not empty catches that case.
    QCOMPARE(checked.value("findings").toArray(), QJsonArray());
    const QJsonObject report = checked.value("card").toObject();
    const QJsonObject tabs = report.value("tabs").toObject();
    QVERIFY(!tabs.isEmpty());

    PageHarness page;
    QVERIFY(page.open());
    CNetSettingUIService* service = page.service();
    QCOMPARE(Access::pageHasContent(service), tabs.value("pageShown").toBool());
    // Set by the branches for multi-mode and ordinary cards; the CDMA branch returns before it is
    // needed.
    QWidget* tabPage = nullptr;
    // The report shows the kind of page by which key it contains, whatever the key's value:
    // "multiMode", "cdmaMode", or neither for an ordinary card.
    if (tabs.contains("multiMode")) {
        QVERIFY(Access::multiNetTab(service));
        // On a multi-mode card the tabs belong to the advanced view, so it has to be opened before
        // their titles can be read.
        QTest::mouseClick(page.find<QPushButton>("NetSettingUI_ButtonAdvance"), Qt::LeftButton);
        PageHarness::settle();
        QStringList expected;
        if (tabs.value("networkType").toBool())
            expected << pageText("IDS_NET_SELECT");
        if (tabs.value("registration").toBool())
            expected << pageText("IDS_SETTING_STATIC_GROUP_SEARCH");
        QCOMPARE(tabTitles(Access::advancedTabs(service)), expected); // the card starts in a WCDMA or LTE mode
        tabPage = Access::networkTab(service);
    } else if (tabs.contains("cdmaMode")) {
        QCOMPARE(Access::cdmaTab(service) != nullptr, tabs.value("cdmaMode").toBool());
        // The buttons are read in a fixed order, CDMA, EVDO, hybrid, which must be the order of
        // the modes in the report.
        QStringList radios;
        for (const char* name :
             {"NetSettingUI_RadioBtnCdma", "NetSettingUI_RadioBtnEvdo", "NetSettingUI_RadioBtnHybrid"})
            radios << page.find<QRadioButton>(name)->text();
        QCOMPARE(radios, labels(report.value("cdmaModes").toObject()));
        // The checks below compare bands and orders on the network tab, which this branch does not
        // look up.
        return;
    } else {
        // The titles are compared in order: network type first, then registration. A tab the
        // report calls hidden must be absent.
        QStringList expected;
        if (tabs.value("networkType").toBool())
            expected << pageText("IDS_NET_SELECT");
        if (tabs.value("registration").toBool())
            expected << pageText("IDS_SETTING_STATIC_GROUP_SEARCH");
        QCOMPARE(tabTitles(Access::tabWidget(service)), expected);
        tabPage = Access::networkTab(service);
    }
    QVERIFY(tabPage);
    // More than one combo box can carry this name, and value(0) gives the first, or null when
    // there is none, which then counts as not shown.
    QComboBox* band = page.findAll<QComboBox>("NetSettingUI_ComboBoxBandSelect").value(0);
    // isVisibleTo() asks whether the combo would show once its tab does. isVisible() would be
    // false whenever another tab is in front.
    QCOMPARE(band && band->isVisibleTo(tabPage), tabs.value("band").toBool());

    // The card reports LTE orders: the LTE orders of the file are offered,
    // all of them when a device or customize module gave them, else those
    // the card knows; otherwise the syscfg orders as listed.
    const QStringList offered = comboTexts(page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"));
    // Without this, the loop over `offered` further down would pass on an empty combo box without
    // comparing anything.
    QVERIFY(!offered.isEmpty());
    const bool lteOrders = !SimCard::get("lteOrders").toList().isEmpty();
    const QJsonObject orders = report.value(lteOrders ? "lteOrders" : "orders").toObject();
    QStringList expected = labels(orders);
    // The page puts this entry before the orders from the file, so the report does not list it.
    if (tabs.contains("multiMode"))
        expected.prepend(QStringLiteral("AUTO"));
    // An exact comparison of content and order, except for LTE orders from the common group. Those
    // are filtered by what the card knows, so there each offered entry merely has to be one of the
    // file's.
    if (!lteOrders || orders.value("level").toString() != QLatin1String("common")) {
        QCOMPARE(offered, expected);
    } else {
        for (const QString& order : offered)
            QVERIFY2(expected.contains(order), qPrintable(order));
    }

    // Bands a device or customize module lists replace the card's own;
    // without a list the card's own are offered.
    QList<QStringList> bandChoices;
    // The band and the LTE band combo boxes share an object name, so all their lists are collected
    // and each table of the report is looked for among them.
    for (QComboBox* combo : page.findAll<QComboBox>("NetSettingUI_ComboBoxBandSelect"))
        bandChoices << comboTexts(combo);
    // Both keys serve twice: as the table in the report and as the property of the simulated card
    // that holds its own bands.
    for (const char* key : {"bands", "lteBands"}) {
        const QJsonObject bands = report.value(key).toObject();
        if (bands.value("level").toString() != QLatin1String("common"))
            QVERIFY2(bandChoices.contains(labels(bands)), key);
        // The card's own bands are compared only where the file leaves them to the card and the
        // selector is shown at all.
        if (!bands.value("cardsOwn").toBool() || !tabs.value("band").toBool())
            continue;
        QStringList own;
        for (const QVariant& band : SimCard::get(QLatin1String(key)).toList())
            own << band.toMap().value("name").toString();
        // Matches without regard to order: the number of entries must agree and each of the card's
        // names must appear. "All Bands" may be shown under another text, but the count still
        // requires an entry for it. With "All Bands" and "B1", a list of two entries that includes
        // "B1" matches. This `offered` hides the list of orders of the same name above.
        const bool offered = std::any_of(bandChoices.cbegin(), bandChoices.cend(), [&](const QStringList& choices) {
            return choices.size() == own.size() && std::all_of(own.cbegin(), own.cend(), [&](const QString& name) {
                       return name == QLatin1String("All Bands") || choices.contains(name);
                   });
        });
        QVERIFY2(offered, key);
    }
}

// Creates a QApplication, which the tests that open the page need for their widgets.
QTEST_MAIN(TestConfigCheck)
#include "tst_config_check.moc"
