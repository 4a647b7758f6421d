// Registration tab of the settings page: automatic or manual registration,
// the operator table filled by a network search, and the outcome handling.
#include "NetSettingUIService.h"

#include "CommonUtils.h"
#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingTimings.h"
#include "SiblingInterfaces.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidgetItem>
#include <QTimer>
#include <QVBoxLayout>

using namespace CardCodes;

namespace
{
// The minimum for each column, not a fixed width. fitOperatorColumns passes it to the table, which
// may widen the name column for long names and then take the status column below it.
const int kColumnWidth = 200;
const int kRowHeight = 16;
const int kNameColumn = 0;
const int kStatusColumn = 1;

const QString kOkButton = QStringLiteral("IDS_OK");
const QString kCancelButton = QStringLiteral("IDS_CANCEL");

// A network name that is only a technology suffix names no network.
bool isBareTechnologySuffix(const QString& name)
{
    // Whole strings are compared, so a name that merely ends in one of the suffixes still counts
    // as a network.
    return name == QLatin1String(kSuffix2G) || name == QLatin1String(kSuffix3G) || name == QLatin1String(kSuffixLte);
}

// Maps the status number of a search result to a text key; a number outside 0 to 2 reads as
// unknown. getFocusOnRegistered finds its row by the translated text of case 0, so that key must
// stay the same in both places.
QString statusTextKey(int displayStatus)
{
    switch (displayStatus) {
    case 0:
        return QStringLiteral("IDS_NETSTATUS_REGISTERED");
    case 1:
        return QStringLiteral("IDS_NETSTATUS_ENABLE");
    case 2:
        return QStringLiteral("IDS_NETSTATUS_FORBIDDEN");
    default:
        return QStringLiteral("IDS_NETSTATUS_UNKNOWN");
    }
}

// Status cells show information only: they can be neither chosen nor dropped on.
QTableWidgetItem* newStatusItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsDropEnabled));
    return item;
}
}

