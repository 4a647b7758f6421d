// The network type tab: acquisition order, band, LTE band, roaming check and
// auto-dial on start; and the tab widget that holds it.
#include "NetSettingUIService.h"

#include "CommonUtils.h"
#include "NetSettingCardCodes.h"
#include "NetSettingLog.h"
#include "NetSettingSizing.h"
#include "SiblingInterfaces.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>

#include <iterator>

using namespace CardCodes;

namespace
{
// Appends the entries of a display map in ascending key order: a text key
// is translated, an empty value shows the key itself.
void fillCombo(QComboBox* combo, const QMap<QString, QString>& displayMap)
{
    // Row n of the combo box is the nth key of the map, so a row number can serve as a position in
    // the table. Inserting into an empty combo box also selects row 0 and emits
    // currentIndexChanged, so connected slots run while the lists are being filled.
    QStringList texts;
    for (auto it = displayMap.cbegin(); it != displayMap.cend(); ++it)
        texts.append(it.value().isEmpty() ? it.key() : CNetSettingUIService::tr(it.value()));
    combo->insertItems(combo->count(), texts);
}

// Whether the order code lists technology `tech` among its two-digit codes.
bool orderHasTechnology(const QString& code, const QLatin1String& tech)
{
    // Stepping by two keeps the comparison on code boundaries. In "1020" the pairs are "10" and
    // "20", so "02" is not found although the text contains it; in "0102" it is found at i = 2. A
    // single character left at the end is ignored.
    for (int i = 0; i + 1 < code.size(); i += 2)
        if (QStringView(code).mid(i, 2) == tech)
            return true;
    return false;
}
}

// Creates the tab widget with the pages the configuration shows. A hidden page is not an error,
// and if no page is visible an empty label takes the place of the tab widget in the layout.
int CNetSettingUIService::createWCDMATab()
{
    NS_TRACE();
    m_pEmptyLabel = new QLabel;
    m_pTabWidget = new QTabWidget;
    if (!m_pUILogicObject || !m_pTopLayout)
        return NS_ERR_PRECONDITION;
    m_pTabWidget->setObjectName(QStringLiteral("NetSettingUI_TabWidget"));
    // Tabs never scroll: the page grows to show their titles.
    m_pTabWidget->setUsesScrollButtons(false);

    int result = NS_OK;
    if (m_pUILogicObject->IsPageVisible(EN_PAGE_NETTYPE)) {
        result = createNetworkTab();
        if (result == NS_OK)
            m_pTabWidget->addTab(m_pWidgetNetworkTab, tr(QStringLiteral("IDS_NET_SELECT")));
    }
    // The registration tab is attempted only if the network tab succeeded or was not wanted, so
    // result keeps the first error.
    if (result == NS_OK && m_pUILogicObject->IsPageVisible(EN_PAGE_NETSEARCH)) {
        result = createRegistrationTab();
        if (result == NS_OK)
            m_pTabWidget->addTab(m_pWidgetRegistrationTab, tr(QStringLiteral("IDS_SETTING_STATIC_GROUP_SEARCH")));
    }
    if (result != NS_OK) {
        NS_WARN("%s : %s : %s : Tab Widget Creation failed");
    } else if (m_pTabWidget->count() == 0) {
        m_pEmptyLabel->setParent(m_pWidgetMain);
        m_pEmptyLabel->setText(QString());
        m_pTopLayout->addWidget(m_pEmptyLabel);
        m_pTopLayout->setAlignment(Qt::AlignCenter);
    } else {
        m_pTabWidget->setParent(m_pWidgetMain);
        m_pTopLayout->addWidget(m_pTabWidget);
    }
    // Connected after the pages are added: the first addTab() changes the current tab, and that
    // must not run onTabChange() while the page is still being built.
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &CNetSettingUIService::onTabChange);
    return result;
}

