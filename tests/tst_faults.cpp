// Every device-library function the page uses fails, on every call, while a
// person builds the page, applies a choice, searches for networks or
// registers on one, on every card kind. Each row is compared with the same
// steps on a card that does not fail: the page must not crash or hang, must
// not claim a success that did not happen, and must leave on the card only
// what the person asked for (or what was there), and hand everything back.
#include "MultiModeFixture.h"
#include "NetConfigWrites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTableWidget>

#include <cstring>

namespace
{
// Every function of the library the page calls. Unregistering the callbacks
// happens only when the page is torn down, which is not one of the steps;
// the card-lock and connection queries are the logic's, no page step asks
// them.
const QStringList kFunctions = {"KORV_DevSrv_GetDevStatus",
                                "KORV_DevSrv_GetSimStatus",
                                "KORV_DevSrv_GetRFSwitch",
                                "KORV_DevSrv_GetProductType",
                                "KORV_DevSrv_GetMultiModeCardStatus",
                                "KORV_DevSrv_GetDeviceName",
                                "KORV_DevSrv_GetCustomizeName",
                                "KORV_DevSrv_RegisterDevInitEventCallback",
                                "KORV_DevSrv_RegisterDevMgrCallback",
                                "KORV_NetSrv_RegisterNetSrvEvent",
                                "KORV_NetSrv_GetNetConfigurationEx",
                                "KORV_NetSrv_SetNetConfigurationEx",
                                "KORV_NetSrv_GetBandListAndOrderEx",
                                "KORV_NetSrv_ReleaseBandListEx",
                                "KORV_NetSrv_GetCDMAPrefMod",
                                "KORV_NetSrv_SetCDMAPrefMod",
                                "KORV_NetSrv_GetPLMNList",
                                "KORV_NetSrv_SelectCurPlmn",
                                "KORV_NetSrv_GetCurPlmn",
                                "KORV_NetSrv_GetPnnList",
                                "KORV_NetSrv_ReleasePnnList",
                                "KORV_NetSrv_GetSrvStatus",
                                "KORV_SetSettings"};

const QStringList kProfiles = {"wcdma", "lte", "tdscdma", "cdma", "multimode"};

// Each card starts on an order of its page's table other than its profile's,
// so that a write nobody asked for changes what the card holds.
const QMap<QString, QString> kStartOrders = {
    {"wcdma", "0102"}, {"lte", "030201"}, {"tdscdma", "0102"}, {"cdma", "07"}, {"multimode", "0201"}};

enum class Step
{
    Build,
    Apply,
    Search,
    Register
};
const QList<Step> kSteps = {Step::Build, Step::Apply, Step::Search, Step::Register};

QString stepName(Step step)
{
    switch (step) {
    case Step::Build:
        return QStringLiteral("build");
    case Step::Apply:
        return QStringLiteral("apply");
    case Step::Search:
        return QStringLiteral("search");
    case Step::Register:
        return QStringLiteral("register");
    }
    return QString();
}

// Texts that tell a person an operation failed, and the one that tells a
// registration succeeded.
const QStringList kFailureKeys = {"IDS_SAVE_FAILED",
                                  "IDS_REGISTER_FAILED",
                                  "IDS_REGISTER_FAILED_TO_AUTO",
                                  "IDS_REGISTER_FAILED_TO_EXIT",
                                  "IDS_REGISTER_TIMEOUT",
                                  "IDS_MULTINET_CHANGENETMODE_FAILED"};
const QString kSuccessKey = QStringLiteral("IDS_REGISTER_SUCCESS");

// No step waits longer than this for the page; a step that needs longer hangs.
const int kStepLimitMs = HangGuard::kDefaultMs;

// What the card holds that the page can change, one entry per part; read
// once no fault is set any more and the page's calls are counted.
QMap<QString, QVariant> cardState()
{
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    const bool read = KORV_NetSrv_GetNetConfigurationEx(&record) == 0;
    QMap<QString, QVariant> state;
    state["network configuration"] =
        read ? QByteArray(reinterpret_cast<const char*>(&record), sizeof record) : QByteArray("unreadable");
    for (const char* key : {"cdmaPrefMode", "registeredCode", "regMode", "currentMode"})
        state[key] = SimCard::get(key);
    state["setting AUTODIALONSTART"] = CommonUtils::GetSettings("AUTODIALONSTART", "enable");
    state["setting IMSIROAM"] = CommonUtils::GetSettings("IMSIROAM", "enable");
    return state;
}

// The parts of a network configuration the page never chooses: the two
// opaque words and the two opaque blocks.
QByteArray opaqueParts(const QByteArray& record)
{
    if (record.size() != int(sizeof(_KORV_ST_NETCONFIGURATIONEX)))
        return QByteArray();
    const int words = int(offsetof(_KORV_ST_NETCONFIGURATIONEX, ulParam1));
    const int blocks = int(offsetof(_KORV_ST_NETCONFIGURATIONEX, aucReserved1));
    return record.mid(words, 8) + record.mid(blocks);
}

// The shipped configuration with networks named from the SIM's list, so the
// page reads that list too.
QString configNamingFromSim()
{
    QFile shipped(QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(shipped.readAll())
        .replace(QStringLiteral("<item name=\"PNN\" value=\"0\"/>"),
                 QStringLiteral("<item name=\"PNN\" value=\"1\"/>"));
}

// Three visible networks; the card is registered on "00101" (3G). A
// `reference` run is what every other run is held against.
void setUpCard(const QString& profile, bool reference)
{
    if (profile == QLatin1String("multimode")) {
        MultiModeFixture::useDefaultCard();
    } else {
        TestSupport::resetEnvironment(profile);
        TestSupport::usePluginConfig(configNamingFromSim());
    }
    // Both check boxes of the network type tab are offered.
    CommonUtils::SetSettings("AUTODIALONSTART", "checkbox", "1");
    CommonUtils::SetSettings("ROAMINGCHECK", "enable", "1");
    const auto network = [](const char* code, const char* name, int act, int status) {
        return QVariantMap{{"code", code}, {"short", name}, {"long", name}, {"act", act}, {"status", status}};
    };
    SimCard::set("networks", QVariantList{network("00102", "Brightnet", KORV_ACT_GSM, KORV_PLMN_STATUS_AVAILABLE),
                                          network("00101", "Opal Telecom", KORV_ACT_UTRAN, KORV_PLMN_STATUS_CURRENT),
                                          network("99901", "Northwind", KORV_ACT_EUTRAN, KORV_PLMN_STATUS_AVAILABLE)});
    SimCard::set("homeNetwork", "00101");
    SimCard::set("registeredCode", "00101");
    SimCard::set("registeredAct", KORV_ACT_UTRAN);
    SimCard::set("regMode", 0);
    SimCard::set("srvStatus", KORV_SRV_STATUS_REGISTERED);
    SimCard::set("acqOrderCode", kStartOrders.value(profile));
    SimCard::set("searchDelayMs", 20);
    SimCard::set("registerDelayMs", 20);
    // Result texts close sooner than the shared test timings have it. A
    // search or registration the card never answers is given up after a
    // second (those rows are most of the test's time), still far beyond the
    // card's 20 ms on a loaded machine, whose late look would otherwise end
    // in an empty list or a failed attempt and a way back; the card of a
    // reference run always answers, so its page may take as long as it
    // needs.
    const int limitMs = reference ? HangGuard::kLongWaitMs : 1000;
    NetSettingTimings& timings = NetSettingTimings::current();
    timings.registerPollMs = 10;
    timings.registerLimitMs = limitMs;
    timings.searchDialogMs = limitMs;
    timings.resultDialogMs = 40;
}

// What one run of a step left.
struct Outcome
{
    bool performed = false; // the step's widgets were there
    bool finished = false;  // the page came to rest within kStepLimitMs
    qint64 elapsedMs = 0;
    QMap<QString, QVariant> before;
    QMap<QString, QVariant> after;
    QMap<QString, int> calls;
    QSet<QString> shownKeys;
    bool applyStillOffered = false;
    int checkedMode = -1;
    int requestedMode = -1;
    int rows = 0;
    QByteArray lastWrite;
};

// Runs one step on a page of `profile` with `failing` failing during the
// step ("" for none), on its first `failures` calls (-1: on every call), and
// tears the page down again.
class StepRun
{
public:
    StepRun(const QString& profile, Step step, const QString& failing, int failures = -1)
        : m_profile(profile),
          m_step(step)
    {
        setUpCard(profile, failing.isEmpty());
        m_sampler.setInterval(1);
        QObject::connect(&m_sampler, &QTimer::timeout, [this] { sampleInfoText(); });
        if (step != Step::Build && !prepare())
            return;
        m_outcome.before = cardState();
        SimCard::resetCallCounts();
        HostTestHooks::clearAskedMessageBoxes();
        // The person answers every question with its first button: yes,
        // save, change the mode, go back to the previous network.
        HostTestHooks::queueMessageBoxAnswers(QVector<int>(8, HOST_MSGBOX_FIRST).toList());
        if (!failing.isEmpty())
            SimCard::failNext(failing, failures);
        m_sampler.start();
        QElapsedTimer clock;
        clock.start();
        m_outcome.performed = act();
        m_outcome.finished = m_outcome.performed && waitUntilAtRest(clock);
        m_outcome.elapsedMs = clock.elapsed();
        m_sampler.stop();
        if (!failing.isEmpty())
            SimCard::failNext(failing, 0);
        for (const QString& function : kFunctions)
            m_outcome.calls[function] = SimCard::callCount(function);
        m_outcome.lastWrite = SimCard::lastRecord("SetNetConfigurationEx");
        collectShownTexts();
        collectPageState();
        m_outcome.after = cardState();
        HostTestHooks::clearMessageBoxAnswers();
        m_harness.tearDown();
    }

    const Outcome& outcome() const { return m_outcome; }

private:
    bool multiMode() const { return m_profile == QLatin1String("multimode"); }

    // Opens the page without faults and brings it to where the step starts.
    bool prepare()
    {
        if (!m_harness.open())
            return false;
        if (m_step == Step::Apply)
            return true;
        if (!showRegistrationTab())
            return false;
        return m_step == Step::Search || search();
    }

    bool showRegistrationTab()
    {
        QTabWidget* tabs = nullptr;
        if (multiMode()) {
            QPushButton* advanced = MultiModeFixture::advancedButton(m_harness);
            if (!advanced || !advanced->isEnabled())
                return false;
            QTest::mouseClick(advanced, Qt::LeftButton);
            PageHarness::settle();
            tabs = Access::advancedTabs(m_harness.service());
        } else {
            tabs = m_harness.find<QTabWidget>("NetSettingUI_TabWidget");
        }
        QWidget* tab = m_harness.find<QWidget>("NetSettingUI_WidgetRegistrationTab");
        if (!tabs || !tab || tabs->indexOf(tab) < 0)
            return false;
        tabs->setCurrentIndex(tabs->indexOf(tab));
        PageHarness::settle();
        return true;
    }

    QTableWidget* table() const { return m_harness.find<QTableWidget>("NetSettingUI_TableWidget"); }

    bool search()
    {
        auto* manual = m_harness.find<QRadioButton>("NetSettingUI_RadioButtonManual");
        auto* refresh = m_harness.find<QPushButton>("NetSettingUI_ButtonRefresh");
        if (!manual || !refresh || !table())
            return false;
        if (!manual->isChecked())
            PageHarness::click(manual);
        if (!refresh->isEnabled())
            return false;
        PageHarness::click(refresh);
        QElapsedTimer clock;
        clock.start();
        return waitUntilAtRest(clock) && table()->rowCount() > 0;
    }

    // The person's action of the step.
    bool act()
    {
        switch (m_step) {
        case Step::Build:
            return m_harness.open();
        case Step::Apply:
            return applyChoice();
        case Step::Search:
            return search() || table();
        case Step::Register:
            return registerOnOtherNetwork();
        }
        return false;
    }

    bool applyChoice()
    {
        if (multiMode())
            return applyMode();
        if (auto* apply = m_harness.find<QPushButton>("NetSettingUI_ButtonCdmaApply"))
            return applyCdmaMode(apply);
        auto* order = m_harness.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
        auto* apply = m_harness.find<QPushButton>("NetSettingUI_ButtonApply");
        if (!order || !apply || order->count() < 2)
            return false;
        order->setCurrentIndex((order->currentIndex() + 1) % order->count());
        for (const char* name : {"NetSettingUI_CheckBoxDialup", "NetSettingUI_CheckBoxRoaming"}) {
            auto* box = m_harness.find<QCheckBox>(name);
            if (box && !box->isHidden())
                PageHarness::click(box);
        }
        QTest::mouseClick(apply, Qt::LeftButton);
        return true;
    }

    bool applyCdmaMode(QPushButton* apply)
    {
        for (const char* name :
             {"NetSettingUI_RadioBtnCdma", "NetSettingUI_RadioBtnEvdo", "NetSettingUI_RadioBtnHybrid"}) {
            auto* radio = m_harness.find<QRadioButton>(name);
            if (radio && !radio->isChecked()) {
                PageHarness::click(radio);
                QTest::mouseClick(apply, Qt::LeftButton);
                return true;
            }
        }
        return false;
    }

    bool applyMode()
    {
        const QList<int> checked = MultiModeFixture::checkedModes(m_harness);
        for (int mode : MultiModeFixture::shownModes(m_harness)) {
            if (checked.contains(mode))
                continue;
            m_outcome.requestedMode = mode;
            PageHarness::click(MultiModeFixture::radio(m_harness, mode));
            QTest::mouseClick(MultiModeFixture::applyButton(m_harness), Qt::LeftButton);
            return true;
        }
        return false;
    }

    // Chooses the first available network (the card is registered on another).
    bool registerOnOtherNetwork()
    {
        auto* button = m_harness.find<QPushButton>("NetSettingUI_ButtonRegiste");
        QTableWidget* rows = table();
        if (!button || !rows)
            return false;
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (!rows->item(row, 0) || !rows->item(row, 1)
                || rows->item(row, 1)->text() != TestSupport::text("IDS_NETSTATUS_ENABLE"))
                continue;
            const QRect cell = rows->visualItemRect(rows->item(row, 0));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            if (!button->isEnabled())
                return false;
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
        return false;
    }

    // The page is at rest when no worker runs, no info dialog is open and no
    // event is pending; a multi-mode change gets the host's end message
    // once its record was written, as the host sends it.
    bool waitUntilAtRest(const QElapsedTimer& clock)
    {
        bool doneSent = false;
        int quietRounds = 0;
        while (clock.elapsed() < HangGuard::ms(kStepLimitMs)) {
            PageHarness::settle();
            QTest::qWait(5);
            if (multiMode() && !doneSent && NetConfigWrites::writes() > 0 && modeWorkerRunning()) {
                QTest::qWait(20);
                m_harness.notify(HOST_MSG_NETMODE_CHANGE_DONE);
                doneSent = true;
            }
            const bool quiet = !workerRunning() && !infoShown();
            quietRounds = quiet ? quietRounds + 1 : 0;
            if (quietRounds >= 3)
                return true;
        }
        return false;
    }

    bool modeWorkerRunning() const
    {
        SetNetModeThread* worker = m_harness.service() ? Access::modeWorker(m_harness.service()) : nullptr;
        return worker && worker->isRunning();
    }

    bool workerRunning() const
    {
        RegisterThread* registration = RegisterThread::GetInstance();
        return modeWorkerRunning() || (registration && registration->isRunning());
    }

    bool infoShown() const
    {
        return m_harness.service() && Access::infoDlg(m_harness.service())
               && Access::infoDlg(m_harness.service())->isVisible();
    }

    void sampleInfoText()
    {
        QLabel* label = m_harness.service() ? Access::infoLabel(m_harness.service()) : nullptr;
        if (label && infoShown())
            m_infoTexts.insert(label->text());
    }

    void collectShownTexts()
    {
        QSet<QString> texts = m_infoTexts;
        for (const HostAskedMessageBox& box : HostTestHooks::askedMessageBoxes())
            texts.insert(box.text);
        for (const QString& key : kFailureKeys + QStringList{kSuccessKey})
            if (texts.contains(TestSupport::text(key)))
                m_outcome.shownKeys.insert(key);
    }

    void collectPageState()
    {
        for (const char* name : {"NetSettingUI_ButtonApply", "NetSettingUI_ButtonCdmaApply"}) {
            auto* apply = m_harness.find<QPushButton>(name);
            if (apply && apply->isEnabled())
                m_outcome.applyStillOffered = true;
        }
        if (multiMode() && m_harness.service()) {
            const QList<int> checked = MultiModeFixture::checkedModes(m_harness);
            m_outcome.checkedMode = checked.size() == 1 ? checked.first() : -1;
        }
        if (QTableWidget* rows = table())
            m_outcome.rows = rows->rowCount();
    }

    QString m_profile;
    Step m_step;
    PageHarness m_harness;
    QTimer m_sampler;
    QSet<QString> m_infoTexts;
    Outcome m_outcome;
};

QString rowName(const QString& profile, Step step, const QString& function)
{
    return profile + QLatin1Char('/') + stepName(step) + QLatin1Char('/') + function;
}
}

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void everyFunctionFailsInSomeStep();
    void failingFunction_data();
    void failingFunction();

private:
    // The same steps on a card that does not fail, per profile and step.
    QMap<QString, Outcome> m_reference;
};

