// The stand-in host application's own behaviour: its command line, the
// check of the plugin file's verification record, the settings store and
// customisation file it prepares, its Settings dialog (pages, OK, Cancel,
// leaving the plugin's page), its device panel and its shut-down. The loaded
// plugin file keeps the product's waiting times; nothing here waits for them.
#include "HostAppFixture.h"

#include "Change.h"
#include "PluginHost.h"
#include "PluginQtVersion.h"
#include "StandInSiblings.h"
#include "Startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <cstddef>
#include <link.h>

using namespace HostAppFixture;

namespace
{
// Looks up the object the plugin registered under a class id. A null result is what the refusal
// and shut-down tests take as proof that nothing of the plugin is registered, so the lookup has to
// go through the same container the plugin uses.
QObject* receiverFor(const char* clsid)
{
    return Startup::GetPluginContainer()->GetPlugin(QLatin1String(clsid), StandInSiblings::RECEIVER_INTERFACE);
}

// Version line found in the record of the file that pluginWithOtherVersion() makes. It differs
// from the 4.6.2 the host expects, so finding this text in an error shows that the host read the
// record and names the version it found.
const QString kRefusedRecord = QStringLiteral("version=4.7.0");
}

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name without the ending, which then runs once for each row. Tests
// that need no process of their own start the host inside the test process; the others launch the
// connmgr-host program and judge its exit code and stderr.
class TestHostApp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandLine_data();
    void commandLine();
    void withoutDisplayTheHostSaysSo();
    void viewOptionsShowTheView_data();
    void viewOptionsShowTheView();

    void verificationRecordOfTheBuiltPlugin();
    void libraryWithAnotherRecordIsRefused();
    void libraryWithoutRecordIsRefused_data();
    void libraryWithoutRecordIsRefused();
    void hostTellsTheUserWhyItRefused();
    void qtVersionReadFromTheFile_data();
    void qtVersionReadFromTheFile();
    void pluginOfTheOtherQtMajorIsRefusedUnloaded();
    void unknownProfileIsRefused();

    void demoSettingsOnlyInAnEmptyStore();
    void customisationFolder();
    void customisationFileShapesThePage();
    void pageWithoutContentIsNotListed();
    void customisationFileInTheLog_data();
    void customisationFileInTheLog();

    void dialogListsThePages();
    void hostTextsFollowTheLanguage();
    void leavingThePageWithoutSaving();
    void leavingRefusedWhenTheSaveFails();
    void okKeepsTheDialogWhenTheApplyFails();
    void cancelDiscardsTheChange();
    void generalPageStoresHostSettings();
    void registrationFailureExitLeavesThePage();

    void panelLogsLibraryCallsAndPosts();
    void radioSwitchLocksThePage();
    void shutDownEndsThePlugin();
    void screenshotsOfEveryCard_data();
    void screenshotsOfEveryCard();
    void tracesOnlyWhenAskedFor_data();
    void tracesOnlyWhenAskedFor();
};

// Runs before each test function and again before each data row, so that no row depends on what
// the one before it left behind.
void TestHostApp::init()
{
    TestSupport::resetEnvironment();
}

// Runs after each test and each row, when the local HostRun and HostApplication objects are
// already destroyed. The three checks therefore apply to the host's shut-down in nearly all tests:
// a thread, a card callback or a main window left over fails the very test that left it.
void TestHostApp::cleanup()
{
    QCOMPARE(CommonUtils::ThreadCount(), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    QVERIFY(!CommonUtils::GetMainWindow());
}

// ---- command line -----------------------------------------------------------

void TestHostApp::commandLine_data()
{
    // Nine columns, and each row has to stream a value for all of them in this order. For rows
    // that do not expect Run, the values after the result only fill the table, because
    // commandLine() returns before it compares them.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("screenshot");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("modem");

    // The enum values travel as int, so the table needs no meta-type declaration for the enum;
    // commandLine() casts the parser's answer the same way before comparing.
    const int run = int(HostOptions::Parse::Run);
    const int error = int(HostOptions::Parse::Error);
    // An empty command line is valid and gives the profile lte, with all other options empty.
    QTest::newRow("defaults") << QStringList{} << run << "lte"
                              << ""
                              << ""
                              << ""
                              << ""
                              << ""
                              << "";
    QTest::newRow("every option") << QStringList{"--profile",          "cdma",       "--lang",       "zh_CN",
                                                 "--config",           "/tmp/c.xml", "--screenshot", "/tmp/s.png",
                                                 "--panel-screenshot", "/tmp/p.png"}
                                  << run << "cdma"
                                  << "zh_CN"
                                  << "/tmp/c.xml"
                                  << "/tmp/s.png"
                                  << "/tmp/p.png"
                                  << ""
                                  << "";
    QTest::newRow("option=value") << QStringList{"--profile=multimode", "--lang=en"} << run << "multimode"
                                  << "en"
                                  << ""
                                  << ""
                                  << ""
                                  << ""
                                  << "";
    QTest::newRow("a modem through ModemManager")
        << QStringList{"--device", "modemmanager", "--modem", "004900349281417"} << run << "lte"
        << ""
        << ""
        << ""
        << ""
        << "modemmanager"
        << "004900349281417";
    QTest::newRow("help") << QStringList{"--help"} << int(HostOptions::Parse::Help) << "lte"
                          << ""
                          << ""
                          << ""
                          << ""
                          << ""
                          << "";
    QTest::newRow("unknown language") << QStringList{"--lang", "fr"} << error << "lte"
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << ""
                                      << "";
    QTest::newRow("unknown device") << QStringList{"--device", "usb"} << error << "lte"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("unknown option") << QStringList{"--colour"} << error << "lte"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("missing value") << QStringList{"--profile"} << error << "lte"
                                   << ""
                                   << ""
                                   << ""
                                   << ""
                                   << ""
                                   << "";
    // A valid profile name alone is still an error: lte counts only as the value of --profile.
    QTest::newRow("stray argument") << QStringList{"lte"} << error << "lte"
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
}

// Parses one command line and checks the outcome first, then the option fields, which are compared
// only when the host would go on to run.
void TestHostApp::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, result);
    QFETCH(QString, profile);
    QFETCH(QString, language);
    QFETCH(QString, config);
    QFETCH(QString, screenshot);
    QFETCH(QString, panel);
    QFETCH(QString, device);
    QFETCH(QString, modem);

    HostOptions options;
    QString message;
    // The program name is put in front, as in argv. Without it the first real argument would stand
    // in its place.
    QCOMPARE(int(HostOptions::parse(QStringList{"connmgr-host"} + arguments, &options, &message)), result);
    // The message is empty exactly when the result is Run. Both Help and Error have to give the
    // user some text, and the help text must at least mention --screenshot.
    QCOMPARE(message.isEmpty(), result == int(HostOptions::Parse::Run));
    if (result == int(HostOptions::Parse::Help))
        QVERIFY(message.contains(QLatin1String("--screenshot")));
    if (result != int(HostOptions::Parse::Run))
        return;
    QCOMPARE(options.profile, profile);
    QCOMPARE(options.language, language);
    QCOMPARE(options.configFile, config);
    QCOMPARE(options.screenshotFile, screenshot);
    QCOMPARE(options.panelScreenshotFile, panel);
    QCOMPARE(options.wantsScreenshots(), !screenshot.isEmpty());
    QCOMPARE(options.device, device);
    QCOMPARE(options.modem, modem);
}