int CNetSettingUIService::createNetworkTab()
{
    NS_TRACE();
    m_pWidgetNetworkTab = new QWidget(m_pWidgetMain);
    m_pLayoutNetworkTop = new QVBoxLayout;
    m_pLayoutNetworkBottom = new QHBoxLayout;
    // The labels belong to the tab page from the start: a TD-SCDMA card
    // never places the band labels in a layout.
    m_pLabelNetworkType = new QLabel(m_pWidgetNetworkTab);
    m_pComboBoxNetworkSelect = new QComboBox(m_pWidgetNetworkTab);
    m_pLabelBand = new QLabel(m_pWidgetNetworkTab);
    m_pButtonApply = new QPushButton(m_pWidgetNetworkTab);
    m_pCheckBoxRoaming = new QCheckBox(m_pWidgetNetworkTab);
    m_pCheckBoxDialup = new QCheckBox(m_pWidgetNetworkTab);
    m_pLabelLteBand = new QLabel(m_pWidgetNetworkTab);
    m_pComboBoxBandSelect = new QComboBox(m_pWidgetNetworkTab);
    m_pComboBoxLteBandSelect = new QComboBox(m_pWidgetNetworkTab);
    // Children that are not hidden explicitly appear together with their page. On a TD-SCDMA card
    // these four are in no layout and would lie on top of the other widgets. For other cards
    // layOutNetworkTab() and enableNetworkTab() decide what is shown.
    m_pComboBoxBandSelect->hide();
    m_pComboBoxLteBandSelect->hide();
    m_pLabelBand->hide();
    m_pLabelLteBand->hide();

    m_pWidgetNetworkTab->setObjectName(QStringLiteral("NetSettingUI_WidgetNetworkTab"));
    m_pLayoutNetworkTop->setObjectName(QStringLiteral("NetSettingUI_LayoutNetworkTop"));
    m_pLayoutNetworkBottom->setObjectName(QStringLiteral("NetSettingUI_LayoutNetworkBottom"));
    m_pLabelNetworkType->setObjectName(QStringLiteral("NetSettingUI_LabelNetworkType"));
    m_pComboBoxNetworkSelect->setObjectName(QStringLiteral("NetSettingUI_ComboBoxNetworkSelect"));
    m_pLabelBand->setObjectName(QStringLiteral("NetSettingUI_LabelBand"));
    m_pLabelLteBand->setObjectName(QStringLiteral("NetSettingUI_LabelLteBand"));
    m_pButtonApply->setObjectName(QStringLiteral("NetSettingUI_ButtonApply"));
    m_pCheckBoxRoaming->setObjectName(QStringLiteral("NetSettingUI_CheckBoxRoaming"));
    m_pCheckBoxDialup->setObjectName(QStringLiteral("NetSettingUI_CheckBoxDialup"));

    m_pCheckBoxRoaming->setText(tr(QStringLiteral("IDS_ROAM")));
    m_pCheckBoxDialup->setText(tr(QStringLiteral("IDS_AUTODIAL_ON_START")));
    m_pLabelNetworkType->setText(tr(QStringLiteral("IDS_ORDER")));
    m_pLabelBand->setText(tr(QStringLiteral("IDS_SETTING_STATIC_BAND")));
    m_pLabelLteBand->setText(tr(QStringLiteral("IDS_SETTING_STATIC_LTEBAND")));
    // A screen reader names each combo box after its label.
    m_pLabelNetworkType->setBuddy(m_pComboBoxNetworkSelect);
    m_pLabelBand->setBuddy(m_pComboBoxBandSelect);
    m_pLabelLteBand->setBuddy(m_pComboBoxLteBandSelect);

    if (!m_pUILogicObject)
        return NS_ERR_PRECONDITION;
    // Must be known before layOutNetworkTab(), which shows the band widgets according to it.
    // enableNetworkTab() reads it again later. On a multi-mode card the question is put for the
    // WCDMA product type explicitly.
    m_bBandVisible = m_bMultiModeCard
                         ? m_pUILogicObject->IsPageVisibleEx(PRODUCT_TYPE_WCDMA, QStringLiteral("BandVisible"))
                         : m_pUILogicObject->IsBandVisible();

    layOutNetworkTab();
    connectNetworkTab();
    return NS_OK;
}

