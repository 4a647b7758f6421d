// The settings page in the stand-in host, which loads the plugin file:
//  - warm page open (ShowSettingDialog, then the first painted frame) per
//    card profile, against a repaint of the same built page;
//  - the first page open in a process (a fresh process per run), against a
//    repaint of that page, and the longest GUI-thread gap it causes;
//  - the longest GUI-thread gap a 1 ms timer sees during apply, search,
//    registration, a multi-mode change and card removal;
//  - heap in use and resident memory over 1,000 open/close cycles.
#include "BenchHost.h"

#include "HostTestHooks.h"
#include "KorvSimControl.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include <malloc.h>
#include <unistd.h>

using namespace BenchHost;

namespace
{
// Warm and first opens are measured on each of these in turn, whereas the stall scenarios and the
// open/close cycles name their own profile.
const QStringList kProfiles = {QStringLiteral("wcdma"), QStringLiteral("lte"), QStringLiteral("tdscdma"),
                               QStringLiteral("cdma"), QStringLiteral("multimode")};
const QString kStallGoal = QStringLiteral("<= 16 ms");

// Shows the plugin's page from the host's General page and paints it.
void openPage(SettingsDialog* dialog)
{
    dialog->selectPage(SettingsDialog::PluginPage);
    // repaint() paints before it returns, so a caller timing this function gets the frame
    // included; update() would only queue the painting for later.
    dialog->repaint();
}

// One host serves the whole series, so the page's first-time costs fall into the warm-up. Warm-up
// rounds have negative indices: with warmUp 3 and runs 10, i goes from -3 to 9 and the ten rounds
// from 0 on are kept.
void warmOpen(const Bench::Options& options, const QString& profile)
{
    const QString what = QStringLiteral("warm page open, %1 card").arg(profile);
    if (!options.wants(what))
        return;
    HostRun run(profile);
    if (!run.started())
        return;
    SettingsDialog* dialog = run.dialog();
    QVector<double> project;
    QVector<double> floor;
    for (int i = -options.warmUp; i < options.runs; ++i) {
        // Each round has to leave the plugin's page first, or the timed call would select the page
        // already shown. Settling afterwards keeps this page's painting out of the next figure.
        dialog->selectPage(SettingsDialog::GeneralPage);
        HostRun::settleUntilPainted();
        const double open = Bench::timeMs([&] { openPage(dialog); });
        HostRun::settleUntilPainted();
        // The floor is taken on the page just opened, so both figures of a round come from the
        // same widgets in the same state.
        const double repaint = Bench::timeMs([&] { dialog->repaint(); });
        if (i >= 0) {
            project << open;
            floor << repaint;
        }
    }
    Bench::report(what, project, floor, QStringLiteral("<= 2"));
}

// In a fresh process: the first page open's time, a repaint of that page
// and the longest gap of the GUI thread during the open, on one line.
int firstOpenChild(const QString& profile)
{
    // Standard output is the channel back to firstOpen(), which expects exactly three figures
    // separated by single spaces. A host that can't be prepared is reported through the exit code
    // instead.
    HostApplication app;
    HostOptions hostOptions;
    hostOptions.profile = profile;
    if (!app.prepare(hostOptions))
        return 1;
    // The main window is shown and painted before the clock starts, so host start-up isn't charged
    // to the page.
    app.mainWindow()->show();
    HostRun::settleUntilPainted();
    SettingsDialog* dialog = app.settingsDialog();
    double open = 0;
    bool painted = false;
    // Timing and gap watch cover the same open. Both calls inside are synchronous, so setting the
    // flag after them is enough to tell the watch that the frame has been painted.
    const double gap = longestGapMs(
        [&] {
            open = Bench::timeMs([&] {
                dialog->present();
                dialog->repaint();
            });
            painted = true;
        },
        [&] { return painted; });
    HostRun::settleUntilPainted();
    const double repaint = Bench::timeMs([&] { dialog->repaint(); });
    std::printf("%.4f %.4f %.4f\n", open, repaint, gap);
    return 0;
}

// There are no warm-up rounds, since a second open in the same process would no longer be a first
// one. Each run starts this same program again with the child switch that main() looks for.
void firstOpen(const Bench::Options& options, const QString& program, const QString& profile)
{
    const QString what = QStringLiteral("first page open in a process, %1 card").arg(profile);
    if (!options.wants(what))
        return;
    QVector<double> open;
    QVector<double> repaint;
    QVector<double> gaps;
    for (int i = 0; i < options.runs; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--first-open-child"), profile});
        // A child that exceeds 60 seconds or exits with an error contributes nothing, so fewer
        // than options.runs samples can be reported. All three lists are filled together and keep
        // equal lengths.
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            continue;
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3)
            continue;
        open << figures.at(0).toDouble();
        repaint << figures.at(1).toDouble();
        gaps << figures.at(2).toDouble();
    }
    Bench::report(what, open, repaint, QStringLiteral("-"));
    Bench::reportValue(QStringLiteral("longest GUI gap, first page open, %1 card").arg(profile), gaps, kStallGoal);
}