// Without a display the windowing system would abort the host; it says in
// one line what to do instead.
void TestHostApp::withoutDisplayTheHostSaysSo()
{
    // Launches the real program, since a windowing system that aborts would take the test process
    // down with it.
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes as well as the two display variables. If the tests themselves run with
    // a platform such as offscreen, the child would inherit it and start normally, and the case
    // would not be reached.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(NETSETTING_BUILD_DIR "/connmgr-host"),
               {QStringLiteral("--profile"), QStringLiteral("wcdma")});
    QVERIFY(host.waitForFinished(10000));
    // An abort would show here as CrashExit. The exit code means something only after a normal
    // exit, so the order of the two checks matters.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 1);
    // The text ends in a line break, which would give an extra empty string after splitting;
    // SkipEmptyParts drops it, so one printed line counts as 1.
    const QStringList lines = QString::fromLocal8Bit(host.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(QLatin1String("no display")) && lines[0].contains(QLatin1String("--screenshot")),
             qPrintable(lines[0]));
}

// --page, --tab and --advanced show a view as the user reaches it; a view
// the card's page does not have is refused with the reason.
void TestHostApp::viewOptionsShowTheView_data()
{
    // Two columns describe how far a row gets: parse is the parser's result and started is what
    // start() returns. A row with a parse error never reaches start(), so its later values are
    // only fillers. An empty tabPage means that no tab is checked.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("parse");
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("tabPage");
    QTest::addColumn<bool>("advanced");

    const int run = int(HostOptions::Parse::Run);
    const int error = int(HostOptions::Parse::Error);
    const int plugin = int(SettingsDialog::PluginPage);
    QTest::newRow("wcdma registration") << QStringList{"--profile", "wcdma", "--tab", "registration"} << run << true
                                        << plugin << "NetSettingUI_WidgetRegistrationTab" << false;
    QTest::newRow("tdscdma network type") << QStringList{"--profile", "tdscdma", "--tab", "network"} << run << true
                                          << plugin << "NetSettingUI_WidgetNetworkTab" << false;
    QTest::newRow("cdma") << QStringList{"--profile", "cdma", "--tab", "cdma"} << run << true << plugin
                          << "NetSettingUI_WidgetCdmaTab" << false;
    QTest::newRow("multimode modes") << QStringList{"--profile", "multimode", "--tab", "mode"} << run << true << plugin
                                     << "NetSettingUI_WidgetMultiNetTab" << false;
    QTest::newRow("multimode advanced") << QStringList{"--profile", "multimode", "--advanced"} << run << true << plugin
                                        << "" << true;
    QTest::newRow("multimode advanced registration")
        << QStringList{"--profile", "multimode", "--advanced", "--tab", "registration"} << run << true << plugin
        << "NetSettingUI_WidgetRegistrationTab" << true;
    QTest::newRow("about page") << QStringList{"--page", "about"} << run << true << int(SettingsDialog::AboutPage) << ""
                                << false;
    // These two rows pass the parser, because the option values are known words, and are refused
    // only by start(), once the card's page is known not to have the view.
    QTest::newRow("cdma has no registration")
        << QStringList{"--profile", "cdma", "--tab", "registration"} << run << false << plugin << "" << false;
    QTest::newRow("lte has no advanced dialog") << QStringList{"--advanced"} << run << false << plugin << "" << false;
    QTest::newRow("unknown tab") << QStringList{"--tab", "radio"} << error << false << plugin << "" << false;
    QTest::newRow("unknown page") << QStringList{"--page", "modem"} << error << false << plugin << "" << false;
    // A tab belongs to the plugin's page alone, so combining --tab with a host page is already
    // refused by the parser.
    QTest::newRow("tab of a host page") << QStringList{"--page", "general", "--tab", "network"} << error << false
                                        << plugin << "" << false;
}

// Parses the options, starts the host inside this process and then looks for the view among the
// visible widgets, so the result is judged by what a user would see and not by what the options
// say.
void TestHostApp::viewOptionsShowTheView()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, parse);
    QFETCH(bool, started);
    QFETCH(int, page);
    QFETCH(QString, tabPage);
    QFETCH(bool, advanced);

    HostOptions options;
    QString message;
    QCOMPARE(int(HostOptions::parse(QStringList{"connmgr-host"} + arguments, &options, &message)), parse);
    if (parse != int(HostOptions::Parse::Run))
        return;
    // The file name comes from the row's tag with blanks turned into underscores: "wcdma
    // registration" gives host_view_wcdma_registration.png. Setting a screenshot file also makes
    // this a screenshot run, in which a refused start shows no message box, so the refused rows
    // need no queued answer.
    options.screenshotFile = QStringLiteral(NETSETTING_BUILD_DIR "/screenshots/host_view_%1.png")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QDir().mkpath(QFileInfo(options.screenshotFile).path());
    HostApplication app;
    QCOMPARE(app.start(options), started);
    if (!started) {
        // The reason has to name the view that was asked for: "registration" for the cdma row with
        // --tab, "Advanced" for the lte row with --advanced.
        QVERIFY(app.errorString().contains(options.advanced ? QStringLiteral("Advanced") : options.tab));
        return;
    }
    QCOMPARE(int(app.settingsDialog()->currentPage()), page);
    // The advanced dialog is a window of its own, so it is searched among the application's
    // top-level widgets and not below the Settings dialog. It has to be visible too, since a
    // dialog that exists but is hidden does not count as shown.
    QWidget* advancedDialog = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingAdvancedSettingDlg_DialogAdvanceSetting")
            && window->isVisible())
            advancedDialog = window;
    QCOMPARE(advancedDialog != nullptr, advanced);
    if (!tabPage.isEmpty()) {
        // With the advanced dialog open, the tab is looked for in that dialog. Otherwise the
        // registration tab of the normal page could be taken for the one in the advanced dialog,
        // as both have the same object name.
        QWidget* view = advanced ? advancedDialog : app.settingsDialog()->pageArea();
        QWidget* current = nullptr;
        for (QTabWidget* tabs : view->findChildren<QTabWidget*>())
            if (tabs->isVisible() && tabs->currentWidget())
                current = tabs->currentWidget();
        // Stays null when no visible tab widget was found, and would be dereferenced on the next
        // line.
        QVERIFY(current);
        QCOMPARE(current->objectName(), tabPage);
        QVERIFY(current->isVisible());
    }
    // The screenshot shows the advanced dialog when it is open.
    QCOMPARE(app.screenshots(options), 0);
    // The image has to match the size of the window that was meant to be captured, which tells a
    // picture of the advanced dialog from one of the Settings dialog.
    QCOMPARE(QImage(options.screenshotFile).size(), (advanced ? advancedDialog : app.settingsDialog())->size());
}

