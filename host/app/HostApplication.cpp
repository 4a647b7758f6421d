#include "HostApplication.h"

#include "Change.h"
#include "CommonUtils.h"
#include "DevicePanel.h"
#include "HostTexts.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "KorvSimControl.h"
#include "SettingsDialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

namespace
{
// A page that never settles is still saved after this time.
const int kScreenshotLimitMs = 5000;
// Screenshots are written with fast compression: with Qt's default, writing
// the file takes about as long as building and painting the page, for a
// file only a few percent smaller.
const int kScreenshotPngQuality = 80;

// The host's windows, and the page in them, are laid out for 12-point
// DejaVu Sans (package fonts-dejavu-core), the font Qt 5 picks where no
// desktop gives one: on the offscreen platform of the screenshots and the
// tests. Qt 6 picks 9-point "Sans Serif" there, so the font is set rather
// than left to the Qt major, and screenshots and clicks meet the same
// layout on both. Set in points, so that the screen's resolution still
// scales it. On a display the desktop's font stays, as its user chose it.
void pinHostFont()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
}

// Tells which of the watched windows have had a paint event, of the window
// or of any widget in it.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(const QList<QWidget*>& windows) : m_unpainted(windows) { qApp->installEventFilter(this); }
    ~PaintWatcher() override { qApp->removeEventFilter(this); }
    bool allPainted() const { return m_unpainted.isEmpty(); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType())
            m_unpainted.removeAll(static_cast<QWidget*>(object)->window());
        return false;
    }

private:
    QList<QWidget*> m_unpainted;
};
}

HostApplication::HostApplication() = default;

HostApplication::~HostApplication()
{
    // The page's widgets live in the Settings dialog: the plugin deletes
    // them before the windows go.
    m_host.shutdown();
    delete m_mainWindow;
    CommonUtils::SetMainWindow(nullptr);
}

bool HostApplication::refuse(const QString& error, bool askUser)
{
    m_error = error;
    std::fprintf(stderr, "connmgr-host: %s\n", qPrintable(error));
    if (askUser)
        CommonUtils::ShowMessage(QMessageBox::Critical, m_mainWindow, hostText("IDS_HOST_TITLE"), error,
                                 QStringLiteral("IDS_OK"), QString(), QString(), true,
                                 Qt::Dialog | Qt::WindowCloseButtonHint, nullptr, QString(), true);
    return false;
}

bool HostApplication::prepare(const HostOptions& options)
{
    const bool askUser = !options.wantsScreenshots();
    if (!options.language.isEmpty() && !Change::SetLanguage(options.language))
        return refuse(QStringLiteral("Unknown language \"%1\".").arg(options.language), askUser);
    // A real modem has no profile: --profile is for the simulated card.
    const bool simulated = DeviceBackend::kind() == DeviceBackend::Kind::Simulated;
    if (simulated && !SimCard::loadProfile(options.profile))
        return refuse(QStringLiteral("Unknown card profile \"%1\" (one of %2, or a JSON file).")
                          .arg(options.profile, SimCard::profileNames().join(QStringLiteral(", "))),
                      askUser);
    HostEnvironment::writeDemoSettingsIfEmpty();
    QString error;
    if (!options.configFile.isEmpty() && !m_customFolder.prepare(options.configFile, &error))
        return refuse(error, askUser);

    // The main window exists before the plugin: it parents the plugin's dialogs.
    buildWindows();
    if (!m_host.load(PluginHost::defaultPluginFile()))
        return refuse(m_host.errorString(), askUser);
    retranslate();
    return true;
}

bool HostApplication::start(const HostOptions& options)
{
    if (!prepare(options))
        return false;
    // A picture of the Settings dialog alone leaves the main window hidden:
    // nobody sees it, and painting it would only slow the picture down.
    if (!options.wantsScreenshots() || !options.panelScreenshotFile.isEmpty())
        m_mainWindow->show();
    m_settings->present();
    // Whatever else it leads to, a file that gives the card no tab to show
    // is what a customiser tries it for: the page is missing without it.
    if (!m_customFolder.configFile().isEmpty() && !m_settings->isPluginEntryVisible())
        std::fprintf(stderr,
                     "connmgr-host: %s leaves the page out of the Settings dialog: with it this card gets none "
                     "of the page's tabs\n",
                     qPrintable(m_customFolder.configFile()));
    return showView(options, !options.wantsScreenshots());
}

bool HostApplication::showView(const HostOptions& options, bool askUser)
{
    const int page = HostOptions::pageNames().indexOf(options.page);
    if (page >= 0 && !m_settings->selectPage(SettingsDialog::Page(page)))
        return refuse(QStringLiteral("The Settings dialog cannot show the page \"%1\".").arg(options.page), askUser);
    if (options.advanced && !openAdvancedDialog())
        return refuse(QStringLiteral("The page of the card \"%1\" has no Advanced button to press; only a "
                                     "multi-mode card has an advanced dialog.")
                          .arg(options.profile),
                      askUser);
    QStringList shown;
    if (!options.tab.isEmpty() && !showTab(options.tab, &shown))
        return refuse(QStringLiteral("The %1 of the card \"%2\" has no tab \"%3\" (it has: %4).")
                          .arg(QLatin1String(m_advancedDialog ? "advanced dialog" : "page"), options.profile,
                               options.tab,
                               shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral(", "))),
                      askUser);
    return true;
}

