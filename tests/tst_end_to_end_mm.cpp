// End to end on the ModemManager backend: the stand-in host with
// --device modemmanager loads the built plugin file, and the user works
// through the page's flows against the fake modem service on a private bus.
// What arrives is checked where a real modem would get it: the calls the
// service received and the simulated card behind the fake.
#include "FakeModemService.h"
#include "HostAppFixture.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "ModemManagerDBusTypes.h"
#include "ProcessGauge.h"
#include "korv_sdk.h"

#include <ModemManager.h>

#include <QCheckBox>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QTabWidget>
#include <QTimer>

using namespace HostAppFixture;

namespace
{
// A modem that comes and goes faster than any page can follow; the guard
// only catches a GUI thread that never catches up.
const int kFloodCycles = 1000;
const int kFloodGuardMs = 120000;
// What heap and resident memory may differ by once the flood is handled.
const qint64 kFloodHeapToleranceBytes = 512 * 1024;
const qint64 kFloodResidentToleranceBytes = 4 * 1024 * 1024;

// The longest time the GUI thread kept a 1 ms timer waiting.
class GuiGapMeter
{
public:
    GuiGapMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

int lineCount(const HostRun& host, const QString& text)
{
    int count = 0;
    for (const QString& line : host.panel()->logLines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// The dialog is looked up by its object name on every call, so a dialog that was deleted or not
// yet created counts as closed. A wait for it to close can therefore end before it has even
// opened, unless the wait also asks for a result, as the search below does with its table rows.
bool infoDialogOpen(const HostRun& host)
{
    QWidget* info = host.find<QWidget>(QStringLiteral("NetSettingUI_InfoDlg"));
    return info && info->isVisible();
}
}

class TestEndToEndModemManager : public QObject
{
    Q_OBJECT

    PrivateBus m_bus;
    // Owned here, and null until initTestCase() has the bus running. It is still null in
    // cleanupTestCase() when the run was skipped, where deleting it has no effect.
    FakeModemService* m_fake = nullptr;

    // The state comes as text in which strings keep their quotes and numbers are bare: a
    // registered code reads "\"00101\"", while a registration mode reads "0". Comparisons have to
    // be written accordingly.
    QString card(const char* key) const { return m_fake->state(QLatin1String(key)); }

    QVariantList lastArguments(const QString& member) const
    {
        return qdbus_cast<QVariantList>(
            m_fake->control(QStringLiteral("LastArguments"), {member}).arguments().value(0));
    }

    // The fake runs `profile`, as a modem that has just come up.
    bool useProfile(const QString& profile)
    {
        m_fake->control(QStringLiteral("ClearOverrides"));
        if (!m_fake->control(QStringLiteral("LoadProfile"), {profile}).arguments().value(0).toBool())
            return false;
        m_fake->setState(QStringLiteral("searchDelayMs"), QStringLiteral("50"));
        m_fake->setState(QStringLiteral("registerDelayMs"), QStringLiteral("50"));
        m_fake->control(QStringLiteral("SetRecreateDelay"), {100u});
        // The old modem may still answer until the backend hears it go:
        // wait for the new one's arrival.
        const int arrivals = ModemManagerControl::arrivals();
        m_fake->control(QStringLiteral("RecreateModem"));
        const QString model = card("deviceName").remove(QLatin1Char('"'));
        return TestSupport::waitFor([&] {
            return ModemManagerControl::arrivals() > arrivals
                   && ModemManagerControl::modemState().value("device").startsWith(model);
        });
    }

    // The modem leaves and comes back kFloodCycles times in a row, then
    // comes back as a new modem and registers. The GUI thread waits until
    // the backend has heard it all, so that whatever the flood leaves for
    // the page waits for it: the page reads the card once for each kind of
    // change, not once for each change. It ends on the new modem as it
    // showed the old one.
    void flood(HostRun& host, const QString& shown)
    {
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order);
        const QString oldModem = DeviceBackend::description();
        const QString arrival = QStringLiteral("host -> plugin: 585");
        const int arrivalsTold = lineCount(host, arrival);
        QElapsedTimer clock;
        clock.start();
        m_fake->control(QStringLiteral("Replug"), {uint(kFloodCycles)});
        m_fake->control(QStringLiteral("RecreateModem"));
        const auto newModemHeard = [&] {
            const QString modem = DeviceBackend::description();
            return modem != oldModem && !modem.endsWith(QLatin1String("no modem"))
                   && ModemManagerControl::modemState().value(QStringLiteral("srvStatus"))
                          == QString::number(KORV_SRV_STATUS_REGISTERED);
        };
        while (!newModemHeard() && clock.elapsed() < kFloodGuardMs)
            ModemManagerControl::settle();
        QVERIFY2(newModemHeard(), qPrintable(DeviceBackend::description()));
        QVERIFY(ModemManagerControl::settle());

        int refills = 0;
        connect(order->model(), &QAbstractItemModel::rowsInserted, order, [&refills] { ++refills; });
        const GuiGapMeter gaps;
        HostRun::settle();
        // The host tells the page of the new modem as well.
        QVERIFY(TestSupport::waitFor(
            [&] {
                auto* again = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
                return lineCount(host, arrival) > arrivalsTold && again && again->isEnabled();
            },
            kFloodGuardMs));
        HostRun::settle();
        qInfo("%d cycles handled in %lld ms, the GUI thread blocked for %lld ms at most, %d page refills", kFloodCycles,
              static_cast<long long>(clock.elapsed()), static_cast<long long>(gaps.longestMs()), refills);
        QVERIFY2(clock.elapsed() < kFloodGuardMs, "the page did not catch up");
        // Each kind of change once: the removal, the arrival, its service.
        QVERIFY(refills <= 3);
        order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->isEnabled());
        QCOMPARE(order->currentText(), shown);
    }

private slots:
    // The order matters: the bus must run before the fake can join it, and the backend is asked
    // for its kind after the environment variable is set. A failure or skip here keeps all test
    // functions from running.
    void initTestCase()
    {
        const QString reason = PrivateBus::unavailableReason();
        if (!reason.isEmpty())
            QSKIP(qPrintable(reason));
        // The plugin's traces would exceed the test's warning budget.
        QLoggingCategory::setFilterRules(QStringLiteral("connmgr.netsetting.debug=false"));
        QVERIFY2(m_bus.start(), qPrintable(m_bus.error()));
        // Qt D-Bus can carry custom structures inside variants only once their types are
        // registered, so this precedes any traffic with the fake.
        registerModemManagerDBusTypes();
        m_fake = new FakeModemService(m_bus);
        QVERIFY2(m_fake->start(QStringLiteral("lte")), qPrintable(m_fake->error()));
        qputenv("CONNMGR_DEVICE", "modemmanager");
        // Checked at once, so that no test goes on against a different backend and passes or fails
        // for the wrong reason.
        QCOMPARE(DeviceBackend::kind(), DeviceBackend::Kind::ModemManager);
    }