// ---- the plugin file ----------------------------------------------------------

void TestHostApp::verificationRecordOfTheBuiltPlugin()
{
    // The text pinned below is what the host demands of a plugin: pattern, version, debug flag and
    // build key, one per line and without a line break at the end. Any change to it changes which
    // plugin files are accepted.
    QString error;
    QVERIFY2(PluginHost::verify(pluginFile(), &error), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(QByteArray(PluginHost::expectedVerificationData()),
             QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.2\ndebug=false\n"
                        "buildkey=i386 linux g++-4 full-config"));
}

void TestHostApp::libraryWithAnotherRecordIsRefused()
{
    // Checks the refusal twice: first through verify() alone, which gives the reason, then through
    // load(), which has to stop at that reason and leave nothing registered.
    QTemporaryDir dir;
    const QString patched = pluginWithOtherVersion(dir);
    QVERIFY(!patched.isEmpty());
    QString error;
    QVERIFY(!PluginHost::verify(patched, &error));
    QVERIFY2(error.contains(kRefusedRecord), qPrintable(error));

    PluginHost host;
    QVERIFY(!host.load(patched));
    QVERIFY(!host.isLoaded());
    QVERIFY(host.errorString().contains(QLatin1String("refused")));
    QVERIFY(host.errorString().contains(patched));
    // Refused before anything of it ran.
    QCOMPARE(SimCard::callCount("KORV_DevSrv_GetDevStatus"), 0);
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    QVERIFY(!receiverFor(CLSID_PAGE_CONTENT_RECEIVER));
    // notify() may still be called on a host whose load was refused; it answers with 13.
    QCOMPARE(host.notify(HOST_MSG_LANGUAGE_CHANGED), 13);
}

void TestHostApp::libraryWithoutRecordIsRefused_data()
{
    // The two files fail at different stages, which the reason tells apart: the first exists and
    // is a library but carries no record, the second cannot be loaded at all.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a library without record")
        << QStringLiteral(NETSETTING_BUILD_DIR "/libcore.so.1") << QStringLiteral("no verification record");
    QTest::newRow("no file") << QStringLiteral(NETSETTING_BUILD_DIR "/plugins/none.so")
                             << QStringLiteral("cannot be loaded");
}

void TestHostApp::libraryWithoutRecordIsRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    PluginHost host;
    QVERIFY(!host.load(file));
    QVERIFY2(host.errorString().contains(reason), qPrintable(host.errorString()));
    // After a refused load there is no page, so callers can test page() for null.
    QVERIFY(!host.page());
}

void TestHostApp::hostTellsTheUserWhyItRefused()
{
    QTemporaryDir dir;
    QVERIFY(!pluginWithOtherVersion(dir).isEmpty());
    // Points the host at the folder with the altered plugin. It has to be set before the host is
    // started, since that is when the plugin is loaded.
    qputenv("CONNMGR_PLUGIN_PATH", dir.path().toUtf8());
    // The box comes up while the host starts, so its answer has to be waiting in the queue
    // beforehand.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    {
        // The inner block ends the first host before the asked boxes are counted and before the
        // second host is created below.
        HostRun host(QStringLiteral("lte"));
        QVERIFY(!host.started());
        QVERIFY(host.app().errorString().contains(kRefusedRecord));
    }
    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].icon, int(QMessageBox::Critical));
    QVERIFY(asked[0].text.contains(kRefusedRecord));
    // A box has three button places; only the first is used here, so the user can do nothing but
    // confirm.
    QCOMPARE(asked[0].buttonKeys, (QStringList{"IDS_OK", "", ""}));

    // A screenshot run says it on stderr only.
    HostTestHooks::clearAskedMessageBoxes();
    // Same plugin folder, other mode: the start fails again, but no box may be asked, because an
    // unattended run would wait on it for ever. The picture must not be written either.
    HostApplication app;
    HostOptions options;
    options.screenshotFile = dir.path() + QStringLiteral("/never.png");
    QVERIFY(!app.start(options));
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());
    QVERIFY(!QFileInfo::exists(options.screenshotFile));
}

// The plugin's Qt version, from its file only; a damaged or foreign file
// has none.
void TestHostApp::qtVersionReadFromTheFile_data()
{
    // The damage column says how qtVersionReadFromTheFile() alters a copy of the file. A minor of
    // -1 means that the minor version is not compared, as only the major of the other plugin is
    // known here.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("damage"); // "": the file as it is
    QTest::addColumn<int>("major");         // 0: no version
    QTest::addColumn<int>("minor");
    const QString plugin = QStringLiteral(NETSETTING_BUILD_DIR "/plugins/NetSettingPlugin/libNetSettingPlugin.so");
    QTest::newRow("the built plugin") << plugin << QByteArray() << QT_VERSION_MAJOR << QT_VERSION_MINOR;
#ifdef OTHER_QT_MAJOR_PLUGIN
    QTest::newRow("a plugin of the other major")
        << QStringLiteral(OTHER_QT_MAJOR_PLUGIN) << QByteArray() << OTHER_QT_MAJOR << -1;
#endif
    QTest::newRow("a library without metadata")
        << QStringLiteral(NETSETTING_BUILD_DIR "/libcore.so.1") << QByteArray() << 0 << 0;
    QTest::newRow("not an ELF file") << QStringLiteral(NETSETTING_BUILD_DIR
                                                       "/plugins/NetSettingPlugin/NetSettingConfig.xml")
                                     << QByteArray() << 0 << 0;
    QTest::newRow("no file") << QStringLiteral(NETSETTING_BUILD_DIR "/plugins/none.so") << QByteArray() << 0 << 0;
    // An ELF header is 64 bytes long in a 64-bit file and 52 in a 32-bit one, so 40 bytes end
    // inside it in both cases.
    QTest::newRow("cut in its header") << plugin << QByteArray("cut:40") << 0 << 0;
    // Half of the file keeps the header intact, while the section table it points to, usually
    // placed near the end by the linker, is cut off.
    QTest::newRow("cut in its sections") << plugin << QByteArray("cut:half") << 0 << 0;
    QTest::newRow("section table past the end") << plugin << QByteArray("sections-past-end") << 0 << 0;
}

