// The settings page: one page of the host's Settings dialog, with its tabs,
// the operator table and the dialogs it opens.
#ifndef NETSETTING_UI_SERVICE_H
#define NETSETTING_UI_SERVICE_H

#include "ExtendDialog.h"
#include "HostInterfaces.h"
#include "NetSettingSizing.h"
#include "NetSettingUILogic.h"

// The page's widgets are held by guarded pointers, which convert to plain
// pointers only where their classes are complete: included here, not
// declared ahead.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemDelegate>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVector>

class IDeviceMgr;
class INotifyService;
class IPluginContainer;

// The operator table: reports clicks that hit no cell and Return on a row;
// Tab leaves it. Its first column holds the names, its second the status.
class NetSettingTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    NetSettingTableWidget(int rows, int columns, QWidget* parent = nullptr);
    explicit NetSettingTableWidget(QWidget* parent = nullptr);
    ~NetSettingTableWidget() override;

    // Gives the columns the widths their texts need, at least
    // `minimumWidth`; they keep fitting as the table is resized. A name the
    // room beside the status cannot hold is cut, with the whole name as its
    // tooltip.
    void fitColumnsToText(int minimumWidth);

signals:
    void emptyAreaClicked(bool bIsRightClicked);
    // Return or Enter on a row.
    void rowChosen(int row);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The focus frame goes round the whole row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setUp();
    int columnNeed(int column) const;
    int textNeed(const QTableWidgetItem* item) const;
    void fitColumns();

    int m_minimumColumnWidth = 0;
};

// Item delegate of the operator table: frames the focused row.
class GridDelegateLayout : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

// The Tab order of the page's widgets, which otherwise follows the order
// they were made or moved in.
namespace FocusOrder
{
// A group of radio buttons is one Tab stop, its checked button: Tab into
// the group lands there and the arrow keys move within it. Called for each
// button of the group.
void tabIntoCheckedButton(QRadioButton* button);
// Tab goes from each widget to the next, in this order (null ones left out).
void chain(const QList<QWidget*>& widgets);
// `last` end `window`'s Tab order, in this order, after everything else.
void moveToEnd(QWidget* window, const QList<QWidget*>& last);
}

// A host dialog whose closing can be refused (Escape never closes it).
class NetSettingDlg : public ExtendDialog
{
    Q_OBJECT
public:
    explicit NetSettingDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), int widgetType = 1);
    bool m_bCanClose;

protected:
    void closeEvent(QCloseEvent* e) override;

public slots:
    void reject() override;
};

class CNetSettingUIService : public QObject, public ISettingUIPlugin
{
    Q_OBJECT
    Q_INTERFACES(ISettingUIPlugin)
public:
    static CNetSettingUIService* instance();
    static void Destroy();

    int Init();
    int ShowWindow(QWidget* parent, QRect& rect);
    void Hide();
    void Release();
    void OnDestroy();
    void unSDKRegisterEvent();
    int Notify(unsigned int id, unsigned int wParam, unsigned int lParam);

    // ISettingUIPlugin
    bool OnClickSettingOkButton() override;
    bool OnClickSettingCancelButton() override;
    bool ShowSettingDialog(QWidget* parent, QRect& rect) override;
    QString GetModuleName() override;
    bool HideSetting() override;
    bool IsActiveSetting() override;

    static QString tr(const QString& key);
    bool IsUIDisable(unsigned int state);
    void getDeviceMgrPlugin();
    void setLanguage();
    bool IsNetModeChanged(QList<_CARDMODE>& before, QList<_CARDMODE>& after);

    // Page assembly and apply flow.
    int Init_OnDeviceAvailable();
    bool createMainWidget();
    int createNetworkWidget();
    void initializeUI();
    void enableUI(bool enable);
    int updateSettings();
    bool SaveForLeave();
    void showInfoDlg(QString text);
    void hideInfoDlg();

