// The advanced dialog of a multi-mode card: the ordinary tabs (network type,
// registration, CDMA preferred mode) of the selected network mode.
#include "NetSettingUIService.h"

#include "CommonUtils.h"
#include "NetSettingLog.h"
#include "NetSettingSizing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Shows the ordinary setting tabs of the selected network mode in a dialog of their own. The
// advanced button opens it at once, or first emits the apply signal and sets m_bAdvancedPending
// while the mode choice is unapplied. ShowAdvancedDlg drops the other family's pages,
// createAdvancedDlg builds the frame if needed and empties its tab widget, and addAdvancedModeTabs
// creates, enables and fills the pages. The pages sit in guarded members, so an existing page is
// moved in, not rebuilt. OK runs the apply slot of the tab in front; Cancel closes the dialog and
// reads the CDMA preferred mode back from the card.
bool CNetSettingUIService::IsEnableAdvancedButton(_CARDMODE mode)
{
    NS_TRACE();
    // Only the mode held as current can have the button: with m_currentNetMode at CARDMODE_GSM,
    // asking about CARDMODE_LTE gives false whatever the configuration offers.
    if (mode != m_currentNetMode || !m_pUILogicObject)
        return false;
    switch (mode) {
    case CARDMODE_GSM:
    case CARDMODE_WCDMA:
    case CARDMODE_LTE:
        return isDualModePageVisible(EN_PAGE_NETTYPE) || isDualModePageVisible(EN_PAGE_NETSEARCH);
    case CARDMODE_CDMA:
        return isDualModePageVisible(EN_PAGE_NETSELECT);
    default:
        return false;
    }
}

void CNetSettingUIService::onAdvanceButtonClicked()
{
    NS_TRACE();
    if (!m_pMultiApplyButton) {
        NS_WARN("Arg is NULL: %s: %s: %s %d", __LINE__);
        return;
    }
    // Forgets the request of an earlier click, so that a mode change finishing later does not open
    // the dialog for it.
    m_bAdvancedPending = false;
    if (m_pMultiApplyButton->isEnabled()) {
        // The checked mode is not the card's yet: change it first, the
        // dialog follows when the change succeeds.
        m_bAdvancedPending = true;
        // The flag is set before this line because directly connected slots run inside the emit
        // and would otherwise still see it false.
        emit MultiNetApplyButtonClicked();
    } else {
        ShowAdvancedDlg();
    }
}

// The tab pages are deleted with everything that lived inside them; the
// operator table's delegate and the CDMA tab widget are owned outside.
void CNetSettingUIService::dropNetworkAndRegistrationTabs()
{
    NS_TRACE();
    // Deleting the objects clears the guarded pointers, so addAdvancedTab finds no page next time
    // and builds a new one. Pointers that are already null are harmless here.
    delete m_pWidgetNetworkTab.data();
    delete m_pGridDelegate.data();
    delete m_pWidgetRegistrationTab.data();
}

void CNetSettingUIService::dropCdmaTab()
{
    NS_TRACE();
    // The page is deleted by itself because it may have moved out of m_pCdmaTabWidget into the
    // advanced dialog. If it is still inside, deleting it first takes it out of its parent, so
    // nothing is deleted twice.
    delete m_pCdmaTab.data();
    delete m_pCdmaTabWidget.data();
}

int CNetSettingUIService::ShowAdvancedDlg()
{
    NS_TRACE();
    const _CARDMODE mode = GetCurrentRadioChecked();
    // The CDMA page and the other two pages exclude each other. For CARDMODE_LTE the CDMA page
    // goes and the network type and registration pages stay; CARDMODE_GLOBAL and CARDMODE_UNKNOWN
    // delete nothing.
    if (mode == CARDMODE_CDMA)
        dropNetworkAndRegistrationTabs();
    else if (mode != CARDMODE_GLOBAL && mode != CARDMODE_UNKNOWN)
        dropCdmaTab();
    if (createAdvancedDlg(mode) != 0) {
        NS_WARN("%s : %s : %s : createAdvancedDlg  failed");
        return 1;
    }
    // Set before show, since Qt applies a changed modality only to a window that is not visible.
    m_pAdvancedDlg->setWindowModality(Qt::WindowModal);
    // A dialog already on screen keeps its size and place; only its tabs were refilled.
    if (m_pAdvancedDlg->isHidden()) {
        m_pAdvancedDlg->adjustSize(); // centred at the size it opens with
        CommonUtils::MoveCentre(m_pAdvancedDlg);
    }
    m_pAdvancedDlg->show();
    NS_LOG("%s : %s : %s : leave");
    return 0;
}

