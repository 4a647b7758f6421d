// Card events fired without pause on the library's event thread while the
// page is built, used and torn down again, on every card kind: the callbacks
// must never reach a page or logic that is gone (the sanitizer builds see
// it), nothing they do may write to the card, and once the storm is over a
// new page shows exactly what a page opened before it showed.
#include "PageHarness.h"

#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "NetSettingUILogicRecords.h"
#include "ProcessGauge.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
const QStringList kProfiles = {"wcdma", "lte", "tdscdma", "cdma", "multimode"};
// Builds per profile, and the events let loose as each build starts and as
// it is torn down: they race with both on the library's thread. The number
// is bounded, so the signals they queue for the GUI thread are too, however
// slow a sanitizer build makes it.
const int kBuildsPerProfile = 8;
const int kEventsPerHalf = 40;
// The storm waits for the event thread after this many events, so the
// library's queue stays short.
const int kEventsPerBurst = 8;
// A card that comes and goes faster than any page can follow: removals and
// arrivals alternating, all fired at once. The guard only catches a page
// that never catches up; it takes well under a second.
const int kFloodEvents = 20000;
const int kFloodGuardMs = 120000;
// What the heap may differ by once the flood is handled (a backlog of
// signals would hold far more).
const qint64 kFloodHeapToleranceBytes = 256 * 1024;

QByteArray serviceStatus(int status)
{
    return QByteArray(reinterpret_cast<const char*>(&status), sizeof status);
}

// A whole search record with two networks.
QByteArray searchResult()
{
    _KORV_ST_PLMNLIST list = NetSettingRecords::zeroed<_KORV_ST_PLMNLIST>();
    list.ucCount = 2;
    const char* const codes[] = {"00101", "00102"};
    for (int i = 0; i < 2; ++i) {
        strcpy(list.astItems[i].szNumeric, codes[i]);
        strcpy(list.astItems[i].szShortName, "Storm");
        strcpy(list.astItems[i].szLongName, "Storm Mobile");
        list.astItems[i].ucAccessTech = KORV_ACT_UTRAN;
        list.astItems[i].ucStatus =
            static_cast<unsigned char>(i == 0 ? KORV_PLMN_STATUS_CURRENT : KORV_PLMN_STATUS_AVAILABLE);
    }
    return QByteArray(reinterpret_cast<const char*>(&list), sizeof list);
}

struct CardEvent
{
    int event;
    QByteArray payload;
};

// Every kind of event the plugin reacts to, and some it must ignore: device
// ready and removed, service gained and lost, a search result, a network
// event without payload, device events outside the accepted ranges.
QList<CardEvent> stormEvents()
{
    return {{KORV_EVENT_DEV_DEVICE_INIT_FINISH, {}},
            {8, serviceStatus(KORV_SRV_STATUS_REGISTERED)},
            {KORV_EVENT_DEV_DEVICE_REMOVED, {}},
            {0, searchResult()},
            {9, serviceStatus(0)},
            {0, {}},
            {6500, {}},
            {13, serviceStatus(0)},
            {7000, serviceStatus(1)}};
}

// Fires the events in turn from a thread of its own, as many as it was let
// loose for, until stopped.
class EventStorm
{
public:
    EventStorm() : m_thread([this] { run(); }) {}
    ~EventStorm() { stop(); }
    void letLoose(int events)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_budget += events;
        m_wake.notify_one();
    }
    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
            m_wake.notify_one();
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    int fired() const { return m_fired.load(); }

private:
    bool takeOne()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || m_budget > 0; });
        if (m_stop)
            return false;
        --m_budget;
        return true;
    }

    void run()
    {
        const QList<CardEvent> events = stormEvents();
        for (int i = 0; takeOne(); ++i) {
            const CardEvent& event = events[i % events.size()];
            SimCard::fireEvent(event.event, event.payload);
            ++m_fired;
            if (i % kEventsPerBurst == kEventsPerBurst - 1)
                SimCard::flushEvents();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    int m_budget = 0;
    bool m_stop = false;
    std::atomic<int> m_fired{0};
    std::thread m_thread;
};

// What a person sees of the page: every combo box's entries and choice, every
// button's text, check state and whether it can be used.
QStringList visibleState(const PageHarness& page)
{
    QStringList state;
    QWidget* root = page.mainWidget();
    if (!root)
        return state;
    for (QComboBox* combo : root->findChildren<QComboBox*>()) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        state << QStringLiteral("%1 [%2] %3 %4")
                     .arg(combo->objectName(), items.join(QLatin1Char('|')), combo->currentText())
                     .arg(combo->isEnabled());
    }
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>())
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(button->objectName(), button->text())
                     .arg(button->isChecked())
                     .arg(button->isEnabled());
    return state;
}

QByteArray cardRecord()
{
    _KORV_ST_NETCONFIGURATIONEX record = NetSettingRecords::zeroed<_KORV_ST_NETCONFIGURATIONEX>();
    if (KORV_NetSrv_GetNetConfigurationEx(&record) != 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(&record), sizeof record);
}

void prepareCard(const QString& profile)
{
    TestSupport::resetEnvironment(profile);
    SimCard::set(QStringLiteral("searchDelayMs"), 10);
    SimCard::set(QStringLiteral("registerDelayMs"), 10);
}
}

class TestStormEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildsAndTearDownsUnderAStorm();
    void mixedArrivalsAndRemovalsFold_data();
    void mixedArrivalsAndRemovalsFold();
};