    // Network type tab.
    int createWCDMATab();
    int createNetworkTab();
    int updateWcdmaNetTypeSettings();
    void updateCheckBoxSettings();
    int enableWcdmaUI(bool enable);
    bool showMsgToSaveForWCDMA();
    void setLangWcdmaButton();
    void setLangWcdmaRadioButton();
    void setLangWcdmaOthers();

    // Registration tab.
    int createRegistrationTab();
    int updateWcdmaNetSearchSettings();
    void enableRegistrationUI(bool enable);
    void getFocusOnRegistered();
    void processOkClicked(int button);
    void processRegFailureToAuto();
    void registerFailedToPrevNetwork();

    // CDMA tab.
    int createCDMATab();
    int updateCDMASettings();
    void getCdmaNetModes();
    int enableCdmaUI(bool enable);
    void setLangCdma();

    // Multi-mode tab.
    int createMultiNetTab();
    bool createMultiNetRadios(QList<_CARDMODE> modes);
    int GetMultiModeCardStatus();
    int GetCurrentNetMode(_CARDMODE& mode);
    int SetCurrentNetMode(_CARDMODE mode);
    _CARDMODE GetCurrentRadioChecked();
    int ShowMsgChangeNetMode(_CARDMODE mode);
    // Tells that the mode change failed; the text closes by itself.
    void showNetModeChangeFailed();
    void OnChangeCurrentNetModeResult();
    int updateMultiNetSettings();
    int enableMultiNetUI(bool enable);
    int SetMultiNetLanguage();
    void DestroyMultiNetUI();

    // Advanced dialog.
    bool IsEnableAdvancedButton(_CARDMODE mode);
    int ShowAdvancedDlg();
    int createAdvancedDlg(_CARDMODE mode);
    void enableNetTypeUI(bool enable);

signals:
    void MultiNetApplyButtonClicked();

private slots:
    void onTimerOut();
    void onNetworkIndexChanged();
    bool onWcdmaApplyButtonClicked();
    void onWcdmaManualRadioButtonClicked();
    void onWcdmaAutoRadioButtonClicked();
    void onWcdmaRefreshButtonClicked();
    void onRegisterButtonClicked();
    void onOperatorNameClicked(int row, int column);
    void onTableSelectionChanged();
    void onWcdmaDialupCheckBoxClicked();
    void onWcdmaRoamingCheckBoxClicked();
    void onTabChange(int index);
    void onNetworkOrderIndexChanged(int index);
    void onOperatorList();
    void disableNetSettingUI();
    void enableNetSettingUI();
    void onNetworkAvailable();
    void onNetworkDisable();
    void onRegisterResult(bool ok);
    void onCdmaRadioButtonClicked();
    void onEvdoRadioButtonClicked();
    void onHybridRadioButtonClicked();
    bool onCdmaApplyButtonClicked();
    void onEmptyAreaClicked(bool flag);
    bool checkCallStatus();
    void onLteNetworkIndexChanged();
    void onMultiNetRadioBtnsClicked();
    void onAdvanceButtonClicked();
    bool onMultiNetApplyButtonClicked();
    void onButtonOkAdvanceclicked();
    void onButtonCancelAdvanceclicked();
    void onSetCurrentNetModeResult(bool ok);
    void onTimerOutforMultiCard();
    QWidget* getMainWidget();

private:
    CNetSettingUIService();
    ~CNetSettingUIService() override;