bool infoDialogOpen()
{
    // A dialog that can't be found counts as closed, so idle() doesn't depend on it having been
    // created.
    QWidget* info = findWidget<QWidget>(QStringLiteral("NetSettingUI_InfoDlg"));
    return info && info->isVisible();
}

bool idle()
{
    // This also holds before an action has started anything, so every scenario pairs it with a
    // visible result of its own, such as filled rows or a disabled button.
    return CommonUtils::ThreadCount() == 0 && !infoDialogOpen();
}

QString card(const char* key)
{
    return SimCard::get(QLatin1String(key)).toString();
}

// One scenario: `prepare` (not measured) readies the page, `action` is what
// the user does, `done` says it has finished.
struct Scenario
{
    QString name;
    QString profile;
    std::function<void()> prepare;
    // The run is passed in because card removal works through the host's panel; the other actions
    // only click and ignore it.
    std::function<void(HostRun&)> action;
    // Takes no arguments: each condition looks its widgets up again on every call instead of
    // keeping pointers from before the action.
    std::function<bool()> done;
};

void clickButton(const char* name)
{
    // A missing button is silently skipped, and click() does nothing on a disabled one, so the
    // outcome shows only in the scenario's `done` condition.
    if (auto* button = findWidget<QAbstractButton>(QLatin1String(name)))
        button->click();
}

QVector<Scenario> scenarios()
{
    QVector<Scenario> list;
    list.append({QStringLiteral("apply"), QStringLiteral("lte"),
                 [] {
                     auto* order = findWidget<QComboBox>(QStringLiteral("NetSettingUI_ComboBoxNetworkSelect"));
                     // Moves to the next entry so that there is a change to apply. The remainder
                     // wraps around: with three entries, index 2 goes to 0.
                     if (order)
                         order->setCurrentIndex((order->currentIndex() + 1) % order->count());
                 },
                 [](HostRun&) { clickButton("NetSettingUI_ButtonApply"); },
                 [] {
                     auto* apply = findWidget<QPushButton>(QStringLiteral("NetSettingUI_ButtonApply"));
                     return idle() && apply && !apply->isEnabled();
                 }});
    list.append({QStringLiteral("search"), QStringLiteral("lte"),
                 [] {
                     if (auto* tabs = findWidget<QTabWidget>(QStringLiteral("NetSettingUI_TabWidget")))
                         tabs->setCurrentIndex(1);
                     HostRun::settleUntilPainted();
                     clickButton("NetSettingUI_RadioButtonManual");
                 },
                 [](HostRun&) { clickButton("NetSettingUI_ButtonRefresh"); },
                 [] {
                     auto* table = findWidget<QTableWidget>(QStringLiteral("NetSettingUI_TableWidget"));
                     return idle() && table && table->rowCount() > 0;
                 }});
    // Registration needs a filled table, so the whole search runs in the preparation and stays out
    // of the measured gap.
    list.append({QStringLiteral("registration"), QStringLiteral("lte"),
                 [] {
                     if (auto* tabs = findWidget<QTabWidget>(QStringLiteral("NetSettingUI_TabWidget")))
                         tabs->setCurrentIndex(1);
                     HostRun::settleUntilPainted();
                     clickButton("NetSettingUI_RadioButtonManual");
                     clickButton("NetSettingUI_ButtonRefresh");
                     auto* table = findWidget<QTableWidget>(QStringLiteral("NetSettingUI_TableWidget"));
                     waitFor([&] { return idle() && table && table->rowCount() > 0; });
                     if (table) {
                         // The row follows the code the card is registered with: 00102 takes row
                         // 0, anything else row 1. The clamp keeps it inside a short table: with a
                         // single row, qMin(1, 0) gives 0.
                         const int row = card("registeredCode") == QLatin1String("00102") ? 0 : 1;
                         table->setCurrentCell(qMin(row, table->rowCount() - 1), 0);
                     }
                     HostRun::settleUntilPainted();
                 },
                 [](HostRun&) { clickButton("NetSettingUI_ButtonRegiste"); },
                 [] {
                     auto* label = findWidget<QLabel>(QStringLiteral("NetSettingUI_InfoLabel"));
                     return idle() && label && !label->text().isEmpty();
                 }});
    list.append({QStringLiteral("multi-mode change"), QStringLiteral("multimode"),
                 [] {
                     // The target depends on the card's present mode: 2 picks the first radio
                     // button, any other value the second. The answer is queued before the action,
                     // so a message box raised by the apply finds it waiting.
                     const bool toCdma = SimCard::get(QStringLiteral("currentMode")).toInt() != 2;
                     clickButton(toCdma ? "NetSettingUI_RadioBtnMultiNet2" : "NetSettingUI_RadioBtnMultiNet1");
                     HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
                 },
                 [](HostRun&) { clickButton("NetSettingUI_ButtonMultiApply"); },
                 [] {
                     auto* apply = findWidget<QPushButton>(QStringLiteral("NetSettingUI_ButtonMultiApply"));
                     return idle() && apply && !apply->isEnabled();
                 }});
    list.append({QStringLiteral("card removal"), QStringLiteral("lte"), [] {},
                 [](HostRun& run) { run.panel()->unplug(); },
                 [] {
                     auto* order = findWidget<QComboBox>(QStringLiteral("NetSettingUI_ComboBoxNetworkSelect"));
                     // Either outcome counts as finished: the selection box is gone, or it's still
                     // there but disabled.
                     return idle() && (!order || !order->isEnabled());
                 }});
    return list;
}

