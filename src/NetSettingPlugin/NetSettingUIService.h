// The settings page: one page of the host's Settings dialog, with its tabs,
// the operator table and the dialogs it opens.
#ifndef NETSETTING_UI_SERVICE_H
#define NETSETTING_UI_SERVICE_H

#include "ExtendDialog.h"
#include "HostInterfaces.h"
#include "NetSettingUILogic.h"

#include <QItemDelegate>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QObject>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QString>
#include <QTableWidget>
#include <QVector>

class IDeviceMgr;
class INotifyService;
class IPluginContainer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTableWidgetItem;
class QTimer;
class QVBoxLayout;

// The operator table: reports clicks that hit no cell.
class NetSettingTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    NetSettingTableWidget(int rows, int columns, QWidget* parent = nullptr);
    explicit NetSettingTableWidget(QWidget* parent = nullptr);

signals:
    void emptyAreaClicked(bool bIsRightClicked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Item delegate of the operator table: draws no focus frame.
class GridDelegateLayout : public QItemDelegate
{
public:
    using QItemDelegate::QItemDelegate;

protected:
    void drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect) const override;
};

// A host dialog whose closing can be refused (Escape never closes it).
class NetSettingDlg : public ExtendDialog
{
    Q_OBJECT
public:
    NetSettingDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), int widgetType = 1);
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
    void nullNetworkTabPointers();
    void nullRegistrationTabPointers();
    void nullCdmaTabPointers();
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
    bool addAdvancedTab(QWidget*& page, int (CNetSettingUIService::*create)(), const QString& title);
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
    // Replaces the info dialog's text by `text` and closes it after `durationMs`.
    void showTimedInfoDlg(const QString& text, int durationMs);

    static CNetSettingUIService* m_pInstance;

    // Service (links, flags).
    NetSettingUILogic* m_pUILogicObject;
    RegisterThread* m_pRegisterThreadObject;
    SetNetModeThread* m_pSetNetModeThreadObject;
    IPluginContainer* m_pPluginContainer;
    QObject* m_pNotifyServicePlugin;
    INotifyService* m_pNotifyService;
    IDeviceMgr* m_pDeviceMgr;
    QTimer* m_pInfoTimer;
    QWidget* m_pWidgetMain;
    QWidget* m_pMainWindow;
    QTabWidget* m_pTabWidget;
    _KORV_EN_PRODUCT_TYPE m_productType;
    bool m_bLogicCreated;
    unsigned char m_lastMultiModeStatus;
    QList<_CARDMODE> m_lastCardModes;
    bool m_bDeviceInitDone;
    bool m_bPageHasContent;
    bool m_bPageShown;
    bool m_bClosedByOkCancel;
    bool m_bRefreshOnEnable;
    bool m_bRFSwitchOff;
    bool m_bDialupBusy;
    bool m_bInCall;
    bool m_bCancelPressed;
    QVector<QString> m_modeNameKeys;

    // Page assembly and info dialog.
    QVBoxLayout* m_pMainLayout;
    QHBoxLayout* m_pTopLayout;
    QLabel* m_pEmptyLabel;
    // The info dialog deletes itself on close and lives under the host main
    // window, which may go first: guarded pointers.
    QPointer<NetSettingDlg> m_pInfoDlg;
    QPointer<QWidget> m_pInfoWidget;
    QPointer<QLabel> m_pInfoLabel;
    QPointer<QVBoxLayout> m_pInfoLayout;

    // Network type tab.
    QWidget* m_pWidgetNetworkTab;
    QVBoxLayout* m_pLayoutNetworkTop;
    QHBoxLayout* m_pLayoutNetworkBottom;
    QLabel* m_pLabelNetworkType;
    QComboBox* m_pComboBoxNetworkSelect;
    QLabel* m_pLabelBand;
    QComboBox* m_pComboBoxBandSelect;
    QLabel* m_pLabelLteBand;
    QComboBox* m_pComboBoxLteBandSelect;
    QPushButton* m_pButtonApply;
    QCheckBox* m_pCheckBoxRoaming;
    QCheckBox* m_pCheckBoxDialup;
    QMap<QString, QString> m_bandMap;
    QMap<QString, QString> m_lteBandMap;
    QMap<QString, QString> m_orderMap;
    QMap<QString, QString> m_lteOrderMap;
    QMap<QString, QString> m_lteOrderCodeMap;
    QMap<QString, ST_ITEM> m_lteOrderTableCopy;
    int m_orderIndex;
    int m_bandIndex;
    int m_lteBandIndex;
    LteCapacity m_lteCapacity;
    bool m_bBandVisible;
    bool m_bRoamChanged;

    // Registration tab.
    QWidget* m_pWidgetRegistrationTab;
    QVBoxLayout* m_pLayoutRegTop;
    QHBoxLayout* m_pLayoutRegBottom;
    QRadioButton* m_pRadioButtonAuto;
    QRadioButton* m_pRadioButtonManual;
    NetSettingTableWidget* m_pTableWidget;
    QPushButton* m_pButtonRefresh;
    QPushButton* m_pButtonRegister;
    QTableWidgetItem* m_pHeaderItemName;
    QTableWidgetItem* m_pHeaderItemStatus;
    GridDelegateLayout* m_pGridDelegate;
    QScrollBar* m_pHorizontalScrollBar;
    QTableWidgetItem* m_pRegisteredStatusItem;
    int m_nSelectedRow;
    bool m_bShowsRegisteredOnly;
    bool m_bAskOnRegFailure;

    // CDMA tab.
    QTabWidget* m_pCdmaTabWidget;
    QWidget* m_pCdmaTab;
    QVBoxLayout* m_pCdmaTabLayout;
    QVBoxLayout* m_pCdmaRadioLayout;
    QHBoxLayout* m_pCdmaWidgetLayout;
    QHBoxLayout* m_pCdmaButtonLayout;
    QGroupBox* m_pCdmaGroupBox;
    QPushButton* m_pCdmaApplyButton;
    QRadioButton* m_pRadioBtnCdma;
    QRadioButton* m_pRadioBtnEvdo;
    QRadioButton* m_pRadioBtnHybrid;
    _EN_NETSETTING_CDMAPREFMODE m_cdmaPrefMode;
    QMap<QString, QString> m_cdmaModes;

    // Multi-mode tab.
    QTabWidget* m_pMultiNetTabWidget;
    QWidget* m_pMultiNetTab;
    QVBoxLayout* m_pMultiNetLayout;
    QGroupBox* m_pMultiNetGroupBox;
    QVBoxLayout* m_pMultiNetRadioLayout;
    QHBoxLayout* m_pMultiApplyLayout;
    QHBoxLayout* m_pAdvanceLayout;
    QPushButton* m_pMultiApplyButton;
    QPushButton* m_pAdvanceButton;
    QTimer* m_pMultiCardTimer;
    QMap<_CARDMODE, QRadioButton*> m_modeRadioButtons;
    unsigned char m_bMultiModeCard;
    QList<_CARDMODE> m_cardModes;
    _CARDMODE m_currentNetMode;
    _CARDMODE m_gsmFamilyMode;
    bool m_bMultiNetTabCreated;
    bool m_bMultiNetRadiosCreated;

    // Advanced dialog.
    ExtendDialog* m_pAdvancedDlg;
    QTabWidget* m_pAdvancedTabWidget;
    QWidget* m_pAdvancedWidget;
    QVBoxLayout* m_pAdvancedLayout;
    QHBoxLayout* m_pAdvancedButtonLayout;
    QPushButton* m_pAdvancedOkButton;
    QPushButton* m_pAdvancedCancelButton;
    bool m_bAdvancedPending;

    friend class NetSettingPageTestAccess;
};

#endif