// Creates all objects of the tab first and only then calls the three helpers, which use the
// members without checking them. A new widget must therefore be created above those calls. Without
// the main widget nothing is built and NS_ERR_PRECONDITION is returned.
int CNetSettingUIService::createRegistrationTab()
{
    NS_TRACE();
    if (!m_pWidgetMain) {
        NS_WARN("%s : %s : %s : pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }
    m_pWidgetRegistrationTab = new QWidget(m_pWidgetMain);
    // Both layouts start without a parent. layOutRegistrationTab gives them one by nesting the
    // button row in the top layout and setting that on the tab.
    m_pLayoutRegTop = new QVBoxLayout;
    m_pLayoutRegBottom = new QHBoxLayout;
    m_pRadioButtonAuto = new QRadioButton(m_pWidgetRegistrationTab);
    m_pRadioButtonManual = new QRadioButton(m_pWidgetRegistrationTab);
    m_pTableWidget = new NetSettingTableWidget(m_pWidgetRegistrationTab);
    m_pButtonRefresh = new QPushButton(m_pWidgetRegistrationTab);
    m_pButtonRegister = new QPushButton(m_pWidgetRegistrationTab);
    // The header items belong to no one until setUpOperatorTable hands them to the table, which
    // deletes them from then on.
    m_pHeaderItemName = new QTableWidgetItem;
    m_pHeaderItemStatus = new QTableWidgetItem;

    m_pWidgetRegistrationTab->setObjectName(QStringLiteral("NetSettingUI_WidgetRegistrationTab"));
    m_pLayoutRegTop->setObjectName(QStringLiteral("NetSettingUI_LayoutRegTop"));
    m_pLayoutRegBottom->setObjectName(QStringLiteral("NetSettingUI_LayoutRegBottom"));
    m_pRadioButtonAuto->setObjectName(QStringLiteral("NetSettingUI_RadioButtonAuto"));
    m_pRadioButtonManual->setObjectName(QStringLiteral("NetSettingUI_RadioButtonManual"));
    m_pTableWidget->setObjectName(QStringLiteral("NetSettingUI_TableWidget"));
    m_pButtonRefresh->setObjectName(QStringLiteral("NetSettingUI_ButtonRefresh"));
    m_pButtonRegister->setObjectName(QStringLiteral("NetSettingUI_ButtonRegiste"));

    m_pRadioButtonAuto->setText(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO")));
    m_pRadioButtonManual->setText(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND")));
    setUpOperatorTable();
    layOutRegistrationTab();
    connectRegistrationTab();
    return NS_OK;
}

void CNetSettingUIService::setUpOperatorTable()
{
    NS_TRACE();
    // The columns must exist before the header items are set, because QTableWidget ignores a
    // header item for a column it does not have.
    if (m_pTableWidget->columnCount() != 2)
        m_pTableWidget->setColumnCount(2);
    m_pTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGridDelegate = new GridDelegateLayout;
    m_pTableWidget->setItemDelegate(m_pGridDelegate);
    m_pTableWidget->setHorizontalHeaderItem(kNameColumn, m_pHeaderItemName);
    m_pTableWidget->setHorizontalHeaderItem(kStatusColumn, m_pHeaderItemStatus);
    // The items are the table's and are no objects to guard: forget them
    // with it.
    connect(m_pTableWidget, &QObject::destroyed, this, [this] {
        m_pHeaderItemName = nullptr;
        m_pHeaderItemStatus = nullptr;
        m_pRegisteredStatusItem = nullptr;
    });
    m_pTableWidget->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pTableWidget->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_pTableWidget->horizontalHeader()->setMinimumHeight(18);
    // This is the table's own scroll bar, kept so that clearOperatorTable can move it back to the
    // left edge.
    m_pHorizontalScrollBar = m_pTableWidget->horizontalScrollBar();
    m_pHeaderItemName->setText(tr(QStringLiteral("IDS_SETTING_TRADE_NAME")));
    m_pHeaderItemStatus->setText(tr(QStringLiteral("IDS_NETSTATUS")));
    m_pHeaderItemName->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pHeaderItemStatus->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Cell-wise selection, together with single selection and status items that cannot be
    // selected, means that a selection is at most one name cell. onTableSelectionChanged builds on
    // this.
    m_pTableWidget->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pTableWidget->verticalHeader()->hide();
    m_pTableWidget->setShowGrid(false);
    m_pTableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pHeaderItemStatus->setFlags(m_pHeaderItemStatus->flags() & ~Qt::ItemIsSelectable);
    // Named after manual registration, which it serves.
    m_pTableWidget->setAccessibleName(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND")));
    fitOperatorColumns();
}

// Radio buttons above the table, the button row below it.
void CNetSettingUIService::layOutRegistrationTab()
{
    NS_TRACE();
    m_pLayoutRegTop->addWidget(m_pRadioButtonAuto);
    m_pLayoutRegTop->addWidget(m_pRadioButtonManual);
    m_pLayoutRegTop->addSpacing(11);
    m_pLayoutRegTop->addWidget(m_pTableWidget);
    m_pLayoutRegTop->setAlignment(Qt::AlignCenter);
    m_pLayoutRegBottom->addWidget(m_pButtonRefresh);
    m_pLayoutRegBottom->addSpacing(2);
    m_pLayoutRegBottom->addWidget(m_pButtonRegister);
    m_pLayoutRegBottom->setAlignment(Qt::AlignRight);
    m_pLayoutRegTop->addLayout(m_pLayoutRegBottom);
    m_pWidgetRegistrationTab->setLayout(m_pLayoutRegTop);
    m_pButtonRefresh->setText(tr(QStringLiteral("IDS_REFRESH")));
    m_pButtonRegister->setText(tr(QStringLiteral("IDS_SETTING_BUTTON_REGISTER")));
    // Both buttons wait for their condition: Refresh for manual mode, Register for a chosen
    // network name.
    m_pButtonRefresh->setEnabled(false);
    m_pButtonRegister->setEnabled(false);
    // Neither button is checked yet, so these calls only connect to the toggled signal. The Tab
    // stop is set when a mode is first checked, which is why this has to come before any
    // setChecked.
    FocusOrder::tabIntoCheckedButton(m_pRadioButtonAuto);
    FocusOrder::tabIntoCheckedButton(m_pRadioButtonManual);
}

void CNetSettingUIService::connectRegistrationTab()
{
    NS_TRACE();
    // The radio buttons are connected by clicked, which setChecked does not emit. Code can thus
    // show a mode without starting a registration; connecting toggled instead would call AutoReg
    // whenever showAutomaticRegistration changes the mode.
    connect(m_pRadioButtonManual, SIGNAL(clicked()), this, SLOT(onWcdmaManualRadioButtonClicked()));
    connect(m_pRadioButtonAuto, SIGNAL(clicked()), this, SLOT(onWcdmaAutoRadioButtonClicked()));
    connect(m_pButtonRefresh, SIGNAL(clicked()), this, SLOT(onWcdmaRefreshButtonClicked()));
    connect(m_pTableWidget, SIGNAL(cellClicked(int, int)), this, SLOT(onOperatorNameClicked(int, int)));
    connect(m_pTableWidget, SIGNAL(emptyAreaClicked(bool)), this, SLOT(onEmptyAreaClicked(bool)));
    connect(m_pButtonRegister, SIGNAL(clicked()), this, SLOT(onRegisterButtonClicked()));
    // Covers selection by keyboard and by setCurrentCell, which cellClicked does not report. Many
    // methods here rely on it to switch the Register button after they move the current cell.
    connect(m_pTableWidget, SIGNAL(itemSelectionChanged()), this, SLOT(onTableSelectionChanged()));
    connect(m_pTableWidget, &NetSettingTableWidget::rowChosen, this, [this](int row) { registerChosenRow(row); });
    // The thread outlives the tab: a rebuilt tab must not answer one outcome twice.
    if (m_pRegisterThreadObject)
        connect(m_pRegisterThreadObject, SIGNAL(registerResult(bool)), this, SLOT(onRegisterResult(bool)),
                Qt::UniqueConnection);
}

// Applies the minimum width to the present contents; call it after the rows have changed. With 500
// pixels of room, a name needing 350 and a status needing 90, the columns become 350 and 150. A
// name needing 450 gets 410 beside a status of 90, and is cut with a tooltip.
void CNetSettingUIService::fitOperatorColumns()
{
    NS_TRACE();
    if (m_pTableWidget)
        m_pTableWidget->fitColumnsToText(kColumnWidth);
}

void CNetSettingUIService::emptyOperatorTable()
{
    NS_TRACE();
    // Both members describe the rows about to go. They are reset even without a table, and before
    // clearContents deletes the item that m_pRegisteredStatusItem points to.
    m_bShowsRegisteredOnly = false;
    m_pRegisteredStatusItem = nullptr;
    if (!m_pTableWidget)
        return;
    m_pTableWidget->clearContents();
    m_pTableWidget->setRowCount(0);
}

// Goes further than emptyOperatorTable: it also scrolls back to the left and fits the columns to
// the headers alone. onOperatorList uses the smaller one, since it fits the columns itself once
// the new rows are in.
void CNetSettingUIService::clearOperatorTable()
{
    NS_TRACE();
    emptyOperatorTable();
    if (!m_pTableWidget)
        return;
    if (m_pHorizontalScrollBar)
        m_pHorizontalScrollBar->setValue(0);
    fitOperatorColumns();
}

// Callers make sure the radio buttons, the table and both buttons exist.
void CNetSettingUIService::showAutomaticRegistration()
{
    NS_TRACE();
    // The two buttons share a parent and exclude each other, and Qt refuses to uncheck the checked
    // one of such a group. Checking this one is what switches the mode.
    m_pRadioButtonAuto->setChecked(true);
    m_pRadioButtonManual->setChecked(false);
    m_pButtonRefresh->setEnabled(false);
    m_pButtonRegister->setEnabled(false);
    m_pTableWidget->setEnabled(false);
}

// Back to automatic registration with an empty operator table.
void CNetSettingUIService::resetRegistrationTab()
{
    NS_TRACE();
    if (!m_pRadioButtonAuto || !m_pRadioButtonManual || !m_pTableWidget || !m_pButtonRefresh || !m_pButtonRegister)
        return;
    clearOperatorTable();
    showAutomaticRegistration();
}

void CNetSettingUIService::showTimedInfoDlg(const QString& text, int durationMs)
{
    NS_TRACE();
    // Without a timer nothing would ever close a new dialog: only close the old one.
    hideInfoDlg();
    if (!m_pInfoTimer)
        return;
    // Starting a running timer restarts it, so the time left over from an earlier dialog cannot
    // cut this one short.
    m_pInfoTimer->start(durationMs);
    showInfoDlg(text);
}

// Shows the stored registration state. Manual mode appears only if it is the stored mode and both
// SIM and PIN are ready; in every other case the tab falls back to automatic. Apart from missing
// objects it returns NS_OK, even when the data could not be read.
int CNetSettingUIService::updateWcdmaNetSearchSettings()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pRadioButtonAuto || !m_pRadioButtonManual || !m_pTableWidget || !m_pButtonRefresh
        || !m_pButtonRegister || !m_pHorizontalScrollBar)
        return NS_ERR_PRECONDITION;

    // Preset to automatic, so a failed read that leaves the mode alone shows automatic
    // registration.
    _EN_REGMODE mode = EN_REGMODE_AUTO;
    QString name;
    const bool dataRead = m_pUILogicObject->GetRegistrationData(mode, name) == NS_OK;
    if (!dataRead)
        NS_WARN("%s : %s : %s : GetRegistrationData failed");

    clearOperatorTable();
    if (mode == EN_REGMODE_AUTO || !m_pUILogicObject->IsSimStatusReady() || !m_pUILogicObject->IsPinStatusReady()) {
        showAutomaticRegistration();
        return NS_OK;
    }

    m_pRadioButtonAuto->setChecked(false);
    m_pRadioButtonManual->setChecked(true);
    // During dial-up, a call or with the radio off, the table and Refresh are not enabled here,
    // but they are not disabled either: they keep the state they had.
    if (!m_bDialupBusy && !m_bRFSwitchOff && !m_bInCall) {
        m_pButtonRefresh->setEnabled(true);
        m_pTableWidget->setEnabled(true);
    }
    // Has to come before the row is selected below. That selection reaches onOperatorNameClicked,
    // which enables Register again if the table is enabled.
    m_pButtonRegister->setEnabled(false);
    if (!dataRead || name.isEmpty() || isBareTechnologySuffix(name))
        return NS_OK;

    if (m_pTableWidget->isRightToLeft())
        CommonUtils::ParanthesisCorrection(name);
    m_pTableWidget->setRowCount(1);
    m_pTableWidget->setRowHeight(0, kRowHeight);
    m_pTableWidget->setItem(0, kNameColumn, new QTableWidgetItem(name));
    // Set after clearOperatorTable, which resets it. It tells onRegisterButtonClicked that the row
    // comes from the stored registration and not from a search.
    m_bShowsRegisteredOnly = true;
    m_pRegisteredStatusItem = newStatusItem(tr(QStringLiteral("IDS_NETSTATUS_REGISTERED")));
    m_pTableWidget->setItem(0, kStatusColumn, m_pRegisteredStatusItem);
    fitOperatorColumns();
    // Making the name current selects it (a single-item table cannot select rows).
    m_pTableWidget->setCurrentCell(0, kNameColumn);
    return NS_OK;
}

void CNetSettingUIService::enableRegistrationUI(bool enable)
{
    NS_TRACE();
    m_pUILogicObject = NetSettingUILogic::GetInstance();
    if (!m_pUILogicObject)
        return;
    if (isDualModePageVisible(EN_PAGE_NETSEARCH))
        enableRegistrationWidgets(enable);
}

// Switches the radio buttons and the table together, but leaves Refresh and Register disabled
// either way; they come back through a mode click, a settings update or a chosen name. The result
// says whether the widgets existed, not whether they are now enabled.
bool CNetSettingUIService::enableRegistrationWidgets(bool enable)
{
    NS_TRACE();
    if (!m_pRadioButtonAuto || !m_pRadioButtonManual || !m_pTableWidget || !m_pButtonRefresh || !m_pButtonRegister
        || !m_pWidgetRegistrationTab) {
        NS_WARN("%s : %s : %s : Net seting search widgets not initialized");
        return false;
    }
    m_pRadioButtonAuto->setEnabled(enable);
    m_pRadioButtonManual->setEnabled(enable);
    m_pTableWidget->setEnabled(enable);
    m_pButtonRefresh->setEnabled(false);
    m_pButtonRegister->setEnabled(false);
    return true;
}

// Only opens the table and Refresh. Choosing manual mode neither searches nor registers, and
// Register stays as it is until a name is chosen.
void CNetSettingUIService::onWcdmaManualRadioButtonClicked()
{
    NS_TRACE();
    if (m_pTableWidget)
        m_pTableWidget->setEnabled(true);
    if (m_pButtonRefresh)
        m_pButtonRefresh->setEnabled(true);
}

// Locks the manual controls and drops the list before asking for automatic registration. If
// AutoReg fails, the failure is shown but the tab stays in its automatic state, and no change is
// announced. processRegFailureToAuto calls this directly as well.
void CNetSettingUIService::onWcdmaAutoRadioButtonClicked()
{
    NS_TRACE();
    if (!m_pButtonRefresh || !m_pButtonRegister || !m_pTableWidget || !m_pUILogicObject || !m_pHorizontalScrollBar) {
        NS_WARN("%s : %s : %s : Pre-conditions failed");
        return;
    }
    m_pButtonRefresh->setEnabled(false);
    m_pButtonRegister->setEnabled(false);
    clearOperatorTable();
    m_pTableWidget->setEnabled(false);

    if (m_pUILogicObject->AutoReg() == NS_OK)
        postNotify(CLSID_NETSETTING_NOTIFY, HOST_MSG_NETSETTING_CHANGED, 0, 0);
    else
        showSaveFailed();
}

void CNetSettingUIService::onWcdmaRefreshButtonClicked()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pTableWidget) {
        NS_WARN("%s : %s : %s : Pre-conditions failed");
        return;
    }
    // A search replaces the stored row, so from here on Register goes through ManualReg with a row
    // number.
    m_bShowsRegisteredOnly = false;
    if (m_pInfoTimer) {
        m_pInfoTimer->start(NetSettingTimings::current().searchDialogMs);
        showInfoDlg(tr(QStringLiteral("IDS_PLEASE_WAIT")));
    }
    // A search that does not start sends no list; the timer closes the dialog.
    m_pUILogicObject->GetOperatorList();
}

void CNetSettingUIService::onOperatorList()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pTableWidget || !m_pButtonRegister) {
        NS_WARN("%s : %s : %s : pre condition failed");
        return;
    }
    const ST_OPERATORLIST list = m_pUILogicObject->GetOperatorsListToDisplay();
    // Stopped so that the search's timeout cannot fire later and close a dialog opened for
    // something else.
    if (m_pInfoTimer)
        m_pInfoTimer->stop();
    hideInfoDlg();

    // Keeps the loop inside the list's array: a count of -1 gives no rows, and one above
    // OPERATOR_LIST_MAX gives that maximum.
    const int count = qBound(0, list.nCount, int(OPERATOR_LIST_MAX));
    emptyOperatorTable();
    m_pTableWidget->setRowCount(count);
    // Rows follow the order of the list. ManualReg later gets nothing but the row number, so
    // sorting the table would register on another network.
    for (int row = 0; row < count; ++row) {
        m_pTableWidget->setRowHeight(row, kRowHeight);
        m_pTableWidget->setItem(row, kNameColumn, new QTableWidgetItem(list.items[row].strOpName));
        m_pTableWidget->setItem(row, kStatusColumn, newStatusItem(tr(statusTextKey(list.items[row].nStatus))));
    }
    fitOperatorColumns();
    if (count > 0) {
        // Disabled before the search for the registered row, because selecting that row may enable
        // the button again.
        m_pButtonRegister->setEnabled(false);
        getFocusOnRegistered();
    }
}

