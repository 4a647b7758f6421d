// Settings page assembly: the tab set per card, enabling and refreshing,
// OK / Cancel / leave, and the info dialog.
#include "NetSettingUIService.h"

#include "CommonUtils.h"
#include "NetSettingLog.h"
#include "SiblingInterfaces.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

// Builds the settings page for the current card, keeps its controls in step with device, SIM and
// radio state, and settles pending choices on OK, Cancel or leaving. Creation runs from
// Init_OnDeviceAvailable through createMainWidget to createNetworkWidget, which picks the layout;
// enableUI and updateSettings later branch on that same choice. The logic object must be obtained
// first, because the layout is chosen from its answers. m_bRefreshOnEnable decides whether
// enabling also rereads values, while m_bClosedByOkCancel and m_bCancelPressed tell SaveForLeave
// how the page was closed.
int CNetSettingUIService::Init_OnDeviceAvailable()
{
    NS_TRACE();
    if (!m_pRegisterThreadObject) {
        m_pRegisterThreadObject = RegisterThread::GetInstance();
        if (!m_pRegisterThreadObject) {
            NS_WARN("%s : %s : %s : m_pRegisterThreadObject::GetInstance returned NULL");
            return 0;
        }
    }
    if (!m_pUILogicObject) {
        m_pUILogicObject = NetSettingUILogic::GetInstance();
        if (!m_pUILogicObject) {
            NS_WARN("%s : %s : %s : NetSettingUILogic::GetInstance returned NULL");
            return 0;
        }
    }
    // Taken before Init so that read failures in both Init and the widget build count. With 3
    // failures here and 4 after the build, m_bBuiltOnFailedRead becomes true; with 3 and 3 it
    // becomes false.
    const unsigned int failuresBefore = m_pUILogicObject->CardReadFailures();
    // Must be read before createMainWidget, which sets m_pWidgetMain. Later calls find the widget
    // present and leave m_bBuiltOnFailedRead as the building call set it.
    const bool building = !m_pWidgetMain;
    if (m_pUILogicObject->Init() != NS_OK) {
        NS_WARN("%s : %s : %s : UI Object Init returner error");
        return 0;
    }
    const bool built = createMainWidget();
    if (building)
        m_bBuiltOnFailedRead = m_pUILogicObject->CardReadFailures() != failuresBefore;
    if (!built)
        return 0;
    // Created once, with the connect inside the branch, so repeated device messages do not stack
    // up connections to onTimerOut. The service is the parent and deletes the timer.
    if (!m_pInfoTimer) {
        m_pInfoTimer = new QTimer(this);
        connect(m_pInfoTimer, &QTimer::timeout, this, &CNetSettingUIService::onTimerOut);
    }
    connectLogicSignals(true);
    return 1;
}

// Builds once: while m_pWidgetMain is set, further calls return true without building or
// registering callbacks again. Callbacks are registered even when createNetworkWidget reports an
// error.
bool CNetSettingUIService::createMainWidget()
{
    NS_TRACE();
    if (m_pWidgetMain)
        return true;
    m_pWidgetMain = new QWidget;
    const int result = createNetworkWidget();
    if (result != NS_OK)
        NS_WARN("%s : %s : %s : createNetworkWidget returned error");
    m_pUILogicObject->RegisterCallbacks();
    m_bCallbacksRegistered = true;
    return result == NS_OK;
}