// Order, then (not on a TD-SCDMA card) band and LTE band, then the check
// boxes; Apply at the bottom right.
void CNetSettingUIService::layOutNetworkTab()
{
    NS_TRACE();
    m_pLayoutNetworkTop->addWidget(m_pLabelNetworkType);
    m_pLayoutNetworkTop->addWidget(m_pComboBoxNetworkSelect);
    m_pLayoutNetworkTop->addSpacing(10);
    if (m_productType != PRODUCT_TYPE_TDSCDMA) {
        m_pLayoutNetworkTop->addWidget(m_pLabelBand);
        m_pLayoutNetworkTop->addWidget(m_pComboBoxBandSelect);
        m_pComboBoxBandSelect->setObjectName(QStringLiteral("NetSettingUI_ComboBoxBandSelect"));
        m_pLabelBand->setVisible(m_bBandVisible);
        m_pComboBoxBandSelect->setVisible(m_bBandVisible);
        m_pLayoutNetworkTop->addSpacing(10);

        // The LTE band label and list are placed here but stay hidden. enableNetworkTab() shows
        // them once the capacity of the card is known to include LTE bands.
        m_pLayoutNetworkTop->addWidget(m_pLabelLteBand);
        m_pLayoutNetworkTop->addWidget(m_pComboBoxLteBandSelect);
        m_pComboBoxLteBandSelect->setObjectName(QStringLiteral("NetSettingUI_ComboBoxBandSelect"));
        m_pLayoutNetworkTop->addSpacing(10);
    }
    m_pLayoutNetworkTop->addWidget(m_pCheckBoxRoaming);
    m_pLayoutNetworkTop->addSpacing(10);
    m_pLayoutNetworkTop->addWidget(m_pCheckBoxDialup);
    m_pLayoutNetworkTop->setAlignment(Qt::AlignTop);

    m_pButtonApply->setText(tr(QStringLiteral("IDS_APPLY")));
    // Nothing has been changed yet; a new selection or a click on a check box enables the button.
    m_pButtonApply->setEnabled(false);
    m_pLayoutNetworkBottom->addWidget(m_pButtonApply, 0, Qt::AlignRight);
    NetSettingSizing::addYieldingSpacing(m_pLayoutNetworkTop, 200);
    m_pLayoutNetworkTop->addLayout(m_pLayoutNetworkBottom);
    m_pWidgetNetworkTab->setLayout(m_pLayoutNetworkTop);
    FocusOrder::chain({m_pComboBoxNetworkSelect, m_pComboBoxBandSelect, m_pComboBoxLteBandSelect, m_pCheckBoxRoaming,
                       m_pCheckBoxDialup, m_pButtonApply});
}

void CNetSettingUIService::connectNetworkTab()
{
    NS_TRACE();
    const auto indexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
    if (m_productType != PRODUCT_TYPE_TDSCDMA) {
        connect(m_pComboBoxBandSelect, indexChanged, this, &CNetSettingUIService::onNetworkIndexChanged);
        connect(m_pComboBoxLteBandSelect, indexChanged, this, &CNetSettingUIService::onLteNetworkIndexChanged);
        // The order list has two slots, and Qt runs them in the order of connection. This one
        // first sets which band lists are usable; the second enables Apply even when the first
        // returned early, for example without a SIM. A TD-SCDMA card has no band lists to adjust
        // and gets only the second.
        connect(m_pComboBoxNetworkSelect, indexChanged, this, &CNetSettingUIService::onNetworkOrderIndexChanged);
    }
    connect(m_pComboBoxNetworkSelect, indexChanged, this, &CNetSettingUIService::onNetworkIndexChanged);
    connect(m_pButtonApply, &QPushButton::clicked, this, &CNetSettingUIService::onWcdmaApplyButtonClicked);
    // clicked() is not emitted by setChecked(), so loading the boxes in updateCheckBoxSettings()
    // neither enables Apply nor marks the roaming check as changed.
    connect(m_pCheckBoxDialup, &QCheckBox::clicked, this, &CNetSettingUIService::onWcdmaDialupCheckBoxClicked);
    connect(m_pCheckBoxRoaming, &QCheckBox::clicked, this, &CNetSettingUIService::onWcdmaRoamingCheckBoxClicked);
}

// Reloads the tab from the modem: the lists it offers, the configuration it
// uses now and the two host settings.
int CNetSettingUIService::updateWcdmaNetTypeSettings()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pComboBoxNetworkSelect || !m_pCheckBoxRoaming || !m_pCheckBoxDialup || !m_pButtonApply
        || !m_pComboBoxBandSelect || !m_pComboBoxLteBandSelect)
        return NS_ERR_PRECONDITION;
    // The count is taken before the first read of this reload, so that selectCurrentOrder() can
    // tell by comparison whether a read failed in between.
    m_readFailuresAtReload = m_pUILogicObject->CardReadFailures();
    // The capacity has to be read before the lists are filled, because bLteOrder decides which
    // form of the lists and of the current configuration is used.
    m_pUILogicObject->GetBandListAndOrderEx(m_lteCapacity);
    fillNetworkTypeCombos();
    showCurrentNetworkType();
    // Filling the lists and selecting rows emits index changes whose slots enable Apply. It is
    // disabled afterwards because the page now shows the card's own values.
    m_pButtonApply->setEnabled(false);
    updateCheckBoxSettings();
    return NS_OK;
}

