// The multi-mode tab: one radio button per network mode of the card, Apply
// to switch the card to the checked mode and Advanced for the mode's own
// settings.
#include "NetSettingUIService.h"

#include "CommonUtils.h"
#include "NetSettingLog.h"
#include "NetSettingSizing.h"
#include "NetSettingTimings.h"
#include "SiblingInterfaces.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
// These three modes share one radio button. multiNetDisplayList() reduces them to the highest one
// offered, and GetCurrentNetMode() maps the card's answer to that same mode, so both must agree on
// what belongs to the family.
bool isGsmFamily(_CARDMODE mode)
{
    return mode == CARDMODE_GSM || mode == CARDMODE_WCDMA || mode == CARDMODE_LTE;
}

// Modes that have a name to show (7 is not a mode, 8 means none).
bool hasModeName(_CARDMODE mode)
{
    // This is a range test on the enumerator values, so a mode added between the two ends passes
    // at once. It then needs an entry in m_modeNameKeys, which createMultiNetRadios() and
    // SetMultiNetLanguage() read for each button.
    return mode >= CARDMODE_GLOBAL && mode <= CARDMODE_LTE;
}
}

// Builds the tab in a fixed order: widgets, mode buttons, layout, worker, connections. m_cardModes
// must be filled by GetMultiModeCardStatus() beforehand, because an empty list makes the method
// give up with NS_ERR_PRECONDITION.
int CNetSettingUIService::createMultiNetTab()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pTopLayout) {
        NS_WARN("%s : %s : %s : pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }

    // Everything but the tab widget belongs to the tab page from the start,
    // so that a tab that cannot be completed leaves nothing unowned.
    m_pMultiNetTab = new QWidget(m_pWidgetMain);
    m_pMultiNetTab->setObjectName("NetSettingUI_WidgetMultiNetTab");
    m_pMultiNetLayout = new QVBoxLayout(m_pMultiNetTab);
    m_pMultiNetLayout->setObjectName("NetSettingUI_VLayoutTabWidgetMulti");
    m_pMultiNetGroupBox = new QGroupBox(m_pMultiNetTab);
    m_pMultiNetGroupBox->setObjectName("NetSettingUI_GroupBoxNetTypeMulti");
    // The box shows no title; a screen reader names it after the tab.
    m_pMultiNetGroupBox->setAccessibleName(tr("IDS_NETWORKMODE"));
    m_pMultiNetRadioLayout = new QVBoxLayout(m_pMultiNetGroupBox);
    m_pMultiNetRadioLayout->setObjectName("NetSettingUI_VLayoutRadioBtnMulti");
    // Apply 120 x 25 and Advanced 145 x 25 pixels, larger with larger text.
    m_pMultiApplyButton = new DesignSized<QPushButton>(QSize(120, 25), m_pMultiNetTab);
    m_pMultiApplyButton->setObjectName("NetSettingUI_ButtonMultiApply");
    m_pAdvanceButton = new DesignSized<QPushButton>(QSize(145, 25), m_pMultiNetTab);
    m_pAdvanceButton->setObjectName("NetSettingUI_ButtonAdvance");
    m_pMultiCardTimer = new QTimer(m_pMultiNetTab);
    m_pMultiCardTimer->setObjectName("NetSettingUI_TimerMultiCard");

    // The mode buttons go into m_pMultiNetRadioLayout before layOutMultiNetTab() appends the
    // Advanced row, which puts Advanced below them. Advanced and Apply must already exist here,
    // since the focus chain of the mode buttons ends with those two.
    if (!createMultiNetRadios(m_cardModes)) {
        NS_WARN("%s : %s : %s : create Multi NetRadios failed");
        NS_WARN("%s : %s : %s : create Multi MultiNetTab failed");
        m_pMultiNetTab->hide(); // not laid out: it must not cover the page
        return NS_ERR_PRECONDITION;
    }
    // updateMultiNetSettings() selects no button until this flag is set.
    m_bMultiNetRadiosCreated = true;
    layOutMultiNetTab();

    // A worker from an earlier build of the tab is kept, which is why its result signal is
    // connected with the unique flag in connectMultiNetTab().
    if (!m_pSetNetModeThreadObject)
        m_pSetNetModeThreadObject = SetNetModeThread::GetInstance();
    if (!m_pSetNetModeThreadObject) {
        NS_WARN("%s : %s : %s : m_pSetNetModeThreadObject::GetInstance returned NULL");
        return NS_ERR_PRECONDITION;
    }
    connectMultiNetTab();
    return NS_OK;
}

// Advanced below the mode buttons in the group box, Apply below the box;
// the tab goes into its own tab widget on the page.
void CNetSettingUIService::layOutMultiNetTab()
{
    NS_TRACE();
    m_pAdvanceLayout = new QHBoxLayout();
    m_pAdvanceLayout->setObjectName("NetSettingUI_HLayoutButtonAdvance");
    m_pAdvanceLayout->addWidget(m_pAdvanceButton);
    m_pAdvanceLayout->setAlignment(Qt::AlignRight);
    m_pMultiNetRadioLayout->addLayout(m_pAdvanceLayout);
    m_pMultiNetRadioLayout->setAlignment(Qt::AlignTop);
    m_pAdvanceButton->setText(tr("IDS_ADVANCED"));
    // Advanced is offered when at least one of the three pages of its dialog is. Other methods ask
    // isHidden() about the button, not isVisible(), because isHidden() reports this choice even
    // while the tab itself is not on the screen.
    m_pAdvanceButton->setVisible(isDualModePageVisible(EN_PAGE_NETSEARCH) || isDualModePageVisible(EN_PAGE_NETTYPE)
                                 || isDualModePageVisible(EN_PAGE_NETSELECT));

    // The button stays disabled until onMultiNetRadioBtnsClicked() sees a mode other than the
    // current one.
    m_pMultiApplyButton->setEnabled(false);
    setMultiApplyText();
    m_pMultiApplyLayout = new QHBoxLayout();
    m_pMultiApplyLayout->setObjectName("NetSettingUI_HLayoutButtonApply");
    m_pMultiApplyLayout->addWidget(m_pMultiApplyButton);
    m_pMultiApplyLayout->addSpacing(12);
    m_pMultiApplyLayout->setAlignment(Qt::AlignRight);

    // The tab widget starts without a parent and comes onto the page through m_pTopLayout at the
    // end. addTab() takes the tab page over from m_pWidgetMain.
    m_pMultiNetTabWidget = new QTabWidget();
    m_pMultiNetTabWidget->setObjectName("NetSettingUI_TabWidgetMultiNet");
    m_pMultiNetTabWidget->setUsesScrollButtons(false);
    m_pMultiNetTabWidget->addTab(m_pMultiNetTab, tr("IDS_NETWORKMODE"));
    m_pMultiNetLayout->addWidget(m_pMultiNetGroupBox);
    NetSettingSizing::addYieldingSpacing(m_pMultiNetLayout, 135);
    m_pMultiNetLayout->addLayout(m_pMultiApplyLayout);
    m_pMultiNetLayout->setAlignment(Qt::AlignTop);
    m_pTopLayout->addWidget(m_pMultiNetTabWidget);
}

void CNetSettingUIService::connectMultiNetTab()
{
    NS_TRACE();
    // The service and the worker outlive a rebuild of the tab: connecting
    // them twice would run every mode change twice.
    const auto once = static_cast<Qt::ConnectionType>(Qt::AutoConnection | Qt::UniqueConnection);
    // The two buttons and the timer are made anew with each tab and their connections end with
    // them, so a plain connect is enough for these senders.
    connect(m_pAdvanceButton, SIGNAL(clicked()), this, SLOT(onAdvanceButtonClicked()));
    connect(m_pMultiApplyButton, SIGNAL(clicked()), this, SLOT(onMultiNetApplyButtonClicked()));
    // Emitting this signal runs the same slot as a click on Apply, so a change can be started
    // without the button.
    connect(this, SIGNAL(MultiNetApplyButtonClicked()), this, SLOT(onMultiNetApplyButtonClicked()), once);
    connect(m_pSetNetModeThreadObject, SIGNAL(SetCurrentNetModeResult(bool)), this,
            SLOT(onSetCurrentNetModeResult(bool)), once);
    connect(m_pMultiCardTimer, SIGNAL(timeout()), this, SLOT(onTimerOutforMultiCard()));
}

// Global first, then one button for the GSM family (the highest of GSM,
// WCDMA and LTE the card offers), then the other modes in the library's order.
QList<_CARDMODE> CNetSettingUIService::multiNetDisplayList(const QList<_CARDMODE>& modes)
{
    NS_TRACE();
    // Global comes first even when the card's list does not name it.
    QList<_CARDMODE> shown{CARDMODE_GLOBAL};
    _CARDMODE highestGsm = CARDMODE_UNKNOWN;
    for (_CARDMODE mode : modes) {
        // Highest means the largest enumerator value. If a card offers GSM and WCDMA, the larger
        // of the two gets the family's only button and the other gets none.
        if (isGsmFamily(mode) && (highestGsm == CARDMODE_UNKNOWN || mode > highestGsm))
            highestGsm = mode;
    }
    if (highestGsm != CARDMODE_UNKNOWN) {
        // GetCurrentNetMode() uses this member to translate a family mode read from the card into
        // the one that has a button. A list without a family mode leaves the member as it was.
        m_gsmFamilyMode = highestGsm;
        shown.append(highestGsm);
    }
    for (_CARDMODE mode : modes) {
        // The family already has its button, and contains() drops both a repeated mode and Global,
        // which is in the list from the start.
        if (isGsmFamily(mode) || shown.contains(mode))
            continue;
        if (!hasModeName(mode)) {
            NS_WARN("%s : %s : %s : mode %d offered by the card is not known, no button", int(mode));
            continue;
        }
        shown.append(mode);
    }
    return shown;
}

// An empty list is refused before any state changes. With at least one mode the display list
// always holds Global, so there is at least one button to make.
bool CNetSettingUIService::createMultiNetRadios(QList<_CARDMODE> modes)
{
    NS_TRACE();
    if (modes.isEmpty()) {
        NS_WARN("%s : %s : %s : the count of CurrentModeList is Empty ");
        NS_WARN("%s : %s : %s : CreateMultiNetRadios false ! ");
        return false;
    }
    const QList<_CARDMODE> shown = multiNetDisplayList(modes);
    // This only forgets the old buttons. Deleting them is the task of DestroyMultiNetUI().
    m_modeRadioButtons.clear();
    QList<QWidget*> tabOrder;
    for (_CARDMODE mode : shown) {
        if (!m_pMultiNetRadioLayout)
            break;
        // The button gets the group box as parent when it is added to the layout. Radio buttons
        // with the same parent exclude one another by default in Qt, so at most one mode is
        // checked at a time.
        QRadioButton* button = new QRadioButton(tr(m_modeNameKeys.at(mode)));
        button->setObjectName(QStringLiteral("NetSettingUI_RadioBtnMultiNet%1").arg(int(mode)));
        m_pMultiNetRadioLayout->addWidget(button);
        m_pMultiNetRadioLayout->addSpacing(11);
        // clicked() is emitted for a user's click but not for setChecked(), so
        // updateMultiNetSettings() can move the selection without running this slot.
        connect(button, SIGNAL(clicked()), this, SLOT(onMultiNetRadioBtnsClicked()));
        FocusOrder::tabIntoCheckedButton(button);
        m_modeRadioButtons.insert(mode, button);
        tabOrder.append(button);
    }
    // The mode buttons, then Advanced below them and Apply below the box.
    FocusOrder::chain(tabOrder << m_pAdvanceButton << m_pMultiApplyButton);
    return true;
}

// Refreshes m_bMultiModeCard and m_cardModes from the card. Both are reset before the query, so
// the values of an earlier query are not carried into a new one. Without the logic object the
// method returns before the reset and both keep their values.
int CNetSettingUIService::GetMultiModeCardStatus()
{
    NS_TRACE();
    if (!m_pUILogicObject)
        return NS_ERR_PRECONDITION;
    m_bMultiModeCard = 0;
    m_cardModes.clear();
    // The query also delivers a current mode, which is dropped here. m_currentNetMode is filled
    // through GetCurrentNetMode(), which applies the mapping for the GSM family.
    _CARDMODE current = CARDMODE_UNKNOWN;
    if (m_pUILogicObject->GetMultiModeCardStatus(m_bMultiModeCard, m_cardModes, current) != 0) {
        NS_WARN("%s : %s : %s : GetMultiModeCardStatus failed");
        return NS_ERR_DEVICE_QUERY;
    }
    return NS_OK;
}

// Reads the card's mode in the form the buttons use. A failed read sets the mode to
// CARDMODE_UNKNOWN, but a missing logic object leaves the argument untouched, so both callers in
// this file set it to CARDMODE_UNKNOWN first.
int CNetSettingUIService::GetCurrentNetMode(_CARDMODE& mode)
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : GetCurrentNetMode failed");
        return NS_ERR_INVALID_INPUT;
    }
    if (m_pUILogicObject->GetCurrentNetMode(mode) != 0) {
        NS_WARN("%s : %s : %s : GetCurrentNetMode failed");
        mode = CARDMODE_UNKNOWN;
        return NS_ERR_DEVICE_QUERY;
    }
    // If the card offers GSM and LTE, only the larger value has a button. When the card reports
    // the smaller one, qMax() raises it to m_gsmFamilyMode, and the lookup in
    // updateMultiNetSettings() finds that button.
    if (isGsmFamily(mode))
        mode = qMax(mode, m_gsmFamilyMode);
    return NS_OK;
}