// Chooses the tab set: the multi-mode tab, the CDMA tab, or the tab widget
// of the network type and registration tabs (also for an unknown card).
int CNetSettingUIService::createNetworkWidget()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pWidgetMain) {
        NS_WARN("%s : %s : %s : Input and pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }
    m_pMainLayout = new QVBoxLayout;
    m_pMainLayout->setObjectName(QStringLiteral("NetSettingUI_LayoutMain"));
    m_pTopLayout = new QHBoxLayout;
    m_pTopLayout->setObjectName(QStringLiteral("NetSettingUI_LayoutTop"));

    int result = NS_OK;
    if (GetMultiModeCardStatus() != NS_OK) {
        NS_WARN("%s : %s : %s :Get MultiNet Card Status failed ");
        // A failed query counts as a single-mode card, so the layout is then chosen by product
        // type.
        m_bMultiModeCard = 0;
    }
    if (m_bMultiModeCard) {
        result = createMultiNetTab();
        // Both flags are set whatever createMultiNetTab returned. This one later keeps
        // SaveForLeave from asking the WCDMA save question.
        m_bMultiNetTabCreated = true;
        m_bPageHasContent = true;
    } else {
        // Remembered as the type the page was built for; enableUI compares it with the live type
        // to notice a card of another kind.
        m_productType = m_pUILogicObject->GetProductType();
        if (m_productType != PRODUCT_TYPE_CDMA) {
            NS_LOG("%s : %s : %s : Product Type : WCDMA");
            m_bPageHasContent =
                m_pUILogicObject->IsPageVisible(EN_PAGE_NETTYPE) || m_pUILogicObject->IsPageVisible(EN_PAGE_NETSEARCH);
            // Without a visible tab this shows the centred empty label.
            result = createWCDMATab();
        } else {
            NS_LOG("%s : %s : %s : Product Type : CDMA");
            // With the page hidden no tab is created and result stays NS_OK, so an empty CDMA page
            // still counts as built.
            m_bPageHasContent = m_pUILogicObject->IsPageVisible(EN_PAGE_NETSELECT);
            if (m_bPageHasContent)
                result = createCDMATab();
        }
    }
    m_pMainLayout->addLayout(m_pTopLayout);
    m_pWidgetMain->setLayout(m_pMainLayout);
    return result;
}

// Works out from device, radio, dial-up, call and SIM state whether the page may be used, lets
// enableUI apply that, and treats the mode buttons separately at the end.
void CNetSettingUIService::initializeUI()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pDeviceMgr)
        return;
    m_bInCall = checkCallStatus();
    // Either condition forces the disabled branch below. The values are refreshed here so that the
    // locked page is brought up to date whether or not enableUI rereads them.
    if (m_bDialupBusy || m_bInCall)
        updateSettings();

    unsigned char multiMode = 0;
    if (NS_SDK(KORV_DevSrv_GetMultiModeCardStatus(&multiMode, nullptr, nullptr, nullptr)) != 0) {
        NS_WARN("%s : %s: %s: KORV_DevSrv_GetMultiModeCardStatus returned Failed");
        multiMode = 0;
    }

    // SIM and PIN are left out of this test on purpose of the last step: with a multi-mode card,
    // the device present, no call and the SIM missing, unlocked is true and ready is false, so
    // enableUI(false) runs and the mode buttons are then enabled again.
    const bool unlocked = m_pDeviceMgr->IsDeviceAvailable() && !m_bRFSwitchOff && !m_bDialupBusy && !m_bInCall
                          && !m_pUILogicObject->IsVideoCalling();
    const bool ready = unlocked && m_pUILogicObject->IsSimAvailable() && m_pUILogicObject->IsPinStatusReady();
    if (ready) {
        NS_LOG("%s : %s : %s : Enable UI");
        // When no refresh is due, a ready page keeps its present state and enableUI is not called.
        if (m_bRefreshOnEnable)
            enableUI(true);
    } else {
        NS_WARN("%s : %s : %s : Disable UI");
        if (m_productType != PRODUCT_TYPE_CDMA)
            updateCheckBoxSettings();
        enableUI(false);
    }
    // A locked page, or a card that has gone meanwhile, keeps its mode
    // buttons as enableUI left them.
    if (multiMode && unlocked && (ready || m_pDeviceMgr->IsDeviceAvailable()))
        enableMultiNetUI(true);
}

// Applies the enabled state to the layout that was built. A request to enable can end as a
// disable, because readSimAndRadio takes the argument by reference and clears it while the radio
// is off.
void CNetSettingUIService::enableUI(bool enable)
{
    NS_TRACE();
    // Computed before readSimAndRadio can clear enable. If a refresh is due and the radio is off,
    // enableUI(true) therefore disables the controls but still rereads their values.
    const bool refresh = m_bRefreshOnEnable && enable;
    if (!m_pWidgetMain || !m_pUILogicObject || !m_pDeviceMgr)
        return;
    const bool simReady = readSimAndRadio(enable);

    // Tested before the product type, because createNetworkWidget does not set m_productType when
    // it builds the multi-mode tab.
    if (m_pMultiNetTab) {
        enableMultiModePage(enable, refresh || simReady);
        return;
    }
    // A card of another kind is rebuilt by the next device message.
    if (enable && m_pUILogicObject->GetProductType() != m_productType)
        return;

    if (m_productType == PRODUCT_TYPE_CDMA)
        enableCdmaPage(enable, refresh || simReady);
    else if (m_productType == PRODUCT_TYPE_TDSCDMA)
        enableTdscdmaPage(enable, refresh);
    else
        enableWcdmaPage(enable, refresh || simReady);
}