// Reads the version from the file, or from a damaged copy of it, and checks both the answer and
// that a failed read leaves the result untouched.
void TestHostApp::qtVersionReadFromTheFile()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, damage);
    QFETCH(int, major);
    QFETCH(int, minor);
    QTemporaryDir dir;
    if (!damage.isEmpty()) {
        QFile original(file);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        if (damage == "cut:40") {
            bytes.truncate(40);
        } else if (damage == "cut:half") {
            bytes.truncate(bytes.size() / 2);
        } else {
            // The section table's offset, a few bytes before the end.
            const auto past = decltype(ElfW(Ehdr)::e_shoff)(bytes.size() - 8);
            // Overwrites the header's section table offset in place. The new value has exactly the
            // field's width, so the length of the file and the position of everything else stay as
            // they were. For a file of 1000 bytes the offset becomes 992, which is inside the file
            // but leaves 8 bytes, too few for even one section header. ElfW picks the 32-bit or
            // 64-bit layout of the machine the test is built for.
            bytes.replace(int(offsetof(ElfW(Ehdr), e_shoff)), int(sizeof past),
                          QByteArray(reinterpret_cast<const char*>(&past), int(sizeof past)));
        }
        // From here on the test reads the altered copy; the built plugin itself is only ever
        // opened for reading.
        file = dir.filePath(QStringLiteral("damaged.so"));
        QFile copy(file);
        QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(bytes) == bytes.size());
    }
    PluginQtVersion version;
    // -2 is a value that no row expects as a version. When it is still there after the call, the
    // reader wrote nothing; a 0 would not show whether the field was left alone or set.
    version.major = version.minor = -2;
    // A major of 0 in the table stands for a file without a version, so the reader has to return
    // true for all other rows and false for these.
    QCOMPARE(readPluginQtVersion(file, &version), major != 0);
    QCOMPARE(version.major, major != 0 ? major : -2);
    if (minor >= 0)
        QCOMPARE(version.minor, major != 0 ? minor : -2);
}

// A plugin built with the other Qt major is refused from its file: nothing
// of it runs in the host's process (its constructor would leave a mark),
// and the host says in one line which Qt each was built with.
void TestHostApp::pluginOfTheOtherQtMajorIsRefusedUnloaded()
{
#ifndef OTHER_QT_MAJOR_PLUGIN
    // The macro is defined only when such a plugin was built. Without it the test reports itself
    // as skipped and the rest of its body is not compiled.
    QSKIP("no plugin of the other Qt major was built (its development files are not installed)");
#else
    const QString plugin = QStringLiteral(OTHER_QT_MAJOR_PLUGIN);
    // The host's side is the full version of the Qt library it runs on. The plugin's side below
    // ends in a dot after the major, so it matches whatever the minor version is.
    const QString hostQt = QStringLiteral("this host runs Qt %1").arg(QLatin1String(qVersion()));
    const QString pluginQt = QStringLiteral("built with Qt %1.").arg(OTHER_QT_MAJOR);
    PluginHost host;
    QVERIFY(!host.load(plugin));
    QVERIFY(!host.isLoaded());
    QVERIFY2(host.errorString().contains(pluginQt) && host.errorString().contains(hostQt),
             qPrintable(host.errorString()));
    // A plugin constructor that ran in this process would have set this variable, so its absence
    // shows that the file was read but not loaded.
    QVERIFY(!qEnvironmentVariableIsSet("NETSETTING_OTHER_QT_PLUGIN_LOADED"));
    QCOMPARE(SimCard::registeredCallbackCount(), 0);

    // The host program, given it as its plugin file.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("plugins/NetSettingPlugin"));
    QVERIFY(QDir().mkpath(folder));
    // The plugin is copied under the folder and file name the host looks for below
    // CONNMGR_PLUGIN_PATH.
    QVERIFY(QFile::copy(plugin, folder + QStringLiteral("/libNetSettingPlugin.so")));
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in the child's environment only, so the plugin folder of the test process does not
    // change.
    environment.insert(QStringLiteral("CONNMGR_PLUGIN_PATH"), dir.path());
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(NETSETTING_BUILD_DIR "/connmgr-host"),
              {QStringLiteral("--screenshot"), dir.filePath(QStringLiteral("never.png"))});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 1);
    // Other lines may appear on stderr, so only those naming the plugin file are counted. There
    // has to be exactly one, which also rules out a second message from Qt's own loader about the
    // same file.
    const QStringList lines = QString::fromLocal8Bit(run.readAllStandardError())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .filter(QStringLiteral("libNetSettingPlugin.so"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(QLatin1String("connmgr-host: The plugin ")) && lines[0].contains(pluginQt)
                 && lines[0].contains(hostQt),
             qPrintable(lines[0]));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("never.png"))));
#endif
}

void TestHostApp::unknownProfileIsRefused()
{
    // This start is no screenshot run, so the refusal is shown in a box that needs an answer.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    HostRun host(QStringLiteral("no-such-card"));
    QVERIFY(!host.started());
    QVERIFY(host.app().errorString().contains(QLatin1String("no-such-card")));
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    // The refused name did not replace the simulated card, which is still the lte one.
    QCOMPARE(SimCard::profileName(), QStringLiteral("lte"));
}

// ---- what the host prepares ---------------------------------------------------------

void TestHostApp::demoSettingsOnlyInAnEmptyStore()
{
    // The demo values may be written only while the store has no file, so the test first makes
    // sure that it starts without one. The function returns true when it wrote them and false when
    // it found a store.
    QVERIFY(!QFileInfo::exists(CommonUtils::SettingsFilePath()));
    QVERIFY(HostEnvironment::writeDemoSettingsIfEmpty());
    QCOMPARE(CommonUtils::GetSettings("ROAMINGCHECK", "enable"), QStringLiteral("1"));
    QCOMPARE(CommonUtils::GetSettings("AUTODIALONSTART", "checkbox"), QStringLiteral("1"));
    QCOMPARE(CommonUtils::GetSettings("PLMNDISPLAY", "COPS"), QStringLiteral("long"));
    QCOMPARE(CommonUtils::GetSettings("IMSIROAM", "enable"), QStringLiteral("true"));

    // A store the user has is left alone.
    CommonUtils::SetSettings("ROAMINGCHECK", "enable", "0");
    // Had the demo values been written again, the enable value would be back at 1; it has to keep
    // the 0 set above.
    QVERIFY(!HostEnvironment::writeDemoSettingsIfEmpty());
    QCOMPARE(CommonUtils::GetSettings("ROAMINGCHECK", "enable"), QStringLiteral("0"));
}