// NS_OK means only that the request was accepted. The outcome of the change arrives later through
// onSetCurrentNetModeResult().
int CNetSettingUIService::SetCurrentNetMode(_CARDMODE mode)
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : SetCurrentNetMode failed");
        return NS_ERR_INVALID_INPUT;
    }
    if (m_pUILogicObject->SetCurrentNetMode(mode) != 0) {
        NS_WARN("%s : %s : %s : SetCurrentNetMode failed");
        return NS_ERR_DEVICE_QUERY;
    }
    return NS_OK;
}

// Returns CARDMODE_UNKNOWN both when there are no buttons and when none of them is checked, so
// callers cannot tell these cases apart by the value.
_CARDMODE CNetSettingUIService::GetCurrentRadioChecked()
{
    NS_TRACE();
    if (m_modeRadioButtons.isEmpty()) {
        NS_WARN("%s : %s : %s : The of  content of Map is empty ");
        return CARDMODE_UNKNOWN;
    }
    for (auto it = m_modeRadioButtons.cbegin(); it != m_modeRadioButtons.cend(); ++it) {
        if (it.value() && it.value()->isChecked())
            return it.key();
    }
    return CARDMODE_UNKNOWN;
}

void CNetSettingUIService::onMultiNetRadioBtnsClicked()
{
    NS_TRACE();
    if (!m_pAdvanceButton || !m_pMultiApplyButton) {
        NS_WARN("Arg is NULL: %s: %s: %s %d", __LINE__);
        return;
    }
    // The clicked button is turned back into its mode through the map. This depends on sender(),
    // so the method has to run as a slot of a mode button; for another sender the mode is
    // CARDMODE_UNKNOWN and Apply is disabled.
    const _CARDMODE clicked = m_modeRadioButtons.key(qobject_cast<QRadioButton*>(sender()), CARDMODE_UNKNOWN);
    if (!m_pAdvanceButton->isHidden())
        m_pAdvanceButton->setEnabled(IsEnableAdvancedButton(clicked));
    // Clicking the mode the card already uses disables Apply again. If the last read failed,
    // m_currentNetMode is CARDMODE_UNKNOWN and every mode button enables it.
    m_pMultiApplyButton->setEnabled(clicked != m_currentNetMode && clicked != CARDMODE_UNKNOWN);
}