// Returns whether SIM and PIN are ready and stores the radio state in m_bRFSwitchOff, which
// initializeUI also reads. Without a device it returns false early and leaves both that flag and
// enable untouched.
bool CNetSettingUIService::readSimAndRadio(bool& enable)
{
    NS_TRACE();
    if (!m_pDeviceMgr->IsDeviceAvailable())
        return false;
    const bool simReady = m_pUILogicObject->IsSimAvailable() && m_pUILogicObject->IsPinStatusReady();
    // The logic answers true while the radio is switched off.
    m_bRFSwitchOff = m_pUILogicObject->IsRFSwitchEnabled();
    if (m_bRFSwitchOff)
        enable = false;
    return simReady;
}

void CNetSettingUIService::enableMultiModePage(bool enable, bool reread)
{
    NS_LOG("%s : %s : %s : Product type is MultiCard");
    enableMultiNetUI(enable);
    // A requested reread has no effect here unless the advanced dialog exists.
    if (reread && m_pAdvancedDlg)
        updateWcdmaNetSearchSettings();
}

void CNetSettingUIService::enableCdmaPage(bool enable, bool reread)
{
    NS_LOG("%s : %s : %s : Product type is CDMA");
    enableCdmaUI(enable);
    if (reread)
        updateSettings();
}

// Takes only the refresh flag, unlike the CDMA and WCDMA pages: a ready SIM alone does not cause a
// reread here.
void CNetSettingUIService::enableTdscdmaPage(bool enable, bool refresh)
{
    NS_LOG("%s : %s : %s : Product type is TD_SCDMA");
    enableWcdmaUI(enable);
    if (!refresh)
        return;
    updateSettings();
    if (m_pUILogicObject->IsPageVisible(EN_PAGE_NETSEARCH)) {
        NS_LOG("%s : %s : %s : Update Searching Page Data");
        updateWcdmaNetSearchSettings();
    }
}

// Has three outcomes. With reread set, both tabs are refilled. With reread false but
// m_bRefreshOnEnable still true, as when enableUI(false) meets a SIM that is not ready, they are
// refilled and the registration tab is reset. With both false, only the enabled state changes.
void CNetSettingUIService::enableWcdmaPage(bool enable, bool reread)
{
    NS_LOG("%s : %s : %s : Product type is WCDMA");
    enableWcdmaUI(enable);
    if (!reread && !m_bRefreshOnEnable)
        return;
    updateSettings();
    updateWcdmaNetSearchSettings();
    // Left disabled with the refresh still due: the registration tab starts
    // over as well.
    if (!reread)
        resetRegistrationTab();
}

// Looks the page up under its own dual-mode key, with the WCDMA or CDMA product type that the page
// belongs to. A page outside the three cases is not visible.
bool CNetSettingUIService::isDualModePageVisible(_EN_PAGE page)
{
    NS_TRACE();
    if (!m_pUILogicObject)
        return false;
    switch (page) {
    case EN_PAGE_NETTYPE:
        return m_pUILogicObject->IsPageVisibleEx(PRODUCT_TYPE_WCDMA, QStringLiteral("ShowDualModeNetType"));
    case EN_PAGE_NETSEARCH:
        return m_pUILogicObject->IsPageVisibleEx(PRODUCT_TYPE_WCDMA, QStringLiteral("ShowDualModeNetSearch"));
    case EN_PAGE_NETSELECT:
        return m_pUILogicObject->IsPageVisibleEx(PRODUCT_TYPE_CDMA, QStringLiteral("ShowDualModeNetSelect"));
    }
    return false;
}

// The ordinary visibility setting is enough for any card; the dual-mode keys are consulted only
// for a multi-mode card whose ordinary setting hides the page.
bool CNetSettingUIService::isTabVisible(_EN_PAGE page)
{
    NS_TRACE();
    return m_pUILogicObject
           && (m_pUILogicObject->IsPageVisible(page) || (m_bMultiModeCard && isDualModePageVisible(page)));
}

void CNetSettingUIService::enableNetSettingUI()
{
    NS_TRACE();
    // Set before enableUI, which derives its refresh decision from this flag. A failed Init is
    // only logged, and the page is enabled all the same.
    m_bRefreshOnEnable = true;
    if (m_pUILogicObject && m_pUILogicObject->Init() != NS_OK)
        NS_WARN("%s : %s : %s : UI Object Init returner error");
    enableUI(true);
}