// Selects the first row whose status text reads as registered, and gives the table the focus. If
// there is none, the current cell is left alone and m_nSelectedRow stays -1.
void CNetSettingUIService::getFocusOnRegistered()
{
    NS_TRACE();
    m_nSelectedRow = -1;
    if (!m_pTableWidget)
        return;
    const QString registered = tr(QStringLiteral("IDS_NETSTATUS_REGISTERED"));
    for (int row = 0; row < m_pTableWidget->rowCount(); ++row) {
        const QTableWidgetItem* status = m_pTableWidget->item(row, kStatusColumn);
        if (!status || status->text() != registered)
            continue;
        m_pTableWidget->setFocus(Qt::OtherFocusReason);
        m_pTableWidget->setCurrentCell(row, kNameColumn);
        // Set here as well, because onOperatorNameClicked records the row only in manual mode with
        // an enabled table.
        m_nSelectedRow = row;
        return;
    }
}

// Decides whether Register is offered and remembers the row for it. A mouse click can arrive both
// by cellClicked and by the selection change; the second run gives the same result. A refused
// click leaves m_nSelectedRow unchanged.
void CNetSettingUIService::onOperatorNameClicked(int row, int column)
{
    NS_TRACE();
    if (!m_pButtonRegister || !m_pTableWidget || !m_pRadioButtonManual) {
        NS_WARN("%s : %s : %s : Pre-conditions failed");
        return;
    }
    // A disabled table (call, dial-up, radio off, automatic mode) offers no registration.
    if (column != kNameColumn || !m_pRadioButtonManual->isChecked() || !m_pTableWidget->isEnabled()) {
        m_pButtonRegister->setEnabled(false);
        return;
    }
    m_pButtonRegister->setEnabled(true);
    m_nSelectedRow = row;
}

