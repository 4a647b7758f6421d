// The stand-in connection manager: its main window with the device panel,
// the Settings dialog with the network-settings plugin's page, and the
// plugin's life from loading to shut-down.
#ifndef HOST_APP_HOST_APPLICATION_H
#define HOST_APP_HOST_APPLICATION_H

#include "HostEnvironment.h"
#include "HostOptions.h"
#include "PluginHost.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class DevicePanel;
class QLabel;
class QMainWindow;
class QPushButton;
class QWidget;
class SettingsDialog;

class HostApplication
{
public:
    HostApplication();
    // Shuts the plugin down (UnSDKRegisterEvent, OnDestroy), then closes the
    // windows.
    ~HostApplication();
    HostApplication(const HostApplication&) = delete;
    HostApplication& operator=(const HostApplication&) = delete;

    // Prepares language, card, settings store and plugin folder, loads the
    // plugin and opens the windows. False when something is refused; the
    // reason has then been told (stderr and, unless `options` ask for
    // screenshots, a message box) and is in errorString().
    bool start(const HostOptions& options);
    // The same without showing the windows.
    bool prepare(const HostOptions& options);
    // Renders the Settings dialog and the main window to the PNG files the
    // options name, once the page has settled. 0 on success.
    int screenshots(const HostOptions& options);
    QString errorString() const { return m_error; }

    PluginHost& pluginHost() { return m_host; }
    QMainWindow* mainWindow() const { return m_mainWindow; }
    SettingsDialog* settingsDialog() const { return m_settings; }
    DevicePanel* devicePanel() const { return m_panel; }
    // Processes events and the card's event thread for `ms` milliseconds.
    static void settle(int ms);
    // Processes events until every window of `windows` has been painted and
    // nothing is left to do (card events delivered, no event waiting, no
    // plugin worker running), at most `limitMs`. False when the limit ends it.
    static bool settleUntilPainted(const QList<QWidget*>& windows, int limitMs);

private:
    bool refuse(const QString& error, bool askUser);
    static bool save(QWidget* window, const QString& file);
    void buildWindows();
    // The main window's texts in the current language.
    void retranslate();
    // Shows the view the options name (page, advanced dialog, tab); false
    // with the reason told when the card's page has no such view.
    bool showView(const HostOptions& options, bool askUser);
    bool openAdvancedDialog();
    bool showTab(const QString& name, QStringList* shown);

    PluginHost m_host;
    CustomPluginFolder m_customFolder;
    QMainWindow* m_mainWindow = nullptr; // owns the dialog and the panel
    SettingsDialog* m_settings = nullptr;
    DevicePanel* m_panel = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_openSettings = nullptr;
    QPointer<QWidget> m_advancedDialog; // open when the options asked for it; the plugin owns it
    QString m_error;
};

#endif