bool CNetSettingUIService::isNetModeChangeRunning() const
{
    NS_TRACE();
    return m_pSetNetModeThreadObject && m_pSetNetModeThreadObject->isRunning();
}

// Checks that a change is wanted and possible, then leaves the question to ShowMsgChangeNetMode().
// True means that this method was reached, not that the mode was changed: it is also returned when
// the user answers No.
bool CNetSettingUIService::onMultiNetApplyButtonClicked()
{
    NS_TRACE();
    if (m_pMultiApplyButton)
        m_pMultiApplyButton->setEnabled(false);
    const _CARDMODE checked = GetCurrentRadioChecked();
    if (checked == CARDMODE_UNKNOWN) {
        NS_WARN("%s : %s : %s : Get CurrentRadio message failed");
        return false;
    }
    // This read only tests whether the card answers; its value is not used. The comparison below
    // is with m_currentNetMode, the mode the page was last updated with.
    _CARDMODE readable = CARDMODE_UNKNOWN;
    if (GetCurrentNetMode(readable) != 0) {
        NS_WARN("%s : %s : %s : Get Current Net Mode  failed");
        // The change asked for is not made: the page must not look as if
        // it were.
        if (checked != m_currentNetMode)
            showNetModeChangeFailed();
        return false;
    }
    if (checked == m_currentNetMode)
        return false;
    // The worker holds one record: a second change must wait for the first.
    if (isNetModeChangeRunning()) {
        NS_WARN("%s : %s : %s : a network mode change is still running");
        return false;
    }
    ShowMsgChangeNetMode(checked);
    return true;
}