void stalls(const Bench::Options& options)
{
    for (const Scenario& scenario : scenarios()) {
        const QString what = QStringLiteral("longest GUI gap, %1, %2 card").arg(scenario.name, scenario.profile);
        if (!options.wants(what))
            continue;
        QVector<double> gaps;
        // Capped because every run starts a host of its own: 50 requested runs become 10, and
        // quick mode does one.
        const int runs = options.quick ? 1 : qMin(options.runs, 10);
        for (int i = 0; i < runs; ++i) {
            // The actions change the card or the page, so each run begins with a newly loaded
            // profile rather than the state the last one left.
            HostRun run(scenario.profile);
            if (!run.started())
                break;
            scenario.prepare();
            // Painting still pending from the preparation would otherwise show up as a gap of the
            // action.
            HostRun::settleUntilPainted();
            gaps << longestGapMs([&] { scenario.action(run); }, scenario.done);
            HostRun::settleUntilPainted();
        }
        Bench::reportValue(what, gaps, kStallGoal);
    }
}

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm is the resident size in pages. With 4096-byte pages, 5000 pages
    // give 20000 KB. An unreadable or short file yields 0.
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

long heapKb()
{
    // Trimming hands free heap pages back to the system, which lowers the resident size too.
    // That's why callers read heapKb() before residentKb().
    malloc_trim(0);
    return long(mallinfo2().uordblks / 1024);
}

// Opens the dialog on the plugin's page and closes it with Cancel.
void cycles(const Bench::Options& options)
{
    const QString what = QStringLiteral("open/close cycles, lte card");
    if (!options.wants(what))
        return;
    HostRun run(QStringLiteral("lte"));
    if (!run.started())
        return;
    const int total = options.quick ? 20 : 1000;
    // The first tenth lets caches and lazily created objects fill up before the reference reading:
    // 100 of 1000 cycles, or 2 of 20 in quick mode.
    const int baseline = total / 10;
    long heapAtBaseline = 0;
    long rssAtBaseline = 0;
    for (int i = 1; i <= total; ++i) {
        // Closing comes first, so every cycle ends with the dialog open and both memory readings
        // are taken in the same state.
        run.dialog()->reject();
        run.dialog()->present();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The host's event log is kept to a number of lines; emptied, it
        // leaves the plugin's memory to measure.
        clickButton("HostPanelClearLog");
        if (i == baseline) {
            HostRun::settleUntilPainted();
            heapAtBaseline = heapKb();
            rssAtBaseline = residentKb();
        }
    }
    HostRun::settleUntilPainted();
    const long heap = heapKb();
    const long rss = residentKb();
    std::printf("%-52s heap %ld KB after %d, %ld KB after %d (%+ld KB) | RSS %ld KB, %ld KB (%+ld KB) (goal: no "
                "growth)\n",
                qPrintable(what), heapAtBaseline, baseline, heap, total, heap - heapAtBaseline, rssAtBaseline, rss,
                rss - rssAtBaseline);
    std::fflush(stdout);
}
}

int main(int argc, char** argv)
{
    QTemporaryDir data;
    // Must precede QApplication, because Qt reads environment variables such as QT_QPA_PLATFORM
    // while constructing it.
    prepareEnvironment(data);
    QApplication application(argc, argv);
    hostLogging();
    const QStringList arguments = application.arguments();
    // Checked before the options are parsed, so a child runs its single open and prints nothing of
    // the regular benchmarks.
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--first-open-child"))
        return firstOpenChild(arguments.at(2));

    const Bench::Options options = Bench::parseOptions(arguments);
    for (const QString& profile : kProfiles)
        warmOpen(options, profile);
    for (const QString& profile : kProfiles)
        firstOpen(options, application.applicationFilePath(), profile);
    stalls(options);
    cycles(options);
    return 0;
}