// The band, LTE band and order lists the card and the configuration offer.
void CNetSettingUIService::fillNetworkTypeCombos()
{
    NS_TRACE();
    m_bandMap.clear();
    m_lteOrderCodeMap.clear();
    m_lteBandMap.clear();
    m_pComboBoxBandSelect->clear();
    m_pComboBoxLteBandSelect->clear();
    m_pComboBoxNetworkSelect->clear();
    // bLteOrder selects one of two sets of lists. With it the band, LTE band and order code maps
    // are loaded together; without it there is only the band map, and the LTE band list stays
    // empty.
    if (m_lteCapacity.bLteOrder) {
        m_pUILogicObject->ReleaseBandListEx();
        m_pUILogicObject->GetBandListEX(&m_bandMap, &m_lteBandMap, &m_lteOrderCodeMap);
    } else {
        m_pUILogicObject->ReleaseBandList();
        m_pUILogicObject->GetBandList(&m_bandMap);
    }

    if (m_pLabelLteBand)
        m_pLabelLteBand->setText(tr(QStringLiteral("IDS_SETTING_STATIC_LTEBAND")));
    // On a TD-SCDMA card the two band lists stay empty, matching the layout and the -1 that
    // onWcdmaApplyButtonClicked() sends as band.
    if (m_productType != PRODUCT_TYPE_TDSCDMA) {
        fillCombo(m_pComboBoxBandSelect, m_bandMap);
        fillCombo(m_pComboBoxLteBandSelect, m_lteBandMap);
    }

    m_orderMap.clear();
    m_lteOrderMap.clear();
    if (m_lteCapacity.bLteOrder) {
        if (m_pUILogicObject->GetLteNetworkAcqOrder(&m_lteOrderMap) == NS_OK)
            fillCombo(m_pComboBoxNetworkSelect, m_lteOrderMap);
    } else if (m_pUILogicObject->GetNetworkAcqOrder(&m_orderMap) == NS_OK) {
        fillCombo(m_pComboBoxNetworkSelect, m_orderMap);
    }
    // onNetworkOrderIndexChanged() looks up the order codes in this copy. It is taken after the
    // order list is filled, so slots that run during the filling still see the previous table.
    m_lteOrderTableCopy = m_pUILogicObject->GetLteOrderTable();
}

// Selects the order and bands the card uses now.
void CNetSettingUIService::showCurrentNetworkType()
{
    NS_TRACE();
    const bool tdscdma = m_productType == PRODUCT_TYPE_TDSCDMA;
    if (m_lteCapacity.bLteOrder) {
        // A failed read is only logged here. What may follow from it is decided in
        // selectCurrentOrder(), which checks the failure count before it writes anything.
        if (m_pUILogicObject->GetCurrentNetworkExAcorderandBand(m_orderIndex, m_bandIndex, m_lteBandIndex) != NS_OK)
            NS_WARN("%s : %s : %s : GetCurrentNetworkExAcorderandBand returned error");
        if (!tdscdma) {
            m_pComboBoxBandSelect->setCurrentIndex(m_bandIndex);
            m_pComboBoxLteBandSelect->setCurrentIndex(m_lteBandIndex);
        }
        selectCurrentOrder(m_lteBandIndex);
        // Called directly because the selection may emit nothing. Filling the list has already
        // selected row 0, so if the card's order is row 0 too, setCurrentIndex(0) changes nothing,
        // and the band lists would keep the state computed from the previous table.
        onNetworkOrderIndexChanged(m_orderIndex);
    } else {
        if (m_pUILogicObject->GetCurrentNetworkOrderandBand(m_orderIndex, m_bandIndex) != NS_OK)
            NS_WARN("%s : %s : %s : GetCurrentNetworkOrderandBand returned error");
        if (!tdscdma)
            m_pComboBoxBandSelect->setCurrentIndex(m_bandIndex);
        // -1 stands for no LTE band, as it does in onWcdmaApplyButtonClicked().
        selectCurrentOrder(-1);
    }
}