// Asks the user and, on Yes, hands the change over. Returns 0 when the question cannot be asked
// and 1 after either answer, whatever became of the request.
int CNetSettingUIService::ShowMsgChangeNetMode(_CARDMODE mode)
{
    NS_TRACE();
    if (!m_pMainWindow || !m_pMultiApplyButton)
        return 0;
    const int answer =
        showPrompt(QMessageBox::Information, m_pMainWindow, QStringLiteral("IDS_SETTING_QUERY_USER_TO_CHANGEMODE"),
                   QStringLiteral("IDS_YES"), QStringLiteral("IDS_NO"), false);
    // The first button is Yes. When the request is accepted the wait message stays open, and
    // onSetCurrentNetModeResult() replaces or closes it. Only a refused request closes it here.
    if (answer == HOST_MSGBOX_FIRST) {
        hideInfoDlg();
        showInfoDlg(tr("IDS_MULTINET_CHANGENETMODE_WAIT"));
        if (SetCurrentNetMode(mode) != 0) {
            NS_WARN("%s : %s : %s : SetCurrentNetMode failed");
            hideInfoDlg();
        }
    } else {
        // onSetCurrentNetModeResult() opens the advanced dialog after a change while this flag is
        // set. A refusal has to clear it, or a later, unrelated change would open the dialog.
        m_bAdvancedPending = false;
        NS_LOG("%s : %s : %s : clicked the Cancel button");
    }
    // Runs after both answers and puts the selection on the mode the card reports. After No, this
    // takes back the user's choice.
    updateMultiNetSettings();
    return 1;
}

