/*
 * Plays the host for the settings page plugin: it supplies the windows, loads the plugin object,
 * and calls the page as a Settings dialog would. open() runs the steps in the order they depend on
 * each other: attach() finds the plugin, init() starts it, queryPage() fetches the page,
 * showPage() displays it. Calls such as pressOk() and notify() end in settle(), so their direct
 * effects are visible when they return. tearDown() ends the plugin and clears the interface
 * pointers, after which these calls fall back to fixed answers.
 */
#include "PageHarness.h"

#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "NetConfigWrites.h"
#include "StandInSiblings.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>

// This is the entry point Qt's plugin metadata macro generates. Declaring it with C linkage lets
// the test link the plugin in and call it directly, without QPluginLoader.
extern "C" QObject* qt_plugin_instance();

PageHarness::PageHarness()
{
    m_mainWindow = new QWidget;
    m_mainWindow->setObjectName(QStringLiteral("HostMainWindow"));
    m_mainWindow->resize(800, 600);
    m_mainWindow->show();
    CommonUtils::SetMainWindow(m_mainWindow);

    // The Settings dialog's page frame: the parent the host hands to the page.
    m_pageArea = new QWidget;
    m_pageArea->setObjectName(QStringLiteral("HostSettingPageArea"));
    m_pageArea->resize(pageRect().size());
    m_pageArea->show();
}

// The plugin goes first, while the windows it was given still exist. The two windows have no
// common parent, so each is deleted on its own.
PageHarness::~PageHarness()
{
    tearDown();
    delete m_pageArea;
    delete m_mainWindow;
    CommonUtils::SetMainWindow(nullptr);
}

bool PageHarness::open(bool show)
{
    if (!attach())
        return false;
    // A failing Init does not stop open(); the result is kept so that a test can check it and
    // still look at the page.
    m_initResult = init();
    if (!queryPage())
        return false;
    m_moduleName = queryModuleName();
    if (show)
        showPage();
    return true;
}

// Only the IUIPlugin interface decides success. m_notify may stay null, and notify() copes with
// that.
bool PageHarness::attach()
{
    m_pluginObject = qt_plugin_instance();
    m_plugin = qobject_cast<IUIPlugin*>(m_pluginObject);
    m_notify = qobject_cast<INotify*>(m_pluginObject);
    return m_plugin != nullptr;
}

bool PageHarness::queryPage()
{
    QObject* pageObject = nullptr;
    if (!m_plugin || !m_plugin->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &pageObject) || !pageObject)
        return false;
    m_page = qobject_cast<ISettingUIPlugin*>(pageObject);
    m_service = qobject_cast<CNetSettingUIService*>(pageObject);
    return m_page != nullptr;
}

void PageHarness::tearDown()
{
    if (m_plugin) {
        m_plugin->UnSDKRegisterEvent();
        m_plugin->OnDestroy();
    }
    SimCard::flushEvents();
    // Signals queued before the tear-down must not reach a later test, and
    // widgets closed with delete-on-close go now.
    QCoreApplication::sendPostedEvents();
    // Qt can hold deferred deletions back from a plain sendPostedEvents() call, so they are asked
    // for by type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleted only after the queued events have run, since some may still be addressed to objects
    // of the plugin.
    delete m_pluginObject;
    m_plugin = nullptr;
    m_notify = nullptr;
    m_page = nullptr;
    m_service = nullptr;
}

// Without a plugin the result is 0 as well, so check attach() before reading anything into it.
int PageHarness::init()
{
    const int result = m_plugin ? m_plugin->Init() : 0;
    settle();
    return result;
}

QString PageHarness::queryModuleName()
{
    return m_page ? m_page->GetModuleName() : QString();
}

bool PageHarness::showPage()
{
    if (!m_page || !m_pageArea)
        return false;
    QRect rect = pageRect();
    const bool result = m_page->ShowSettingDialog(m_pageArea, rect);
    settle();
    return result;
}

// False means either that there is no page or that the page returned false.
bool PageHarness::pressOk()
{
    const bool result = m_page && m_page->OnClickSettingOkButton();
    settle();
    return result;
}

bool PageHarness::pressCancel()
{
    const bool result = m_page && m_page->OnClickSettingCancelButton();
    settle();
    return result;
}

bool PageHarness::leavePage()
{
    const bool result = m_page && m_page->HideSetting();
    settle();
    return result;
}

bool PageHarness::isActive()
{
    return m_page && m_page->IsActiveSetting();
}

int PageHarness::notify(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // With no INotify interface nothing is delivered and the answer is 13.
    const int result = m_notify ? m_notify->Notify(id, wParam, lParam) : 13;
    settle();
    return result;
}

// The card goes first because its events may queue Qt events, which the next two calls then
// deliver. This is a single pass: it does not wait for worker threads or timers that are not yet
// due, so use TestSupport::waitFor for those.
void PageHarness::settle()
{
    SimCard::flushEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Does not settle afterwards, unlike the press methods. The widget must not be null.
void PageHarness::click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, TestSupport::clickPoint(widget));
}

// A message box run with exec() blocks its caller, so call this from a timer or another queued
// call. The button text must equal the translated text exactly, including any & mnemonic. False
// means no visible box offers that button yet.
bool PageHarness::answerRunningMessageBox(const QString& buttonKey)
{
    const QString label = TestSupport::text(buttonKey);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == label) {
                // Return straight after the click: it may close or even delete the box whose
                // buttons are being walked.
                button->click();
                return true;
            }
        }
    }
    return false;
}

QList<unsigned int> PageHarness::postedIds(const char* clsid)
{
    QList<unsigned int> ids;
    for (const StandInPost& post : StandInSiblings::posts())
        if (post.targetClsid == QLatin1String(clsid))
            ids.append(post.id);
    return ids;
}

int PageHarness::configurationWrites()
{
    return NetConfigWrites::writes();
}

// Without a write this decodes an all-zero record, so check configurationWrites() as well.
QString PageHarness::writtenOrderCode()
{
    return NetSettingRecords::orderCode(NetConfigWrites::writtenRecord());
}

QWidget* PageHarness::mainWidget() const
{
    return m_service ? NetSettingPageTestAccess::mainWidget(m_service) : nullptr;
}

// The page comes first, so a lookup by object name prefers its widgets over others of the same
// name. The contains() check keeps the main window, itself a top-level widget, from being listed
// twice.
QList<QWidget*> PageHarness::searchRoots() const
{
    QList<QWidget*> roots;
    if (QWidget* page = mainWidget())
        roots.append(page);
    if (m_mainWindow)
        roots.append(m_mainWindow);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (!roots.contains(top))
            roots.append(top);
    return roots;
}

// Without a widget the page area is taken. An existing picture of the same name is overwritten,
// and an empty path means there was no target or saving failed.
QString PageHarness::screenshot(const QString& name, QWidget* widget) const
{
    QWidget* target = widget ? widget : m_pageArea.data();
    if (!target)
        return QString();
    const QString folder = QStringLiteral(NETSETTING_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    return target->grab().save(path) ? path : QString();
}