// Selects the modem's order. An order the table does not know is replaced
// by the table's first entry at once, keeping the current bands, unless a
// read the page is built on failed: then the order, the form of the record,
// the record itself or the table (when the configuration was loaded without
// the card's identity) may not be the card's, and the card is left as it is.
// A table without entries (a device not ready, no order of the card's in
// it) has no first entry to choose.
void CNetSettingUIService::selectCurrentOrder(int lteBandIndex)
{
    NS_TRACE();
    // -1 is the index of an order that the table does not contain. Any other value is selected and
    // nothing is written to the card.
    if (m_orderIndex != -1) {
        m_pComboBoxNetworkSelect->setCurrentIndex(m_orderIndex);
        return;
    }
    // The three tests cover different times: reads made when the page was built, reads since this
    // reload began, and the loading of the configuration. The counter is tested for a change, not
    // for zero, so failures before this reload do not count.
    if (m_bBuiltOnFailedRead || m_pUILogicObject->CardReadFailures() != m_readFailuresAtReload
        || !m_pUILogicObject->ConfigurationFitsTheCard()) {
        NS_WARN("%s : %s : %s : a card read failed: the card's order is left as it is");
        return;
    }
    if (m_pComboBoxNetworkSelect->count() == 0) {
        NS_WARN("%s : %s : %s : no order to choose: the card's order is left as it is");
        return;
    }
    // The card is written first and the page follows only on success. After a failed write
    // m_orderIndex stays -1.
    if (m_pUILogicObject->SaveSettings(0, m_bandIndex, lteBandIndex) == NS_OK) {
        m_orderIndex = 0;
        m_pComboBoxNetworkSelect->setCurrentIndex(0);
    }
}

// Decides from the selected order which band lists can be used. Besides being a slot of the order
// list, it is called directly by showCurrentNetworkType() and enableNetworkTab(). It ends by
// enabling Apply, so callers that merely refresh the page have to disable Apply afterwards.
void CNetSettingUIService::onNetworkOrderIndexChanged(int index)
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("Arg is NULL: %s: %s: %s %d", __LINE__);
        return;
    }
    // Without a SIM the band lists keep their state. This is why enableNetworkTab() locks them
    // itself before calling this method.
    if (!m_pUILogicObject->IsSimAvailable())
        return;
    if (!m_pComboBoxBandSelect || !m_pComboBoxLteBandSelect || !m_pLabelLteBand || !m_pButtonApply
        || !m_pComboBoxNetworkSelect || m_productType == PRODUCT_TYPE_TDSCDMA) {
        NS_WARN("%s : %s : %s : Pre-conditions failed");
        return;
    }
    // The order list's own state tells whether the page is locked. Every decision below includes
    // it, so that a band list cannot be enabled on a locked page.
    const bool orderEnabled = m_pComboBoxNetworkSelect->isEnabled();
    // Without LTE orders there is no code to evaluate: the LTE band list disappears and the band
    // list follows the lock state.
    if (!m_lteCapacity.bLteOrder) {
        m_pLabelLteBand->hide();
        m_pComboBoxLteBandSelect->hide();
        m_pComboBoxBandSelect->setEnabled(orderEnabled);
        m_pButtonApply->setEnabled(true);
        return;
    }
    if (m_lteOrderTableCopy.isEmpty())
        return;
    // -1 means that no row is selected and is treated like the first row.
    const int position = index < 0 ? 0 : index;
    if (position >= m_lteOrderTableCopy.size()) {
        NS_WARN("%s : %s : %s : Inavlid input");
        return;
    }
    // The row number is used as a position in the table's key order, so the rows of the combo box
    // and the entries of the copy have to be in the same order.
    const QString code = std::next(m_lteOrderTableCopy.cbegin(), position).value().strValue;
    if (code.isEmpty())
        return;

    bool bandUsable = false;
    bool lteBandUsable = false;
    if (code == QLatin1String(kOrderAuto) || code == QLatin1String(kOrderNone)) {
        // Automatic or no order: the modem picks the bands.
    } else if (code == QLatin1String(kOrderLte)) {
        lteBandUsable = orderEnabled;
    } else {
        // For an order of several technologies the band list is usable, and the LTE band list as
        // well if the LTE code is one of the pairs. An order of LTE alone was handled above and
        // leaves only the LTE band list usable.
        bandUsable = orderEnabled;
        lteBandUsable = orderEnabled && orderHasTechnology(code, QLatin1String(kOrderLte));
    }
    m_pComboBoxBandSelect->setEnabled(bandUsable);
    m_pComboBoxLteBandSelect->setEnabled(lteBandUsable);
    m_pButtonApply->setEnabled(true);
}