void CNetSettingUIService::onTableSelectionChanged()
{
    NS_TRACE();
    if (!m_pTableWidget)
        return;
    // After setCurrentCell(-1, -1) there is no current cell, so clearing the selection ends in the
    // branch that disables Register.
    if (m_pTableWidget->currentColumn() == kNameColumn && m_pTableWidget->currentRow() != -1)
        onOperatorNameClicked(m_pTableWidget->currentRow(), kNameColumn);
    else if (m_pButtonRegister)
        m_pButtonRegister->setEnabled(false);
}

// Return on a row registers on it as the Register button would.
void CNetSettingUIService::registerChosenRow(int row)
{
    NS_TRACE();
    if (!m_pTableWidget || !m_pButtonRegister)
        return;
    m_pTableWidget->setCurrentCell(row, kNameColumn);
    // Moving to the row has already run the checks of onOperatorNameClicked through the selection
    // signal, so the button's state tells whether registration is allowed.
    if (m_pButtonRegister->isEnabled())
        m_pButtonRegister->click();
}

void CNetSettingUIService::onEmptyAreaClicked(bool flag)
{
    NS_TRACE();
    if (!flag || !m_pButtonRegister || !m_pTableWidget)
        return;
    m_pButtonRegister->setEnabled(false);
    m_pTableWidget->setCurrentCell(-1, -1);
}