void TestHostApp::customisationFolder()
{
    QTemporaryDir source;
    // Replacing a text by itself gives an unchanged copy of the shipped file at a path of the
    // test's own, so the content can be compared byte for byte.
    const QString config = shippedConfigWith(source, "<NetSettingConfig", "<NetSettingConfig");
    QVERIFY(!config.isEmpty());
    const QByteArray before = qgetenv("CONNMGR_PLUGIN_PATH");
    const QString builtPlugin = QFileInfo(pluginFile()).canonicalFilePath();
    QString folder;
    {
        // The block sets the lifetime under test: while the object lives, the plugin path points
        // to its temporary folder; when it goes, the folder is deleted and the variable gets its
        // old value back.
        CustomPluginFolder custom;
        QString error;
        QVERIFY2(custom.prepare(config, &error), qPrintable(error));
        folder = custom.path();
        QCOMPARE(CommonUtils::GetPluginLibraryPath(), folder);
        const QFileInfo library(folder + "/plugins/NetSettingPlugin/libNetSettingPlugin.so");
        QVERIFY(library.exists());
        // Canonical paths have symbolic links resolved. Equal paths mean that the folder leads to
        // the built library itself and not to a second copy of it.
        QCOMPARE(library.canonicalFilePath(), builtPlugin);
        QFile copied(folder + "/plugins/NetSettingPlugin/NetSettingConfig.xml");
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QFile original(config);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(copied.readAll(), original.readAll());
        QVERIFY(QFileInfo(folder + "/translations").isDir());
    }
    QCOMPARE(qgetenv("CONNMGR_PLUGIN_PATH"), before);
    QVERIFY(!QFileInfo::exists(folder));

    CustomPluginFolder missing;
    QString error;
    // A file that cannot be read makes prepare() fail with its name in the reason, and the plugin
    // path stays as it was.
    QVERIFY(!missing.prepare(source.path() + "/none.xml", &error));
    QVERIFY(error.contains(QLatin1String("none.xml")));
    QCOMPARE(qgetenv("CONNMGR_PLUGIN_PATH"), before);
}

void TestHostApp::customisationFileShapesThePage()
{
    QTemporaryDir dir;
    // The LTE card without the registration page.
    const QString config =
        shippedConfigWith(dir, "<item name=\"NetSearch\" value=\"1\"/>", "<item name=\"NetSearch\" value=\"0\"/>");
    QVERIFY(!config.isEmpty());
    // The file is handed over at the start, because the plugin builds its tabs from it then. With
    // NetSearch at 0 the lte page keeps a single tab, and the table of the registration page is
    // not created at all.
    HostRun host(QStringLiteral("lte"), config);
    QVERIFY(host.started());
    auto* tabs = host.find<QTabWidget>("NetSettingUI_TabWidget");
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(tabs->tabText(0), TestSupport::text("IDS_NET_SELECT"));
    QVERIFY(!host.find<QTableWidget>("NetSettingUI_TableWidget"));
}

void TestHostApp::pageWithoutContentIsNotListed()
{
    QTemporaryDir dir;
    const QString config =
        shippedConfigWith(dir, "<item name=\"NetSelect\" value=\"1\"/>", "<item name=\"NetSelect\" value=\"0\"/>");
    // The network selection is the only tab the cdma card has, so with NetSelect at 0 nothing is
    // left to show. The entry is hidden and the dialog opens on the General page instead.
    HostRun host(QStringLiteral("cdma"), config);
    QVERIFY(host.started());
    QVERIFY(!host.dialog()->isPluginEntryVisible());
    QCOMPARE(host.dialog()->currentPage(), SettingsDialog::GeneralPage);
    QVERIFY(host.dialog()->isVisible());

    // Another card with content: the page comes back.
    host.panel()->plugIn(QStringLiteral("wcdma"));
    HostRun::settle();
    QVERIFY(host.dialog()->isPluginEntryVisible());
    QCOMPARE(host.dialog()->pluginEntryText(), TestSupport::text("IDS_SETTING_NAME"));
}

void TestHostApp::customisationFileInTheLog_data()
{
    // A row either changes the shipped file, with from and to, or names a ready file in the file
    // column. The expected text is a regular expression in which FILE stands for the path given to
    // --config.
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("from"); // replaced in the shipped file, or empty to use `file`
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected"); // a line of the log matches it; FILE is the file given
    QTest::addColumn<bool>("pageLeftOut");
    QTest::newRow("a name the plugin skips") << "lte"
                                             << "name=\"NetSearch\""
                                             << "name=\"NetSerch\""
                                             << ""
                                             << "Configuration FILE: device module \"KV-L520\"" << false;
    QTest::newRow("no tab for the card") << "cdma"
                                         << "<item name=\"NetSelect\" value=\"1\"/>"
                                         << "<item name=\"NetSelect\" value=\"0\"/>"
                                         << ""
                                         << "^connmgr-host: FILE leaves the page out" << true;
    // Read up to the byte, which the warning names: the page keeps the
    // tabs the lines before gave.
    QTest::newRow("a byte that is not UTF-8") << "lte"
                                              << ""
                                              << "" << NETSETTING_TEST_DATA "/config-check/encoding.xml"
                                              << "Error: .* at line\\s+8\\s*,\\s*column\\s+25" << false;
}

