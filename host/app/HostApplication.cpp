#include "HostApplication.h"

#include "Change.h"
#include "CommonUtils.h"
#include "DevicePanel.h"
#include "KorvDeviceBackend.h"
#include "KorvSimControl.h"
#include "SettingsDialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>

namespace
{
const char kTitle[] = "Connection manager";
// A page that never settles is still saved after this time.
const int kScreenshotLimitMs = 5000;

// Tells which of the watched windows have had a paint event, of the window
// or of any widget in it.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(const QList<QWidget*>& windows) : m_unpainted(windows)
    {
        qApp->installEventFilter(this);
    }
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
        CommonUtils::ShowMessage(QMessageBox::Critical, m_mainWindow, QLatin1String(kTitle), error,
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
    const QString plugin = QDir(CommonUtils::GetPluginLibraryPath()).relativeFilePath(m_host.fileName());
    m_summary->setText(QStringLiteral("Plugin %1 loaded, Init returned %2.").arg(plugin).arg(m_host.initResult()));
    return true;
}

bool HostApplication::start(const HostOptions& options)
{
    if (!prepare(options))
        return false;
    m_mainWindow->show();
    m_settings->present();
    return true;
}

void HostApplication::buildWindows()
{
    m_mainWindow = new QMainWindow;
    m_mainWindow->setObjectName(QStringLiteral("HostMainWindow"));
    m_mainWindow->setWindowTitle(QLatin1String(kTitle));
    CommonUtils::SetMainWindow(m_mainWindow);

    auto* central = new QWidget(m_mainWindow);
    m_summary = new QLabel(central);
    m_summary->setObjectName(QStringLiteral("HostSummary"));
    auto* openSettings = new QPushButton(QStringLiteral("Settings..."), central);
    openSettings->setObjectName(QStringLiteral("HostOpenSettings"));
    m_panel = new DevicePanel(&m_host, central);
    m_settings = new SettingsDialog(&m_host, m_mainWindow);

    auto* top = new QHBoxLayout;
    top->addWidget(m_summary, 1);
    top->addWidget(openSettings);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(m_panel, 1);
    m_mainWindow->setCentralWidget(central);

    QObject::connect(openSettings, &QPushButton::clicked, m_settings, &SettingsDialog::present);
    QObject::connect(&m_host, &PluginHost::posted, m_settings, &SettingsDialog::onPluginPosted);
    QObject::connect(&m_host, &PluginHost::notified, m_settings, &SettingsDialog::onHostNotified);
    QObject::connect(m_panel, &DevicePanel::languageChanged, m_settings, &SettingsDialog::retranslate);
}

int HostApplication::screenshots(const HostOptions& options)
{
    if (!m_settings)
        return 1;
    QList<QWidget*> windows;
    if (!options.screenshotFile.isEmpty())
        windows << m_settings;
    if (!options.panelScreenshotFile.isEmpty())
        windows << m_mainWindow;
    settleUntilPainted(windows, kScreenshotLimitMs);
    if (!options.panelScreenshotFile.isEmpty()) {
        // The panel's event log and card state catch up with what the
        // page did, as its next poll would.
        m_panel->poll();
        settleUntilPainted({}, kScreenshotLimitMs);
    }
    const bool saved = (options.screenshotFile.isEmpty() || save(m_settings, options.screenshotFile))
                       && (options.panelScreenshotFile.isEmpty() || save(m_mainWindow, options.panelScreenshotFile));
    return saved ? 0 : 1;
}

bool HostApplication::save(QWidget* window, const QString& file)
{
    const QPixmap image = window->grab();
    if (!image.isNull() && image.save(file, "PNG"))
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
        DeviceBackend::settle(ms);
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
