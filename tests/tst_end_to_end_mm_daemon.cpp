// End to end on Debian's own ModemManager daemon: the stand-in host with
// --device modemmanager loads the built plugin file, the daemon runs in its
// test mode on a private bus and drives a simulated AT modem through its
// telit plugin, and the user works through the page's flows. What arrives
// is checked where a real modem gets it: the AT commands the modem
// received, the modem's state, and what mmcli shows afterwards.
#include "HangGuard.h"
#include "HostAppFixture.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "ModemManagerDBusTypes.h"
#include "RealModemManager.h"

#include <ModemManager.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLoggingCategory>
#include <QTabWidget>

#include <memory>

using namespace HostAppFixture;

namespace
{
bool infoDialogOpen(const HostRun& host)
{
    QWidget* info = host.find<QWidget>(QStringLiteral("NetSettingUI_InfoDlg"));
    return info && info->isVisible();
}

QString infoText(const HostRun& host)
{
    auto* label = host.find<QLabel>("NetSettingUI_InfoLabel");
    return label ? label->text() : QString();
}

// What `mmcli -m any` shows on the line of `field` and the lines continuing
// it, in one string ("allowed: 4g; preferred: none").
QString mmcliField(const QString& section, const QString& field)
{
    const MmcliRun run = MmcliRun::run({QStringLiteral("-m"), QStringLiteral("any")});
    QString value;
    bool inSection = false;
    bool inField = false;
    for (const QString& line : run.output.split(QLatin1Char('\n'))) {
        const int bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0)
            continue;
        const QString head = line.left(bar).trimmed();
        if (!head.isEmpty())
            inSection = head == section;
        const QString rest = line.mid(bar + 1);
        const int colon = rest.indexOf(QLatin1Char(':'));
        const QString name = colon >= 0 ? rest.left(colon).trimmed() : QString();
        if (inSection && name == field) {
            inField = true;
            value += rest.mid(colon + 1).trimmed();
        } else if (inSection && inField && name.isEmpty() && !rest.trimmed().isEmpty()) {
            value += QLatin1Char(' ') + rest.trimmed();
        } else {
            inField = false;
        }
    }
    return value;
}

QStringList columnTexts(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// Chooses the entry whose text starts with `band` in the band or the LTE
// band list (they share one object name); empty when it did, else what the
// lists offer.
QString chooseBand(const HostRun& host, const QString& band)
{
    QStringList offered;
    bool chosen = false;
    for (QComboBox* combo : host.dialog()->findChildren<QComboBox*>("NetSettingUI_ComboBoxBandSelect"))
        for (int i = 0; i < combo->count(); ++i) {
            offered.append(combo->itemText(i));
            if (combo->itemText(i).startsWith(band) && combo->isEnabled()) {
                chosen = true;
                combo->setCurrentIndex(i);
            }
        }
    HostRun::settle();
    return chosen ? QString() : offered.join(QLatin1String(", "));
}

int rowNamed(const QTableWidget* table, const QString& name)
{
    return int(
        columnTexts(table, 0).indexOf(QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(".*"))));
}
}