// The host's log names the file the user gave, never its temporary copy,
// and says in one line when the file leaves the page out.
void TestHostApp::customisationFileInTheLog()
{
    QFETCH(QString, profile);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    QFETCH(bool, pageLeftOut);
    QTemporaryDir folder;
    // The changed copy goes into the same temporary folder that serves as the child's data
    // directory and receives its screenshot, so nothing is left after the row.
    const QString config = from.isEmpty() ? file : shippedConfigWith(folder, from, to);
    QVERIFY(!config.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A data directory of its own keeps the child away from the settings of the person running the
    // tests. Logging rules inherited from the caller are dropped too, as they could hide the lines
    // the test looks for.
    environment.insert(QStringLiteral("CONNMGR_DATA_DIR"), folder.path());
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(NETSETTING_BUILD_DIR "/connmgr-host"),
               {"--profile", profile, "--config", config, "--screenshot", folder.filePath(QStringLiteral("page.png"))});
    QVERIFY(host.waitForFinished(60000));
    QCOMPARE(host.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(host.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    // The path is escaped before it goes into the pattern, because characters such as the dots in
    // it would otherwise match anything.
    const QRegularExpression line(QString(expected).replace("FILE", QRegularExpression::escape(config)));
    QVERIFY2(!lines.filter(line).isEmpty(), qPrintable(lines.join('\n')));
    // The tail of the path which the temporary copy has inside its plugin folder. The user could
    // do nothing with that name, so no line may contain it.
    QVERIFY2(lines.filter(QStringLiteral("/plugins/NetSettingPlugin/NetSettingConfig.xml")).isEmpty(),
             qPrintable(lines.join('\n')));
    const QStringList leftOut = lines.filter(QStringLiteral("connmgr-host: %1 leaves the page out of the Settings "
                                                            "dialog: with it this card gets none of the page's tabs")
                                                 .arg(config));
    // One line for the row that loses the page and none for the others, so the message is neither
    // repeated nor given without cause.
    QCOMPARE(leftOut.size(), pageLeftOut ? 1 : 0);
}

// ---- the Settings dialog ----------------------------------------------------------

void TestHostApp::dialogListsThePages()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    auto* list = host.find<QListWidget>("HostSettingsPageList");
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("General"));
    QCOMPARE(list->item(1)->text(), TestSupport::text("IDS_SETTING_NAME"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("About"));
    // The dialog opens on the plugin's page, although General comes first in the list.
    QCOMPARE(list->currentRow(), int(SettingsDialog::PluginPage));

    // The page fills the frame the host gave it.
    auto* tabs = host.find<QTabWidget>("NetSettingUI_TabWidget");
    // Climbs from the tab widget to the widget that sits directly in the page area. The walk ends
    // with null when the tabs are in another window or the page area is not among their parents,
    // and the check below then fails.
    QWidget* page = tabs->window() == host.dialog() ? tabs->parentWidget() : nullptr;
    while (page && page->parentWidget() != host.dialog()->pageArea())
        page = page->parentWidget();
    QVERIFY(page);
    QCOMPARE(page->geometry(), host.dialog()->pageArea()->rect());
    QVERIFY(page->isVisible());
    QCOMPARE(CommonUtils::GetMainWindow(), static_cast<QWidget*>(host.app().mainWindow()));
}

// The host's own pages and texts come from its language files, as the
// plugin's do, and follow a language switch.
void TestHostApp::hostTextsFollowTheLanguage()
{
    // The widgets are looked up once, before any switch. The same pointers are used for both
    // languages, so the host has to change the texts of the existing widgets; rebuilding them
    // would leave these pointers invalid.
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    auto* list = host.find<QListWidget>("HostSettingsPageList");
    auto* summary = host.find<QLabel>("HostSummary");
    auto* roaming = host.find<QCheckBox>("HostGeneralRoamingCheck");
    auto* about = host.find<QLabel>("HostAboutPage");
    auto* plug = host.find<QPushButton>("HostPanelPlug");
    auto* simStatus = host.find<QComboBox>("HostPanelSimStatus");
    QVERIFY(list && summary && roaming && about && plug && simStatus);
    // One row per language. The texts are UTF-8 in the source, so those that may be Chinese are
    // converted with fromUtf8().
    const struct
    {
        const char* language;
        const char* general;
        const char* about;
        const char* title;
        const char* settings;
        const char* summary;
        const char* roaming;
        const char* plug;
        const char* simReady;
    } languages[] = {
        {"en", "General", "About", "Connection manager", "Settings",
         "Plugin plugins/NetSettingPlugin/libNetSettingPlugin.so started (Init returned 1).", "Offer the roaming check",
         "Plug in (585)", "1 ready"},
        {"zh_CN", "常规", "关于", "连接管理器", "设置",
         "插件 plugins/NetSettingPlugin/libNetSettingPlugin.so 已启动（Init 返回 1）。", "提供漫游检查选项",
         "插入 (585)", "1 就绪"},
    };
    for (const auto& expected : languages) {
        host.panel()->setLanguage(QString::fromLatin1(expected.language));
        HostRun::settle();
        QCOMPARE(Change::Language(), QString::fromLatin1(expected.language));
        QCOMPARE(list->item(0)->text(), QString::fromUtf8(expected.general));
        // The plugin's own entry is compared with the text looked up at this moment, so it has to
        // follow the same switch as the host's pages around it.
        QCOMPARE(list->item(1)->text(), TestSupport::text("IDS_SETTING_NAME"));
        QCOMPARE(list->item(2)->text(), QString::fromUtf8(expected.about));
        QCOMPARE(host.app().mainWindow()->windowTitle(), QString::fromUtf8(expected.title));
        QCOMPARE(host.dialog()->windowTitle(), QString::fromUtf8(expected.settings));
        QCOMPARE(summary->text(), QString::fromUtf8(expected.summary));
        QCOMPARE(roaming->text(), QString::fromUtf8(expected.roaming));
        QVERIFY(about->text().contains(QString::fromUtf8(expected.title)));
        // The device panel beside it as well.
        QCOMPARE(plug->text(), QString::fromUtf8(expected.plug));
        QCOMPARE(simStatus->itemText(0), QString::fromUtf8(expected.simReady));
    }
}

void TestHostApp::leavingThePageWithoutSaving()
{
    HostRun host(QStringLiteral("wcdma"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    const QString before = order->currentText();
    // Changes only the box on the page. The card keeps 0201 until something is applied.
    QVERIFY(choose(order, TestSupport::text("IDS_ORDER_2G_ONLY")));

    // The second button declines to save. The page may then be left, the card is not written, and
    // the plugin reports that hiding is allowed.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND});
    QVERIFY(host.dialog()->selectPage(SettingsDialog::GeneralPage));
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_SETTING_QUERY_USER_TO_SAVE"));
    QCOMPARE(SimCard::get("acqOrderCode").toString(), QStringLiteral("0201"));
    QVERIFY(!order->isVisible());
    QVERIFY(host.logContains(QStringLiteral("HideSetting -> true")));

    // Coming back shows the card's order again and not the choice that was dropped.
    QVERIFY(host.dialog()->selectPage(SettingsDialog::PluginPage));
    QVERIFY(order->isVisible());
    QCOMPARE(order->currentText(), before);
}

void TestHostApp::leavingRefusedWhenTheSaveFails()
{
    HostRun host(QStringLiteral("cdma"));
    QVERIFY(host.started());
    auto* evdo = host.find<QRadioButton>("NetSettingUI_RadioBtnEvdo");
    click(evdo);
    // Makes the next call of this library function fail. It has to be set before the page is left,
    // because saving happens within selectPage().
    SimCard::failNext("KORV_NetSrv_SetCDMAPrefMod");
    // Yes, save; then the failure is shown.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST, HOST_MSGBOX_FIRST});
    // A failed save keeps the user on the page: the call returns false, the list's row still marks
    // the plugin page, and the unsaved choice remains checked so that it can be tried again. The
    // card keeps its old mode, 8.
    QVERIFY(!host.dialog()->selectPage(SettingsDialog::GeneralPage));
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 2);
    QCOMPARE(HostTestHooks::askedMessageBoxes().last().text, TestSupport::text("IDS_SAVE_FAILED"));
    QCOMPARE(host.dialog()->currentPage(), SettingsDialog::PluginPage);
    QCOMPARE(host.find<QListWidget>("HostSettingsPageList")->currentRow(), int(SettingsDialog::PluginPage));
    QVERIFY(evdo->isVisible());
    QVERIFY(evdo->isChecked());
    QCOMPARE(SimCard::get("cdmaPrefMode").toInt(), 8);
    QVERIFY(host.logContains(QStringLiteral("HideSetting -> false")));
}

void TestHostApp::okKeepsTheDialogWhenTheApplyFails()
{
    HostRun host(QStringLiteral("wcdma"));
    QVERIFY(host.started());
    QVERIFY(choose(host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect"), TestSupport::text("IDS_ORDER_2G_ONLY")));
    // Only one call fails, so the same button shows both outcomes. The first click leaves the
    // dialog open and the card at 0201; the second writes 01 and closes the dialog as accepted.
    SimCard::failNext("KORV_NetSrv_SetNetConfigurationEx");
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    auto* ok = host.find<QPushButton>("HostSettingsOk");
    QTest::mouseClick(ok, Qt::LeftButton);
    HostRun::settle();
    QVERIFY(host.dialog()->isVisible());
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().text, TestSupport::text("IDS_SAVE_FAILED"));
    QCOMPARE(SimCard::get("acqOrderCode").toString(), QStringLiteral("0201"));

    QTest::mouseClick(ok, Qt::LeftButton);
    HostRun::settle();
    QVERIFY(!host.dialog()->isVisible());
    QCOMPARE(SimCard::get("acqOrderCode").toString(), QStringLiteral("01"));
    QCOMPARE(host.dialog()->result(), int(QDialog::Accepted));
}

void TestHostApp::cancelDiscardsTheChange()
{
    HostRun host(QStringLiteral("wcdma"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    const QString before = order->currentText();
    QVERIFY(choose(order, TestSupport::text("IDS_ORDER_2G_ONLY")));
    // Cancel drops the change without asking, unlike leaving the page for another one; the empty
    // list of boxes below confirms that.
    QTest::mouseClick(host.find<QPushButton>("HostSettingsCancel"), Qt::LeftButton);
    HostRun::settle();
    QVERIFY(!host.dialog()->isVisible());
    QCOMPARE(SimCard::get("acqOrderCode").toString(), QStringLiteral("0201"));
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());

    // Opened again: the card's values, in the page frame.
    QTest::mouseClick(host.find<QPushButton>("HostOpenSettings"), Qt::LeftButton);
    HostRun::settle();
    QVERIFY(host.dialog()->isVisible());
    QVERIFY(order->isVisible());
    QCOMPARE(order->window(), host.dialog());
    QCOMPARE(order->currentText(), before);
    // The page agrees with the card again, so there is nothing to apply and the button has to be
    // disabled.
    QVERIFY(!host.find<QPushButton>("NetSettingUI_ButtonApply")->isEnabled());
}

void TestHostApp::generalPageStoresHostSettings()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    // The box has to be there at first; otherwise its absence at the end would prove nothing.
    QVERIFY(host.find<QCheckBox>("NetSettingUI_CheckBoxRoaming"));
    QVERIFY(host.dialog()->selectPage(SettingsDialog::GeneralPage));
    auto* offerRoaming = host.find<QCheckBox>("HostGeneralRoamingCheck");
    QVERIFY(offerRoaming->isChecked());
    click(offerRoaming);
    QTest::mouseClick(host.find<QPushButton>("HostSettingsOk"), Qt::LeftButton);
    HostRun::settle();
    QCOMPARE(CommonUtils::GetSettings("ROAMINGCHECK", "enable"), QStringLiteral("0"));

    // The page is built without the roaming box the next time.
    host.panel()->plugIn(QStringLiteral("lte"));
    host.dialog()->present();
    HostRun::settle();
    QCOMPARE(host.dialog()->currentPage(), SettingsDialog::PluginPage);
    auto* roaming = host.find<QCheckBox>("NetSettingUI_CheckBoxRoaming");
    // Either is accepted, a box that was not created or one that exists but is hidden, since the
    // user sees no difference.
    QVERIFY(!roaming || !roaming->isVisible());
}

void TestHostApp::registrationFailureExitLeavesThePage()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    // The service is taken from the container the plugin uses too, so the message travels the same
    // way as one sent by the plugin.
    auto* service = qobject_cast<INotifyService*>(
        Startup::GetPluginContainer()->GetPlugin(CLSID_NOTIFY_SERVICE, HOST_INTERFACE_NOTIFY_SERVICE));
    QVERIFY(service);
    // Posted and not sent, so the page changes only once the events are processed. Without the
    // settle() that follows, the dialog would still be on the plugin's page.
    service->PostNotify(CLSID_PAGE_CONTENT_RECEIVER, HOST_MSG_REGISTER_FAILED_EXIT, 0, 0);
    HostRun::settle();
    QCOMPARE(host.dialog()->currentPage(), SettingsDialog::GeneralPage);
    QVERIFY(host.logContains(QStringLiteral("544 registration failed, leave the page")));
}

// ---- device panel and shut-down -------------------------------------------------

void TestHostApp::panelLogsLibraryCallsAndPosts()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    // poll() moves the library calls made since the last poll into the log, so the lines for calls
    // made during the start can be expected only after it.
    host.panel()->poll();
    QVERIFY(host.logContains(QStringLiteral("host -> plugin: Init -> 1 (started)")));
    QVERIFY(host.logContains(QStringLiteral("host -> plugin: QueryInterface(4098) -> 1")));
    QVERIFY(host.logContains(QStringLiteral("host -> plugin: ShowSettingDialog -> true")));
    QVERIFY(host.logContains(QStringLiteral("plugin -> library: ")));
    QVERIFY(host.logContains(QStringLiteral("KORV_DevSrv_RegisterDevInitEventCallback")));

    // Only new calls are logged.
    const int lines = host.panel()->logLines().size();
    // Nothing was called in between, so a second poll adds no line. Enabling the page then makes
    // the plugin call the library, and the log grows again with such a call as its last line.
    host.panel()->poll();
    QCOMPARE(host.panel()->logLines().size(), lines);
    host.panel()->setPageEnabled(true);
    host.panel()->poll();
    QVERIFY(host.panel()->logLines().size() > lines);
    QVERIFY(host.panel()->logLines().last().contains(QLatin1String("plugin -> library: ")));

    QCOMPARE(host.panel()->stateText("device"), QStringLiteral("KV-L520 / KV_OPALTEL"));
    QCOMPARE(host.panel()->stateText("band"), QStringLiteral("3fffffff (All Bands)"));
    QCOMPARE(host.panel()->stateText("registeredCode"), QStringLiteral("00101 on LTE, automatic"));
}

void TestHostApp::radioSwitchLocksThePage()
{
    HostRun host(QStringLiteral("lte"));
    QVERIFY(host.started());
    auto* order = host.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
    // The first click switches the radio off, which has to disable the controls on the plugin's
    // page; the second click brings them back. The log line shows that the plugin was told and
    // accepted it.
    click(host.find<QCheckBox>("HostPanelRadio"));
    QCOMPARE(SimCard::get("rfSwitch").toList(), (QVariantList{0, 1}));
    QVERIFY(!order->isEnabled());
    QVERIFY(host.logContains(QStringLiteral("576 disable (0, 0) returned 0")));
    click(host.find<QCheckBox>("HostPanelRadio"));
    QVERIFY(order->isEnabled());
}

void TestHostApp::shutDownEndsThePlugin()
{
    {
        // The checks inside the block make sure that callbacks and receivers exist while the host
        // runs. Only then do the zero counts and null lookups after it prove that the shut-down
        // removed them.
        HostRun host(QStringLiteral("multimode"));
        QVERIFY(host.started());
        QVERIFY(SimCard::registeredCallbackCount() > 0);
        QVERIFY(receiverFor(CLSID_PAGE_CONTENT_RECEIVER));
        QVERIFY(receiverFor(CLSID_NETSETTING_NOTIFY));
        QVERIFY(receiverFor(CLSID_NETSETTING_PLUGIN));
    }
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    QVERIFY(!receiverFor(CLSID_PAGE_CONTENT_RECEIVER));
    QVERIFY(!receiverFor(CLSID_NETSETTING_NOTIFY));
    QVERIFY(!receiverFor(CLSID_NETSETTING_PLUGIN));
    QCOMPARE(SimCard::liveStorageCount(), 0);
}

void TestHostApp::screenshotsOfEveryCard_data()
{
    QTest::addColumn<QString>("profile");
    // A list of card names is enough here, as the tag and the only column are the same text.
    for (const char* profile : {"wcdma", "lte", "tdscdma", "cdma", "multimode"})
        QTest::newRow(profile) << QString::fromLatin1(profile);
}

void TestHostApp::screenshotsOfEveryCard()
{
    QFETCH(QString, profile);
    const QString folder = QStringLiteral(NETSETTING_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    HostOptions options;
    options.profile = profile;
    options.screenshotFile = folder + QStringLiteral("/host_%1.png").arg(profile);
    options.panelScreenshotFile = folder + QStringLiteral("/host_panel_%1.png").arg(profile);
    // A picture from an earlier run would satisfy the checks below even if nothing was written
    // now.
    QFile::remove(options.screenshotFile);
    HostApplication app;
    QVERIFY(app.start(options));
    QCOMPARE(app.screenshots(options), 0);

    const QImage image(options.screenshotFile);
    QCOMPARE(image.size(), app.settingsDialog()->size());
    QVERIFY(!QImage(options.panelScreenshotFile).isNull());
    // The page was drawn: its area is not one flat colour.
    const QRect area(app.settingsDialog()->pageArea()->mapTo(app.settingsDialog(), QPoint(0, 0)),
                     app.settingsDialog()->pageArea()->size());
    const QImage page = image.copy(area);
    // Compares every fourth pixel in both directions with the top left one and stops at the first
    // that differs. An area of 400 by 300 needs at most 100 times 75, that is 7500 comparisons.
    bool varied = false;
    for (int y = 0; y < page.height() && !varied; y += 4)
        for (int x = 0; x < page.width() && !varied; x += 4)
            varied = page.pixel(x, y) != page.pixel(0, 0);
    QVERIFY(varied);
}

void TestHostApp::tracesOnlyWhenAskedFor_data()
{
    // The last two rows set the option and the rules against each other: the rules can switch the
    // traces on without --verbose and off in spite of it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("traces");
    QTest::newRow("default") << QStringList{} << "" << false;
    QTest::newRow("--verbose") << QStringList{"--verbose"} << "" << true;
    QTest::newRow("rules switch traces on") << QStringList{} << "connmgr.netsetting.debug=true" << true;
    QTest::newRow("rules override --verbose") << QStringList{"--verbose"} << "connmgr.netsetting.debug=false" << false;
}

// What a person running the host sees on stderr: the plugin's trace lines
// only on request; QT_LOGGING_RULES has the last word.
void TestHostApp::tracesOnlyWhenAskedFor()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, rules);
    QFETCH(bool, traces);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CONNMGR_DATA_DIR"), folder.path());
    // Removed first, so that rules from the caller's environment cannot decide the rows that
    // expect none.
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess host;
    host.setProcessEnvironment(environment);
    // The screenshot option makes the program end by itself; without it the host would stay open
    // until the wait runs out.
    host.start(QStringLiteral(NETSETTING_BUILD_DIR "/connmgr-host"),
               arguments + QStringList{"--screenshot", folder.filePath(QStringLiteral("page.png"))});
    QVERIFY(host.waitForFinished(60000));
    QCOMPARE(host.exitCode(), 0);
    const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
    // Two marks of the trace lines are checked, and both have to be present or absent together.
    QCOMPARE(errors.contains(QLatin1String(" : Entered")), traces);
    QCOMPARE(errors.contains(QLatin1String("========> ")), traces);
}

// Provides main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestHostApp)
#include "tst_host_app.moc"