    void postNotify(const char* targetClsid, unsigned int id, unsigned int wParam, unsigned int lParam);
    // Looks the notification service up again in the host's plugin container.
    void findNotifyService();
    // The host's message box titled tr("IDS_PROMPT"), with a close button;
    // the button labels are text keys, empty for none.
    int showPrompt(QMessageBox::Icon icon, QWidget* parent, const QString& textKey, const QString& firstButton,
                   const QString& secondButton, bool defaultFirst);
    // "IDS_SAVE_FAILED" with an OK button.
    void showSaveFailed();
    // Asks whether to save the pending choice; HOST_MSGBOX_FIRST for yes.
    int askToSave();
    int onDeviceArrival();
    int onDialupState(unsigned int state, unsigned int lParam);
    int onMultiModeStatus();
    void resetRegistrationTab();
    void selectCurrentOrder(int lteBandIndex);
    void enableApplyButton();
    // Step of onWcdmaApplyButtonClicked; its caller has checked the widgets.
    void saveDialupAndRoamCheck(bool roamingChecked);
    // Steps of enableUI: the SIM and radio state (a radio switched off
    // clears `enable`; true when the SIM is there and its PIN settled), then
    // the page of the card's kind; `reread` reads the card's values again.
    bool readSimAndRadio(bool& enable);
    void enableMultiModePage(bool enable, bool reread);
    void enableCdmaPage(bool enable, bool reread);
    void enableTdscdmaPage(bool enable, bool refresh);
    void enableWcdmaPage(bool enable, bool reread);
    // Steps of SaveForLeave: Cancel re-reads the card and drops the choice;
    // a pending CDMA choice is asked about (false: saving it failed).
    void discardAfterCancel();
    bool saveCdmaForLeave();
    // Steps of enableMultiNetUI: the mode radios and buttons, then the tabs
    // of the advanced dialog.
    void enableModeChoice(bool enable);
    void enableAdvancedTabs(bool enable);
    bool enableNetworkTab(bool enable);
    void connectLogicSignals(bool connectThem);
    // Whether a multi-mode card's configuration offers `page` in the
    // advanced dialog.
    bool isDualModePageVisible(_EN_PAGE page);
    // Whether `page` is shown: on the page, or in a multi-mode card's
    // advanced dialog.
    bool isTabVisible(_EN_PAGE page);
    // Registration tab: radio buttons and table enabled as asked, Refresh and
    // Register disabled; false (logged) when its widgets are missing.
    bool enableRegistrationWidgets(bool enable);
    // Steps of building and refreshing the network type tab.
    void layOutNetworkTab();
    void connectNetworkTab();
    void fillNetworkTypeCombos();
    void showCurrentNetworkType();
    // Steps of building the CDMA tab.
    void layOutCdmaTab();
    void connectCdmaTab();
    // Steps of building the registration tab.
    void setUpOperatorTable();
    void layOutRegistrationTab();
    void connectRegistrationTab();
    // Multi-mode tab and advanced dialog.
    QList<_CARDMODE> multiNetDisplayList(const QList<_CARDMODE>& modes);
    void layOutMultiNetTab();
    void connectMultiNetTab();
    void setMultiApplyText();
    bool isNetModeChangeRunning() const;
    void dropNetworkAndRegistrationTabs();
    void dropCdmaTab();
    bool addAdvancedTab(QPointer<QWidget>& page, int (CNetSettingUIService::*create)(), const QString& title);
    void createAdvancedFrame();
    int addAdvancedModeTabs(_CARDMODE mode);
    // Registration tab: empties the operator table and forgets what it showed
    // (the registered-only row and its status cell).
    void emptyOperatorTable();
    // Empties the operator table and puts its scroll position and column
    // widths back.
    void clearOperatorTable();
    // Shows automatic registration: the operator table and both buttons disabled.
    void showAutomaticRegistration();
    // Both operator columns 200 pixels wide, wider when their texts need it.
    void fitOperatorColumns();
    // Return on a row of the operator table.
    void registerChosenRow(int row);
    // Replaces the info dialog's text by `text` and closes it after `durationMs`.
    void showTimedInfoDlg(const QString& text, int durationMs);

    static CNetSettingUIService* m_pInstance;

    // Every member starts with its value here. The widgets are guarded
    // pointers: the tab pages move between the page and the advanced dialog
    // and are deleted with whichever holds them, and the page and its dialogs
    // live under host windows that may go first. A widget added to a tab
    // needs only its member here and its code in that tab's file.