void CNetSettingUIService::OnChangeCurrentNetModeResult()
{
    NS_TRACE();
    // When ShowMsgChangeNetMode() started the change, its wait message is already up and is left
    // alone. Otherwise the advanced dialog is closed, the message is shown here, and the timer
    // limits how long it stays.
    if (!m_pInfoDlg || !m_pInfoDlg->isVisible()) {
        if (m_pAdvancedDlg && m_pAdvancedDlg->isVisible())
            m_pAdvancedDlg->close();
        showInfoDlg(tr("IDS_MULTINET_CHANGENETMODE_WAIT"));
        if (m_pMultiCardTimer)
            m_pMultiCardTimer->start(NetSettingTimings::current().resultDialogMs);
    }
    // The worker is woken in both cases, whether or not the message was already on the screen.
    if (m_pSetNetModeThreadObject)
        m_pSetNetModeThreadObject->WakeupThread();
}

void CNetSettingUIService::onSetCurrentNetModeResult(bool ok)
{
    NS_TRACE();
    if (ok) {
        // The update comes first because it sets m_currentNetMode and enables or disables Advanced
        // for the new mode. The test of the Advanced button further down relies on that.
        updateMultiNetSettings();
        hideInfoDlg();
        if (m_pDeviceMgr)
            m_pDeviceMgr->checkPINWithWin7();
        if (m_bAdvancedPending && m_pAdvanceButton && m_pAdvanceButton->isEnabled()) {
            ShowAdvancedDlg();
            m_bAdvancedPending = false;
        }
    } else {
        NS_WARN("%s: %s: %s: SetCurrentNetMode failed");
        // After the failure message the update returns the selection to the mode the card still
        // reports.
        showNetModeChangeFailed();
        updateMultiNetSettings();
    }
    // The check also covers a missing worker, so the pointer can be used in the next line.
    if (isNetModeChangeRunning())
        m_pSetNetModeThreadObject->quit();
}