    void cleanupTestCase()
    {
        // Deleted by hand so that the fake goes while its bus still exists; m_bus is a member and
        // lives until the test object itself is destroyed.
        delete m_fake;
        m_fake = nullptr;
    }

    void init()
    {
        TestSupport::resetEnvironment();
        // A preceding row may have ended with the service off the bus, for instance when a check
        // failed between its leaving and its return.
        QVERIFY(m_fake->waitForService(true));
    }

    void cleanup() { QCOMPARE(CommonUtils::ThreadCount(), 0); }

    // The panel names the backend and leaves out what only a simulated
    // card can do.
    void panelShowsTheBackend()
    {
        QVERIFY(useProfile(QStringLiteral("lte")));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        host.panel()->poll();
        auto* backend = host.find<QLabel>("HostPanelBackend");
        QVERIFY(backend);
        QVERIFY2(backend->text().startsWith(
                     QStringLiteral("Device library: ModemManager: /org/freedesktop/ModemManager1/Modem/")),
                 qPrintable(backend->text()));
        QVERIFY(!host.find<QPushButton>("HostPanelPlug")->isVisibleTo(host.panel()));
        QVERIFY(!host.find<QComboBox>("HostPanelProfile")->isVisibleTo(host.panel()));
        QVERIFY(!host.find<QCheckBox>("HostPanelMultiMode")->isVisibleTo(host.panel()));
        QVERIFY(host.find<QPushButton>("HostPanelModeDone")->isVisibleTo(host.panel()));
        QVERIFY(host.panel()->stateText("device").startsWith(QStringLiteral("KV-L520 / KV_OPALTEL")));
    }