void TestStormEvents::initTestCase()
{
    // Thousands of events: the page's trace would only slow the storm down.
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.netsetting.debug=false"));
}

void TestStormEvents::buildsAndTearDownsUnderAStorm()
{
    // The page of every card kind as it shows without the storm.
    QMap<QString, QStringList> quiet;
    QMap<QString, QByteArray> records;
    for (const QString& profile : kProfiles) {
        prepareCard(profile);
        records[profile] = cardRecord();
        PageHarness page;
        QVERIFY(page.open());
        quiet[profile] = visibleState(page);
        QVERIFY(!quiet[profile].isEmpty());
    }
    const ProcessGauge before = ProcessGauge::read();

    QElapsedTimer clock;
    clock.start();
    int writes = 0;
    EventStorm storm;
    for (int build = 0; build < kBuildsPerProfile * kProfiles.size(); ++build) {
        prepareCard(kProfiles[build % kProfiles.size()]);
        {
            PageHarness page;
            storm.letLoose(kEventsPerHalf);
            QVERIFY(page.open());
            // The page lives a moment, so the queued signals reach it too.
            QTest::qWait(5);
            PageHarness::settle();
            storm.letLoose(kEventsPerHalf);
        }
        writes += SimCard::callCount(QStringLiteral("KORV_NetSrv_SelectCurPlmn"))
                  + SimCard::callCount(QStringLiteral("KORV_NetSrv_SetCDMAPrefMod"))
                  + SimCard::callCount(QStringLiteral("KORV_SetSettings"));
        QCOMPARE(cardRecord(), records[kProfiles[build % kProfiles.size()]]);
    }
    // The last events meet no page at all.
    TestSupport::waitFor([&] { return storm.fired() == 2 * kEventsPerHalf * kBuildsPerProfile * kProfiles.size(); });
    storm.stop();
    SimCard::flushEvents();
    PageHarness::settle();
    qInfo("%d builds under %d events in %lld ms", kBuildsPerProfile * int(kProfiles.size()), storm.fired(),
          static_cast<long long>(clock.elapsed()));
    QCOMPARE(storm.fired(), 2 * kEventsPerHalf * kBuildsPerProfile * int(kProfiles.size()));

    // Nothing an event did reached the card, nothing was left registered,
    // running or handed out.
    QCOMPARE(writes, 0);
    const ProcessGauge after = ProcessGauge::read();
    QCOMPARE(after.callbacks, 0);
    QCOMPARE(after.lists, before.lists);
    QCOMPARE(CommonUtils::ThreadCount(), 0);

    for (const QString& profile : kProfiles) {
        prepareCard(profile);
        PageHarness page;
        QVERIFY(page.open());
        QCOMPARE(visibleState(page), quiet[profile]);
    }
}

void TestStormEvents::mixedArrivalsAndRemovalsFold_data()
{
    QTest::addColumn<bool>("endsWithArrival");
    QTest::newRow("ends with an arrival") << true;
    QTest::newRow("ends with a removal") << false;
}

// A flood of removals and arrivals ends where the page ends when it handles
// the last removal and arrival one at a time; what waits when the flood
// stops is at most one rebuild, and the memory it took is given back.
void TestStormEvents::mixedArrivalsAndRemovalsFold()
{
    QFETCH(bool, endsWithArrival);
    const auto fire = [](int event) { SimCard::fireEvent(event, QByteArray()); };
    QStringList expected;
    {
        prepareCard(QStringLiteral("lte"));
        PageHarness page;
        QVERIFY(page.open());
        fire(KORV_EVENT_DEV_DEVICE_REMOVED);
        PageHarness::settle();
        if (endsWithArrival) {
            fire(KORV_EVENT_DEV_DEVICE_INIT_FINISH);
            PageHarness::settle();
        }
        expected = visibleState(page);
    }

    prepareCard(QStringLiteral("lte"));
    PageHarness page;
    QVERIFY(page.open());
    const ProcessGauge before = ProcessGauge::read();
    QElapsedTimer clock;
    clock.start();
    // All of it reaches the logic on the library's thread before the GUI
    // thread handles any of it.
    for (int i = 0; i < kFloodEvents; ++i)
        fire(i % 2 == 0 ? KORV_EVENT_DEV_DEVICE_REMOVED : KORV_EVENT_DEV_DEVICE_INIT_FINISH);
    if (!endsWithArrival)
        fire(KORV_EVENT_DEV_DEVICE_REMOVED);
    SimCard::flushEvents();
    // One configuration load and card read per rebuild.
    const int loadsBefore = SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDeviceName"));
    PageHarness::settle();
    const int rebuilds = SimCard::callCount(QStringLiteral("KORV_DevSrv_GetDeviceName")) - loadsBefore;
    qInfo("%d events handled in %lld ms with %d rebuilds", kFloodEvents, static_cast<long long>(clock.elapsed()),
          rebuilds);
    QVERIFY2(clock.elapsed() < kFloodGuardMs, "the page did not catch up");
    QVERIFY(rebuilds <= 1);
    QCOMPARE(visibleState(page), expected);
    const ProcessGauge after = ProcessGauge::read();
    QVERIFY2(after.heapBytes - before.heapBytes < kFloodHeapToleranceBytes, qPrintable(after.describe()));
    QCOMPARE(after.lists, before.lists);
}

QTEST_MAIN(TestStormEvents)
#include "tst_storm_events.moc"