void CNetSettingUIService::onNetworkIndexChanged()
{
    NS_TRACE();
    enableApplyButton();
}

void CNetSettingUIService::onLteNetworkIndexChanged()
{
    NS_TRACE();
    enableApplyButton();
}

void CNetSettingUIService::enableApplyButton()
{
    NS_TRACE();
    if (m_pButtonApply)
        m_pButtonApply->setEnabled(true);
    else
        NS_WARN("%s : %s : %s : Pre-conditions failed");
}

// Saves the check boxes to the host and the order and bands to the card, then notifies the host.
// The return value concerns the card alone: false does not mean that the check boxes were not
// saved.
bool CNetSettingUIService::onWcdmaApplyButtonClicked()
{
    NS_TRACE();
    if (!m_pButtonApply || !m_pComboBoxNetworkSelect || !m_pCheckBoxRoaming || !m_pCheckBoxDialup || !m_pUILogicObject)
        return false;
    const bool tdscdma = m_productType == PRODUCT_TYPE_TDSCDMA;
    // The LTE band is sent only if the card has both the LTE order form and LTE bands and is not a
    // TD-SCDMA card. In all other cases -1 is sent, even if the list has a selection.
    const int lteBand = m_lteCapacity.bLteOrder && m_lteCapacity.bLteBand && !tdscdma && m_pComboBoxLteBandSelect
                            ? m_pComboBoxLteBandSelect->currentIndex()
                            : -1;
    const int order = m_pComboBoxNetworkSelect->currentIndex();
    const int band = !tdscdma && m_pComboBoxBandSelect ? m_pComboBoxBandSelect->currentIndex() : -1;
    // Read now: the failure message runs an event loop that may tear the page down.
    const bool roamingChecked = m_pCheckBoxRoaming->isChecked();

    saveDialupAndRoamCheck(roamingChecked);

    bool written = false;
    if (m_pUILogicObject->SaveSettings(order, band, lteBand) == NS_OK) {
        // The remembered indexes follow only a successful write. An LTE band of -1 leaves
        // m_lteBandIndex as it was. After a failure Apply is not disabled here, so the user can
        // try again.
        m_bandIndex = band;
        m_orderIndex = order;
        if (lteBand >= 0)
            m_lteBandIndex = lteBand;
        m_pButtonApply->setEnabled(false);
        written = true;
    } else {
        NS_WARN("%s : %s : %s : SaveSettings failed");
        showSaveFailed();
    }

    // Sent after a failed write too, because the check boxes have been handled by then regardless
    // of the card.
    postNotify(CLSID_NETSETTING_NOTIFY, HOST_MSG_NETSETTING_CHANGED, 0, 0);
    // The roaming message goes out once for any number of clicks since the last Apply. It carries
    // 1 for checked and 0 for unchecked, taken from the value read before the failure message
    // could run.
    if (m_bRoamChanged) {
        m_bRoamChanged = false;
        postNotify(CLSID_NETSETTING_NOTIFY, HOST_MSG_ROAMING_CHECK_CHANGED, roamingChecked ? 1 : 0, 0);
    }
    return written;
}

// The two check boxes go to the host settings: auto-dial when the box is
// shown, the roaming check when the feature is on.
void CNetSettingUIService::saveDialupAndRoamCheck(bool roamingChecked)
{
    NS_TRACE();
    // updateCheckBoxSettings() hides the box while the feature is off, so a hidden box means there
    // is no setting to save. isHidden() gives this answer even when the page itself is not on the
    // screen.
    if (!m_pCheckBoxDialup->isHidden())
        m_pUILogicObject->SaveDialupCheckSetting(m_pCheckBoxDialup->isChecked());
    if (!m_pUILogicObject->IsRoamCheckFeatureEnabled())
        return;
    if (roamingChecked)
        NS_LOG("%s : %s : %s : start to save RoamCheck Value : true");
    else
        NS_LOG("%s : %s : %s : start to save RoamCheck Value : false");
    m_pUILogicObject->SaveRoamCheckSetting(roamingChecked);
}

void CNetSettingUIService::onWcdmaRoamingCheckBoxClicked()
{
    NS_TRACE();
    enableApplyButton();
    // Records the click and not a difference: a box clicked twice is back at its old value but
    // still causes the roaming message at the next Apply.
    m_bRoamChanged = true;
}