void TestFaults::initTestCase()
{
    // Hundreds of page builds: the trace would only slow them down; the
    // warnings stay.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.netsetting.debug=false"));
    for (const QString& profile : kProfiles) {
        for (Step step : kSteps) {
            const Outcome reference = StepRun(profile, step, QString()).outcome();
            QVERIFY2(!reference.performed || reference.finished, qPrintable(rowName(profile, step, "none")));
            // The start orders are the page's own: a page that does not fail
            // writes nothing as it opens.
            if (step == Step::Build)
                QCOMPARE(reference.calls.value("KORV_NetSrv_SetNetConfigurationEx"), 0);
            m_reference[profile + stepName(step)] = reference;
        }
    }
}

void TestFaults::cleanup()
{
    // Torn down: no worker, callback or handed-out list is left.
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    QCOMPARE(SimCard::liveStorageCount(), 0);
}

// Each function is called, and so made to fail, in at least one step.
void TestFaults::everyFunctionFailsInSomeStep()
{
    QStringList uncalled = kFunctions;
    for (const Outcome& reference : qAsConst(m_reference))
        for (auto it = reference.calls.constBegin(); it != reference.calls.constEnd(); ++it)
            if (reference.performed && it.value() > 0)
                uncalled.removeAll(it.key());
    QVERIFY2(uncalled.isEmpty(), qPrintable(uncalled.join(QLatin1String(", "))));
    // Every step is possible on some card kind, the registration steps on
    // every kind with a registration tab.
    for (const QString& profile : kProfiles)
        for (Step step : kSteps)
            QVERIFY2(m_reference[profile + stepName(step)].performed || profile == QLatin1String("cdma"),
                     qPrintable(rowName(profile, step, QString())));
}

