// CDMA tab of the settings page: the CDMA preferred mode (CDMA 1x only,
// EVDO only, hybrid), read from the card and written back with Apply.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"
#include "NetSettingSizing.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Offers the CDMA preferred mode as three radio buttons and writes the chosen one to the card.
// createCDMATab makes the widgets, lays them out and connects them; the other methods test the
// guarded pointers and do nothing to widgets that are missing. updateCDMASettings labels the
// buttons from the configuration and checks the one the card reports. A click only stores its
// value in m_cdmaPrefMode and enables Apply, so an enabled Apply marks an unsaved choice, and a
// successful write disables it again.
const int kRadioSpacing = 11;

// A radio click is a pending choice: remember it and offer Apply.
void choosePrefMode(QPushButton* applyButton, _EN_NETSETTING_CDMAPREFMODE& chosen, _EN_NETSETTING_CDMAPREFMODE mode)
{
    // Without an Apply button the choice is not stored either, so the value and the state of the
    // button change together.
    if (!applyButton)
        return;
    applyButton->setEnabled(true);
    chosen = mode;
}
}

int CNetSettingUIService::createCDMATab()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pTopLayout) {
        NS_WARN("%s : %s : %s : pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }
    // Made without a parent: the top layout's widget adopts it on an ordinary card, while on a
    // multi-mode card it stays parentless and dropCdmaTab has to delete it.
    m_pCdmaTabWidget = new QTabWidget;
    m_pCdmaTab = new QWidget;
    m_pCdmaTabLayout = new QVBoxLayout;
    m_pCdmaRadioLayout = new QVBoxLayout;
    m_pCdmaWidgetLayout = new QHBoxLayout;
    m_pCdmaButtonLayout = new QHBoxLayout;
    // 360 x 130 pixels, taller with larger text.
    m_pCdmaGroupBox = new DesignSized<QGroupBox>(QSize(360, 130), m_pCdmaTab);
    m_pRadioBtnCdma = new QRadioButton(m_pCdmaTab);
    m_pRadioBtnEvdo = new QRadioButton(m_pCdmaTab);
    m_pRadioBtnHybrid = new QRadioButton(m_pCdmaTab);
    m_pCdmaApplyButton = new QPushButton(m_pCdmaTab);

    m_pCdmaTabWidget->setObjectName(QStringLiteral("NetSettingUI_TabWidgetCdma"));
    // onButtonOkAdvanceclicked compares this name to find out which page to apply; change both
    // together.
    m_pCdmaTab->setObjectName(QStringLiteral("NetSettingUI_WidgetCdmaTab"));
    m_pCdmaTabLayout->setObjectName(QStringLiteral("NetSettingUI_VLayoutTabWidget"));
    m_pCdmaRadioLayout->setObjectName(QStringLiteral("NetSettingUI_VLayoutRadioBtn"));
    m_pCdmaWidgetLayout->setObjectName(QStringLiteral("NetSettingUI_HLayoutWidget"));
    m_pCdmaButtonLayout->setObjectName(QStringLiteral("NetSettingUI_HLayoutButton"));
    m_pCdmaGroupBox->setObjectName(QStringLiteral("NetSettingUI_GroupBoxNetType"));
    m_pCdmaApplyButton->setObjectName(QStringLiteral("NetSettingUI_ButtonCdmaApply"));
    m_pRadioBtnCdma->setObjectName(QStringLiteral("NetSettingUI_RadioBtnCdma"));
    m_pRadioBtnEvdo->setObjectName(QStringLiteral("NetSettingUI_RadioBtnEvdo"));
    m_pRadioBtnHybrid->setObjectName(QStringLiteral("NetSettingUI_RadioBtnHybrid"));

    // One button must be checked from the start, as Tab enters the group at the checked one. It
    // agrees with the initial value of m_cdmaPrefMode.
    m_pRadioBtnCdma->setChecked(true);
    m_pRadioBtnCdma->setText(tr(QStringLiteral("IDS_CDMA_ONLY")));
    m_pRadioBtnEvdo->setText(tr(QStringLiteral("IDS_EVDO_ONLY")));
    m_pRadioBtnHybrid->setText(tr(QStringLiteral("IDS_HYBRID")));
    m_pCdmaGroupBox->setTitle(tr(QStringLiteral("IDS_GROUP_NETSELECT")));

    layOutCdmaTab();
    // A multi-mode card shows the page in its advanced dialog instead.
    if (!m_bMultiModeCard)
        m_pTopLayout->addWidget(m_pCdmaTabWidget);
    connectCdmaTab();
    return NS_OK;
}

// Radio buttons in the group box, Apply below it at the right.
void CNetSettingUIService::layOutCdmaTab()
{
    NS_TRACE();
    // The group box's layout re-parents the buttons into the box; all three
    // keep one parent and so stay mutually exclusive. The 11-pixel spacings
    // are the only gaps: with the style's own spacing on top, the three
    // buttons would not fit the box's 130 pixels at the standard text size.
    m_pCdmaRadioLayout->setSpacing(0);
    // The three gaps take 3 x 11 = 33 of the box's 130 pixels, which leaves 97 for the buttons,
    // the title and the margins.
    m_pCdmaRadioLayout->addSpacing(kRadioSpacing);
    m_pCdmaRadioLayout->addWidget(m_pRadioBtnCdma);
    m_pCdmaRadioLayout->addSpacing(kRadioSpacing);
    m_pCdmaRadioLayout->addWidget(m_pRadioBtnEvdo);
    m_pCdmaRadioLayout->addSpacing(kRadioSpacing);
    m_pCdmaRadioLayout->addWidget(m_pRadioBtnHybrid);
    m_pCdmaRadioLayout->setAlignment(Qt::AlignTop);
    m_pCdmaGroupBox->setLayout(m_pCdmaRadioLayout);
    FocusOrder::tabIntoCheckedButton(m_pRadioBtnCdma);
    FocusOrder::tabIntoCheckedButton(m_pRadioBtnEvdo);
    FocusOrder::tabIntoCheckedButton(m_pRadioBtnHybrid);

    m_pCdmaApplyButton->setEnabled(false);
    m_pCdmaApplyButton->setText(tr(QStringLiteral("IDS_APPLY")));
    m_pCdmaButtonLayout->addWidget(m_pCdmaApplyButton);
    m_pCdmaButtonLayout->addSpacing(12);
    m_pCdmaButtonLayout->setAlignment(Qt::AlignRight);

    // Tabs never scroll: the page grows to show their titles.
    m_pCdmaTabWidget->setUsesScrollButtons(false);
    m_pCdmaTabWidget->addTab(m_pCdmaTab, QString());
    m_pCdmaTabWidget->setTabText(m_pCdmaTabWidget->indexOf(m_pCdmaTab), tr(QStringLiteral("IDS_GROUP_NETSELECT")));

    m_pCdmaTabLayout->addSpacing(20);
    m_pCdmaTabLayout->addWidget(m_pCdmaGroupBox);
    NetSettingSizing::addYieldingSpacing(m_pCdmaTabLayout, 135);
    m_pCdmaTabLayout->addLayout(m_pCdmaButtonLayout);
    // Holds nothing; nesting it gives it an owner and changes no geometry.
    m_pCdmaTabLayout->addLayout(m_pCdmaWidgetLayout);
    // This makes the page the owner of the whole layout tree, so deleting m_pCdmaTab also deletes
    // the nested layouts and clears their guarded pointers.
    m_pCdmaTab->setLayout(m_pCdmaTabLayout);
}

void CNetSettingUIService::connectCdmaTab()
{
    NS_TRACE();
    // clicked comes from the user, not from setChecked, so showing the card's value in
    // updateCDMASettings neither enables Apply nor changes m_cdmaPrefMode.
    connect(m_pRadioBtnCdma, SIGNAL(clicked()), this, SLOT(onCdmaRadioButtonClicked()));
    connect(m_pRadioBtnEvdo, SIGNAL(clicked()), this, SLOT(onEvdoRadioButtonClicked()));
    connect(m_pRadioBtnHybrid, SIGNAL(clicked()), this, SLOT(onHybridRadioButtonClicked()));
    connect(m_pCdmaApplyButton, SIGNAL(clicked()), this, SLOT(onCdmaApplyButtonClicked()));
}

int CNetSettingUIService::updateCDMASettings()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pRadioBtnCdma || !m_pRadioBtnEvdo || !m_pRadioBtnHybrid) {
        NS_WARN("%s : %s : %s : pre-condition validation failed");
        return NS_ERR_PRECONDITION;
    }
    const bool visible = m_bMultiModeCard ? isDualModePageVisible(EN_PAGE_NETSELECT)
                                          : m_pUILogicObject->IsPageVisible(EN_PAGE_NETSELECT);
    // A page that is not offered counts as success, and the card is not asked.
    if (!visible) {
        NS_LOG("%s : %s : %s : CDMA pref mode page is not visible");
        return NS_OK;
    }
    // Done before the card is read, so the labels are refreshed even when that read fails.
    getCdmaNetModes();

    _EN_NETSETTING_CDMAPREFMODE mode = CDMAPREFMODE_NONE;
    if (m_pUILogicObject->GetCDMAPrefMode(&mode) != NS_OK) {
        NS_WARN("%s : %s : %s : GetCDMAPrefMode returned error");
        return NS_ERR_DEVICE_CALL;
    }
    // Only the check mark moves here. Apply writes m_cdmaPrefMode, not the checked button, and
    // that member keeps its value; a mode not listed leaves the checked button as it was.
    switch (mode) {
    case CDMAPREFMODE_CDMA_ONLY:
        m_pRadioBtnCdma->setChecked(true);
        break;
    case CDMAPREFMODE_EVDO_ONLY:
        m_pRadioBtnEvdo->setChecked(true);
        break;
    case CDMAPREFMODE_HYBRID:
        m_pRadioBtnHybrid->setChecked(true);
        break;
    default:
        break;
    }
    return NS_OK;
}