void CNetSettingUIService::onRegisterButtonClicked()
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : Pre-conditions failed");
        return;
    }
    // Shown until the outcome arrives.
    showInfoDlg(tr(QStringLiteral("IDS_REGISTER_WAIT")));
    // The stored row has no search list behind it, so it takes its own call without a row number.
    // Only ManualReg's result is checked: if it fails to start, the wait dialog is closed at once.
    if (m_bShowsRegisteredOnly) {
        m_pUILogicObject->ProcessWithRegistered();
    } else if (m_pUILogicObject->ManualReg(m_nSelectedRow) != NS_OK) {
        NS_WARN("%s : %s : %s : ManualReg failed");
        hideInfoDlg();
    }
    postNotify(CLSID_NETSETTING_NOTIFY, HOST_MSG_NETSETTING_CHANGED, 0, 0);
}

// Ends the wait begun by onRegisterButtonClicked or processOkClicked. Success reselects the
// registered row and shows a timed message; failure closes the dialog and lets GetRegFailHandle
// choose the reaction. Both then restore the network type configuration.
void CNetSettingUIService::onRegisterResult(bool ok)
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pTableWidget)
        return;
    if (ok) {
        showTimedInfoDlg(tr(QStringLiteral("IDS_REGISTER_SUCCESS")), NetSettingTimings::current().resultDialogMs);
        m_pTableWidget->setFocus(Qt::OtherFocusReason);
        m_pTableWidget->setCurrentCell(m_nSelectedRow, kNameColumn);
        m_bAskOnRegFailure = true;
        m_pUILogicObject->restoreNetworkTypeConfig();
        return;
    }

    const int reaction = m_pUILogicObject->GetRegFailHandle();
    hideInfoDlg();
    if (m_pButtonRegister)
        m_pButtonRegister->setEnabled(false);
    switch (reaction) {
    case kRegFailOfferPrevious:
        // The question comes once per way back. First failure: the user is asked, and OK clears
        // the flag. If the way back fails too, that is only reported and the flag is set again, so
        // a third failure asks anew. Cancel leaves the flag set.
        if (m_bAskOnRegFailure)
            processOkClicked(showPrompt(QMessageBox::Question, m_pWidgetMain, QStringLiteral("IDS_REGISTER_FAILED"),
                                        kOkButton, kCancelButton, true));
        else
            registerFailedToPrevNetwork();
        break;
    case kRegFailExit:
        if (showPrompt(QMessageBox::Question, m_pMainWindow, QStringLiteral("IDS_REGISTER_FAILED_TO_EXIT"), kOkButton,
                       kCancelButton, true)
            == HOST_MSGBOX_FIRST) {
            NS_LOG("%s: %s: %s: clicked Ok button");
            postNotify(CLSID_PAGE_CONTENT_RECEIVER, HOST_MSG_REGISTER_FAILED_EXIT, 0, 0);
        }
        break;
    case kRegFailOfferAuto:
        processRegFailureToAuto();
        break;
    default:
        break;
    }
    // The reactions' questions ran an event loop: the page may be gone.
    if (m_pTableWidget)
        m_pTableWidget->setCurrentCell(-1, -1);
    if (m_pUILogicObject)
        m_pUILogicObject->restoreNetworkTypeConfig();
}