class TestEndToEndModemManagerDaemon : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    std::unique_ptr<RealModemManager> m_daemon;
    std::unique_ptr<SimulatedAtModem> m_modem;
    QString m_path;
    QTemporaryDir m_profiles;

    // A fresh daemon and a fresh modem of `profile` (enabled unless asked
    // otherwise; commands starting with one of `failing` answered ERROR from
    // the first probe on), and the
    // backend in this process following it. The daemon gives up probing a
    // port whose answers come later than its own command timeouts, which a
    // busy machine can cause: one more try with a fresh daemon then.
    bool useModem(const QString& profile, bool enable = true, const QStringList& failing = {})
    {
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const int arrivals = ModemManagerControl::arrivals();
            if (!freshModem(profile, enable, failing))
                continue;
            m_modem->clearReceived();
            return TestSupport::waitFor([&] {
                return ModemManagerControl::arrivals() > arrivals
                       && ModemManagerControl::modemState().value("device").contains(m_path);
            });
        }
        return false;
    }

    bool freshModem(const QString& profile, bool enable, const QStringList& failing)
    {
        m_daemon->stop();
        if (!TestSupport::waitFor([] {
                return !ModemManagerControl::modemState().value("device").contains(QLatin1String(MM_DBUS_MODEM_PREFIX));
            }))
            return false;
        m_modem = std::make_unique<SimulatedAtModem>(m_bus, 0);
        if (!m_modem->start(profile)) {
            qWarning("%s", qPrintable(m_modem->error()));
            return false;
        }
        m_modem->control(QStringLiteral("SetDelays"), {200, 200});
        for (const QString& prefix : failing)
            m_modem->control(QStringLiteral("FailNext"), {prefix, QStringLiteral("ERROR"), -1});
        if (!m_daemon->start() || (m_path = m_daemon->addModem(*m_modem, enable)).isEmpty()) {
            qWarning("%s", qPrintable(m_daemon->error()));
            return false;
        }
        return true;
    }

    // A fresh modem registers a moment after it arrived; a registration
    // while the page is open refreshes the page, and a choice made on it
    // just before is lost (on a slow machine): the write tests wait for it.
    static bool registered()
    {
        return TestSupport::waitFor(
            [] { return ModemManagerControl::modemState().value("srvStatus") == QLatin1String("2"); }, 20000);
    }

    // The lte profile with one more visible network, as a file.
    QString profileWithNetwork(const QJsonObject& network)
    {
        QFile file(QStringLiteral(NETSETTING_BUILD_DIR "/profiles/lte.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QJsonObject profile = QJsonDocument::fromJson(file.readAll()).object();
        QJsonArray networks = profile.value(QStringLiteral("networks")).toArray();
        networks.append(network);
        profile.insert(QStringLiteral("networks"), networks);
        QFile out(m_profiles.filePath(QStringLiteral("custom.json")));
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(profile).toJson()) < 0)
            return QString();
        return out.fileName();
    }

    static void openRegistrationTab(HostRun& host)
    {
        auto* tabs = host.find<QTabWidget>("NetSettingUI_TabWidget");
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        HostRun::settle();
    }

    // Manual, Refresh, and the list once the search has ended.
    static QTableWidget* search(HostRun& host)
    {
        openRegistrationTab(host);
        click(host.find<QRadioButton>("NetSettingUI_RadioButtonManual"));
        click(host.find<QPushButton>("NetSettingUI_ButtonRefresh"));
        auto* table = host.find<QTableWidget>("NetSettingUI_TableWidget");
        if (!table || !TestSupport::waitFor([&] { return table->rowCount() > 0 && !infoDialogOpen(host); }))
            return nullptr;
        return table;
    }

