// The plugin file loaded, shown, applied, torn down and unloaded by the host
// many times in one process: whatever one cycle takes (heap, resident
// memory, file descriptors, threads, the card's callbacks and lists) it
// gives back, so a host that reopens the page all day does not grow.
#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "PluginHost.h"
#include "ProcessGauge.h"
#include "StandInSiblings.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace
{
// Cycles before the first reading: Qt's one-time set-up (fonts, styles,
// translators) and its caches, which fill over the first twenty or so
// cycles by a few KiB each, are done by then.
const int kWarmUpCycles = 30;
// A leak of 1.6 KiB a cycle, far less than one page's widgets, exceeds the
// tolerance; the cycles take a few seconds even under the sanitizers.
const int kMeasuredCycles = 40;
// What may differ between two readings without anything growing per cycle
// (measured: under 50 KiB of heap, 200 KiB resident, on either Qt major).
const qint64 kHeapToleranceBytes = 64 * 1024;
const qint64 kResidentToleranceBytes = 1024 * 1024;

void settle()
{
    SimCard::flushEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}
}

class TestStormLifecycle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyCycleGivesBackWhatItTook();

private:
    // One host session: load, Init, show, choose the next order, OK (the
    // page applies it), leave, tear down, unload.
    void cycle();

    std::unique_ptr<QWidget> m_mainWindow;
    std::unique_ptr<QWidget> m_pageArea;
    int m_applied = 0;
};

void TestStormLifecycle::initTestCase()
{
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    // The card moves to an allowed technology at once after an order change,
    // so no cycle waits for it.
    SimCard::set(QStringLiteral("registerDelayMs"), 1);
    m_mainWindow = std::make_unique<QWidget>();
    m_mainWindow->resize(800, 600);
    m_mainWindow->show();
    CommonUtils::SetMainWindow(m_mainWindow.get());
    m_pageArea = std::make_unique<QWidget>();
    m_pageArea->resize(480, 420);
    m_pageArea->show();
}

void TestStormLifecycle::cleanupTestCase()
{
    CommonUtils::SetMainWindow(nullptr);
    m_pageArea.reset();
    m_mainWindow.reset();
}

void TestStormLifecycle::cycle()
{
    PluginHost host;
    QVERIFY2(host.load(PluginHost::defaultPluginFile()), qPrintable(host.errorString()));
    QVERIFY(host.showPage(m_pageArea.get()));
    settle();
    auto* order = m_pageArea->findChild<QComboBox*>(QStringLiteral("NetSettingUI_ComboBoxNetworkSelect"));
    QVERIFY(order && order->count() > 1);
    const QString before = SimCard::get(QStringLiteral("acqOrderCode")).toString();
    order->setCurrentIndex((order->currentIndex() + 1) % order->count());
    QVERIFY(host.pressOk());
    settle();
    // The choice reached the card: each cycle applies something.
    QVERIFY(SimCard::get(QStringLiteral("acqOrderCode")).toString() != before);
    ++m_applied;
    host.hidePage();
    host.shutdown();
    settle();
    // The stand-in siblings record every post for the tests that read them.
    StandInSiblings::clearPosts();
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
}

void TestStormLifecycle::everyCycleGivesBackWhatItTook()
{
    const ProcessGauge start = ProcessGauge::read();
    for (int i = 0; i < kWarmUpCycles; ++i) {
        cycle();
        if (QTest::currentTestFailed())
            return;
    }
    const ProcessGauge warm = ProcessGauge::read();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < kMeasuredCycles; ++i) {
        cycle();
        if (QTest::currentTestFailed())
            return;
    }
    const ProcessGauge end = ProcessGauge::read();
    qInfo("%d cycles in %lld ms; before: %s; after warm-up: %s; after: %s", kMeasuredCycles,
          static_cast<long long>(clock.elapsed()), qPrintable(start.describe()), qPrintable(warm.describe()),
          qPrintable(end.describe()));

    QCOMPARE(m_applied, kWarmUpCycles + kMeasuredCycles);
    QCOMPARE(end.callbacks, start.callbacks);
    QCOMPARE(end.lists, start.lists);
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(end.fileDescriptors, warm.fileDescriptors);
    QCOMPARE(end.threads, warm.threads);
    QVERIFY2(end.heapBytes - warm.heapBytes < kHeapToleranceBytes, qPrintable(end.describe()));
    if (ProcessGauge::residentMemoryIsMeaningful())
        QVERIFY2(end.residentBytes - warm.residentBytes < kResidentToleranceBytes, qPrintable(end.describe()));
}

QTEST_MAIN(TestStormLifecycle)
#include "tst_storm_lifecycle.moc"
