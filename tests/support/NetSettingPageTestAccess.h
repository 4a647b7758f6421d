// The one friend of CNetSettingUIService: every page test reads the
// service's state through this class, so each translation unit sees the same
// definition. Prefer what the page shows (find widgets by object name) or what
// the card received; read a member here only where nothing visible tells the
// state apart.
#ifndef NET_SETTING_PAGE_TEST_ACCESS_H
#define NET_SETTING_PAGE_TEST_ACCESS_H

#include "NetSettingUIService.h"

#include <QBoxLayout>

class NetSettingPageTestAccess
{
public:
    // Widgets and objects the service owns or shares.
    static QWidget* mainWidget(CNetSettingUIService* s) { return s->m_pWidgetMain; }
    static NetSettingUILogic* logic(CNetSettingUIService* s) { return s->m_pUILogicObject; }
    static QTabWidget* tabWidget(CNetSettingUIService* s) { return s->m_pTabWidget; }
    static QLayout* topLayout(CNetSettingUIService* s) { return s->m_pTopLayout; }
    static QLabel* emptyLabel(CNetSettingUIService* s) { return s->m_pEmptyLabel; }
    static QWidget* networkTab(CNetSettingUIService* s) { return s->m_pWidgetNetworkTab; }
    static QWidget* registrationTab(CNetSettingUIService* s) { return s->m_pWidgetRegistrationTab; }
    static QWidget* cdmaTab(CNetSettingUIService* s) { return s->m_pCdmaTab; }
    static QWidget* multiNetTab(CNetSettingUIService* s) { return s->m_pMultiNetTab; }
    static ExtendDialog* advancedDlg(CNetSettingUIService* s) { return s->m_pAdvancedDlg; }
    static QTabWidget* advancedTabs(CNetSettingUIService* s) { return s->m_pAdvancedTabWidget; }
    static QTimer* multiCardTimer(CNetSettingUIService* s) { return s->m_pMultiCardTimer; }
    static SetNetModeThread* modeWorker(CNetSettingUIService* s) { return s->m_pSetNetModeThreadObject; }

    // The info dialog and its operations.
    static NetSettingDlg* infoDlg(CNetSettingUIService* s) { return s->m_pInfoDlg; }
    static QLabel* infoLabel(CNetSettingUIService* s) { return s->m_pInfoLabel; }
    static QTimer* infoTimer(CNetSettingUIService* s) { return s->m_pInfoTimer; }
    static void showInfoDlg(CNetSettingUIService* s, const QString& text) { s->showInfoDlg(text); }
    static void hideInfoDlg(CNetSettingUIService* s) { s->hideInfoDlg(); }
    static QWidget* callGetMainWidget(CNetSettingUIService* s) { return s->getMainWidget(); }

    // Page state.
    static int productType(CNetSettingUIService* s) { return s->m_productType; }
    static bool pageHasContent(CNetSettingUIService* s) { return s->m_bPageHasContent; }
    static bool pageShown(CNetSettingUIService* s) { return s->m_bPageShown; }
    static bool deviceInitDone(CNetSettingUIService* s) { return s->m_bDeviceInitDone; }
    static bool refreshOnEnable(CNetSettingUIService* s) { return s->m_bRefreshOnEnable; }
    static bool rfSwitchOff(CNetSettingUIService* s) { return s->m_bRFSwitchOff; }
    static bool dialupBusy(CNetSettingUIService* s) { return s->m_bDialupBusy; }
    static bool inCall(CNetSettingUIService* s) { return s->m_bInCall; }
    static bool cancelPressed(CNetSettingUIService* s) { return s->m_bCancelPressed; }
    static bool closedByOkCancel(CNetSettingUIService* s) { return s->m_bClosedByOkCancel; }

    // Network type tab.
    static int orderIndex(CNetSettingUIService* s) { return s->m_orderIndex; }
    static int bandIndex(CNetSettingUIService* s) { return s->m_bandIndex; }

    // Registration tab.
    static int selectedRow(CNetSettingUIService* s) { return s->m_nSelectedRow; }
    static bool showsRegisteredOnly(CNetSettingUIService* s) { return s->m_bShowsRegisteredOnly; }
    static bool askOnRegFailure(CNetSettingUIService* s) { return s->m_bAskOnRegFailure; }

    // CDMA tab, multi-mode tab and advanced dialog.
    static int cdmaPrefMode(CNetSettingUIService* s) { return s->m_cdmaPrefMode; }
    static int currentNetMode(CNetSettingUIService* s) { return s->m_currentNetMode; }
    static bool advancedPending(CNetSettingUIService* s) { return s->m_bAdvancedPending; }
};

#endif