void CNetSettingUIService::showNetModeChangeFailed()
{
    hideInfoDlg();
    // The message is shown only if the timer exists, because onTimerOutforMultiCard() is what
    // takes it down again.
    if (m_pMultiCardTimer) {
        m_pMultiCardTimer->start(NetSettingTimings::current().resultDialogMs);
        showInfoDlg(tr("IDS_MULTINET_CHANGENETMODE_FAILED"));
    }
}

void CNetSettingUIService::onTimerOutforMultiCard()
{
    NS_TRACE();
    if (m_pMultiCardTimer) {
        // The timer is not set to single shot in this file, so without stop() it would fire again
        // after each interval.
        m_pMultiCardTimer->stop();
        hideInfoDlg();
    }
    if (m_bMultiModeCard && m_pDeviceMgr)
        m_pDeviceMgr->checkPINWithWin7();
}

// Brings the tab in line with the card: card status, current mode, checked button, Advanced,
// Apply. It runs after each answer, result and lock change, and the order matters because each
// step uses what the one before it read.
int CNetSettingUIService::updateMultiNetSettings()
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : updateMultiNetSetting failed");
        return NS_ERR_INVALID_INPUT;
    }
    // A failed status query is only logged, since the buttons already exist and the mode is read
    // separately below.
    if (GetMultiModeCardStatus() != 0)
        NS_WARN("%s : %s : %s :Get MultiNet Card Status failed ");
    // If the read cannot be done, the page must not go on comparing with the earlier mode.
    m_currentNetMode = CARDMODE_UNKNOWN;
    if (GetCurrentNetMode(m_currentNetMode) != 0) {
        NS_WARN("%s : %s : %s : Get Current Net Mode failed");
        return NS_ERR_DEVICE_QUERY;
    }
    if (m_modeRadioButtons.isEmpty() || !m_bMultiNetRadiosCreated) {
        NS_WARN("%s : %s : %s : RadioButtonsUI  don't Update");
        return NS_ERR_DEVICE_QUERY;
    }
    // The value is null when the card's mode has no button, for example a mode the card did not
    // offer when the tab was built. Advanced is then disabled and the checked button stays as it
    // was.
    QRadioButton* current = m_modeRadioButtons.value(m_currentNetMode, nullptr);
    if (!current) {
        NS_WARN("%s : %s : %s : RadioButtons didn't find current Netmode");
        if (m_pAdvanceButton)
            m_pAdvanceButton->setEnabled(false);
        return NS_ERR_DEVICE_QUERY;
    }
    current->setChecked(true);
    // A disabled mode button means that enableModeChoice() has locked the tab. Advanced then keeps
    // the disabled state it got there.
    if (m_pAdvanceButton && !m_pAdvanceButton->isHidden() && current->isEnabled()) {
        const bool advanced = IsEnableAdvancedButton(m_currentNetMode);
        m_pAdvanceButton->setEnabled(advanced);
        // An open dialog would show settings that the new mode does not have.
        if (!advanced && m_pAdvancedDlg)
            m_pAdvancedDlg->close();
    }
    // The checked button now matches the card, so there is nothing to apply.
    if (m_pMultiApplyButton)
        m_pMultiApplyButton->setEnabled(false);
    return NS_OK;
}