private slots:
    void initTestCase()
    {
        // The stage that runs these tests needs the daemon: a machine
        // without it fails them.
        const QString reason = RealModemManager::unavailableReason();
        QVERIFY2(reason.isEmpty(), qPrintable(reason));
        QLoggingCategory::setFilterRules(QStringLiteral("connmgr.netsetting.debug=false"));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
        registerModemManagerDBusTypes();
        m_daemon = std::make_unique<RealModemManager>(m_bus);
        qputenv("CONNMGR_DEVICE", "modemmanager");
        QCOMPARE(DeviceBackend::kind(), DeviceBackend::Kind::ModemManager);
    }

    void cleanupTestCase()
    {
        m_daemon.reset();
        m_modem.reset();
    }

    void init()
    {
        TestSupport::resetEnvironment();
        qunsetenv("CONNMGR_MODEM");
    }

    void cleanup()
    {
        QCOMPARE(CommonUtils::ThreadCount(), 0);
        if (QTest::currentTestFailed() && m_daemon)
            qWarning("ModemManager's log ends:\n%s", qPrintable(m_daemon->log().right(3000)));
    }

    // The network type becomes +WS46 on the modem; the daemon reads it back
    // and so does the page. A modem whose bands the daemon cannot load (it
    // answers ERROR to every #BND) takes the network type all the same.
    void networkTypeReachesTheModem_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("withoutBands");
        QTest::addColumn<QString>("orderKey");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("modes");
        QTest::addColumn<QString>("code");

        QTest::newRow("lte: LTE only") << "lte" << false << "IDS_ORDER_LTE_ONLY"
                                       << "AT+WS46=28"
                                       << "allowed: 4g; preferred: none"
                                       << "03";
        QTest::newRow("lte: 3G only") << "lte" << false << "IDS_ORDER_3G_ONLY"
                                      << "AT+WS46=22"
                                      << "allowed: 3g; preferred: none"
                                      << "02";
        // The dialect has no preferred technology: 2G and 3G, read back as
        // the page's 3G preferred.
        QTest::newRow("lte: 3G preferred") << "lte" << false << "IDS_ORDER_3G_PREFERRED"
                                           << "AT+WS46=29"
                                           << "allowed: 2g, 3g; preferred: none"
                                           << "0201";
        QTest::newRow("wcdma: 2G only") << "wcdma" << false << "IDS_ORDER_2G_ONLY"
                                        << "AT+WS46=12"
                                        << "allowed: 2g; preferred: none"
                                        << "01";
        QTest::newRow("lte without bands: 3G only") << "lte" << true << "IDS_ORDER_3G_ONLY"
                                                    << "AT+WS46=22"
                                                    << "allowed: 3g; preferred: none"
                                                    << "02";
    }

    void networkTypeReachesTheModem()
    {
        QFETCH(QString, profile);
        QFETCH(bool, withoutBands);
        QFETCH(QString, orderKey);
        QVERIFY(useModem(profile, true, withoutBands ? QStringList{QStringLiteral("AT#BND")} : QStringList())
                && registered());
        // The daemon shows no bands (mmcli leaves them out); the library
        // reads none.
        if (withoutBands)
            QCOMPARE(ModemManagerControl::modemState().value("band") + " "
                         + ModemManagerControl::modemState().value("lteBand"),
                     QStringLiteral("0 0"));
        HostRun host(profile);
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        auto* apply = host.find<QPushButton>("NetSettingUI_ButtonApply");
        QVERIFY(order && apply && order->isEnabled());
        QVERIFY2(choose(order, TestSupport::text(qPrintable(orderKey))), qPrintable(orderKey));
        // A failure message would be answered (and fail the test below).
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(apply, Qt::LeftButton);
        HostRun::settle();

        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
        QVERIFY(!apply->isEnabled());
        QTEST(m_modem->waitForCommand(QStringLiteral("AT+WS46=")), "written");
        QTEST(mmcliField(QStringLiteral("Modes"), QStringLiteral("current")), "modes");
        host.panel()->poll();
        QTEST(host.panel()->stateText("acqOrderCode"), "code");
    }

    // The modem answers the technology write with an error, or not at all
    // (the daemon gives up after its own time limit): the page shows its
    // failure message and the modem keeps its technologies.
    void failedWriteShowsTheFailure_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("ERROR") << "ERROR";
        QTest::newRow("no answer") << "stall";
    }

    void failedWriteShowsTheFailure()
    {
        QFETCH(QString, answer);
        QVERIFY(useModem(QStringLiteral("lte")) && registered());
        m_modem->control(QStringLiteral("FailNext"), {QStringLiteral("AT+WS46=2"), answer, 1});
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        QVERIFY(choose(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"),
                       TestSupport::text("IDS_ORDER_LTE_ONLY")));
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
        QVERIFY(TestSupport::waitFor([] { return !HostTestHooks::askedMessageBoxes().isEmpty(); }));
        QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_SAVE_FAILED"));
        QCOMPARE(m_modem->waitForCommand(QStringLiteral("AT+WS46=2")), QStringLiteral("AT+WS46=28"));
        QCOMPARE(m_modem->state(QStringLiteral("ws46")), QStringLiteral("25"));
        QCOMPARE(mmcliField(QStringLiteral("Modes"), QStringLiteral("current")),
                 QStringLiteral("allowed: 2g, 3g, 4g; preferred: none"));
    }

    // A band is #BND with the other settings kept; the daemon shows the
    // modem's new bands. The dialect sets GSM bands in pairs only: the
    // daemon refuses a single GSM band, the page says so and the modem
    // keeps its bands.
    void bandReachesTheModem_data()
    {
        QTest::addColumn<QString>("orderKey");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("bands");

        QTest::newRow("LTE band 1") << "IDS_ORDER_LTE_ONLY"
                                    << "LTE band 1"
                                    << "AT#BND=0,6,1"
                                    << "egsm, dcs, utran-1, utran-8, eutran-1";
        QTest::newRow("LTE band 3") << "IDS_ORDER_LTE_ONLY"
                                    << "LTE band 3"
                                    << "AT#BND=0,6,4"
                                    << "egsm, dcs, utran-1, utran-8, eutran-3";
        QTest::newRow("GSM 1800 alone") << "IDS_ORDER_2G_ONLY"
                                        << "GSM/GPRS/EDGE 1800"
                                        << "0,6,524357"
                                        << "egsm, dcs, utran-1, utran-8, eutran-1, eutran-3, eutran-7, eutran-20";
    }

    void bandReachesTheModem()
    {
        QFETCH(QString, orderKey);
        QFETCH(QString, band);
        QFETCH(QString, written);
        QVERIFY(useModem(QStringLiteral("lte")) && registered());
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        QVERIFY(choose(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"),
                       TestSupport::text(qPrintable(orderKey))));
        const QString offered = chooseBand(host, band);
        QVERIFY2(offered.isEmpty(), qPrintable(offered));
        const bool refused = !written.startsWith(QLatin1String("AT"));
        if (refused)
            HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
        HostRun::settle();
        if (refused) {
            QVERIFY(TestSupport::waitFor([] { return !HostTestHooks::askedMessageBoxes().isEmpty(); }));
            QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_SAVE_FAILED"));
            QCOMPARE(m_modem->state(QStringLiteral("bands")), written);
        } else {
            QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
            // The configuration's section for this model names its LTE
            // bands with their own masks (band n at bit n-1), as the
            // library does.
            QCOMPARE(m_modem->waitForCommand(QStringLiteral("AT#BND=")), written);
        }
        QTEST(mmcliField(QStringLiteral("Bands"), QStringLiteral("current")), "bands");
    }

    // The technologies go through, the band write that follows fails (the
    // modem answers ERROR, or nothing until the daemon gives up): the page
    // shows its failure message, and the library puts the technologies
    // back, so that the modem and the daemon have what they had.
    void failedBandWriteIsPutBack_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("ERROR") << "ERROR";
        QTest::newRow("no answer") << "stall";
    }

    void failedBandWriteIsPutBack()
    {
        QFETCH(QString, answer);
        QVERIFY(useModem(QStringLiteral("lte")) && registered());
        const QString bands = mmcliField(QStringLiteral("Bands"), QStringLiteral("current"));
        m_modem->control(QStringLiteral("FailNext"), {QStringLiteral("AT#BND="), answer, 1});
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        QVERIFY(choose(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"),
                       TestSupport::text("IDS_ORDER_LTE_ONLY")));
        const QString offered = chooseBand(host, QStringLiteral("LTE band 1"));
        QVERIFY2(offered.isEmpty(), qPrintable(offered));
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
        QVERIFY(TestSupport::waitFor([] { return !HostTestHooks::askedMessageBoxes().isEmpty(); }));
        QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_SAVE_FAILED"));
        // The modem got the new technologies, the band write, and its own
        // technologies back (after the daemon's answer, however late).
        QVERIFY(TestSupport::waitFor(
            [&] {
                return m_modem->state(QStringLiteral("ws46")) == QLatin1String("25")
                       && m_modem->received().contains(QStringLiteral("AT+WS46=25"));
            },
            60000));
        const QStringList received = m_modem->received();
        QVERIFY2(received.indexOf(QStringLiteral("AT+WS46=28")) < received.indexOf(QStringLiteral("AT#BND=0,6,1"))
                     && received.indexOf(QStringLiteral("AT#BND=0,6,1"))
                            < received.lastIndexOf(QStringLiteral("AT+WS46=25")),
                 qPrintable(received.join(QLatin1String(", "))));
        QTRY_COMPARE_WITH_TIMEOUT(mmcliField(QStringLiteral("Modes"), QStringLiteral("current")),
                                  QStringLiteral("allowed: 2g, 3g, 4g; preferred: none"),
                                  HangGuard::ms(HangGuard::kDefaultMs));
        QCOMPARE(mmcliField(QStringLiteral("Bands"), QStringLiteral("current")), bands);
        host.panel()->poll();
        QCOMPARE(host.panel()->stateText("acqOrderCode"), QStringLiteral("00"));
    }

    // A search is +COPS=?: the page lists each network once with its
    // status from the scan; a network that gives only a short name is
    // shown by it.
    void searchListsTheNetworks()
    {
        QVERIFY(useModem(profileWithNetwork(
            QJsonObject{{"code", "00204"}, {"short", "Quartz"}, {"long", ""}, {"act", 2}, {"status", 1}})));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        QTableWidget* table = search(host);
        QVERIFY(table);
        QCOMPARE(m_modem->waitForCommand(QStringLiteral("AT+COPS=?")), QStringLiteral("AT+COPS=?"));
        const QStringList names = columnTexts(table, 0);
        const QStringList statuses = columnTexts(table, 1);
        const int opal = rowNamed(table, QStringLiteral("Opal Telecom"));
        const int northwind = rowNamed(table, QStringLiteral("Northwind"));
        QVERIFY2(opal >= 0 && northwind >= 0 && rowNamed(table, QStringLiteral("Brightnet")) >= 0,
                 qPrintable(names.join(QLatin1String(", "))));
        QVERIFY2(names.contains(QStringLiteral("Quartz (3G)")), qPrintable(names.join(QLatin1String(", "))));
        QCOMPARE(statuses.value(opal), TestSupport::text("IDS_NETSTATUS_REGISTERED"));
        QCOMPARE(statuses.value(northwind), TestSupport::text("IDS_NETSTATUS_FORBIDDEN"));
    }

    // Manual registration: +COPS=1 with the code; the page reports the
    // outcome the network gave as soon as the modem has it.
    void manualRegistration_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("accessTechKnown");
        QTest::newRow("the network accepts") << false << true;
        // The daemon never learns the access technology: the modem is on
        // the chosen network all the same.
        QTest::newRow("access technology unknown") << false << false;
        QTest::newRow("the network refuses") << true << true;
    }

    void manualRegistration()
    {
        QFETCH(bool, refused);
        QFETCH(bool, accessTechKnown);
        // Neither #PSNT nor the registration reports (+CREG=2 and its
        // kin carry the technology) tell the daemon the access technology.
        const QStringList silent = {QStringLiteral("AT#PSNT?"), QStringLiteral("AT+CREG=2"),
                                    QStringLiteral("AT+CGREG=2"), QStringLiteral("AT+CEREG=2")};
        QVERIFY(useModem(QStringLiteral("lte"), true, accessTechKnown ? QStringList() : silent));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        QTableWidget* table = search(host);
        QVERIFY(table);
        const int brightnet = rowNamed(table, QStringLiteral("Brightnet"));
        QVERIFY(brightnet >= 0);
        if (refused) {
            m_modem->control(QStringLiteral("FailNext"),
                             {QStringLiteral("AT+COPS=1"), QStringLiteral("+CME ERROR: 32"), 1});
            HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
        }
        clickCell(table, brightnet);
        QElapsedTimer clock;
        clock.start();
        click(host.find<QPushButton>("NetSettingUI_ButtonRegiste"));
        QCOMPARE(m_modem->waitForCommand(QStringLiteral("AT+COPS=1")), QStringLiteral("AT+COPS=1,2,\"00102\""));
        if (refused) {
            QVERIFY(TestSupport::waitFor([] { return !HostTestHooks::askedMessageBoxes().isEmpty(); }, 20000));
            QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_REGISTER_FAILED"));
            QVERIFY2(clock.elapsed() < 20000, "the refusal is reported when the network gives it");
            QCOMPARE(m_modem->state(QStringLiteral("registered")), QStringLiteral("00101"));
            return;
        }
        QVERIFY(
            TestSupport::waitFor([&] { return infoText(host) == TestSupport::text("IDS_REGISTER_SUCCESS"); }, 20000));
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
        QCOMPARE(m_modem->state(QStringLiteral("registered")), QStringLiteral("00102"));
        QCOMPARE(mmcliField(QStringLiteral("3GPP"), QStringLiteral("operator id")), QStringLiteral("00102"));
        if (!accessTechKnown)
            QCOMPARE(mmcliField(QStringLiteral("Status"), QStringLiteral("access tech")), QString());
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("registeredCode").startsWith(QStringLiteral("00102 on ")),
                 qPrintable(host.panel()->stateText("registeredCode")));

        // Back to automatic: +COPS=0, the modem goes home.
        m_modem->clearReceived();
        click(host.find<QRadioButton>("NetSettingUI_RadioButtonAuto"));
        QCOMPARE(m_modem->waitForCommand(QStringLiteral("AT+COPS=0")), QStringLiteral("AT+COPS=0"));
        QVERIFY(TestSupport::waitFor(
            [&] { return m_modem->state(QStringLiteral("registered")) == QLatin1String("00101"); }));
        QVERIFY(TestSupport::waitFor([&] {
            return mmcliField(QStringLiteral("3GPP"), QStringLiteral("operator id")) == QLatin1String("00101");
        }));
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("registeredCode").endsWith(QStringLiteral("automatic")),
                 qPrintable(host.panel()->stateText("registeredCode")));
    }

    // The daemon stopping takes the modem away: the page is disabled; the
    // daemon back with the modem brings the page back.
    void daemonStopsAndReturns()
    {
        QVERIFY(useModem(QStringLiteral("wcdma")));
        HostRun host(QStringLiteral("wcdma"));
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->isEnabled());
        QVERIFY(CommonUtils::GetDeviceMgrPlugin()->IsDeviceAvailable());
        QVERIFY(CommonUtils::GetDeviceMgrPlugin()->IsPinReady());
        m_daemon->stop();
        QVERIFY(TestSupport::waitFor([&] { return !order->isEnabled(); }));
        host.panel()->poll();
        QCOMPARE(host.panel()->stateText("device"), QStringLiteral("ModemManager is not running"));
        // The host's device manager tells the page the same.
        QVERIFY(!CommonUtils::GetDeviceMgrPlugin()->IsDeviceAvailable());
        QVERIFY(!CommonUtils::GetDeviceMgrPlugin()->IsPinReady());

        QVERIFY2(m_daemon->start(), qPrintable(m_daemon->error()));
        QVERIFY2(!m_daemon->addModem(*m_modem).isEmpty(), qPrintable(m_daemon->error()));
        QVERIFY(TestSupport::waitFor([&] { return host.logContains(QStringLiteral("host -> plugin: 585")); }, 20000));
        QVERIFY(TestSupport::waitFor([&] {
            auto* again = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
            return again && again->isEnabled();
        }));
    }

    // A modem the daemon leaves disabled (nothing enabled it) shows as a
    // radio that is off: the page is disabled; enabled, the page works.
    void disabledModemIsARadioOff()
    {
        QVERIFY(useModem(QStringLiteral("lte"), false));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order);
        QVERIFY(!order->isEnabled());
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("simStatus").endsWith(QStringLiteral("radio off")),
                 qPrintable(host.panel()->stateText("simStatus")));

        QDBusMessage enable =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.ModemManager1"), m_path,
                                           QStringLiteral(MM_DBUS_INTERFACE_MODEM), QStringLiteral("Enable"));
        enable.setArguments({true});
        QCOMPARE(m_bus.connection().call(enable, QDBus::Block, 30000).type(), QDBusMessage::ReplyMessage);
        QVERIFY(TestSupport::waitFor(
            [&] {
                auto* again = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
                return again && again->isEnabled();
            },
            20000));
    }

    // The port drops: the daemon (with no udev to tell it the device went)
    // keeps the modem, but every call on it fails at once; a search
    // reports the failure when the daemon gives it.
    void portDropped()
    {
        QVERIFY(useModem(QStringLiteral("lte")));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        openRegistrationTab(host);
        m_modem->control(QStringLiteral("DropPort"));
        click(host.find<QRadioButton>("NetSettingUI_RadioButtonManual"));
        QElapsedTimer clock;
        clock.start();
        click(host.find<QPushButton>("NetSettingUI_ButtonRefresh"));
        QVERIFY(TestSupport::waitFor([&] { return !infoDialogOpen(host); }, 30000));
        QVERIFY2(clock.elapsed() < 30000, "the failed search ends the wait");
        auto* table = host.find<QTableWidget>("NetSettingUI_TableWidget");
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 0);
    }

    // Two modems: --modem 1 and the equipment identifier choose the second.
    void twoModems_data()
    {
        QTest::addColumn<bool>("byIndex");
        QTest::newRow("--modem 1") << true;
        QTest::newRow("by equipment identifier") << false;
    }

    void twoModems()
    {
        QFETCH(bool, byIndex);
        QVERIFY(useModem(QStringLiteral("lte")));
        SimulatedAtModem second(m_bus, 1);
        QVERIFY2(second.start(QStringLiteral("wcdma")), qPrintable(second.error()));
        qputenv("CONNMGR_MODEM", byIndex ? QByteArray("1") : second.imei().toLatin1());
        const int arrivals = ModemManagerControl::arrivals();
        const QString path = m_daemon->addModem(second);
        QVERIFY2(!path.isEmpty(), qPrintable(m_daemon->error()));
        QVERIFY(TestSupport::waitFor([&] {
            return ModemManagerControl::arrivals() > arrivals
                   && ModemManagerControl::modemState().value("device").contains(path);
        }));
        HostRun host(QStringLiteral("wcdma"));
        QVERIFY(host.started());
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("device").startsWith(QStringLiteral("KV-W210")),
                 qPrintable(host.panel()->stateText("device")));
        // The page works on the chosen modem.
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->isEnabled());
        QVERIFY(choose(order, TestSupport::text("IDS_ORDER_2G_ONLY")));
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
        HostRun::settle();
        QCOMPARE(second.waitForCommand(QStringLiteral("AT+WS46=1")), QStringLiteral("AT+WS46=12"));
        QCOMPARE(m_modem->state(QStringLiteral("ws46")), QStringLiteral("25"));
    }
};

QTEST_MAIN(TestEndToEndModemManagerDaemon)
#include "tst_end_to_end_mm_daemon.moc"
