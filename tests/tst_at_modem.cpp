// The simulated AT modem on its own: what it answers to each command of
// its dialect, and that one state answers them all (a write changes the
// next read, a registration what +COPS? and +CREG report).
#include "AtModem.h"
#include "HangGuard.h"

#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace
{
QJsonObject profile(const QString& name)
{
    QFile file(QStringLiteral(NETSETTING_BUILD_DIR "/profiles/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A modem of a profile, and what it answered to each line.
class Session
{
public:
    explicit Session(const QString& name = QStringLiteral("lte"))
    {
        QString error;
        m_loaded = m_modem.loadProfile(profile(name), &error);
        m_modem.setDelays(20, 20);
        QObject::connect(&m_modem, &AtModem::output, [this](const QByteArray& bytes) { m_out += bytes; });
    }

    bool loaded() const { return m_loaded; }
    AtModem& modem() { return m_modem; }

    // The lines (without empty ones) answered to `line`, up to its final
    // result (waiting for a slow one).
    QStringList ask(const QByteArray& line)
    {
        m_out.clear();
        m_modem.receive(line);
        if (!HangGuard::waitUntil([this] { return finished(); }))
            return {};
        return lines();
    }

    QStringList lines() const
    {
        QStringList out;
        for (const QByteArray& line : m_out.split('\n'))
            if (!line.trimmed().isEmpty())
                out.append(QString::fromUtf8(line.trimmed()));
        return out;
    }

private:
    bool finished() const
    {
        const QStringList all = lines();
        return !all.isEmpty() && (all.last() == QLatin1String("OK") || all.last().contains(QLatin1String("ERROR")));
    }

    AtModem m_modem;
    QByteArray m_out;
    bool m_loaded = false;
};
}

class TestAtModem : public QObject
{
    Q_OBJECT

private slots:
    // Reads answer from the profile; each line ends with its final result.
    void answers_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QStringList>("answer");

        QTest::newRow("model") << "lte" << QByteArray("AT+CGMM") << QStringList{"KV-L520", "OK"};
        QTest::newRow("chained, one final result")
            << "lte" << QByteArray("AT+CGMI;+CGSN") << QStringList{"KORV", "490154203237518", "OK"};
        QTest::newRow("echo off") << "lte" << QByteArray("ATE0") << QStringList{"OK"};
        QTest::newRow("unknown command") << "lte" << QByteArray("AT+XYZ?") << QStringList{"ERROR"};
        QTest::newRow("not a command") << "lte" << QByteArray("hello") << QStringList{"ERROR"};
        QTest::newRow("lte: technologies")
            << "lte" << QByteArray("AT+WS46=?") << QStringList{"+WS46: (12,22,25,28,29)", "OK"};
        QTest::newRow("lte: all technologies") << "lte" << QByteArray("AT+WS46?") << QStringList{"+WS46: 25", "OK"};
        QTest::newRow("wcdma: 2G and 3G") << "wcdma" << QByteArray("AT+WS46?") << QStringList{"+WS46: 29", "OK"};
        // GSM 900 + 1800 is 2G setting 0; UTRAN bands 1 and 8 are 3G
        // settings 0 (B1), 5 (B8) and 6 (both); LTE bands 1, 3, 7, 20.
        QTest::newRow("lte: band ranges")
            << "lte" << QByteArray("AT#BND=?") << QStringList{"#BND: (0),(0,5,6),(1-524357)", "OK"};
        QTest::newRow("lte: bands") << "lte" << QByteArray("AT#BND?") << QStringList{"#BND: 0,6,524357", "OK"};
        QTest::newRow("wcdma: no 4G bands")
            << "wcdma" << QByteArray("AT#BND=?") << QStringList{"#BND: (0),(0,2,8)", "OK"};
        QTest::newRow("registration read") << "lte" << QByteArray("AT+CREG?") << QStringList{"+CREG: 0,1", "OK"};
        QTest::newRow("no EPS registration without LTE") << "wcdma" << QByteArray("AT+CEREG?") << QStringList{"ERROR"};
        QTest::newRow("access technology: LTE") << "lte" << QByteArray("AT#PSNT?") << QStringList{"#PSNT: 0,4", "OK"};
        QTest::newRow("operator, numeric")
            << "lte" << QByteArray("AT+COPS=3,2;+COPS?") << QStringList{"+COPS: 0,2,\"00101\",7", "OK"};
        QTest::newRow("SIM ready") << "lte" << QByteArray("AT+CPIN?") << QStringList{"+CPIN: READY", "OK"};
        QTest::newRow("IMSI of the home network")
            << "lte" << QByteArray("AT+CIMI") << QStringList{"001010123456789", "OK"};
        QTest::newRow("service provider name")
            << "lte" << QByteArray("AT+CRSM=176,28486,0,0,17")
            << QStringList{"+CRSM: 144,0,\"014F70616C2054656C65636F6DFFFFFFFF\"", "OK"};
        QTest::newRow("PIN attempts") << "lte" << QByteArray("AT+CSIM=10,\"0020000100\"")
                                      << QStringList{"+CSIM: 4,\"63C3\"", "OK"};
        QTest::newRow("power") << "lte" << QByteArray("AT+CFUN?") << QStringList{"+CFUN: 1", "OK"};
        QTest::newRow("signal") << "lte" << QByteArray("AT+CSQ") << QStringList{"+CSQ: 20,99", "OK"};
    }

    void answers()
    {
        QFETCH(QString, profile);
        QFETCH(QByteArray, command);
        Session session(profile);
        QVERIFY(session.loaded());
        QTEST(session.ask(command), "answer");
    }

    // What the dialect cannot present is refused, saying why.
    void refusesOtherCards_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::newRow("cdma") << "cdma";
        QTest::newRow("tdscdma") << "tdscdma";
        QTest::newRow("multimode") << "multimode";
    }

    void refusesOtherCards()
    {
        QFETCH(QString, profile);
        AtModem modem;
        QString error;
        QVERIFY(!modem.loadProfile(::profile(profile), &error));
        QVERIFY(!error.isEmpty());
    }

    // Writes are read back; a write the modem cannot take changes nothing.
    void writesAreReadBack_data()
    {
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("readBack");

        QTest::newRow("3G only") << QByteArray("AT+WS46=22") << "OK" << QByteArray("AT+WS46?") << "+WS46: 22";
        QTest::newRow("unsupported technologies")
            << QByteArray("AT+WS46=30") << "+CME ERROR: 4" << QByteArray("AT+WS46?") << "+WS46: 25";
        QTest::newRow("LTE band 3") << QByteArray("AT#BND=0,0,4") << "OK" << QByteArray("AT#BND?") << "#BND: 0,0,4";
        QTest::newRow("a band the modem lacks")
            << QByteArray("AT#BND=0,0,2") << "+CME ERROR: 4" << QByteArray("AT#BND?") << "#BND: 0,6,524357";
        QTest::newRow("a 3G setting it lacks")
            << QByteArray("AT#BND=0,2,4") << "+CME ERROR: 4" << QByteArray("AT#BND?") << "#BND: 0,6,524357";
        QTest::newRow("radio off") << QByteArray("AT+CFUN=4") << "OK" << QByteArray("AT+COPS?") << "+COPS: 0";
    }

    void writesAreReadBack()
    {
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, read);
        Session session;
        QTEST(session.ask(write).last(), "result");
        QTEST(session.ask(read).first(), "readBack");
    }

    // A scan lists the allowed entries with their status; the registered
    // one is current, a forbidden one stays forbidden.
    void scanListsTheNetworks()
    {
        Session session;
        QCOMPARE(
            session.ask("AT+COPS=?"),
            (QStringList{"+COPS: (2,\"Opal Telecom\",\"Opal\",\"00101\",7),(1,\"Opal Telecom\",\"Opal\",\"00101\",2),"
                         "(1,\"Opal Telecom\",\"Opal\",\"00101\",0),(1,\"Brightnet Mobile\",\"Brightnet\","
                         "\"00102\",2),(1,\"Brightnet Mobile\",\"Brightnet\",\"00102\",7),(3,\"Northwind "
                         "Mobile\",\"Northwind\",\"99901\",0),,(0,1,2,3,4),(0,1,2)",
                         "OK"}));
        // In UCS2 the names are hex of UTF-16; 3G only hides the others.
        session.ask("AT+CSCS=\"UCS2\"");
        session.ask("AT+WS46=22");
        const QStringList ucs2 = session.ask("AT+COPS=?");
        QVERIFY2(ucs2.first().startsWith(
                     "+COPS: (2,\"004F00700061006C002000540065006C00650063006F006D\",\"004F00700061006C\","
                     "\"00300030003100300031\",2),(1,"),
                 qPrintable(ucs2.first()));
        QVERIFY(!ucs2.first().contains(QLatin1String(",7)")));
    }

    // Manual registration: answered once the modem is there, reported as
    // +CREG; a forbidden network and one out of reach are refused and the
    // modem stays; automatic goes home.
    void registration_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("operatorAfter");
        QTest::addColumn<QString>("reported");

        QTest::newRow("manual") << QByteArray("AT+COPS=1,2,\"00102\"") << "OK"
                                << "+COPS: 1,2,\"00102\",7"
                                << "+CREG: 5,\"00A1\",\"0001B2C3\",7";
        QTest::newRow("manual on 3G") << QByteArray("AT+COPS=1,2,\"00102\",2") << "OK"
                                      << "+COPS: 1,2,\"00102\",2"
                                      << "+CREG: 5,\"00A1\",\"0001B2C3\",2";
        QTest::newRow("forbidden") << QByteArray("AT+COPS=1,2,\"99901\"") << "+CME ERROR: 32"
                                   << "+COPS: 0,2,\"00101\",7"
                                   << "";
        QTest::newRow("out of reach") << QByteArray("AT+COPS=1,2,\"31026\"") << "+CME ERROR: 30"
                                      << "+COPS: 0,2,\"00101\",7"
                                      << "";
        QTest::newRow("automatic") << QByteArray("AT+COPS=0") << "OK"
                                   << "+COPS: 0,2,\"00101\",7"
                                   << "";
    }

    void registration()
    {
        QFETCH(QByteArray, command);
        QFETCH(QString, reported);
        Session session;
        session.ask("AT+CREG=2");
        session.ask("AT+COPS=3,2");
        const QStringList answer = session.ask(command);
        QTEST(answer.last(), "result");
        QCOMPARE(answer.size() > 1 ? answer.first() : QString(), reported);
        QTEST(session.ask("AT+COPS?").first(), "operatorAfter");
    }

    // Technologies that no longer allow the registration move it to an
    // allowed entry of the same network.
    void technologyChangeMovesTheRegistration()
    {
        Session session;
        session.ask("AT+CREG=2");
        const QStringList answer = session.ask("AT+WS46=12");
        QCOMPARE(answer, (QStringList{"+CREG: 1,\"00A1\",\"0001B2C3\",0", "OK"}));
        QCOMPARE(session.ask("AT#PSNT?").first(), QStringLiteral("#PSNT: 0,1"));
    }

    // Injected faults: an answer in place of the real one, or none at all,
    // for the given number of lines with that prefix.
    void faults()
    {
        Session session;
        session.modem().failNext(QStringLiteral("at+cops=1"), QStringLiteral("+CME ERROR: 30"), 1);
        session.modem().failNext(QStringLiteral("AT+CSQ"), QStringLiteral("stall"), 1);
        QCOMPARE(session.ask("AT+COPS=1,2,\"00102\""), QStringList{"+CME ERROR: 30"});
        QCOMPARE(session.ask("AT+COPS=1,2,\"00102\"").last(), QStringLiteral("OK"));
        QSignalSpy output(&session.modem(), &AtModem::output);
        session.modem().receive("AT+CSQ");
        QTest::qWait(50);
        QCOMPARE(output.count(), 0);
        QCOMPARE(session.ask("AT+CSQ").last(), QStringLiteral("OK"));
        QCOMPARE(session.modem().received().count(QStringLiteral("AT+CSQ")), 2);
    }
};

QTEST_GUILESS_MAIN(TestAtModem)
#include "tst_at_modem.moc"