void TestFaults::failingFunction_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("failures");
    for (const QString& profile : kProfiles) {
        for (Step step : kSteps) {
            const Outcome& reference = m_reference[profile + stepName(step)];
            for (const QString& function : kFunctions) {
                if (!reference.performed || reference.calls.value(function) == 0)
                    continue;
                const QString row = rowName(profile, step, function);
                QTest::newRow(qPrintable(row)) << profile << int(step) << function << -1;
                // A page built on one failed read as well: its later reads
                // answer again.
                if (step == Step::Build && reference.calls.value(function) > 1)
                    QTest::newRow(qPrintable(row + "/once")) << profile << int(step) << function << 1;
            }
        }
    }
}

void TestFaults::failingFunction()
{
    QFETCH(QString, profile);
    QFETCH(int, step);
    QFETCH(QString, function);
    QFETCH(int, failures);
    const Outcome& reference = m_reference[profile + stepName(Step(step))];
    const Outcome run = StepRun(profile, Step(step), function, failures).outcome();

    // No hang.
    QVERIFY(run.performed);
    QVERIFY2(run.finished, qPrintable(QStringLiteral("not at rest after %1 ms").arg(run.elapsedMs)));

    // Each part of the card holds what it held or what the person asked for.
    QStringList notAsAsked;
    for (auto it = run.after.constBegin(); it != run.after.constEnd(); ++it) {
        const QVariant before = run.before.value(it.key());
        const QVariant asked = reference.after.value(it.key());
        QVERIFY2(it.value() == before || it.value() == asked,
                 qPrintable(QStringLiteral("%1 became %2").arg(it.key(), it.value().toString())));
        // The host settings are saved without an answer to the page (a
        // refused one is only logged), so only the card's parts tell the
        // page whether its request was carried out.
        if (asked != reference.before.value(it.key()) && it.value() != asked && !it.key().startsWith("setting"))
            notAsAsked << it.key();
    }
    const bool requestFailed = !notAsAsked.isEmpty();
    // A record written keeps what the page never chooses, or sets it as the
    // request does.
    if (run.calls.value("KORV_NetSrv_SetNetConfigurationEx") > 0) {
        const QByteArray written = opaqueParts(run.lastWrite);
        QVERIFY(written == opaqueParts(run.before.value("network configuration").toByteArray())
                || written == opaqueParts(reference.lastWrite));
    }

    // What did not happen is not reported as done.
    QVERIFY2(!(requestFailed && run.shownKeys.contains(kSuccessKey)), qPrintable(notAsAsked.join(", ")));
    if (Step(step) == Step::Apply && requestFailed) {
        const bool failureShown = !(run.shownKeys & QSet<QString>(kFailureKeys.begin(), kFailureKeys.end())).isEmpty();
        const bool claimsApplied =
            profile == QLatin1String("multimode") ? run.checkedMode == run.requestedMode : !run.applyStillOffered;
        QVERIFY2(failureShown || !claimsApplied,
                 qPrintable(QStringLiteral("the page shows a choice as applied that the card did "
                                           "not take: %1")
                                .arg(notAsAsked.join(", "))));
    }
    if (Step(step) == Step::Search && function == QLatin1String("KORV_NetSrv_GetPLMNList"))
        QCOMPARE(run.rows, 0);
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
