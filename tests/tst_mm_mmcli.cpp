// The modem service's own command-line client against the fake service on
// a private bus: every command succeeds, prints no GLib CRITICAL or
// WARNING (which it does for each property missing or of the wrong type),
// shows what the card holds, and what it sets is what the card then holds
// and what the fake shows back.
#include "FakeModemService.h"

#include <QRegularExpression>
#include <QTest>

class TestMmMmcli : public QObject
{
    Q_OBJECT

    PrivateBus* m_bus = nullptr;
    FakeModemService* m_fake = nullptr;

    // "key=json" pairs of the card's state.
    static QList<QPair<QString, QString>> pairs(const QStringList& list)
    {
        // Splits at the first equals sign only, so a value may contain more of them. The value
        // stays JSON text: registeredCode="00102" gives the key registeredCode and the value
        // "00102" with its quotes, while regMode=1 gives a bare 1. An entry without an equals sign
        // gets an empty value.
        QList<QPair<QString, QString>> result;
        for (const QString& entry : list)
            result << qMakePair(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        return result;
    }

    // A failed check returns from this helper, not from command(), which runs on with the row
    // already marked as failed. The whole client output becomes the failure message.
    static void verifyClean(const MmcliRun& run) { QVERIFY2(run.clean(), qPrintable(run.output)); }

    static void verifyShows(const QString& output, const QStringList& patterns)
    {
        for (const QString& pattern : patterns) {
            // Patterns are unanchored regular expressions, so literal brackets need escaping in
            // the table. A dot does not match a line break, which keeps "state: .*registered"
            // within one output line.
            const QRegularExpression expression(pattern);
            // An invalid pattern matches nothing; checking it first tells a typing mistake in the
            // table from output that lacks the text.
            QVERIFY2(expression.isValid(), qPrintable(pattern));
            QVERIFY2(expression.match(output).hasMatch(), qPrintable(pattern + QLatin1String(" not in:\n") + output));
        }
    }

private slots:
    void initTestCase()
    {
        // Skipping here skips the rows as well, so a machine without a usable client reports a
        // skip with its reason instead of a failure for every row.
        const QString reason = MmcliRun::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
    }

    void cleanup()
    {
        // The fake was built on a reference to the bus, so it goes first. Both pointers are
        // cleared because the next row may fail before it creates new objects, and deleting null
        // does nothing.
        delete m_fake;
        m_fake = nullptr;
        delete m_bus;
        m_bus = nullptr;
    }

    void command_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("setup"); // card state before, "key=json"
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("shows");      // patterns of the command's output
        QTest::addColumn<QStringList>("card");       // card state after, "key=json"
        QTest::addColumn<QStringList>("showsAfter"); // patterns of "mmcli -m 0" afterwards

        QTest::newRow("list") << "lte" << QStringList() << QStringList{"-L"}
                              << QStringList{"/org/freedesktop/ModemManager1/Modem/0 .*KV-L520"} << QStringList()
                              << QStringList();
        QTest::newRow("show lte") << "lte" << QStringList() << QStringList{"-m", "0"}
                                  << QStringList{"model: KV-L520",
                                                 "carrier config: KV_OPALTEL",
                                                 "state: .*registered",
                                                 "current: gsm-umts, lte",
                                                 "current: allowed: 2g, 3g, 4g; preferred: none",
                                                 "allowed: 2g, 3g, 4g; preferred: 4g",
                                                 "current: dcs, egsm, utran-1, utran-8, eutran-1,",
                                                 "operator id: 00101",
                                                 "operator name: Opal Telecom",
                                                 "registration: home"}
                                  << QStringList() << QStringList();
        QTest::newRow("show cdma") << "cdma" << QStringList() << QStringList{"-m", "0"}
                                   << QStringList{"model: KV-C150", "current: cdma-evdo",
                                                  "current: allowed: 2g, 3g; preferred: none",
                                                  "registration cdma1x: home"}
                                   << QStringList() << QStringList();
        QTest::newRow("show sim") << "lte" << QStringList() << QStringList{"-i", "0"}
                                  << QStringList{"operator id: 00101", "operator name: Opal Telecom"} << QStringList()
                                  << QStringList();
        QTest::newRow("3gpp scan") << "lte" << QStringList{"searchDelayMs=100"}
                                   << QStringList{"-m", "0", "--3gpp-scan", "--timeout=30"}
                                   << QStringList{"00101 - Opal Telecom \\(lte, current\\)",
                                                  "00102 - Brightnet Mobile \\(umts, available\\)",
                                                  "99901 - Northwind Mobile \\(gsm, forbidden\\)"}
                                   << QStringList() << QStringList();
        QTest::newRow("register in operator")
            << "lte" << QStringList{"registerDelayMs=100"}
            << QStringList{"-m", "0", "--3gpp-register-in-operator=00102"} << QStringList{"successfully registered"}
            << QStringList{"registeredCode=\"00102\"", "regMode=1"}
            << QStringList{"operator id: 00102", "operator name: Brightnet Mobile", "registration: roaming"};
        QTest::newRow("register home") << "lte"
                                       << QStringList{"registerDelayMs=100", "registeredCode=\"00102\"", "regMode=1"}
                                       << QStringList{"-m", "0", "--3gpp-register-home"}
                                       << QStringList{"successfully registered"}
                                       << QStringList{"registeredCode=\"00101\"", "regMode=0"}
                                       << QStringList{"operator id: 00101", "registration: home"};
        QTest::newRow("allowed 2g|3g, preferred 3g")
            << "lte" << QStringList() << QStringList{"-m", "0", "--set-allowed-modes=2g|3g", "--set-preferred-mode=3g"}
            << QStringList{"successfully set current modes"} << QStringList{"acqOrderCode=\"0201\""}
            << QStringList{"current: allowed: 2g, 3g; preferred: 3g"};
        QTest::newRow("allowed 4g") << "lte" << QStringList() << QStringList{"-m", "0", "--set-allowed-modes=4g"}
                                    << QStringList{"successfully set current modes"}
                                    << QStringList{"acqOrderCode=\"03\""}
                                    << QStringList{"current: allowed: 4g; preferred: none"};
        QTest::newRow("allowed any") << "lte" << QStringList{"acqOrderCode=\"03\""}
                                     << QStringList{"-m", "0", "--set-allowed-modes=any"}
                                     << QStringList{"successfully set current modes"}
                                     << QStringList{"acqOrderCode=\"00\""}
                                     << QStringList{"current: allowed: 2g, 3g, 4g; preferred: none"};
        QTest::newRow("cdma EVDO only") << "cdma" << QStringList() << QStringList{"-m", "0", "--set-allowed-modes=3g"}
                                        << QStringList{"successfully set current modes"}
                                        << QStringList{"cdmaPrefMode=4"}
                                        << QStringList{"current: allowed: 3g; preferred: none"};
        QTest::newRow("current bands") << "lte" << QStringList()
                                       << QStringList{"-m", "0", "--set-current-bands=dcs|eutran-3"}
                                       << QStringList{"successfully set current bands"}
                                       << QStringList{"band=\"80\"", "lteBand=\"4\""}
                                       << QStringList{"current: dcs, eutran-3\\n"};
        QTest::newRow("current bands any")
            << "lte" << QStringList{"band=\"80\"", "lteBand=\"4\""} << QStringList{"-m", "0", "--set-current-bands=any"}
            << QStringList{"successfully set current bands"}
            << QStringList{"band=\"3fffffff\"", "lteBand=\"7fffffffffffffff\""}
            << QStringList{"current: dcs, egsm, utran-1, utran-8, eutran-1, eutran-3, eutran-7,"};
    }