    // Applying a network type changes the service's current modes (and, for
    // a band, its current bands); the card behind it takes them. A modem
    // that reports no bands (as the service reports many real modems) takes
    // the network type all the same.
    void networkTypeReachesTheModem_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("withoutBands");
        QTest::addColumn<QString>("orderKey");
        QTest::addColumn<QString>("code");
        QTest::addColumn<uint>("allowed");
        QTest::addColumn<uint>("preferred");

        QTest::newRow("lte: LTE only") << "lte" << false << "IDS_ORDER_LTE_ONLY"
                                       << "03" << uint(MM_MODEM_MODE_4G) << uint(MM_MODEM_MODE_NONE);
        QTest::newRow("lte: 3G preferred")
            << "lte" << false << "IDS_ORDER_3G_PREFERRED"
            << "0201" << uint(MM_MODEM_MODE_2G | MM_MODEM_MODE_3G) << uint(MM_MODEM_MODE_3G);
        QTest::newRow("wcdma: 2G preferred")
            << "wcdma" << false << "IDS_ORDER_2G_PREFERRED"
            << "0102" << uint(MM_MODEM_MODE_2G | MM_MODEM_MODE_3G) << uint(MM_MODEM_MODE_2G);
        QTest::newRow("lte without bands: 3G only") << "lte" << true << "IDS_ORDER_3G_ONLY"
                                                    << "02" << uint(MM_MODEM_MODE_3G) << uint(MM_MODEM_MODE_NONE);
    }

