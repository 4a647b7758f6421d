// PageHarness: drives the real settings page through the host contract, the
// way the host application does, so that widget tests see what a user sees.
//
// Typical use in a QtTest class (the environment is reset first):
//
//     void init() { TestSupport::resetEnvironment("lte"); }
//     void applyWritesTheOrder()
//     {
//         PageHarness page;                 // host window + page area
//         QVERIFY(page.open());             // Init, GetModuleName, 4098, show
//         auto* combo = page.find<QComboBox>("NetSettingUI_ComboBoxNetworkSelect");
//         combo->setCurrentIndex(1);
//         QTest::mouseClick(page.find<QPushButton>("NetSettingUI_ButtonApply"), Qt::LeftButton);
//         page.screenshot("lte_after_apply");  // <build>/screenshots/lte_after_apply.png
//     }                                     // destructor: UnSDKRegisterEvent, OnDestroy
//
// What open() does, in the host's order:
//   1. qt_plugin_instance() of the linked plugin code, cast to IUIPlugin;
//   2. IUIPlugin::Init() (result in initResult());
//   3. QueryInterface(4098) and qobject_cast to ISettingUIPlugin (page());
//   4. GetModuleName() (result in moduleName());
//   5. ShowSettingDialog(pageArea(), pageRect()) unless `show` is false.
// open() returns true when step 3 produced a page. Every step is also
// available on its own: attach() is step 1 alone, then init(), queryPage(),
// queryModuleName(), showPage(), and later pressOk, pressCancel, leavePage,
// notify.
//
// The host main window (CommonUtils::SetMainWindow) and the page area are
// created by the constructor; the page area is the parent the Settings
// dialog hands to ShowSettingDialog. tearDown() (also run by the
// destructor) calls UnSDKRegisterEvent and OnDestroy on the plugin, deletes
// the plugin object (so the next qt_plugin_instance() starts a fresh plugin
// and service), deletes the windows and clears the host main window.
//
// find<T>(name) looks in the page's main widget (also while it is detached
// from the page area), the host main window and every top-level widget
// (dialogs), in that order. findAll<T>(name) returns every match in the same
// order; the band and LTE band combo boxes share one object name, so
// findAll<QComboBox>("NetSettingUI_ComboBoxBandSelect") yields band, LTE band.
//
// Message boxes: answer them before the click that opens them with
// HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST}) and read them
// with HostTestHooks::askedMessageBoxes().
//
// NetSettingPageTestAccess (NetSettingPageTestAccess.h, included here) reads
// the service's state for assertions.
#ifndef PAGE_HARNESS_H
#define PAGE_HARNESS_H

#include "HostInterfaces.h"
#include "NetSettingPageTestAccess.h"
#include "NetSettingUIService.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class PageHarness
{
public:
    // The rectangle handed to ShowSettingDialog.
    static QRect pageRect() { return QRect(0, 0, 480, 420); }

    PageHarness();
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    bool open(bool show = true);
    void tearDown();

    // Host steps.
    bool attach();
    int init();
    bool queryPage();
    QString queryModuleName();
    bool showPage();
    bool pressOk();
    bool pressCancel();
    bool leavePage();
    bool isActive();
    // Sends a notification through the plugin's INotify, then lets queued
    // signals arrive.
    int notify(unsigned int id, unsigned int wParam = 0, unsigned int lParam = 0);
    // Processes pending events and the simulated card's event thread.
    static void settle();
    // Clicks the widget where a user would (TestSupport::clickPoint).
    static void click(QWidget* widget);
    // Presses the button labelled with the text key `buttonKey` in the
    // message box that runs now (none queued an answer for it); false when
    // no such box or button is shown.
    static bool answerRunningMessageBox(const QString& buttonKey);

    // Results of open().
    int initResult() const { return m_initResult; }
    QString moduleName() const { return m_moduleName; }

    QWidget* mainWindow() const { return m_mainWindow; }
    QWidget* pageArea() const { return m_pageArea; }
    QObject* pluginObject() const { return m_pluginObject; }
    IUIPlugin* plugin() const { return m_plugin; }
    INotify* notifier() const { return m_notify; }
    ISettingUIPlugin* page() const { return m_page; }
    CNetSettingUIService* service() const { return m_service; }
    // The page's main widget, or null.
    QWidget* mainWidget() const;

    template <class T>
    T* find(const QString& name) const
    {
        const QList<T*> all = findAll<T>(name);
        return all.isEmpty() ? nullptr : all.first();
    }
    template <class T>
    QList<T*> findAll(const QString& name) const
    {
        QList<T*> found;
        for (QWidget* root : searchRoots()) {
            if (root->objectName() == name && qobject_cast<T*>(root) && !found.contains(qobject_cast<T*>(root)))
                found.append(qobject_cast<T*>(root));
            for (T* child : root->findChildren<T*>(name))
                if (!found.contains(child))
                    found.append(child);
        }
        return found;
    }

    // The messages the page posted to `clsid`, in order.
    static QList<unsigned int> postedIds(const char* clsid);
    // Network configurations written to the card (KORV_NetSrv_SetNetConfigurationEx),
    // and the order code of the last one ("" before the first).
    static int configurationWrites();
    static QString writtenOrderCode();

    // Renders `widget` (default: the page area) to <build>/screenshots/<name>.png
    // and returns the file's path ("" when nothing could be rendered).
    QString screenshot(const QString& name, QWidget* widget = nullptr) const;

private:
    QList<QWidget*> searchRoots() const;

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_pageArea;
    QPointer<QObject> m_pluginObject;
    IUIPlugin* m_plugin = nullptr;
    INotify* m_notify = nullptr;
    ISettingUIPlugin* m_page = nullptr;
    CNetSettingUIService* m_service = nullptr;
    int m_initResult = -1;
    QString m_moduleName;
};

#endif