    // Service (links, flags).
    NetSettingUILogic* m_pUILogicObject = nullptr;
    RegisterThread* m_pRegisterThreadObject = nullptr;
    SetNetModeThread* m_pSetNetModeThreadObject = nullptr;
    IPluginContainer* m_pPluginContainer = nullptr;
    QObject* m_pNotifyServicePlugin = nullptr;
    INotifyService* m_pNotifyService = nullptr;
    IDeviceMgr* m_pDeviceMgr = nullptr;
    QTimer* m_pInfoTimer = nullptr; // owned: deleted by Release
    QPointer<QWidget> m_pWidgetMain;
    QPointer<QWidget> m_pMainWindow;
    QPointer<QTabWidget> m_pTabWidget;
    _KORV_EN_PRODUCT_TYPE m_productType = PRODUCT_TYPE_UNKNOWN;
    bool m_bLogicCreated = false;
    unsigned char m_lastMultiModeStatus = 0;
    QList<_CARDMODE> m_lastCardModes;
    bool m_bDeviceInitDone = false;
    // The host unregisters through UnSDKRegisterEvent and again through
    // OnDestroy; the library refuses a callback it no longer holds.
    bool m_bCallbacksRegistered = false;
    bool m_bPageHasContent = false;
    bool m_bPageShown = false;
    bool m_bClosedByOkCancel = false;
    bool m_bRefreshOnEnable = true;
    bool m_bRFSwitchOff = false;
    bool m_bDialupBusy = false;
    bool m_bInCall = false;
    bool m_bCancelPressed = false;
    // Text keys of the network modes, by _CARDMODE.
    QVector<QString> m_modeNameKeys{
        QStringLiteral("IDS_MULTINET_NETMODE_GLOBAL"),   QStringLiteral("IDS_MULTINET_NETMODE_GSM"),
        QStringLiteral("IDS_MULTINET_NETMODE_CDMA"),     QStringLiteral("IDS_MULTINET_NETMODE_WCDMA"),
        QStringLiteral("IDS_MULTINET_NETMODE_TD_SCDMA"), QStringLiteral("IDS_MULTINET_NETMODE_WiMAX"),
        QStringLiteral("IDS_MULTINET_NETMODE_LTE")};

    // Page assembly and info dialog. The info dialog deletes itself on close.
    QPointer<QVBoxLayout> m_pMainLayout;
    QPointer<QHBoxLayout> m_pTopLayout;
    QPointer<QLabel> m_pEmptyLabel;
    QPointer<NetSettingDlg> m_pInfoDlg;
    QPointer<FloorSizedWidget> m_pInfoWidget;
    QPointer<QLabel> m_pInfoLabel;
    QPointer<QVBoxLayout> m_pInfoLayout;

    // Network type tab.
    QPointer<QWidget> m_pWidgetNetworkTab;
    QPointer<QVBoxLayout> m_pLayoutNetworkTop;
    QPointer<QHBoxLayout> m_pLayoutNetworkBottom;
    QPointer<QLabel> m_pLabelNetworkType;
    QPointer<QComboBox> m_pComboBoxNetworkSelect;
    QPointer<QLabel> m_pLabelBand;
    QPointer<QComboBox> m_pComboBoxBandSelect;
    QPointer<QLabel> m_pLabelLteBand;
    QPointer<QComboBox> m_pComboBoxLteBandSelect;
    QPointer<QPushButton> m_pButtonApply;
    QPointer<QCheckBox> m_pCheckBoxRoaming;
    QPointer<QCheckBox> m_pCheckBoxDialup;
    QMap<QString, QString> m_bandMap;
    QMap<QString, QString> m_lteBandMap;
    QMap<QString, QString> m_orderMap;
    QMap<QString, QString> m_lteOrderMap;
    QMap<QString, QString> m_lteOrderCodeMap;
    QMap<QString, ST_ITEM> m_lteOrderTableCopy;
    int m_orderIndex = -1;
    // Card reads failed while the page was built, and the failure count when
    // the network type tab was last reloaded: a correction of the card's
    // order is only written when everything it is built on was read.
    bool m_bBuiltOnFailedRead = false;
    unsigned int m_readFailuresAtReload = 0;
    int m_bandIndex = -1;
    int m_lteBandIndex = -1;
    LteCapacity m_lteCapacity{false, false};
    bool m_bBandVisible = false;
    bool m_bRoamChanged = false;