// Presses the multi-mode page's Advanced button as the user does.
bool HostApplication::openAdvancedDialog()
{
    auto* button = m_settings->pageArea()->findChild<QPushButton*>(QStringLiteral("NetSettingUI_ButtonAdvance"));
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingAdvancedSettingDlg_DialogAdvanceSetting")
            && window->isVisible())
            m_advancedDialog = window;
    return m_advancedDialog != nullptr;
}

// Chooses the tab as the user does, in the advanced dialog when it is open,
// else on the network page. `shown` gets the names of the tabs there.
bool HostApplication::showTab(const QString& name, QStringList* shown)
{
    const QStringList names = HostOptions::tabNames();
    const QStringList pages = {
        QStringLiteral("NetSettingUI_WidgetNetworkTab"), QStringLiteral("NetSettingUI_WidgetRegistrationTab"),
        QStringLiteral("NetSettingUI_WidgetCdmaTab"), QStringLiteral("NetSettingUI_WidgetMultiNetTab")};
    QWidget* view = m_advancedDialog ? m_advancedDialog.data() : m_settings->pageArea();
    for (QTabWidget* tabs : view->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString tabName = names.value(pages.indexOf(tabs->widget(i)->objectName()));
            if (tabName.isEmpty())
                continue;
            shown->append(tabName);
            if (tabName != name)
                continue;
            tabs->setCurrentIndex(i);
            return tabs->currentIndex() == i;
        }
    }
    return false;
}

void HostApplication::buildWindows()
{
    pinHostFont();
    m_mainWindow = new QMainWindow;
    m_mainWindow->setObjectName(QStringLiteral("HostMainWindow"));
    CommonUtils::SetMainWindow(m_mainWindow);

    auto* central = new QWidget(m_mainWindow);
    m_summary = new QLabel(central);
    m_summary->setObjectName(QStringLiteral("HostSummary"));
    m_openSettings = new QPushButton(central);
    m_openSettings->setObjectName(QStringLiteral("HostOpenSettings"));
    m_panel = new DevicePanel(&m_host, central);
    m_settings = new SettingsDialog(&m_host, m_mainWindow);

    auto* top = new QHBoxLayout;
    top->addWidget(m_summary, 1);
    top->addWidget(m_openSettings);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(m_panel, 1);
    m_mainWindow->setCentralWidget(central);

    QObject::connect(m_openSettings, &QPushButton::clicked, m_settings, &SettingsDialog::present);
    QObject::connect(&m_host, &PluginHost::posted, m_settings, &SettingsDialog::onPluginPosted);
    QObject::connect(&m_host, &PluginHost::notified, m_settings, &SettingsDialog::onHostNotified);
    QObject::connect(m_panel, &DevicePanel::languageChanged, m_settings, &SettingsDialog::retranslate);
    QObject::connect(m_panel, &DevicePanel::languageChanged, m_mainWindow, [this] { retranslate(); });
}

// IUIPlugin::Init answers non-zero when the plugin started.
void HostApplication::retranslate()
{
    m_mainWindow->setWindowTitle(hostText("IDS_HOST_TITLE"));
    m_openSettings->setText(hostText("IDS_HOST_OPEN_SETTINGS"));
    if (!m_host.isLoaded())
        return;
    const QString plugin = QDir(CommonUtils::GetPluginLibraryPath()).relativeFilePath(m_host.fileName());
    const char* summary = m_host.initResult() != 0 ? "IDS_HOST_PLUGIN_STARTED" : "IDS_HOST_PLUGIN_NOT_STARTED";
    m_summary->setText(hostText(summary).arg(plugin).arg(m_host.initResult()));
}

int HostApplication::screenshots(const HostOptions& options)
{
    if (!m_settings)
        return 1;
    // The screenshot shows the advanced dialog when it is open.
    QWidget* dialog = m_advancedDialog ? m_advancedDialog.data() : m_settings;
    QList<QWidget*> windows;
    if (!options.screenshotFile.isEmpty())
        windows << dialog;
    if (!options.panelScreenshotFile.isEmpty())
        windows << m_mainWindow;
    settleUntilPainted(windows, kScreenshotLimitMs);
    if (!options.panelScreenshotFile.isEmpty()) {
        // The panel's event log and card state catch up with what the
        // page did, as its next poll would.
        m_panel->poll();
        settleUntilPainted({}, kScreenshotLimitMs);
    }
    const bool saved = (options.screenshotFile.isEmpty() || save(dialog, options.screenshotFile))
                       && (options.panelScreenshotFile.isEmpty() || save(m_mainWindow, options.panelScreenshotFile));
    return saved ? 0 : 1;
}

bool HostApplication::save(QWidget* window, const QString& file)
{
    const QPixmap image = window->grab();
    if (!image.isNull() && image.save(file, "PNG", kScreenshotPngQuality))
        return true;
    std::fprintf(stderr, "connmgr-host: cannot write the screenshot %s\n", qPrintable(file));
    return false;
}

void HostApplication::settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        SimCard::flushEvents();
        ModemManagerControl::settle(ms);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (clock.elapsed() < ms);
}

bool HostApplication::settleUntilPainted(const QList<QWidget*>& windows, int limitMs)
{
    PaintWatcher watcher(windows);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        SimCard::flushEvents();
        QCoreApplication::sendPostedEvents();
        const bool handled = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        if (!handled && watcher.allPainted() && CommonUtils::ThreadCount() == 0)
            return true;
        if (clock.elapsed() >= limitMs)
            return false;
        if (!handled)
            QThread::msleep(1);
    }
}