// Locks or unlocks the tab and then updates it. The update must come last: on unlocking,
// enableModeChoice() enables Advanced for any mode, and updateMultiNetSettings() then narrows this
// to modes with advanced settings. On locking, it finds the mode button disabled and leaves
// Advanced disabled.
int CNetSettingUIService::enableMultiNetUI(bool enable)
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : pre condition failed");
        return NS_ERR_PRECONDITION;
    }
    if (m_bMultiNetTabCreated && m_pMultiNetTab) {
        if (!m_pMultiNetGroupBox) {
            NS_WARN("%s : %s : %s : Net seting select widgets not initialized");
            updateMultiNetSettings();
            return NS_OK;
        }
        enableModeChoice(enable);
    }
    enableAdvancedTabs(enable);
    updateMultiNetSettings();
    return NS_OK;
}

void CNetSettingUIService::enableModeChoice(bool enable)
{
    NS_TRACE();
    if (m_pAdvanceButton && !m_pAdvanceButton->isHidden())
        m_pAdvanceButton->setEnabled(enable);
    for (QRadioButton* button : qAsConst(m_modeRadioButtons)) {
        if (button)
            button->setEnabled(enable);
    }
    // Apply stays disabled on unlocking too. Only a click on another mode enables it.
    if (m_pMultiApplyButton)
        m_pMultiApplyButton->setEnabled(false);
}

// Each tab of the advanced dialog is enabled on its own: a mode without the
// network tabs still has its CDMA tab locked during a call.
void CNetSettingUIService::enableAdvancedTabs(bool enable)
{
    NS_TRACE();
    if (isDualModePageVisible(EN_PAGE_NETSEARCH)) {
        if (m_pAdvancedDlg && m_pWidgetRegistrationTab)
            enableRegistrationUI(enable);
        else
            NS_WARN("%s : %s : %s : Net seting search Dialog not initialized");
    }
    if (isDualModePageVisible(EN_PAGE_NETTYPE)) {
        if (m_pAdvancedDlg && m_pWidgetNetworkTab)
            enableNetTypeUI(enable);
        else
            NS_WARN("%s : %s : %s : Net seting type Dialog not initialized");
    }
    if (isDualModePageVisible(EN_PAGE_NETSELECT)) {
        if (m_pAdvancedDlg && m_pCdmaTab)
            enableCdmaUI(enable);
        else
            NS_WARN("%s : %s : %s : Net CDMAh Dialog not initialized");
    }
}

void CNetSettingUIService::setMultiApplyText()
{
    NS_TRACE();
    if (!m_pMultiApplyButton)
        return;
    // The button takes the size its whole text needs (at least its own
    // 120 x 25) before the text is fitted to it.
    m_pMultiApplyButton->setText(tr("IDS_APPLY"));
    m_pMultiApplyButton->resize(m_pMultiApplyButton->sizeHint());
    CommonUtils::AbstractButtonElidedText(m_pMultiApplyButton, tr("IDS_APPLY"), Qt::ElideRight);
}