// Builds `page` with `create` when it does not exist and moves it into the
// advanced dialog's tab widget.
bool CNetSettingUIService::addAdvancedTab(QPointer<QWidget>& page, int (CNetSettingUIService::*create)(),
                                          const QString& title)
{
    NS_TRACE();
    // `page` refers to the member that `create` fills, so it is tested again after the call: a
    // zero result with the page still null counts as a failure too.
    if (!page && ((this->*create)() != 0 || !page)) {
        NS_WARN("%s : %s : %s : Tab Widget Creation failed");
        return false;
    }
    m_pAdvancedTabWidget->addTab(page, title);
    return true;
}

int CNetSettingUIService::createAdvancedDlg(_CARDMODE mode)
{
    NS_TRACE();
    if (mode == CARDMODE_UNKNOWN) {
        NS_WARN("%s : %s : %s : the current NetMode is unkonw return ");
        return NS_ERR_PRECONDITION;
    }
    if (!m_pAdvancedDlg)
        createAdvancedFrame();
    // clear takes the pages out without deleting them. Their guarded pointers stay valid, and the
    // pages this mode offers are added again below.
    m_pAdvancedTabWidget->clear();
    const int result = m_pUILogicObject ? addAdvancedModeTabs(mode) : NS_OK;
    // The tab pages moved in after the buttons: Tab reaches OK and Cancel last.
    FocusOrder::moveToEnd(m_pAdvancedDlg, {m_pAdvancedOkButton, m_pAdvancedCancelButton});
    if (result == NS_OK)
        NS_LOG("%s : %s : %s : Leave ");
    return result;
}

// The dialog with its empty tab widget and the OK and Cancel buttons.
void CNetSettingUIService::createAdvancedFrame()
{
    NS_TRACE();
    // The main window is the parent and may delete the dialog; the guarded pointer then turns null
    // and the next opening builds a new frame.
    m_pAdvancedDlg = new ExtendDialog(CommonUtils::GetMainWindow(), Qt::WindowCloseButtonHint, 1);
    m_pAdvancedTabWidget = new QTabWidget(m_pAdvancedDlg);
    m_pAdvancedTabWidget->setUsesScrollButtons(false);
    // 430 x 460 pixels, larger when larger text needs more room.
    m_pAdvancedWidget =
        new FloorSizedWidget(NetSettingSizing::insideMargins(m_pAdvancedDlg, QSize(430, 460)), m_pAdvancedDlg);
    m_pAdvancedLayout = new QVBoxLayout(m_pAdvancedWidget);
    m_pAdvancedButtonLayout = new QHBoxLayout();
    m_pAdvancedOkButton = new QPushButton(m_pAdvancedDlg);
    m_pAdvancedCancelButton = new QPushButton(m_pAdvancedDlg);
    m_pAdvancedTabWidget->setObjectName("NetSettingUI_TabWidgetAdvanced");
    m_pAdvancedOkButton->setObjectName("NetSettingUI_ButtonAdvancedOk");
    m_pAdvancedCancelButton->setObjectName("NetSettingUI_ButtonAdvancedCancel");

    m_pAdvancedLayout->addWidget(m_pAdvancedTabWidget);
    m_pAdvancedButtonLayout->setAlignment(Qt::AlignRight);
    m_pAdvancedButtonLayout->setSpacing(25);
    m_pAdvancedButtonLayout->addWidget(m_pAdvancedOkButton);
    m_pAdvancedButtonLayout->addWidget(m_pAdvancedCancelButton);
    m_pAdvancedOkButton->setText(tr("IDS_OK"));
    // Return presses OK; the dialog would otherwise make the first button in
    // its Tab order the default, which is a tab's Apply.
    m_pAdvancedOkButton->setDefault(true);
    m_pAdvancedCancelButton->setText(tr("IDS_CANCEL"));
    m_pAdvancedLayout->addLayout(m_pAdvancedButtonLayout);
    m_pAdvancedDlg->AddMainWidget(m_pAdvancedWidget);
    m_pAdvancedDlg->setObjectName("NetSettingAdvancedSettingDlg_DialogAdvanceSetting");
    m_pAdvancedDlg->setWindowTitle(tr("IDS_ADVANCED"));
    // Connected once for each frame built; reopening an existing dialog does not come here, so a
    // click runs its slot once.
    connect(m_pAdvancedOkButton, SIGNAL(clicked()), this, SLOT(onButtonOkAdvanceclicked()));
    connect(m_pAdvancedCancelButton, SIGNAL(clicked()), this, SLOT(onButtonCancelAdvanceclicked()));
}