void CNetSettingUIService::disableNetSettingUI()
{
    NS_TRACE();
    hideInfoDlg();
    // Cleared before enableUI so that a WCDMA page whose SIM is not ready is merely disabled,
    // without the refill and tab reset in enableWcdmaPage.
    m_bRefreshOnEnable = false;
    enableUI(false);
}

// Unlike enableNetSettingUI, this leaves m_bRefreshOnEnable alone, so full rereading depends on
// whether a refresh was already due or the SIM is ready.
void CNetSettingUIService::onNetworkAvailable()
{
    NS_TRACE();
    enableUI(true);
}

void CNetSettingUIService::onNetworkDisable()
{
    NS_TRACE();
    enableUI(false);
}

// Refills the controls of the current layout. A page that is hidden or whose radio buttons are not
// yet created returns NS_OK, as there is nothing to fill; a page that should exist but lacks its
// controls returns NS_ERR_PRECONDITION.
int CNetSettingUIService::updateSettings()
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : Pre-condition failed");
        return NS_ERR_INVALID_INPUT;
    }
    if (m_bMultiModeCard) {
        if (!m_bMultiNetRadiosCreated)
            return NS_OK;
        if (!m_modeRadioButtons.isEmpty() && m_pMultiNetTab && m_pMultiApplyButton) {
            updateMultiNetSettings();
            return NS_OK;
        }
        NS_WARN("%s : %s : %s : pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }
    if (m_productType == PRODUCT_TYPE_CDMA)
        return updateCDMASettings();
    // An unidentified card has the WCDMA layout and is filled like one.
    NS_LOG("%s : %s : %s : Product Type : WCDMA");
    if (!m_pUILogicObject->IsPageVisible(EN_PAGE_NETTYPE))
        return NS_OK;
    if (m_pComboBoxNetworkSelect && m_pCheckBoxRoaming && m_pCheckBoxDialup) {
        updateWcdmaNetTypeSettings();
        return NS_OK;
    }
    NS_WARN("%s : %s : %s : pre-condition validation failed");
    return NS_ERR_PRECONDITION;
}

void CNetSettingUIService::onTabChange(int index)
{
    NS_TRACE();
    // Pending choices are settled first, since the code below overwrites the selections. If saving
    // fails, neither tab is reloaded.
    if (!SaveForLeave())
        return;
    if (index == 1) {
        if (m_pUILogicObject && m_pDeviceMgr && m_pUILogicObject->IsPageVisible(EN_PAGE_NETSEARCH)
            && m_pDeviceMgr->IsDeviceAvailable() && m_pUILogicObject->IsSimStatusReady())
            updateWcdmaNetSearchSettings();
        return;
    }
    if (index != 0)
        return;
    // Back on the network type tab: show what the modem has, not an
    // abandoned choice.
    if (m_productType != PRODUCT_TYPE_TDSCDMA) {
        if (m_pComboBoxBandSelect)
            m_pComboBoxBandSelect->setCurrentIndex(m_bandIndex);
        if (m_lteCapacity.bLteOrder && m_pComboBoxLteBandSelect)
            m_pComboBoxLteBandSelect->setCurrentIndex(m_lteBandIndex);
    }
    if (m_pComboBoxNetworkSelect && m_pButtonApply) {
        m_pComboBoxNetworkSelect->setCurrentIndex(m_orderIndex);
        // Switched off after the selection is restored, because an enabled Apply button is what
        // marks an unsaved choice for the OK handling.
        m_pButtonApply->setEnabled(false);
    }
}

// An enabled Apply button means a pending choice, which is saved through that button's own
// handler. If the save fails, the page stays attached to its parent and false is returned.
bool CNetSettingUIService::OnClickSettingOkButton()
{
    NS_TRACE();
    if (!m_pWidgetMain) {
        NS_WARN("%s : %s : %s : m_pWidgetMain IS NULL");
        return false;
    }
    bool result = true;
    if (m_bMultiModeCard && m_pWidgetMain->isVisible()) {
        if (m_pMultiApplyButton && m_pMultiApplyButton->isEnabled() && m_pMultiNetTab)
            result = onMultiNetApplyButtonClicked();
    } else if (m_productType == PRODUCT_TYPE_CDMA) {
        if (m_pCdmaApplyButton && m_pCdmaApplyButton->isEnabled())
            result = onCdmaApplyButtonClicked();
    } else if (m_pButtonApply && m_pButtonApply->isEnabled()) {
        // Every other card (WCDMA, TD-SCDMA, unidentified) has the network
        // type tab: a pending choice there is saved as its Apply saves it.
        result = onWcdmaApplyButtonClicked();
    }
    // Both flags are set before the result is checked, so they hold after a failed save too.
    m_bRefreshOnEnable = true;
    m_bClosedByOkCancel = true;
    if (!result)
        return false;
    // Detaches the page without deleting it, so it can be shown again. Until it gets a new parent,
    // getMainWidget returns the main window instead.
    m_pWidgetMain->setParent(nullptr);
    return true;
}

bool CNetSettingUIService::OnClickSettingCancelButton()
{
    NS_TRACE();
    m_bRefreshOnEnable = true;
    m_bClosedByOkCancel = true;
    // Nothing is restored here. The flag makes the next SaveForLeave discard the pending choices
    // without asking.
    m_bCancelPressed = true;
    if (m_pWidgetMain)
        m_pWidgetMain->setParent(nullptr);
    return true;
}

bool CNetSettingUIService::HideSetting()
{
    NS_TRACE();
    const bool result = SaveForLeave();
    // Checked again because the save question runs an event loop in which the page may go away.
    // The page is closed whatever SaveForLeave returned; the result only reports it.
    if (m_pWidgetMain)
        m_pWidgetMain->close();
    m_bPageShown = false;
    return result;
}

// Returns true when the page may be left: nothing was pending, the choice was saved, or it was
// dropped. It also runs on each tab change, not only when the page is hidden.
bool CNetSettingUIService::SaveForLeave()
{
    NS_TRACE();
    if (!m_pWidgetMain) {
        NS_WARN("%s : %s : %s : pre condition failed");
        return true;
    }
    if (m_bCancelPressed) {
        discardAfterCancel();
        return true;
    }
    if (m_productType == PRODUCT_TYPE_CDMA && m_pCdmaApplyButton) {
        // Cleared ahead of the save, so on the CDMA page it is off even when saving fails and the
        // function returns early.
        if (!m_bClosedByOkCancel)
            m_bRefreshOnEnable = false;
        if (!saveCdmaForLeave())
            return false;
    } else if (m_pButtonApply && !m_bMultiNetTabCreated) {
        // The multi-mode page never gets here and is left without a question. A false result
        // returns before m_bRefreshOnEnable is touched.
        if (!showMsgToSaveForWCDMA())
            return false;
    }
    // Switching to another settings page keeps the tab and the values.
    if (!m_bClosedByOkCancel)
        m_bRefreshOnEnable = false;
    return true;
}

void CNetSettingUIService::discardAfterCancel()
{
    NS_TRACE();
    updateSettings();
    // The cancel mark serves once. If it stayed set, the next tab change or leave would drop new
    // choices without asking.
    m_bCancelPressed = false;
    if (m_productType == PRODUCT_TYPE_CDMA && m_pCdmaApplyButton)
        m_pCdmaApplyButton->setEnabled(false);
}

bool CNetSettingUIService::saveCdmaForLeave()
{
    NS_TRACE();
    if (!m_pCdmaApplyButton->isEnabled())
        return true;
    // The first button is Yes; any other answer counts as No and puts the current values back.
    // Only a failed save makes this function return false.
    if (askToSave() == HOST_MSGBOX_FIRST)
        return onCdmaApplyButtonClicked();
    updateSettings();
    // The question ran an event loop: the page may be gone.
    if (m_pCdmaApplyButton)
        m_pCdmaApplyButton->setEnabled(false);
    return true;
}

// Prefers a visible advanced dialog on a multi-mode card, then the main window while the page has
// no parent, and otherwise the page itself. The result is null when no page has been built.
QWidget* CNetSettingUIService::getMainWidget()
{
    NS_TRACE();
    if (m_bMultiModeCard && m_pAdvancedDlg && m_pAdvancedDlg->isVisible()) {
        NS_LOG("%s : %s : %s : return advance dlg");
        return m_pAdvancedDlg;
    }
    if (m_pWidgetMain && !m_pWidgetMain->parentWidget()) {
        NS_LOG("%s : %s : %s : return mainwindow");
        return CommonUtils::GetMainWindow();
    }
    NS_LOG("%s : %s : %s : return netsetting ui");
    return m_pWidgetMain;
}

// Title and text are looked up through tr here, while the button keys are handed on as given. The
// returned value is the host's button code, which askToSave's caller compares with
// HOST_MSGBOX_FIRST.
int CNetSettingUIService::showPrompt(QMessageBox::Icon icon, QWidget* parent, const QString& textKey,
                                     const QString& firstButton, const QString& secondButton, bool defaultFirst)
{
    NS_TRACE();
    return CommonUtils::ShowMessage(icon, parent, tr(QStringLiteral("IDS_PROMPT")), tr(textKey), firstButton,
                                    secondButton, QString(), true, Qt::WindowCloseButtonHint, nullptr, QString(),
                                    defaultFirst);
}

void CNetSettingUIService::showSaveFailed()
{
    NS_TRACE();
    showPrompt(QMessageBox::NoIcon, m_pMainWindow, QStringLiteral("IDS_SAVE_FAILED"), QStringLiteral("IDS_OK"),
               QString(), true);
}

int CNetSettingUIService::askToSave()
{
    NS_TRACE();
    return showPrompt(QMessageBox::Question, m_pMainWindow, QStringLiteral("IDS_SETTING_QUERY_USER_TO_SAVE"),
                      QStringLiteral("IDS_YES"), QStringLiteral("IDS_NO"), false);
}

// Shows `text` in the info dialog, creating the dialog when it is not open;
// a dialog already open keeps its frame and only changes its text.
void CNetSettingUIService::showInfoDlg(QString text)
{
    NS_TRACE();
    if (!m_pInfoLayout)
        m_pInfoLayout = new QVBoxLayout;
    if (!m_pInfoWidget)
        m_pInfoWidget = new FloorSizedWidget(QSize(), m_pMainWindow);
    if (!m_pInfoLabel) {
        m_pInfoLabel = new QLabel;
        m_pInfoLabel->setObjectName(QStringLiteral("NetSettingUI_InfoLabel"));
        m_pInfoLayout->addWidget(m_pInfoLabel);
    }
    if (!m_pInfoDlg) {
        m_pInfoDlg = new NetSettingDlg(m_pMainWindow, Qt::Dialog | Qt::WindowCloseButtonHint, 1);
        m_pInfoDlg->setObjectName(QStringLiteral("NetSettingUI_InfoDlg"));
    }
    // A widget accepts one layout only, so it is set on the first showing and kept while the
    // dialog stays open.
    if (!m_pInfoWidget->layout())
        m_pInfoWidget->setLayout(m_pInfoLayout);

    m_pInfoLabel->setText(text);
    m_pInfoLabel->setWordWrap(true);
    m_pInfoDlg->AddMainWidget(m_pInfoWidget);
    // 290 x 105 pixels, taller when the text needs more lines (larger text).
    m_pInfoWidget->setFloor(NetSettingSizing::insideMargins(m_pInfoDlg, QSize(290, 105)));
    // The order matters: the size hint depends on the text and the floor set above, and centring
    // depends on the final size.
    m_pInfoDlg->resize(m_pInfoDlg->sizeHint());
    CommonUtils::MoveCentre(m_pInfoDlg);
    if (m_pInfoDlg->parentWidget() && m_pInfoDlg->parentWidget() == CommonUtils::GetMainWindow())
        NS_LOG("%s : %s : %s :  info dlg is set to app modal");
    // Set before show, because Qt does not apply a changed modality to a window that is already
    // visible.
    m_pInfoDlg->setWindowModality(Qt::WindowModal);
    m_pInfoDlg->setWindowTitle(tr(QStringLiteral("IDS_PROMPT")));
    m_pInfoDlg->EnableCloseButton(false);
    m_pInfoDlg->setAttribute(Qt::WA_DeleteOnClose);
    // Together with the disabled close button this marks the dialog as not closable by the user;
    // hideInfoDlg sets the flag to true before it closes the dialog.
    m_pInfoDlg->m_bCanClose = false;
    m_pInfoDlg->show();
}

void CNetSettingUIService::hideInfoDlg()
{
    NS_TRACE();
    if (m_pInfoDlg) {
        m_pInfoDlg->m_bCanClose = true;
        m_pInfoDlg->close();
    }
    // The dialog deletes itself on close, so all four pointers are dropped together and the next
    // showInfoDlg builds a complete new set.
    m_pInfoDlg = nullptr;
    m_pInfoWidget = nullptr;
    m_pInfoLabel = nullptr;
    m_pInfoLayout = nullptr;
}

void CNetSettingUIService::onTimerOut()
{
    NS_TRACE();
    if (!m_pInfoTimer)
        return;
    // A QTimer repeats unless made single-shot, so it is stopped to keep it from closing a dialog
    // opened later.
    m_pInfoTimer->stop();
    hideInfoDlg();
}