void CNetSettingUIService::getCdmaNetModes()
{
    NS_TRACE();
    if (!m_pUILogicObject || !m_pRadioBtnCdma || !m_pRadioBtnEvdo || !m_pRadioBtnHybrid)
        return;
    QRadioButton* const buttons[] = {m_pRadioBtnCdma, m_pRadioBtnEvdo, m_pRadioBtnHybrid};
    QString labels[3];
    // Only the configuration's current list counts, not one read before a rebuild.
    m_cdmaModes.clear();
    if (m_pUILogicObject->GetCdmaModes(&m_cdmaModes) == NS_OK) {
        int i = 0;
        // QMap runs in key order, so the keys decide which button gets which label: the lowest key
        // labels the CDMA button, the next EVDO, the third hybrid, and further entries are
        // ignored. An entry with an empty value shows its key untranslated.
        for (auto it = m_cdmaModes.constBegin(); it != m_cdmaModes.constEnd() && i < 3; ++it, ++i)
            labels[i] = it.value().isEmpty() ? it.key() : tr(it.value());
    }
    // With two entries labels[2] is still empty and the hybrid button has no text; a failed read
    // empties all three.
    for (int i = 0; i < 3; ++i)
        buttons[i]->setText(labels[i]);
}

int CNetSettingUIService::enableCdmaUI(bool enable)
{
    NS_TRACE();
    if (!m_pUILogicObject) {
        NS_WARN("%s : %s : %s : pre condition failed");
        return NS_ERR_PRECONDITION;
    }
    // Neither a page that is not shown nor one not yet built is an error; only a missing logic
    // object is.
    if (!isTabVisible(EN_PAGE_NETSELECT))
        return NS_OK;
    if (!m_pCdmaApplyButton || !m_pRadioBtnCdma || !m_pRadioBtnEvdo || !m_pRadioBtnHybrid) {
        NS_WARN("%s : %s : %s : Net seting select widgets not initialized");
        return NS_OK;
    }
    // Apply goes off for either value of `enable`, so after this call a new click is needed before
    // anything can be saved.
    m_pCdmaApplyButton->setEnabled(false);
    m_pRadioBtnCdma->setEnabled(enable);
    m_pRadioBtnEvdo->setEnabled(enable);
    m_pRadioBtnHybrid->setEnabled(enable);
    return NS_OK;
}