int CNetSettingUIService::SetMultiNetLanguage()
{
    NS_TRACE();
    for (auto it = m_modeRadioButtons.cbegin(); it != m_modeRadioButtons.cend(); ++it) {
        if (it.value())
            it.value()->setText(tr(m_modeNameKeys.at(it.key())));
    }
    if (m_pMultiNetTabWidget && m_pMultiNetTab)
        m_pMultiNetTabWidget->setTabText(m_pMultiNetTabWidget->indexOf(m_pMultiNetTab), tr("IDS_NETWORKMODE"));
    if (m_pMultiNetGroupBox)
        m_pMultiNetGroupBox->setAccessibleName(tr("IDS_NETWORKMODE"));
    setMultiApplyText();
    if (m_pAdvanceButton)
        m_pAdvanceButton->setText(tr("IDS_ADVANCED"));
    // Without the advanced dialog all texts there are have been set, so this counts as success.
    if (!m_pAdvancedDlg)
        return NS_OK;

    m_pAdvancedDlg->setWindowTitle(tr("IDS_ADVANCED"));
    if (m_pAdvancedOkButton)
        m_pAdvancedOkButton->setText(tr("IDS_OK"));
    if (m_pAdvancedCancelButton)
        m_pAdvancedCancelButton->setText(tr("IDS_CANCEL"));
    if (!m_pAdvancedTabWidget)
        return NS_OK;
    // Which pages the dialog holds varies, so a tab is looked up by its page and not by a fixed
    // number. A missing page or one that is not in the widget gives -1 and is skipped.
    auto setAdvancedTabText = [this](QWidget* page, const char* key) {
        const int index = page ? m_pAdvancedTabWidget->indexOf(page) : -1;
        if (index >= 0)
            m_pAdvancedTabWidget->setTabText(index, tr(key));
    };
    setAdvancedTabText(m_pWidgetRegistrationTab, "IDS_SETTING_STATIC_GROUP_SEARCH");
    setAdvancedTabText(m_pWidgetNetworkTab, "IDS_NET_SELECT");
    // These helpers check each widget themselves, so one of the two tabs is reason enough to call
    // them.
    if (m_pWidgetRegistrationTab || m_pWidgetNetworkTab) {
        setLangWcdmaButton();
        setLangWcdmaRadioButton();
        setLangWcdmaOthers();
    }
    if (m_pCdmaTab) {
        setAdvancedTabText(m_pCdmaTab, "IDS_GROUP_NETSELECT");
        if (m_pCdmaApplyButton)
            m_pCdmaApplyButton->setText(tr("IDS_APPLY"));
        if (m_pCdmaGroupBox)
            m_pCdmaGroupBox->setTitle(tr("IDS_GROUP_NETSELECT"));
    }
    return NS_OK;
}

void CNetSettingUIService::DestroyMultiNetUI()
{
    NS_TRACE();
    // The buttons are deleted one by one before the page that contains them. A deleted child
    // leaves its parent, so the page does not delete it again, and clear() removes the pointers
    // that are no longer valid.
    qDeleteAll(m_modeRadioButtons);
    m_modeRadioButtons.clear();
    // The tab pages of the advanced dialog go first, with what they own
    // outside their widget tree.
    dropNetworkAndRegistrationTabs();
    dropCdmaTab();
    // Contents go before their containers: the advanced tab widget before its dialog, the mode
    // page before its tab widget. In the reverse order the container would delete the contents
    // along with itself.
    delete m_pAdvancedTabWidget.data();
    delete m_pMultiNetTab.data(); // with its group box, layouts, buttons and timer
    delete m_pMultiNetTabWidget.data();
    delete m_pAdvancedDlg.data(); // with its content widget, layouts and buttons
}