void CNetSettingUIService::onWcdmaDialupCheckBoxClicked()
{
    NS_TRACE();
    enableApplyButton();
}

void CNetSettingUIService::updateCheckBoxSettings()
{
    NS_TRACE();
    if (!m_pCheckBoxRoaming || !m_pCheckBoxDialup || !m_pUILogicObject || !m_pWidgetNetworkTab)
        return;
    // Both boxes are hidden first and shown again only if their feature is on, so a feature
    // switched off since the last update disappears. Only shown boxes get a value from the host
    // settings.
    m_pCheckBoxRoaming->hide();
    m_pCheckBoxDialup->hide();
    if (m_pUILogicObject->IsRoamCheckFeatureEnabled()) {
        m_pCheckBoxRoaming->show();
        m_pCheckBoxRoaming->setChecked(m_pUILogicObject->IsRoamCheckEnabled());
    }
    if (m_pUILogicObject->IsAutoDialOnStartFeatureEnabled()) {
        m_pCheckBoxDialup->show();
        m_pCheckBoxDialup->setChecked(m_pUILogicObject->IsAutoDialOnStartEnabled());
    }
}

// Asks about unsaved changes. True means the caller can go on, because nothing was open, the
// settings were saved, or the user chose not to save. False means that saving failed or the page
// is not there.
bool CNetSettingUIService::showMsgToSaveForWCDMA()
{
    NS_TRACE();
    if (!m_pWidgetMain || !m_pButtonApply)
        return false;
    // An enabled Apply button is the mark for unsaved changes. Code that loads values into the
    // page therefore has to disable it at the end.
    if (!m_pButtonApply->isEnabled())
        return true;
    const int answer = askToSave();
    // The question ran an event loop: the page may be gone since.
    if (answer == HOST_MSGBOX_FIRST) {
        if (onWcdmaApplyButtonClicked())
            return true;
        // Saving failed while the page was being cancelled: the page is closed all the same. The
        // flag is used up first, and m_pWidgetMain is checked again because the message boxes ran
        // event loops in between.
        if (m_bCancelPressed) {
            m_bCancelPressed = false;
            if (m_pWidgetMain)
                m_pWidgetMain->close();
        }
        return false;
    }
    // No setting is written for this answer. Apply is disabled after the update, as the update can
    // enable it through the slots of the lists, and the button is checked again because it may be
    // gone by now.
    updateSettings();
    if (m_pButtonApply)
        m_pButtonApply->setEnabled(false);
    return true;
}

int CNetSettingUIService::enableWcdmaUI(bool enable)
{
    NS_TRACE();
    if (!m_pUILogicObject)
        return NS_ERR_PRECONDITION;
    // If widgets of the network tab are missing, the method ends here with NS_OK and leaves the
    // registration widgets as they are.
    if (isTabVisible(EN_PAGE_NETTYPE) && !enableNetworkTab(enable))
        return NS_OK;
    if (isTabVisible(EN_PAGE_NETSEARCH))
        enableRegistrationWidgets(enable);
    return NS_OK;
}

// Enables the network type tab as asked; false when its widgets are missing.
bool CNetSettingUIService::enableNetworkTab(bool enable)
{
    NS_TRACE();
    if (!m_pComboBoxNetworkSelect || !m_pButtonApply || !m_pCheckBoxRoaming || !m_pCheckBoxDialup
        || !m_pComboBoxBandSelect || !m_pComboBoxLteBandSelect || !m_pLabelLteBand) {
        NS_WARN("%s : %s : %s : Net seting type page widgets not initialized");
        return false;
    }
    m_pUILogicObject = NetSettingUILogic::GetInstance();
    m_pUILogicObject->GetBandListAndOrderEx(m_lteCapacity);
    // The order list must be set before onNetworkOrderIndexChanged() is called below, because that
    // method reads the lock state from it.
    m_pComboBoxNetworkSelect->setEnabled(enable);
    m_pCheckBoxRoaming->setEnabled(enable);
    m_pCheckBoxDialup->setEnabled(enable);
    const bool tdscdma = m_productType == PRODUCT_TYPE_TDSCDMA;
    // Whether the LTE band list is shown is decided only on unlocking; locking leaves it shown or
    // hidden as it was. It needs all three conditions: with LTE orders and LTE bands but a hidden
    // band setting, for example, it stays hidden.
    if (enable && !tdscdma) {
        const bool showLte = m_lteCapacity.bLteOrder && m_bBandVisible && m_lteCapacity.bLteBand;
        m_pLabelLteBand->setVisible(showLte);
        m_pComboBoxLteBandSelect->setVisible(showLte);
    }
    if (!tdscdma) {
        // A locked page keeps its band selectors locked too, also when the
        // order cannot tell (no SIM, no order table).
        if (!enable) {
            m_pComboBoxBandSelect->setEnabled(false);
            m_pComboBoxLteBandSelect->setEnabled(false);
        }
        // On unlocking, this call enables the lists that suit the selected order; on locking, it
        // finds the order list disabled and keeps them disabled.
        if (m_bBandVisible)
            onNetworkOrderIndexChanged(m_pComboBoxNetworkSelect->currentIndex());
    }
    // The call above may have enabled Apply although the user changed nothing.
    m_pButtonApply->setEnabled(false);
    return true;
}