    void command()
    {
        QFETCH(QString, profile);
        QFETCH(QStringList, setup);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, shows);
        QFETCH(QStringList, card);
        QFETCH(QStringList, showsAfter);

        m_bus = new PrivateBus;
        QVERIFY2(m_bus->start(), qPrintable(m_bus->error()));
        m_fake = new FakeModemService(*m_bus);
        QVERIFY2(m_fake->start(profile), qPrintable(m_fake->error()));
        // Set before the client starts, so that its first read already sees the row's state.
        for (const auto& [key, json] : pairs(setup))
            QVERIFY2(m_fake->setState(key, json), qPrintable(key));

        const MmcliRun run = MmcliRun::run(arguments);
        verifyClean(run);
        verifyShows(run.output, shows);
        // Both sides carry the key, so a mismatch names the value concerned, as in regMode=0
        // against regMode=1.
        for (const auto& [key, json] : pairs(card))
            QCOMPARE(key + "=" + m_fake->state(key), key + "=" + json);
        // A second run asks the service again, which shows that the change is visible to a new
        // client and not just stored in the card. Rows that change nothing leave the column empty.
        if (!showsAfter.isEmpty()) {
            const MmcliRun after = MmcliRun::run({QStringLiteral("-m"), QStringLiteral("0")});
            verifyClean(after);
            verifyShows(after.output, showsAfter);
        }
    }
};

// Needs an event loop but no widgets, so the test also runs without a display.
QTEST_GUILESS_MAIN(TestMmMmcli)
#include "tst_mm_mmcli.moc"
