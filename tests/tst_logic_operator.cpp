// The operator list: search on the simulated card, naming of every network,
// merging and separation of the technologies, the 20-row limit and search
// results that the card delivers malformed.
#include "OperatorRegistrationSupport.h"

#include <QtTest>

#include <cstddef>

using namespace OperatorTest;

namespace
{
// Each test sets up networks, SIM records and settings on a simulated card, starts the logic, and
// compares the list it displays with the rows it keeps internally. Results arrive in two ways: a
// search that the card answers itself, or a raw payload fired as a card event or handed straight
// to the parser. Both the card and the logic are shared state, so every test starts from a reset
// card and ends with the logic stopped. Settings and card contents are put in place before the
// search that depends on them.
const QString kSeparate = QStringLiteral("2G3GSEPARATE");
const QString kPnn = QStringLiteral("PNN");

// A negative value gives an empty map, so the logic sees a switch that is absent, which is a
// different case from one set to 0.
QMap<QString, int> switchesWith(const QString& name, int value)
{
    QMap<QString, int> switches;
    if (value >= 0)
        switches.insert(name, value);
    return switches;
}

// An empty preference writes nothing and so stands for a setting that was never made, not for one
// stored as an empty string.
void setDisplayPreference(const QString& preference)
{
    if (!preference.isEmpty())
        CommonUtils::SetSettings(QStringLiteral("PLMNDISPLAY"), QStringLiteral("COPS"), preference);
}

// Takes one snapshot of the list and reads only the entries below nCount, so the names belong to a
// single state of the list even while results keep arriving.
QStringList displayedNames(NetSettingUILogic* logic)
{
    const ST_OPERATORLIST list = logic->GetOperatorsListToDisplay();
    QStringList names;
    for (int i = 0; i < list.nCount; ++i)
        names << list.items[i].strOpName;
    return names;
}

QList<int> displayedStatuses(NetSettingUILogic* logic)
{
    const ST_OPERATORLIST list = logic->GetOperatorsListToDisplay();
    QList<int> statuses;
    for (int i = 0; i < list.nCount; ++i)
        statuses << list.items[i].nStatus;
    return statuses;
}

// Delivers a search result on the card's event thread and waits for it.
bool deliver(NetSettingUILogic* logic, const QByteArray& payload)
{
    // The recorder has to exist before the event is fired: the result is handled on another
    // thread, and a notification sent before anyone listens would be missed.
    ListRecorder recorder(logic);
    SimCard::fireEvent(EVENT_NETSRV_PLMN_ALL, payload);
    return recorder.waitForList();
}
}