    void networkTypeReachesTheModem()
    {
        QFETCH(QString, profile);
        QFETCH(bool, withoutBands);
        QFETCH(QString, orderKey);
        QFETCH(QString, code);
        QVERIFY(useProfile(profile));
        if (withoutBands) {
            m_fake->setState(QStringLiteral("bands"), QStringLiteral("[]"));
            m_fake->setState(QStringLiteral("lteBands"), QStringLiteral("[]"));
            QVERIFY(TestSupport::waitFor([] {
                const QMap<QString, QString> state = ModemManagerControl::modemState();
                return state.value("band") == QLatin1String("0") && state.value("lteBand") == QLatin1String("0");
            }));
        }
        const uint bandWrites = m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("SetCurrentBands")})
                                    .arguments()
                                    .value(0)
                                    .toUInt();
        HostRun host(profile);
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        auto* apply = host.find<QPushButton>("NetSettingUI_ButtonApply");
        QVERIFY(order && apply);
        QVERIFY(order->isEnabled());
        QVERIFY2(choose(order, TestSupport::text(qPrintable(orderKey))), qPrintable(orderKey));
        // A failure message would be answered (and fail the test below).
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(apply, Qt::LeftButton);
        HostRun::settle();

        MmModes sent;
        lastArguments(QStringLiteral("SetCurrentModes")).value(0).value<QDBusArgument>() >> sent;
        QTEST(sent.allowed, "allowed");
        QTEST(sent.preferred, "preferred");
        QCOMPARE(card("acqOrderCode"), QStringLiteral("\"%1\"").arg(code));
        QVERIFY(!apply->isEnabled());
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
        // Only the network type changed: the bands were kept.
        QCOMPARE(m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("SetCurrentBands")})
                     .arguments()
                     .value(0)
                     .toUInt(),
                 bandWrites);
        host.panel()->poll();
        QCOMPARE(host.panel()->stateText("acqOrderCode"), code);
    }

    // A change the service refuses (authorisation), never answers (the
    // service vanishing mid-call) or takes and then answers with an error:
    // the page shows its failure message, the modem keeps what it had (what
    // it took is put back) and the page works on.
    void refusedChangeShowsTheFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not authorised") << "Unauthorized"
                                        << "not authorised to change the modem";
        QTest::newRow("service vanishes") << "vanish"
                                          << "SetCurrentModes failed";
        QTest::newRow("taken, then an error") << "ApplyThenFail"
                                              << "the failed SetNetConfigurationEx was put back";
    }

    void refusedChangeShowsTheFailure()
    {
        QFETCH(QString, fault);
        QVERIFY(useProfile(QStringLiteral("lte")));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        auto* apply = host.find<QPushButton>("NetSettingUI_ButtonApply");
        QVERIFY(order && apply);
        if (fault == QLatin1String("vanish"))
            m_fake->control(QStringLiteral("VanishOnCall"), {QStringLiteral("SetCurrentModes"), 200u});
        else if (fault == QLatin1String("ApplyThenFail"))
            m_fake->control(fault, {QStringLiteral("SetCurrentModes"), 1});
        else
            m_fake->control(QStringLiteral("FailMethod"), {QStringLiteral("SetCurrentModes"),
                                                           QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized"),
                                                           QStringLiteral("polkit said no"), 1});
        QVERIFY(choose(order, TestSupport::text("IDS_ORDER_LTE_ONLY")));
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(apply, Qt::LeftButton);
        HostRun::settle();
        const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, TestSupport::text("IDS_SAVE_FAILED"));
        QVERIFY(m_fake->waitForService(true));
        QCOMPARE(card("acqOrderCode"), QStringLiteral("\"00\""));
        // The service that left took the modem with it: the page is
        // disabled meanwhile and back when the modem is.
        QVERIFY(TestSupport::waitFor([&] {
            auto* again = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
            return again && again->isEnabled();
        }));
        // The library reads what the modem has.
        host.panel()->poll();
        QCOMPARE(host.panel()->stateText("acqOrderCode"), QStringLiteral("00"));
    }

    // Chooses a band by a part of its displayed name and checks that the service is sent the
    // matching ModemManager band: the entry containing "1800" must arrive as MM_MODEM_BAND_DCS,
    // which is GSM 1800.
    void bandReachesTheModem()
    {
        QVERIFY(useProfile(QStringLiteral("wcdma")));
        HostRun host(QStringLiteral("wcdma"));
        QVERIFY(host.started());
        auto* band = host.find<QComboBox>("NetSettingUI_ComboBoxBandSelect");
        QVERIFY(band && band->isEnabled());
        int gsm1800 = -1;
        for (int i = 0; i < band->count(); ++i)
            if (band->itemText(i).contains(QLatin1String("1800")))
                gsm1800 = i;
        // Without a match the index would stay at -1, and selecting that would clear the combo box
        // instead of choosing a band.
        QVERIFY2(gsm1800 >= 0, "the modem's own band names are offered");
        band->setCurrentIndex(gsm1800);
        HostRun::settle();
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
        HostRun::settle();
        MmUintList bands;
        lastArguments(QStringLiteral("SetCurrentBands")).value(0).value<QDBusArgument>() >> bands;
        // The whole list is compared, so a request that carries further bands beside the chosen
        // one fails too.
        QCOMPARE(bands, MmUintList{MM_MODEM_BAND_DCS});
        QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    }

    // A search lists the service's networks; a manual registration calls
    // Register with the code and ends as the service decides.
    void searchAndManualRegistration_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("the service registers") << false;
        QTest::newRow("the service refuses") << true;
    }

    void searchAndManualRegistration()
    {
        QFETCH(bool, refused);
        QVERIFY(useProfile(QStringLiteral("lte")));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        auto* tabs = host.find<QTabWidget>("NetSettingUI_TabWidget");
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        HostRun::settle();
        click(host.find<QRadioButton>("NetSettingUI_RadioButtonManual"));
        click(host.find<QPushButton>("NetSettingUI_ButtonRefresh"));
        auto* table = host.find<QTableWidget>("NetSettingUI_TableWidget");
        QVERIFY(table);
        QVERIFY(TestSupport::waitFor([&] { return table->rowCount() > 0 && !infoDialogOpen(host); }));
        int brightnet = -1;
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text().contains(QLatin1String("Brightnet")))
                brightnet = row;
        QVERIFY2(brightnet >= 0, "the service's networks are listed");
        // The registered network shows as such, whatever order the service
        // lists the scan in.
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text().startsWith(QLatin1String("Opal Telecom")))
                QCOMPARE(table->item(row, 1)->text(), TestSupport::text("IDS_NETSTATUS_REGISTERED"));
        QVERIFY(
            m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("Scan")}).arguments().value(0).toUInt()
            > 0);

        if (refused) {
            m_fake->control(QStringLiteral("FailMethod"),
                            {QStringLiteral("Register"), QStringLiteral(MM_CORE_ERROR_DBUS_PREFIX ".Failed"),
                             QStringLiteral("network refused"), 1});
            QTest::ignoreMessage(QtWarningMsg,
                                 "device library: registration on \"00102\" failed: " MM_CORE_ERROR_DBUS_PREFIX
                                 ".Failed: network refused");
            // Cancel at the question: stay on the failed attempt.
            HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
        }
        clickCell(table, brightnet);
        auto* registerButton = host.find<QPushButton>("NetSettingUI_ButtonRegiste");
        QVERIFY(registerButton->isEnabled());
        QElapsedTimer clock;
        clock.start();
        click(registerButton);
        QVERIFY(
            TestSupport::waitFor([&] { return lastArguments(QStringLiteral("Register")) == QVariantList{"00102"}; }));
        if (refused) {
            // The refusal is the failed selection: reported as soon as the
            // service answers, long before the page's own time limit; the
            // modem stays where it was.
            QVERIFY(TestSupport::waitFor([] { return !HostTestHooks::askedMessageBoxes().isEmpty(); }, 20000));
            QVERIFY2(clock.elapsed() < 20000, "the refusal ends the wait");
            // The card's customisation offers automatic registration then.
            QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_REGISTER_FAILED_TO_AUTO"));
            QCOMPARE(card("registeredCode"), QStringLiteral("\"00101\""));
            return;
        }
        QVERIFY(TestSupport::waitFor([&] { return card("registeredCode") == QLatin1String("\"00102\""); }));
        QVERIFY(TestSupport::waitFor([&] {
            auto* info = host.find<QLabel>("NetSettingUI_InfoLabel");
            return info && info->text() == TestSupport::text("IDS_REGISTER_SUCCESS");
        }));
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("registeredCode").startsWith(QStringLiteral("00102 on ")),
                 qPrintable(host.panel()->stateText("registeredCode")));
        QVERIFY(host.panel()->stateText("registeredCode").endsWith(QStringLiteral("manual")));

        // Back to automatic: Register with no code, the modem's home network.
        click(host.find<QRadioButton>("NetSettingUI_RadioButtonAuto"));
        QVERIFY(TestSupport::waitFor([&] { return lastArguments(QStringLiteral("Register")) == QVariantList{""}; }));
        QVERIFY(TestSupport::waitFor([&] { return card("registeredCode") == QLatin1String("\"00101\""); }));
        QCOMPARE(card("regMode"), QStringLiteral("0"));
        host.panel()->poll();
        QVERIFY2(host.panel()->stateText("registeredCode").endsWith(QStringLiteral("automatic")),
                 qPrintable(host.panel()->stateText("registeredCode")));
    }

    void cdmaPreferredMode()
    {
        QVERIFY(useProfile(QStringLiteral("cdma")));
        HostRun host(QStringLiteral("cdma"));
        QVERIFY(host.started());
        auto* evdo = host.find<QRadioButton>("NetSettingUI_RadioBtnEvdo");
        auto* apply = host.find<QPushButton>("NetSettingUI_ButtonCdmaApply");
        QVERIFY(evdo && apply);
        // Confirms the starting point, so that clicking EVDO is a real change and Apply has
        // something to send.
        QVERIFY(host.find<QRadioButton>("NetSettingUI_RadioBtnHybrid")->isChecked());
        click(evdo);
        QTest::mouseClick(apply, Qt::LeftButton);
        HostRun::settle();
        QCOMPARE(card("cdmaPrefMode"), QStringLiteral("4"));
        MmModes sent;
        lastArguments(QStringLiteral("SetCurrentModes")).value(0).value<QDBusArgument>() >> sent;
        QCOMPARE(sent.allowed, uint(MM_MODEM_MODE_3G));
        QVERIFY(!apply->isEnabled());
    }

    // A mode of another capability: SetCurrentCapabilities, the modem
    // restarts, the panel sends 4101 when it is back and the page ends its
    // wait early.
    void multiModeSwitch()
    {
        QVERIFY(useProfile(QStringLiteral("multimode")));
        HostRun host(QStringLiteral("multimode"));
        QVERIFY(host.started());
        auto* cdma = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet2");
        auto* apply = host.find<QPushButton>("NetSettingUI_ButtonMultiApply");
        QVERIFY(cdma && apply);
        click(cdma);
        QVERIFY(apply->isEnabled());
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(apply, Qt::LeftButton);
        QVERIFY(TestSupport::waitFor([&] { return card("currentMode") == QLatin1String("2"); }));
        QCOMPARE(lastArguments(QStringLiteral("SetCurrentCapabilities")).value(0).toUInt(),
                 uint(MM_MODEM_CAPABILITY_CDMA_EVDO));
        QVERIFY(TestSupport::waitFor([&] { return host.logContains(QStringLiteral("host -> plugin: 4101")); }));
        QVERIFY(TestSupport::waitFor([&] { return !infoDialogOpen(host); }));
        QVERIFY2(clock.elapsed() < kModeChangeWaitMs, "the modem's return ended the wait early");
        // The page is built again for the returned modem: its buttons too.
        QVERIFY(TestSupport::waitFor([&] {
            auto* again = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet2");
            return again && again->isChecked();
        }));

        // In CDMA mode the advanced dialog offers the CDMA modes: EVDO only
        // is SetCurrentModes with 3G, read back as "07", and the mode stays
        // CDMA.
        auto* advanced = host.find<QPushButton>("NetSettingUI_ButtonAdvance");
        QVERIFY(advanced && advanced->isEnabled());
        QTest::mouseClick(advanced, Qt::LeftButton);
        HostRun::settle();
        auto* dialog = host.find<QDialog>("NetSettingAdvancedSettingDlg_DialogAdvanceSetting");
        QVERIFY(dialog && dialog->isVisible());
        auto* evdo = dialog->findChild<QRadioButton*>("NetSettingUI_RadioBtnEvdo");
        QVERIFY(evdo);
        click(evdo);
        const uint capabilityChanges =
            m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("SetCurrentCapabilities")})
                .arguments()
                .value(0)
                .toUInt();
        QTest::mouseClick(dialog->findChild<QPushButton*>("NetSettingUI_ButtonAdvancedOk"), Qt::LeftButton);
        HostRun::settle();
        // The fake keeps a CDMA modem's modes as the card's CDMA mode.
        QVERIFY(TestSupport::waitFor([&] { return card("cdmaPrefMode") == QLatin1String("4"); }));
        host.panel()->poll();
        QCOMPARE(host.panel()->stateText("acqOrderCode"), QStringLiteral("07"));
        MmModes sent;
        lastArguments(QStringLiteral("SetCurrentModes")).value(0).value<QDBusArgument>() >> sent;
        QCOMPARE(sent.allowed, uint(MM_MODEM_MODE_3G));
        QCOMPARE(card("currentMode"), QStringLiteral("2"));
        QCOMPARE(m_fake->control(QStringLiteral("MethodCallCount"), {QStringLiteral("SetCurrentCapabilities")})
                     .arguments()
                     .value(0)
                     .toUInt(),
                 capabilityChanges);
    }

    // The daemon re-probes a modem whose capabilities changed: the object
    // goes (after announcing its new capabilities) and a new one comes
    // back seconds later. 4101 goes out only once the new modem is there,
    // and the page is built from it.
    void multiModeSwitchWaitsForTheNewModem()
    {
        QVERIFY(useProfile(QStringLiteral("multimode")));
        m_fake->control(QStringLiteral("SetRecreateDelay"), {3000u});
        HostRun host(QStringLiteral("multimode"));
        QVERIFY(host.started());
        const QString before = ModemManagerControl::modemState().value("device");
        auto* cdma = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet2");
        QVERIFY(cdma);
        click(cdma);
        HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
        QTest::mouseClick(host.find<QPushButton>("NetSettingUI_ButtonMultiApply"), Qt::LeftButton);
        QString deviceAt4101;
        QVERIFY(TestSupport::waitFor(
            [&] {
                host.panel()->poll();
                if (!host.logContains(QStringLiteral("host -> plugin: 4101")))
                    return false;
                deviceAt4101 = ModemManagerControl::modemState().value("device");
                return true;
            },
            10000));
        QVERIFY2(deviceAt4101.contains(QLatin1String(MM_DBUS_MODEM_PREFIX)) && deviceAt4101 != before,
                 qPrintable(deviceAt4101));
        QVERIFY(host.dialog()->isPluginEntryVisible());
        QVERIFY(TestSupport::waitFor([&] {
            auto* again = host.find<QRadioButton>("NetSettingUI_RadioBtnMultiNet2");
            return again && again->isChecked() && again->isEnabled();
        }));
        QVERIFY(host.dialog()->isPluginEntryVisible());
    }

    // Removing the modem disables the page; the service leaving and coming
    // back brings the modem and the page back.
    void removalAndServiceRestart_data()
    {
        QTest::addColumn<bool>("serviceRestarts");
        QTest::newRow("modem removed") << false;
        QTest::newRow("service restarts") << true;
    }

    void removalAndServiceRestart()
    {
        QFETCH(bool, serviceRestarts);
        QVERIFY(useProfile(QStringLiteral("wcdma")));
        HostRun host(QStringLiteral("wcdma"));
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->isEnabled());
        if (serviceRestarts)
            m_fake->control(QStringLiteral("LeaveBus"), {0u});
        else
            m_fake->control(QStringLiteral("Plug"), {false});
        QVERIFY(TestSupport::waitFor([&] { return !order->isEnabled(); }));
        host.panel()->poll();
        // The panel says why there is no modem.
        QCOMPARE(host.panel()->stateText("device"),
                 serviceRestarts ? QStringLiteral("ModemManager is not running") : QStringLiteral("no modem"));

        if (serviceRestarts)
            m_fake->control(QStringLiteral("ReturnToBus"));
        else
            m_fake->control(QStringLiteral("Plug"), {true});
        QVERIFY(TestSupport::waitFor([&] { return host.logContains(QStringLiteral("host -> plugin: 585")); }));
        QVERIFY(TestSupport::waitFor([&] {
            auto* again = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
            return again && again->isEnabled();
        }));
    }

    // A modem that comes and goes a thousand times as fast as the service
    // can tell, twice: the page catches up each time, and the memory the
    // floods took comes back.
    void arrivalsAndRemovalsFold()
    {
        QVERIFY(useProfile(QStringLiteral("lte")));
        HostRun host(QStringLiteral("lte"));
        QVERIFY(host.started());
        auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        QVERIFY(order && order->isEnabled());
        const QString shown = order->currentText();
        const ProcessGauge before = ProcessGauge::read();
        flood(host, shown);
        if (QTest::currentTestFailed())
            return;
        const ProcessGauge first = ProcessGauge::read();
        flood(host, shown);
        if (QTest::currentTestFailed())
            return;
        const ProcessGauge second = ProcessGauge::read();
        qInfo("before: %s; after one flood: %s; after two: %s", qPrintable(before.describe()),
              qPrintable(first.describe()), qPrintable(second.describe()));
        QVERIFY2(first.heapBytes - before.heapBytes < kFloodHeapToleranceBytes, qPrintable(first.describe()));
        QVERIFY2(second.heapBytes - before.heapBytes < kFloodHeapToleranceBytes, qPrintable(second.describe()));
        // The allocator keeps the pages the first flood's messages took for
        // the next one; a second flood adds none.
        if (ProcessGauge::residentMemoryIsMeaningful())
            QVERIFY2(second.residentBytes - first.residentBytes < kFloodResidentToleranceBytes,
                     qPrintable(second.describe()));
    }
};

// Supplies main() with a QApplication, which the host's widgets need.
QTEST_MAIN(TestEndToEndModemManager)
#include "tst_end_to_end_mm.moc"