// The tabs of `mode` that the configuration offers, enabled while a SIM is
// there and filled from the card.
int CNetSettingUIService::addAdvancedModeTabs(_CARDMODE mode)
{
    NS_TRACE();
    const bool sim = m_pUILogicObject->IsSimAvailable();
    NS_LOG("%s: %s: %s: the Sim status is :%d ", int(sim));
    if (mode == CARDMODE_CDMA) {
        if (isDualModePageVisible(EN_PAGE_NETSELECT)) {
            if (!addAdvancedTab(m_pCdmaTab, &CNetSettingUIService::createCDMATab, tr("IDS_GROUP_NETSELECT")))
                return NS_ERR_DEVICE_QUERY;
            // Enabling comes first and turns Apply off; the card's value is then shown even
            // without a SIM, on disabled buttons.
            enableCdmaUI(sim);
            updateCDMASettings();
        }
        return NS_OK;
    }
    if (mode == CARDMODE_GLOBAL)
        return NS_OK;
    // Network type is added before registration, so it is the tab in front when both are offered.
    // If it cannot be built, registration is not tried.
    if (isDualModePageVisible(EN_PAGE_NETTYPE)) {
        if (!addAdvancedTab(m_pWidgetNetworkTab, &CNetSettingUIService::createNetworkTab, tr("IDS_NET_SELECT")))
            return NS_ERR_DEVICE_QUERY;
        enableNetTypeUI(sim);
        updateWcdmaNetTypeSettings();
    }
    if (isDualModePageVisible(EN_PAGE_NETSEARCH)) {
        if (!addAdvancedTab(m_pWidgetRegistrationTab, &CNetSettingUIService::createRegistrationTab,
                            tr("IDS_SETTING_STATIC_GROUP_SEARCH")))
            return NS_ERR_DEVICE_QUERY;
        enableRegistrationUI(sim);
        updateWcdmaNetSearchSettings();
    }
    return NS_OK;
}

void CNetSettingUIService::onButtonOkAdvanceclicked()
{
    NS_TRACE();
    if (!m_pAdvancedTabWidget) {
        NS_WARN("Arg is NULL: %s: %s: %s %d", __LINE__);
        return;
    }
    const QWidget* page = m_pAdvancedTabWidget->currentWidget();
    // The page is recognised by its object name, which must stay the same as the one set where the
    // page is created.
    const QString name = page ? page->objectName() : QString();
    if (name == QLatin1String("NetSettingUI_WidgetNetworkTab") && m_pButtonApply && m_pButtonApply->isEnabled())
        onWcdmaApplyButtonClicked();
    else if (name == QLatin1String("NetSettingUI_WidgetCdmaTab") && m_pCdmaApplyButton
             && m_pCdmaApplyButton->isEnabled())
        onCdmaApplyButtonClicked();
    // Applying can bring up a message box, whose event loop may outlive the dialog, so the guarded
    // pointer is tested only now.
    if (m_pAdvancedDlg)
        m_pAdvancedDlg->close();
    updateMultiNetSettings();
}

void CNetSettingUIService::onButtonCancelAdvanceclicked()
{
    NS_TRACE();
    if (!m_pAdvancedDlg)
        return;
    m_pAdvancedDlg->close();
    // A radio click has already changed m_cdmaPrefMode. If the card holds hybrid and EVDO was
    // clicked, this puts hybrid back; the local copy keeps a failed read from altering the member.
    _EN_NETSETTING_CDMAPREFMODE mode = m_cdmaPrefMode;
    if (m_pUILogicObject && m_pUILogicObject->GetCDMAPrefMode(&mode) == 0)
        m_cdmaPrefMode = mode;
}

void CNetSettingUIService::enableNetTypeUI(bool enable)
{
    NS_TRACE();
    m_pUILogicObject = NetSettingUILogic::GetInstance();
    if (!m_pUILogicObject || !isDualModePageVisible(EN_PAGE_NETTYPE))
        return;
    if (!m_pComboBoxNetworkSelect || !m_pButtonApply || !m_pCheckBoxRoaming || !m_pCheckBoxDialup
        || !m_pComboBoxLteBandSelect || !m_pLabelLteBand || !m_pWidgetNetworkTab) {
        NS_WARN("%s : %s : %s : Net seting type page widgets not initialized");
        return;
    }
    m_pUILogicObject->GetBandListAndOrderEx(m_lteCapacity);
    const bool tdscdma = m_productType == PRODUCT_TYPE_TDSCDMA;
    // The band box is not among the widgets required above, hence its own null test.
    if (!tdscdma && m_pComboBoxBandSelect)
        m_pComboBoxBandSelect->setEnabled(enable);
    m_pComboBoxNetworkSelect->setEnabled(enable);
    m_pCheckBoxRoaming->setEnabled(enable);
    m_pCheckBoxDialup->setEnabled(enable);
    m_pButtonApply->setEnabled(false);
    if (tdscdma)
        return;
    if (!enable) {
        m_pComboBoxLteBandSelect->setEnabled(false);
        return;
    }
    // All three flags are needed: with both LTE capacities true but m_bBandVisible false, the LTE
    // band box and its label stay hidden.
    const bool lteBand = m_lteCapacity.bLteBand && m_lteCapacity.bLteOrder && m_bBandVisible;
    m_pComboBoxLteBandSelect->setVisible(lteBand);
    m_pLabelLteBand->setVisible(lteBand);
    m_pComboBoxLteBandSelect->setEnabled(true);
}