// Serves the buttons of both the network type and the registration tab. Either tab can be absent,
// so each button is checked on its own; the other two language helpers work the same way.
void CNetSettingUIService::setLangWcdmaButton()
{
    NS_TRACE();
    if (m_pButtonApply)
        m_pButtonApply->setText(tr(QStringLiteral("IDS_APPLY")));
    if (m_pButtonRefresh)
        m_pButtonRefresh->setText(tr(QStringLiteral("IDS_REFRESH")));
    if (m_pButtonRegister)
        m_pButtonRegister->setText(tr(QStringLiteral("IDS_SETTING_BUTTON_REGISTER")));
}

void CNetSettingUIService::setLangWcdmaRadioButton()
{
    NS_TRACE();
    if (m_pRadioButtonAuto)
        m_pRadioButtonAuto->setText(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO")));
    if (m_pRadioButtonManual)
        m_pRadioButtonManual->setText(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND")));
    if (m_pTableWidget)
        m_pTableWidget->setAccessibleName(tr(QStringLiteral("IDS_SETTING_RADIO_NETWORK_SEARCH_HAND")));
}

void CNetSettingUIService::setLangWcdmaOthers()
{
    NS_TRACE();
    if (m_pCheckBoxDialup)
        m_pCheckBoxDialup->setText(tr(QStringLiteral("IDS_AUTODIAL_ON_START")));
    if (m_pCheckBoxRoaming)
        m_pCheckBoxRoaming->setText(tr(QStringLiteral("IDS_ROAM")));
    // Only the single row read from the card is renamed; a search result
    // keeps its own status texts.
    if (m_pRegisteredStatusItem)
        m_pRegisteredStatusItem->setText(tr(QStringLiteral("IDS_NETSTATUS_REGISTERED")));
    if (m_pLabelNetworkType)
        m_pLabelNetworkType->setText(tr(QStringLiteral("IDS_ORDER")));
    if (m_pHeaderItemName)
        m_pHeaderItemName->setText(tr(QStringLiteral("IDS_SETTING_TRADE_NAME")));
    if (m_pHeaderItemStatus)
        m_pHeaderItemStatus->setText(tr(QStringLiteral("IDS_NETSTATUS")));
    // Called after both header texts are set, so that it works with the words of the new language.
    fitOperatorColumns();
    if (m_pLabelBand)
        m_pLabelBand->setText(tr(QStringLiteral("IDS_SETTING_STATIC_BAND")));
    if (m_pInfoDlg)
        m_pInfoDlg->setWindowTitle(tr(QStringLiteral("IDS_PROMPT")));
    if (m_pTabWidget) {
        // The same two pages can sit in the advanced dialog instead, where SetMultiNetLanguage()
        // renames their tabs. indexOf() then gives -1 here and the title is left alone.
        const int networkTab = m_pWidgetNetworkTab ? m_pTabWidget->indexOf(m_pWidgetNetworkTab) : -1;
        if (networkTab >= 0)
            m_pTabWidget->setTabText(networkTab, tr(QStringLiteral("IDS_NET_SELECT")));
        const int searchTab = m_pWidgetRegistrationTab ? m_pTabWidget->indexOf(m_pWidgetRegistrationTab) : -1;
        if (searchTab >= 0)
            m_pTabWidget->setTabText(searchTab, tr(QStringLiteral("IDS_SETTING_STATIC_GROUP_SEARCH")));
    }
}