    // Registration tab. The table items belong to the table; they are
    // forgotten when it goes (see setUpOperatorTable).
    QPointer<QWidget> m_pWidgetRegistrationTab;
    QPointer<QVBoxLayout> m_pLayoutRegTop;
    QPointer<QHBoxLayout> m_pLayoutRegBottom;
    QPointer<QRadioButton> m_pRadioButtonAuto;
    QPointer<QRadioButton> m_pRadioButtonManual;
    QPointer<NetSettingTableWidget> m_pTableWidget;
    QPointer<QPushButton> m_pButtonRefresh;
    QPointer<QPushButton> m_pButtonRegister;
    QTableWidgetItem* m_pHeaderItemName = nullptr;
    QTableWidgetItem* m_pHeaderItemStatus = nullptr;
    QPointer<GridDelegateLayout> m_pGridDelegate;
    QPointer<QScrollBar> m_pHorizontalScrollBar;
    QTableWidgetItem* m_pRegisteredStatusItem = nullptr;
    int m_nSelectedRow = 0;
    bool m_bShowsRegisteredOnly = false;
    bool m_bAskOnRegFailure = true;

    // CDMA tab.
    QPointer<QTabWidget> m_pCdmaTabWidget;
    QPointer<QWidget> m_pCdmaTab;
    QPointer<QVBoxLayout> m_pCdmaTabLayout;
    QPointer<QVBoxLayout> m_pCdmaRadioLayout;
    QPointer<QHBoxLayout> m_pCdmaWidgetLayout;
    QPointer<QHBoxLayout> m_pCdmaButtonLayout;
    QPointer<QGroupBox> m_pCdmaGroupBox;
    QPointer<QPushButton> m_pCdmaApplyButton;
    QPointer<QRadioButton> m_pRadioBtnCdma;
    QPointer<QRadioButton> m_pRadioBtnEvdo;
    QPointer<QRadioButton> m_pRadioBtnHybrid;
    _EN_NETSETTING_CDMAPREFMODE m_cdmaPrefMode = CDMAPREFMODE_CDMA_ONLY;
    QMap<QString, QString> m_cdmaModes;

    // Multi-mode tab.
    QPointer<QTabWidget> m_pMultiNetTabWidget;
    QPointer<QWidget> m_pMultiNetTab;
    QPointer<QVBoxLayout> m_pMultiNetLayout;
    QPointer<QGroupBox> m_pMultiNetGroupBox;
    QPointer<QVBoxLayout> m_pMultiNetRadioLayout;
    QPointer<QHBoxLayout> m_pMultiApplyLayout;
    QPointer<QHBoxLayout> m_pAdvanceLayout;
    QPointer<QPushButton> m_pMultiApplyButton;
    QPointer<QPushButton> m_pAdvanceButton;
    QPointer<QTimer> m_pMultiCardTimer;
    QMap<_CARDMODE, QRadioButton*> m_modeRadioButtons;
    unsigned char m_bMultiModeCard = 0;
    QList<_CARDMODE> m_cardModes;
    _CARDMODE m_currentNetMode = CARDMODE_UNKNOWN;
    _CARDMODE m_gsmFamilyMode = CARDMODE_UNKNOWN;
    bool m_bMultiNetTabCreated = false;
    bool m_bMultiNetRadiosCreated = false;

    // Advanced dialog.
    QPointer<ExtendDialog> m_pAdvancedDlg;
    QPointer<QTabWidget> m_pAdvancedTabWidget;
    QPointer<QWidget> m_pAdvancedWidget;
    QPointer<QVBoxLayout> m_pAdvancedLayout;
    QPointer<QHBoxLayout> m_pAdvancedButtonLayout;
    QPointer<QPushButton> m_pAdvancedOkButton;
    QPointer<QPushButton> m_pAdvancedCancelButton;
    bool m_bAdvancedPending = false;

    friend class NetSettingPageTestAccess;
};

#endif