void CNetSettingUIService::setLangCdma()
{
    NS_TRACE();
    const QString title = tr(QStringLiteral("IDS_GROUP_NETSELECT"));
    if (m_pCdmaTabWidget && m_pCdmaTab) {
        const int index = m_pCdmaTabWidget->indexOf(m_pCdmaTab);
        // The index is -1 while the page sits in the advanced dialog's tab widget; the title there
        // is set when the tab is added.
        if (index >= 0)
            m_pCdmaTabWidget->setTabText(index, title);
    }
    if (m_pCdmaGroupBox)
        m_pCdmaGroupBox->setTitle(title);
    if (m_pCdmaApplyButton)
        m_pCdmaApplyButton->setText(tr(QStringLiteral("IDS_APPLY")));
    // These fixed texts replace the labels taken from the configuration until getCdmaNetModes runs
    // again.
    if (m_pRadioBtnCdma)
        m_pRadioBtnCdma->setText(tr(QStringLiteral("IDS_CDMA_ONLY")));
    if (m_pRadioBtnEvdo)
        m_pRadioBtnEvdo->setText(tr(QStringLiteral("IDS_EVDO_ONLY")));
    if (m_pRadioBtnHybrid)
        m_pRadioBtnHybrid->setText(tr(QStringLiteral("IDS_HYBRID")));
}

void CNetSettingUIService::onCdmaRadioButtonClicked()
{
    NS_TRACE();
    // The member goes in by reference and is changed there; the card is not touched before Apply.
    choosePrefMode(m_pCdmaApplyButton, m_cdmaPrefMode, CDMAPREFMODE_CDMA_ONLY);
}

void CNetSettingUIService::onEvdoRadioButtonClicked()
{
    NS_TRACE();
    choosePrefMode(m_pCdmaApplyButton, m_cdmaPrefMode, CDMAPREFMODE_EVDO_ONLY);
}

void CNetSettingUIService::onHybridRadioButtonClicked()
{
    NS_TRACE();
    choosePrefMode(m_pCdmaApplyButton, m_cdmaPrefMode, CDMAPREFMODE_HYBRID);
}

bool CNetSettingUIService::onCdmaApplyButtonClicked()
{
    NS_TRACE();
    // True tells the caller that no save failed, which also holds when there is nothing to save
    // with.
    if (!m_pCdmaApplyButton || !m_pUILogicObject || !m_pWidgetMain)
        return true;
    // After a failed write Apply stays enabled and m_cdmaPrefMode keeps the choice, so the user
    // can press Apply again.
    if (m_pUILogicObject->SetCDMAPrefMode(m_cdmaPrefMode) == NS_OK) {
        m_pCdmaApplyButton->setEnabled(false);
        return true;
    }
    showSaveFailed();
    return false;
}