// Qt Test runs the private slots in order and feeds each one from the slot of the same name ending
// in _data. init and cleanup surround every data row, not just every function, so rows can't
// inherit card contents or a running logic from each other.
class TestLogicOperator : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the tests, so none of them runs without the test
    // providers.
    void initTestCase() { QVERIFY(useTestProviders()); }

    void init() { resetQuickCard(); }

    void cleanup()
    {
        // The logic is stopped before the threads are counted. A thread still alive at that point
        // fails the row that left it behind instead of disturbing a later one.
        stopLogic();
        QCOMPARE(CommonUtils::ThreadCount(), 0);
    }

    void validCodes_data()
    {
        // The rule pinned down here is five or six characters, all digits. The naming tests depend
        // on it, because only a valid code is looked up in the host's table.
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("valid");
        QTest::newRow("five digits") << "00101" << true;
        QTest::newRow("six digits") << "001234" << true;
        QTest::newRow("four digits") << "0011" << false;
        QTest::newRow("seven digits") << "0010123" << false;
        QTest::newRow("letter") << "0010A" << false;
        QTest::newRow("empty") << "" << false;
    }

    void validCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, valid);
        QCOMPARE(NetSettingUILogic::isValidOpCode(code), valid);
    }

    void codeSplitsAfterThreeDigits()
    {
        QString mcc;
        QString mnc;
        // The first three digits go to mcc and whatever remains to mnc, so 001234 gives 001 and
        // 234.
        QCOMPARE(NetSettingUILogic::divideOpCodetoMCCandMNC(QStringLiteral("001234"), mcc, mnc), 0);
        QCOMPARE(mcc, QStringLiteral("001"));
        QCOMPARE(mnc, QStringLiteral("234"));
        // Splitting does not check the length: 0011, which isValidOpCode rejects, still gives 001
        // and 1. The variables are reused, so this also shows that the old mnc 234 is overwritten.
        NetSettingUILogic::divideOpCodetoMCCandMNC(QStringLiteral("0011"), mcc, mnc);
        QCOMPARE(mcc, QStringLiteral("001"));
        QCOMPARE(mnc, QStringLiteral("1"));
    }

    // Which source names a network: the SIM, the broadcast name the user
    // prefers, the host's table, the code.
    void naming_data()
    {
        // The rows walk down the order of precedence: a non-empty SIM name if the switch is 1,
        // then the broadcast name of the preferred length, then the host's table if the code is
        // valid, and finally the code itself. A source that has nothing to offer passes the choice
        // on to the next one.
        QTest::addColumn<int>("pnnSwitch"); // -1: absent
        QTest::addColumn<bool>("simRecord");
        QTest::addColumn<QString>("simName");
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<QString>("longName");
        QTest::addColumn<QString>("expected");

        QTest::newRow("PNN 1: SIM name first") << 1 << true << "Opal Telecom SIM"
                                               << "short"
                                               << "00101"
                                               << "Opal"
                                               << "Opal Telecom"
                                               << "Opal Telecom SIM";
        // Differs from the first row only in the switch value. With 2 the SIM's names are still
        // read, as simNames checks, but the broadcast name Opal is the one shown.
        QTest::newRow("PNN 2: SIM names loaded, not used") << 2 << true << "Opal Telecom SIM"
                                                           << "short"
                                                           << "00101"
                                                           << "Opal"
                                                           << "Opal Telecom"
                                                           << "Opal";
        QTest::newRow("PNN 0: off") << 0 << true << "Opal Telecom SIM"
                                    << "long"
                                    << "00101"
                                    << "Opal"
                                    << "Opal Telecom"
                                    << "Opal Telecom";
        QTest::newRow("PNN 1: empty SIM name counts as none") << 1 << true << ""
                                                              << "long"
                                                              << "00101"
                                                              << "Opal"
                                                              << "Opal Telecom"
                                                              << "Opal Telecom";
        QTest::newRow("PNN 1: no SIM record for the code") << 1 << false << ""
                                                           << "short"
                                                           << "00101"
                                                           << "Opal"
                                                           << "Opal Telecom"
                                                           << "Opal";
        QTest::newRow("short broadcast name beats the host table") << -1 << false << ""
                                                                   << "short"
                                                                   << "00101"
                                                                   << "Opal"
                                                                   << "Opal Telecom"
                                                                   << "Opal";
        QTest::newRow("long broadcast name") << -1 << false << ""
                                             << "long"
                                             << "00101"
                                             << "Opal"
                                             << "Opal Telecom"
                                             << "Opal Telecom";
        // The long name is no substitute for a missing short one: with short preferred and only
        // Opal Telecom broadcast, the name comes from the host's table. The next row checks the
        // reverse.
        QTest::newRow("short preferred, none broadcast: host table") << -1 << false << ""
                                                                     << "short"
                                                                     << "00101"
                                                                     << ""
                                                                     << "Opal Telecom"
                                                                     << "Northwind Mobile";
        QTest::newRow("long preferred, none broadcast: host table") << -1 << false << ""
                                                                    << "long"
                                                                    << "00101"
                                                                    << "Opal"
                                                                    << ""
                                                                    << "Northwind Mobile";
        // The preference is compared with regard to case, so Short with a capital matches neither
        // short nor long, and both broadcast names are passed over.
        QTest::newRow("other preference: host table") << -1 << false << ""
                                                      << "Short"
                                                      << "00101"
                                                      << "Opal"
                                                      << "Opal Telecom"
                                                      << "Northwind Mobile";
        QTest::newRow("no preference: host table") << -1 << false << ""
                                                   << ""
                                                   << "00101"
                                                   << "Opal"
                                                   << "Opal Telecom"
                                                   << "Northwind Mobile";
        QTest::newRow("six-digit code: host table") << -1 << false << ""
                                                    << ""
                                                    << "001234"
                                                    << "Opal"
                                                    << "Opal Telecom"
                                                    << "Brightnet";
        // The code passes the validity check, so the host's table is asked, but it has no entry.
        // The code itself is the last resort, which keeps a network from being listed without a
        // name.
        QTest::newRow("valid code unknown to the host: the code") << -1 << false << ""
                                                                  << ""
                                                                  << "99901"
                                                                  << "Opal"
                                                                  << "Opal Telecom"
                                                                  << "99901";
        QTest::newRow("four-digit code: host table not asked") << -1 << false << ""
                                                               << ""
                                                               << "0011"
                                                               << "Opal"
                                                               << "Opal Telecom"
                                                               << "0011";
        QTest::newRow("letter in the code: host table not asked") << -1 << false << ""
                                                                  << "long"
                                                                  << "0010A"
                                                                  << "Opal"
                                                                  << ""
                                                                  << "0010A";
        // The validity check guards only the host's table. A broadcast name is used even for a
        // code of four digits.
        QTest::newRow("four-digit code, short name broadcast") << -1 << false << ""
                                                               << "short"
                                                               << "0011"
                                                               << "Tiny"
                                                               << ""
                                                               << "Tiny";
    }

    void naming()
    {
        QFETCH(int, pnnSwitch);
        QFETCH(bool, simRecord);
        QFETCH(QString, simName);
        QFETCH(QString, preference);
        QFETCH(QString, code);
        QFETCH(QString, shortName);
        QFETCH(QString, longName);
        QFETCH(QString, expected);

        setDisplayPreference(preference);
        SimCard::set(QStringLiteral("networks"), QVariantList{network(code, shortName, longName, KORV_ACT_GSM)});
        // An unrelated record is always present, so the rows without a SIM record test a lookup
        // that misses in a filled list rather than an empty list.
        QVariantList pnn{QVariantMap{{"code", "99902"}, {"name", "Unrelated"}}};
        if (simRecord)
            pnn << QVariantMap{{"code", code}, {"name", simName}};
        SimCard::set(QStringLiteral("pnn"), pnn);

        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kPnn, pnnSwitch)));
        QVERIFY(search(logic));
        // The technology suffix belongs to the list row. The lookup by code in the next line
        // returns the bare name, so for a GSM network the two results differ by exactly the suffix
        // (2G).
        QCOMPARE(displayedNames(logic), QStringList{expected + " (2G)"});
        QCOMPARE(logic->getOperatorNameFromID(code), expected);
        // value(0) yields a default row if the list is empty, so a missing row shows up as a
        // failed comparison and not as an access out of range.
        QCOMPARE(NetSettingLogicTestAccess::rows(logic).value(0).strOpCode, code);
    }

    void namingWithoutCodeOrReader()
    {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        // Before Init there is nothing to look names up with, and the answer is an empty string
        // even for a code the host's table knows.
        QCOMPARE(logic->getOperatorNameFromID(QStringLiteral("00101")), QString());
        TestSupport::usePluginConfig(pluginConfig({}));
        logic->Init();
        QCOMPARE(logic->getOperatorNameFromID(QString()), QString());
        // Init alone is enough for the host's table. No search has run, so there is no broadcast
        // name that could come first.
        QCOMPARE(logic->getOperatorNameFromID(QStringLiteral("00101")), QStringLiteral("Northwind Mobile"));
    }

    void mergeAndSeparation_data()
    {
        // Absent and 0 both merge, and any of the non-zero values tried here separates. Merging
        // goes by the displayed name, not by the code.
        QTest::addColumn<int>("separate"); // -1: absent
        QTest::addColumn<QVariantList>("networks");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("codes");

        const QVariantMap gsm = network("00101", "Opal", "", KORV_ACT_GSM);
        const QVariantMap utran = network("00101", "Opal", "", KORV_ACT_UTRAN);
        const QVariantMap eutran = network("00101", "Opal", "", KORV_ACT_EUTRAN);
        QTest::newRow("2G and 3G merged")
            << -1 << QVariantList{gsm, utran} << QStringList{"Opal (2G) (3G)"} << QStringList{"00101"};
        QTest::newRow("2G and 3G separated")
            << 1 << QVariantList{gsm, utran} << QStringList{"Opal (2G)", "Opal (3G)"} << QStringList{"00101", "00101"};
        // The suffixes have a fixed order. The networks arrive as LTE, 3G, 2G, yet the merged row
        // reads (2G) (3G) (LTE).
        QTest::newRow("suffixes 2G, 3G, LTE whatever the arrival")
            << 0 << QVariantList{eutran, utran, gsm} << QStringList{"Opal (2G) (3G) (LTE)"} << QStringList{"00101"};
        QTest::newRow("separated rows keep the card's order")
            << 1 << QVariantList{eutran, utran, gsm} << QStringList{"Opal (LTE)", "Opal (3G)", "Opal (2G)"}
            << QStringList{"00101", "00101", "00101"};
        QTest::newRow("separation value 2 separates")
            << 2 << QVariantList{gsm, utran} << QStringList{"Opal (2G)", "Opal (3G)"} << QStringList{"00101", "00101"};
        // A technology value of 3 matches none of the three that have a suffix, so the network is
        // still listed, but under its plain name.
        QTest::newRow("other technology gets no suffix")
            << -1 << QVariantList{network("00101", "Opal", "", 3)} << QStringList{"Opal"} << QStringList{"00101"};
        // Codes 00101 and 99901 both display as Opal and become one row. It keeps 00101, the code
        // that arrived first, so 99901 no longer appears in the rows.
        QTest::newRow("two codes with one name merge, first code kept")
            << -1 << QVariantList{gsm, network("99901", "Opal", "", KORV_ACT_UTRAN)} << QStringList{"Opal (2G) (3G)"}
            << QStringList{"00101"};
        // Names are compared with regard to case when merging, so Opal and OPAL stay two rows
        // although they share a technology.
        QTest::newRow("names differing in case stay apart")
            << -1 << QVariantList{gsm, network("99901", "OPAL", "", KORV_ACT_GSM)}
            << QStringList{"Opal (2G)", "OPAL (2G)"} << QStringList{"00101", "99901"};
    }

    void mergeAndSeparation()
    {
        QFETCH(int, separate);
        QFETCH(QVariantList, networks);
        QFETCH(QStringList, names);
        QFETCH(QStringList, codes);

        // All networks in these rows broadcast only a short name, so the preference must be short.
        // Otherwise the names would come from the host's table or the code, and the cases that
        // rely on equal names would test something else.
        setDisplayPreference(QStringLiteral("short"));
        SimCard::set(QStringLiteral("networks"), networks);
        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kSeparate, separate)));
        QVERIFY(search(logic));
        QCOMPARE(displayedNames(logic), names);
        QStringList rowCodes;
        QStringList rowNames;
        for (const ST_PLMN_INFO& row : NetSettingLogicTestAccess::rows(logic)) {
            rowCodes << row.strOpCode;
            rowNames << row.strOpName;
        }
        QCOMPARE(rowCodes, codes);
        // The registration relies on the suffixes in the rows themselves.
        QCOMPARE(rowNames, names);
        // Rebuilding the display list marks nothing twice.
        logic->getOperatorStaus();
        // getOperatorStaus builds the display list again from rows that already carry their
        // suffixes. A second marking would turn Opal (2G) into Opal (2G) (2G).
        QCOMPARE(displayedNames(logic), names);
    }

    void statusesAsShown()
    {
        setDisplayPreference(QStringLiteral("short"));
        // Four different names keep the rows from merging, so each status reaches the list on its
        // own.
        SimCard::set(QStringLiteral("networks"),
                     QVariantList{network("00101", "Current", "", KORV_ACT_GSM, KORV_PLMN_STATUS_CURRENT),
                                  network("00102", "Available", "", KORV_ACT_GSM, KORV_PLMN_STATUS_AVAILABLE),
                                  network("00103", "Forbidden", "", KORV_ACT_GSM, KORV_PLMN_STATUS_FORBIDDEN),
                                  network("00104", "Unknown", "", KORV_ACT_GSM, KORV_PLMN_STATUS_UNKNOWN)});
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        // The displayed numbers are 0 for current, 1 for available, 2 for forbidden and 3 for
        // unknown.
        QCOMPARE(displayedStatuses(logic), (QList<int>{0, 1, 2, 3}));
    }

    void mergedRowKeepsFirstStatus()
    {
        setDisplayPreference(QStringLiteral("short"));
        // The forbidden network comes first and the available one second. Both are called Opal, so
        // they share a row.
        SimCard::set(QStringLiteral("networks"),
                     QVariantList{network("00101", "Opal", "", KORV_ACT_GSM, KORV_PLMN_STATUS_FORBIDDEN),
                                  network("00101", "Opal", "", KORV_ACT_UTRAN, KORV_PLMN_STATUS_AVAILABLE)});
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        // The row shows 2, forbidden, from the first arrival. The available status of the second
        // network, which would be 1, does not replace it.
        QCOMPARE(displayedStatuses(logic), QList<int>{2});
    }

    // The plugin reads at most the record's 20 entries, whatever the count
    // says, also when the record reaches it without the library.
    void atMostTwentyRows_data()
    {
        QTest::addColumn<bool>("throughLibrary");
        QTest::addColumn<int>("announced");
        QTest::newRow("through the library, 25 announced") << true << 25;
        QTest::newRow("handed over directly, 255 announced") << false << 255;
    }

    void atMostTwentyRows()
    {
        QFETCH(bool, throughLibrary);
        QFETCH(int, announced);
        QList<Entry> entries;
        // Every entry gets its own name, Net 0 to Net 19, because equal names would be merged and
        // the row count would then say nothing about the limit.
        for (int i = 0; i < KORV_PLMNLIST_MAX; ++i)
            entries << Entry{QByteArray::number(99900 + i), "Net " + QByteArray::number(i), "", KORV_ACT_UTRAN};
        setDisplayPreference(QStringLiteral("short"));
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        // The payload holds 20 entries while its count field claims 25 or 255, so a reader that
        // trusted the count would run past the end of the record.
        QByteArray payload = searchPayload(entries, announced);
        if (throughLibrary)
            QVERIFY(deliver(logic, payload));
        else
            QCOMPARE(logic->constructOpList(payload.data()), 0);

        const ST_OPERATORLIST list = logic->GetOperatorsListToDisplay();
        QCOMPARE(list.nCount, 20);
        // The last permitted entry must be present and complete, which rules out a limit that
        // stops one row early.
        QCOMPARE(list.items[19].strOpName, QStringLiteral("Net 19 (3G)"));
        QCOMPARE(NetSettingLogicTestAccess::rows(logic).size(), 20);
    }

    // A search result shorter than its record, its count claiming 20
    // entries: the page lists the entries it carried whole, nothing more.
    void shortResultListsWholeEntriesOnly_data()
    {
        // The sizes are taken from the record's own layout, so the cuts fall where intended even
        // if the compiler pads the structures.
        const int header = int(offsetof(_KORV_ST_PLMNLIST, astItems));
        const int entry = int(sizeof(_KORV_ST_PLMNLIST_ITEM));
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("count alone") << header << QStringList{};
        // The cut falls in the middle of the second entry. Opal is complete and is listed; Beryl
        // is dropped entirely rather than shown from half a record.
        QTest::newRow("one entry and a half") << header + entry + entry / 2 << QStringList{"Opal (2G)"};
    }

    void shortResultListsWholeEntriesOnly()
    {
        QFETCH(int, size);
        QFETCH(QStringList, names);
        setDisplayPreference(QStringLiteral("short"));
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        const QByteArray whole = searchPayload(
            {Entry{"00101", "Opal", "", KORV_ACT_GSM}, Entry{"00102", "Beryl", "", KORV_ACT_UTRAN}}, KORV_PLMNLIST_MAX);
        // Only the front part of the payload is delivered, but its count still says 20. Even the
        // result without a single whole entry must announce a list, or deliver would fail.
        QVERIFY(deliver(logic, whole.left(size)));
        QCOMPARE(displayedNames(logic), names);
        QCOMPARE(NetSettingLogicTestAccess::rows(logic).size(), names.size());
    }

    // Names and codes that fill their field completely end at the field.
    void unterminatedFields_data()
    {
        QTest::addColumn<QString>("preference");
        QTest::addColumn<QString>("expected");
        // These lengths leave no room for a terminating zero, so reading must stop at the field's
        // size. Otherwise the 64 letters S would be followed by whatever lies behind them in the
        // record.
        QTest::newRow("short") << "short" << QString(64, QLatin1Char('S'));
        QTest::newRow("long") << "long" << QString(71, QLatin1Char('L'));
        // With no preference the broadcast names are ignored, and a code of eight digits is not
        // valid for the host's table, so the code itself becomes the name and its full length is
        // visible.
        QTest::newRow("code") << ""
                              << "00101999";
    }

    void unterminatedFields()
    {
        QFETCH(QString, preference);
        QFETCH(QString, expected);
        QList<Entry> entries;
        for (int i = 0; i < KORV_PLMNLIST_MAX; ++i)
            entries << Entry{"00101999", QByteArray(64, 'S'), QByteArray(71, 'L'), KORV_ACT_GSM};
        // An entry with short, properly ended fields among the full ones shows that an overlong
        // read does not spill into its neighbour and that the neighbour is read from the right
        // place.
        entries[1] = Entry{"99901", "Second", "Second Net", KORV_ACT_UTRAN};
        setDisplayPreference(preference);
        // Separation is needed here: the other 19 entries have the same name and would merge into
        // one row, leaving 2 rows instead of 20.
        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kSeparate, 1)));
        QVERIFY(deliver(logic, searchPayload(entries)));

        const QVector<ST_PLMN_INFO> rows = NetSettingLogicTestAccess::rows(logic);
        QCOMPARE(rows.size(), 20);
        QCOMPARE(rows[0].strOpCode, QStringLiteral("00101999"));
        QCOMPARE(rows[0].strOpName, expected + " (2G)");
        QCOMPARE(rows[19].strOpName, expected + " (2G)");
        QCOMPARE(rows[1].strOpCode, QStringLiteral("99901"));
        // Both broadcast names are kept by code whichever one is preferred, so these two checks
        // hold in every data row.
        QCOMPARE(NetSettingLogicTestAccess::shortNames(logic).value("00101999"), QString(64, QLatin1Char('S')));
        QCOMPARE(NetSettingLogicTestAccess::longNames(logic).value("00101999"), QString(71, QLatin1Char('L')));
    }

    void emptyResultReplacesTheList()
    {
        setDisplayPreference(QStringLiteral("short"));
        SimCard::set(QStringLiteral("networks"), QVariantList{network("00101", "Opal", "", KORV_ACT_GSM)});
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        QVERIFY(search(logic));
        QCOMPARE(logic->GetOperatorsListToDisplay().nCount, 1);

        // A result without entries is still a valid result: it is announced like any other and
        // replaces the earlier list.
        QVERIFY(deliver(logic, searchPayload({})));
        QCOMPARE(logic->GetOperatorsListToDisplay().nCount, 0);
        QVERIFY(NetSettingLogicTestAccess::rows(logic).isEmpty());
        // The names remembered from the previous result go too, so a later lookup by code can't
        // return the broadcast name of a network that is no longer listed.
        QVERIFY(NetSettingLogicTestAccess::shortNames(logic).isEmpty());
    }

    void invalidResultKeepsTheList()
    {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        QByteArray payload = searchPayload({Entry{"00101", "Opal", "", KORV_ACT_GSM}});
        // Before Init even a well-formed record is refused with 23, the same value that a null
        // record gives later.
        QCOMPARE(logic->constructOpList(payload.data()), 23);
        logic->Init();
        QCOMPARE(logic->constructOpList(payload.data()), 0);
        QCOMPARE(logic->constructOpList(nullptr), 23);
        // The null record was refused before anything was cleared, so the one network from the
        // successful call is still listed.
        QCOMPARE(logic->GetOperatorsListToDisplay().nCount, 1);
    }

    void refusedSearch()
    {
        NetSettingUILogic* logic = startLogic(pluginConfig({}));
        ListRecorder recorder(logic);
        // The card refuses the request itself, so GetOperatorList reports the failure through its
        // return value and no result will follow.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_GetPLMNList"));
        QCOMPARE(logic->GetOperatorList(), 1);
        // The wait runs the event loop, so a notification queued from another thread would be
        // delivered and counted. Without it the count of 0 would prove little.
        QTest::qWait(200);
        QCOMPARE(recorder.count, 0);
    }

    void simNames_data()
    {
        QTest::addColumn<int>("pnnSwitch");
        // reads is the number of times the list is fetched from the card, records the number of
        // names kept afterwards. Names are kept by code, so the three records on the card, two of
        // them for 00101, leave 2.
        QTest::addColumn<int>("reads");
        QTest::addColumn<int>("records");
        QTest::newRow("absent") << -1 << 0 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("1") << 1 << 1 << 2;
        QTest::newRow("2") << 2 << 1 << 2;
    }

    // The SIM's names are read when the switch is non-zero, and the list the
    // card hands out goes back to it.
    void simNames()
    {
        QFETCH(int, pnnSwitch);
        QFETCH(int, reads);
        QFETCH(int, records);
        SimCard::set(QStringLiteral("pnn"), QVariantList{QVariantMap{{"code", "00101"}, {"name", "First"}},
                                                         QVariantMap{{"code", "99901"}, {"name", "Other"}},
                                                         QVariantMap{{"code", "00101"}, {"name", "Last"}}});
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        TestSupport::usePluginConfig(pluginConfig(switchesWith(kPnn, pnnSwitch)));
        logic->Init();
        // The counters are cleared after Init so that only the calls made by populatePNNInfo are
        // counted.
        SimCard::resetCallCounts();
        QCOMPARE(logic->populatePNNInfo(), 0);
        QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_GetPnnList")), reads);
        // Each list fetched must be released exactly once. With the switch absent or 0 nothing is
        // fetched, and so nothing may be released either.
        QCOMPARE(SimCard::callCount(QStringLiteral("KORV_NetSrv_ReleasePnnList")), reads);
        QCOMPARE(NetSettingLogicTestAccess::pnnCount(logic), records);
    }

    void lastSimNameForACodeWins()
    {
        SimCard::set(QStringLiteral("networks"), QVariantList{network("00101", "Opal", "", KORV_ACT_GSM)});
        SimCard::set(QStringLiteral("pnn"), QVariantList{QVariantMap{{"code", "00101"}, {"name", "First"}},
                                                         QVariantMap{{"code", "00101"}, {"name", "Last"}}});
        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kPnn, 1)));
        QVERIFY(search(logic));
        // Two records share the code 00101. The later one overwrites the earlier, so the row reads
        // Last (2G).
        QCOMPARE(displayedNames(logic), QStringList{"Last (2G)"});
    }

    void simNamesUnavailable()
    {
        NetSettingUILogic* logic = NetSettingUILogic::GetInstance();
        // Before Init the call gives 13, which differs from the 1 returned below when the card
        // refuses to hand out the list.
        QCOMPARE(logic->populatePNNInfo(), 13);
        TestSupport::usePluginConfig(pluginConfig(switchesWith(kPnn, 1)));
        logic->Init();
        // The failure is armed after Init and directly before the call it is meant for, since it
        // applies to the next request only.
        SimCard::failNext(QStringLiteral("KORV_NetSrv_GetPnnList"));
        QCOMPARE(logic->populatePNNInfo(), 1);
    }

    // A search refreshes the SIM's names: records gone from the SIM go.
    void searchReloadsSimNames()
    {
        SimCard::set(QStringLiteral("pnn"), QVariantList{QVariantMap{{"code", "00101"}, {"name", "First"}}});
        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kPnn, 1)));
        // Starting the logic has already loaded the SIM's names. This check makes sure there is a
        // record to lose before the card's list is emptied.
        QCOMPARE(NetSettingLogicTestAccess::pnnCount(logic), 1);
        SimCard::set(QStringLiteral("pnn"), QVariantList{});
        QVERIFY(search(logic));
        // The count falls from 1 to 0 only if the search replaces the stored names; adding the new
        // ones to the old would leave the record in place.
        QCOMPARE(NetSettingLogicTestAccess::pnnCount(logic), 0);
    }

    // Results keep arriving on the card's thread while the GUI thread reads
    // the list and names networks. Results that come faster than the GUI
    // thread takes them are told once: the page reads the latest list.
    void listCrossesThreads()
    {
        setDisplayPreference(QStringLiteral("long"));
        NetSettingUILogic* logic = startLogic(pluginConfig(switchesWith(kPnn, 1)));
        ListRecorder recorder(logic);
        for (int i = 0; i < 40; ++i) {
            // The 40 results cycle through ten codes, so the name stored for a code changes again
            // and again while it may be being read. The last result, i = 39, has code 99909 and
            // the name Long 39.
            const QByteArray code = QByteArray::number(99900 + i % 10);
            SimCard::fireEvent(EVENT_NETSRV_PLMN_ALL,
                               searchPayload({Entry{code, "S", "Long " + QByteArray::number(i), KORV_ACT_GSM},
                                              Entry{"00101", "Opal", "Opal Telecom", KORV_ACT_UTRAN}}));
        }
        int reads = 0;
        // The condition reads the list and looks up a name on every pass, which makes the waiting
        // itself the concurrent load. It ends once the last of the 40 results is visible.
        QVERIFY(TestSupport::waitFor([&] {
            const ST_OPERATORLIST list = logic->GetOperatorsListToDisplay();
            logic->getOperatorNameFromID(QStringLiteral("00101"));
            ++reads;
            // displayedNames takes a second snapshot, which may be newer than list. value(0)
            // therefore guards against an empty one instead of relying on the count just checked.
            return list.nCount == 2 && displayedNames(logic).value(0) == QLatin1String("Long 39 (2G)");
        }));
        // The list can be up to date before its notification has reached this thread, so the
        // remaining events are drained first and the recorder is then given time to hear of them.
        SimCard::flushEvents();
        QVERIFY(TestSupport::waitFor([&] { return recorder.count > 0; }));
        // The exact number of notifications depends on timing. At least one must arrive, and there
        // can't be more than one for each of the 40 results.
        QVERIFY(recorder.count <= 40);
        QCOMPARE(displayedNames(logic), (QStringList{"Long 39 (2G)", "Opal Telecom (3G)"}));
        QVERIFY(reads > 0);
    }
};

// Creates the application object and its event loop, which delivery between threads depends on.
// The class is declared in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestLogicOperator)
#include "tst_logic_operator.moc"
