// The host's Settings dialog: a list of pages on the left, the chosen page
// on the right, OK and Cancel below. One page is the network-settings
// plugin's, driven through ISettingUIPlugin; the others are the host's own.
#ifndef HOST_APP_SETTINGS_DIALOG_H
#define HOST_APP_SETTINGS_DIALOG_H

#include "ExtendDialog.h"

#include <QString>

class PluginHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class SettingsPageArea;

// The host's "General" page: the host settings the network page offers or
// follows.
class HostGeneralPage : public QWidget
{
    Q_OBJECT

public:
    explicit HostGeneralPage(QWidget* parent = nullptr);
    void load();
    void save();
    // Texts after a language change.
    void retranslate();

private:
    QCheckBox* m_roamingCheck;
    QCheckBox* m_autoDialCheck;
    QComboBox* m_operatorNames;
    QLabel* m_operatorNamesLabel;
    QLabel* m_hint;
};

class SettingsDialog : public ExtendDialog
{
    Q_OBJECT

public:
    // Rows of the page list and pages of the stack.
    enum Page
    {
        GeneralPage = 0,
        PluginPage = 1,
        AboutPage = 2
    };

    explicit SettingsDialog(PluginHost* host, QWidget* parent = nullptr);

    // Shows the dialog on the plugin's page when it has content (else on
    // the first host page) and shows that page.
    void present();
    // Selects `page` as the user does in the list; leaving the plugin's page
    // asks it first (HideSetting) and stays when it refuses. Returns whether
    // `page` is current afterwards.
    bool selectPage(Page page);
    Page currentPage() const;
    bool isPluginEntryVisible() const;
    // The title the list shows for the plugin's page.
    QString pluginEntryText() const;
    // The frame the plugin's page is shown in.
    QWidget* pageArea() const;

    // Asks the plugin for its title again and shows or hides its entry.
    void refreshPluginEntry();
    // Texts after a language change.
    void retranslate();

public slots:
    // OK: the plugin's page applies; the dialog closes only when it agrees.
    void accept() override;
    // Cancel, Escape and the close button.
    void reject() override;
    // Messages the plugin posted to the host's page-content receiver.
    void onPluginPosted(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam);
    // Notifications the host sent the plugin: after those that rebuild the
    // page (585, 4102) the page shown is the new one.
    void onHostNotified(unsigned int id);

private:
    void onRowChanged(int row);
    void showPluginPage();
    void putButtonsLastInTabOrder();
    bool leavePluginPage();
    void setCurrentRowSilently(int row);

    PluginHost* m_host;
    QListWidget* m_pageList;
    QStackedWidget* m_pageStack;
    SettingsPageArea* m_pageArea;
    HostGeneralPage* m_generalPage;
    QLabel* m_aboutPage;
    QPushButton* m_okButton;
    QPushButton* m_cancelButton;
};

#endif