void CNetSettingUIService::processOkClicked(int button)
{
    NS_TRACE();
    if (button != HOST_MSGBOX_FIRST || !m_pUILogicObject)
        return;
    NS_LOG("%s: %s: %s: clicked Ok button");
    // The next failure is the way back itself: report it instead of asking again.
    m_bAskOnRegFailure = false;
    // onRegisterResult has closed the earlier wait dialog, so a new one is opened for this second
    // attempt.
    showInfoDlg(tr(QStringLiteral("IDS_REGISTER_WAIT")));
    m_pUILogicObject->processRegFailureToPrevNetwork();
    postNotify(CLSID_NETSETTING_NOTIFY, HOST_MSG_NETSETTING_CHANGED, 0, 0);
}

void CNetSettingUIService::registerFailedToPrevNetwork()
{
    NS_TRACE();
    showTimedInfoDlg(tr(QStringLiteral("IDS_REGISTER_TIMEOUT")), NetSettingTimings::current().resultDialogMs);
    // Ready for the next registration, whose failure should offer the previous network again.
    m_bAskOnRegFailure = true;
}

void CNetSettingUIService::processRegFailureToAuto()
{
    NS_TRACE();
    if (showPrompt(QMessageBox::Question, m_pMainWindow, QStringLiteral("IDS_REGISTER_FAILED_TO_AUTO"), kOkButton,
                   kCancelButton, true)
        != HOST_MSGBOX_FIRST)
        return;
    NS_LOG("%s: %s: %s: clicked OK button");
    // Checked after the question, not before it, since the page may have gone while it was open.
    if (!m_pRadioButtonAuto || !m_pRadioButtonManual)
        return;
    // setChecked emits no clicked signal, so the slot that starts automatic registration has to be
    // called by hand.
    m_pRadioButtonAuto->setChecked(true);
    onWcdmaAutoRadioButtonClicked();
}
