/*
 * Runs the Settings dialog, keeping the page list and the page stack in step: a row number is also
 * a stack index. A change of row reaches onRowChanged(), which asks the plugin's page before
 * leaving it and only then switches the stack, so currentPage() still names the old page while the
 * question is open. setCurrentRowSilently() sets both without asking. The plugin's page is reached
 * through PluginHost and put into SettingsPageArea, while HostGeneralPage reads and writes the
 * host's stored settings itself.
 */
#include "SettingsDialog.h"

#include "Change.h"
#include "CommonUtils.h"
#include "HostTexts.h"
#include "PluginHost.h"
#include "SiblingInterfaces.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace
{
// The page frame the plugin's page is laid out for.
const QSize kPageSize(480, 420);

// Button texts shared with the plugin's page.
QString buttonText(const char* key)
{
    return Change::tr(QLatin1String(key), "NetSettingPlugin");
}

QString hostSetting(const char* section, const char* key)
{
    return CommonUtils::GetSettings(QLatin1String(section), QLatin1String(key));
}

void storeHostSetting(const char* section, const char* key, const QString& value)
{
    CommonUtils::SetSettings(QLatin1String(section), QLatin1String(key), value);
}

// Returns a label without text or parent: retranslate() fills it in and the page stack takes
// ownership.
QLabel* aboutPage()
{
    auto* label = new QLabel;
    label->setObjectName(QStringLiteral("HostAboutPage"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
}

// The frame the plugin's page is shown in: the size the page is laid out
// for, larger when the page needs more room (larger text). The page fills
// it.
class SettingsPageArea : public QWidget
{
public:
    SettingsPageArea()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Lays out the page the plugin has just put into the frame.
    void holdPage()
    {
        // Runs each time the plugin's page is shown, so children already in the layout are
        // skipped. Child windows, such as a dialog with the frame as parent, must not be laid out
        // inside it.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && layout()->indexOf(child) < 0)
                layout()->addWidget(child);
    }
    QSize sizeHint() const override { return minimumSizeHint(); }
    // Takes the larger value in each direction: a page needing 500 x 300 gives 500 x 420.
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint().expandedTo(kPageSize); }
};

HostGeneralPage::HostGeneralPage(QWidget* parent)
    : QWidget(parent),
      m_roamingCheck(new QCheckBox(this)),
      m_autoDialCheck(new QCheckBox(this)),
      m_operatorNames(new QComboBox(this)),
      m_operatorNamesLabel(new QLabel(this)),
      m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("HostGeneralPage"));
    m_roamingCheck->setObjectName(QStringLiteral("HostGeneralRoamingCheck"));
    m_autoDialCheck->setObjectName(QStringLiteral("HostGeneralAutoDialCheck"));
    m_operatorNames->setObjectName(QStringLiteral("HostGeneralOperatorNames"));
    // The item data is the value stored in the settings; the visible texts come from
    // retranslate(), which relies on this order. The last entry is also the one load() falls back
    // to.
    m_operatorNames->addItem(QString(), QStringLiteral("long"));
    m_operatorNames->addItem(QString(), QStringLiteral("short"));
    m_operatorNames->addItem(QString(), QString());

    m_hint->setWordWrap(true);
    auto* layout = new QFormLayout(this);
    layout->addRow(m_roamingCheck);
    layout->addRow(m_autoDialCheck);
    layout->addRow(m_operatorNamesLabel, m_operatorNames);
    m_operatorNamesLabel->setBuddy(m_operatorNames); // names the combo box for a screen reader
    layout->addRow(m_hint);
    // Both calls need the combo box entries to exist: retranslate() names them and load() selects
    // one.
    retranslate();
    load();
}

void HostGeneralPage::retranslate()
{
    m_roamingCheck->setText(hostText("IDS_HOST_OFFER_ROAMING_CHECK"));
    m_autoDialCheck->setText(hostText("IDS_HOST_OFFER_AUTODIAL"));
    m_operatorNamesLabel->setText(hostText("IDS_HOST_OPERATOR_NAMES"));
    const char* names[] = {"IDS_HOST_NAMES_LONG", "IDS_HOST_NAMES_SHORT", "IDS_HOST_NAMES_NETWORK"};
    // The row is the index into names[], so an entry added to the combo box needs its text added
    // there in the same position.
    for (int i = 0; i < m_operatorNames->count(); ++i)
        m_operatorNames->setItemText(i, hostText(names[i]));
    m_hint->setText(hostText("IDS_HOST_GENERAL_HINT"));
}

void HostGeneralPage::load()
{
    m_roamingCheck->setChecked(hostSetting("ROAMINGCHECK", "enable") == QLatin1String("1"));
    m_autoDialCheck->setChecked(hostSetting("AUTODIALONSTART", "checkbox") == QLatin1String("1"));
    const int names = m_operatorNames->findData(hostSetting("PLMNDISPLAY", "COPS"));
    // findData() gives -1 for a stored value that matches no entry, and the last row, 2, is chosen
    // instead. A later save() then replaces the unknown value with that entry's data.
    m_operatorNames->setCurrentIndex(names < 0 ? m_operatorNames->count() - 1 : names);
}

void HostGeneralPage::save()
{
    const auto flag = [](const QCheckBox* box) { return QLatin1String(box->isChecked() ? "1" : "0"); };
    storeHostSetting("ROAMINGCHECK", "enable", flag(m_roamingCheck));
    storeHostSetting("AUTODIALONSTART", "checkbox", flag(m_autoDialCheck));
    storeHostSetting("PLMNDISPLAY", "COPS", m_operatorNames->currentData().toString());
}

SettingsDialog::SettingsDialog(PluginHost* host, QWidget* parent)
    : ExtendDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint, 1),
      m_host(host),
      m_pageList(new QListWidget),
      m_pageStack(new QStackedWidget),
      m_pageArea(new SettingsPageArea),
      m_generalPage(new HostGeneralPage),
      m_aboutPage(aboutPage()),
      m_okButton(new QPushButton),
      m_cancelButton(new QPushButton)
{
    setObjectName(QStringLiteral("HostSettingsDialog"));
    m_pageList->setObjectName(QStringLiteral("HostSettingsPageList"));
    m_pageStack->setObjectName(QStringLiteral("HostSettingsPageStack"));
    m_pageArea->setObjectName(QStringLiteral("HostSettingPageArea"));
    m_okButton->setObjectName(QStringLiteral("HostSettingsOk"));
    m_cancelButton->setObjectName(QStringLiteral("HostSettingsCancel"));

    // Three blank rows in the order of Page, since the enum values index them directly;
    // retranslate() sets their texts.
    m_pageList->addItems({QString(), QString(), QString()});
    m_pageList->setFixedWidth(150);
    // The pages must be added in the order of Page too, because onRowChanged() uses the row as the
    // stack index.
    m_pageStack->addWidget(m_generalPage);
    m_pageStack->addWidget(m_pageArea);
    m_pageStack->addWidget(m_aboutPage);

    auto* content = new QWidget;
    auto* pages = new QHBoxLayout;
    pages->addWidget(m_pageList);
    pages->addWidget(m_pageStack, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(content);
    layout->addLayout(pages, 1);
    layout->addLayout(buttons);
    AddMainWidget(content);

    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &SettingsDialog::reject);
    connect(m_pageList, &QListWidget::currentRowChanged, this, &SettingsDialog::onRowChanged);
    setCurrentRowSilently(GeneralPage);
    // This also asks the host for the plugin's title through refreshPluginEntry(), so `host` must
    // already be valid during construction.
    retranslate();
}

void SettingsDialog::present()
{
    // Drops edits left on the General page and picks up settings changed since the dialog was last
    // open.
    m_generalPage->load();
    refreshPluginEntry();
    const Page page = isPluginEntryVisible() ? PluginPage : GeneralPage;
    show();
    raise();
    activateWindow();
    // Setting the list to the row it already has emits no signal, so onRowChanged() would not run
    // and the plugin's page would not be shown. It is therefore shown directly in that case.
    if (currentPage() == page && page == PluginPage)
        showPluginPage();
    else
        selectPage(page);
}

bool SettingsDialog::selectPage(Page page)
{
    // The signal is delivered before setCurrentRow() returns, so onRowChanged() has already
    // switched the page or put the old row back when the result is compared.
    m_pageList->setCurrentRow(page);
    return currentPage() == page;
}

SettingsDialog::Page SettingsDialog::currentPage() const
{
    // The stack decides, not the list: during a row change the list already has the new row while
    // the stack still holds the page being left.
    return Page(m_pageStack->currentIndex());
}

QWidget* SettingsDialog::pageArea() const
{
    return m_pageArea;
}

bool SettingsDialog::isPluginEntryVisible() const
{
    return !m_pageList->item(PluginPage)->isHidden();
}

QString SettingsDialog::pluginEntryText() const
{
    return m_pageList->item(PluginPage)->text();
}

void SettingsDialog::refreshPluginEntry()
{
    const QString title = m_host->moduleName();
    m_pageList->item(PluginPage)->setText(title);
    m_pageList->item(PluginPage)->setHidden(title.isEmpty());
    // Hiding a row does not change the page in the stack, so the dialog is moved to General. This
    // takes the usual way through onRowChanged(), which asks the plugin's page first.
    if (title.isEmpty() && currentPage() == PluginPage)
        selectPage(GeneralPage);
}

void SettingsDialog::retranslate()
{
    setWindowTitle(hostText("IDS_HOST_SETTINGS"));
    m_pageList->setAccessibleName(hostText("IDS_HOST_PAGE_LIST"));
    m_pageList->item(GeneralPage)->setText(hostText("IDS_HOST_PAGE_GENERAL"));
    m_pageList->item(AboutPage)->setText(hostText("IDS_HOST_PAGE_ABOUT"));
    m_generalPage->retranslate();
    m_aboutPage->setText(hostText("IDS_HOST_ABOUT"));
    m_okButton->setText(buttonText("IDS_OK"));
    m_cancelButton->setText(buttonText("IDS_CANCEL"));
    refreshPluginEntry();
}

void SettingsDialog::accept()
{
    // The plugin's page goes first: when it refuses, the General settings stay unwritten and the
    // dialog stays open.
    if (!m_host->pressOk())
        return;
    m_generalPage->save();
    ExtendDialog::accept();
}

void SettingsDialog::reject()
{
    if (!m_host->pressCancel())
        return;
    // Puts the stored values back into the controls, which discards the user's edits on the
    // General page.
    m_generalPage->load();
    ExtendDialog::reject();
}

void SettingsDialog::onPluginPosted(const QString& clsid, unsigned int id, unsigned int, unsigned int)
{
    if (clsid != QLatin1String(CLSID_PAGE_CONTENT_RECEIVER))
        return;
    switch (id) {
    // Both messages are handled alike because refreshPluginEntry() asks for the title again and
    // decides from the answer whether the entry is shown.
    case HOST_MSG_PAGE_HAS_CONTENT:
    case HOST_MSG_PAGE_NO_CONTENT:
        refreshPluginEntry();
        break;
    case HOST_MSG_REGISTER_FAILED_EXIT:
        // The user confirmed leaving the page after a failed registration.
        if (currentPage() == PluginPage)
            selectPage(GeneralPage);
        break;
    default:
        break;
    }
}

void SettingsDialog::onHostNotified(unsigned int id)
{
    if (id != HOST_MSG_DEVICE_ARRIVAL && id != HOST_MSG_MULTIMODE_STATUS)
        return;
    refreshPluginEntry();
    // A hidden dialog needs only the new entry, since present() shows the page again when the
    // dialog is next opened.
    if (isVisible() && currentPage() == PluginPage)
        showPluginPage();
}

void SettingsDialog::onRowChanged(int row)
{
    // The list reports -1 when it has no current row, which is no index into the stack.
    if (row < 0)
        return;
    if (currentPage() == PluginPage && row != PluginPage && !leavePluginPage()) {
        // The list has already moved to the new row and must be put back. Doing so with its
        // signals blocked keeps this handler from being entered again.
        setCurrentRowSilently(PluginPage);
        return;
    }
    m_pageStack->setCurrentIndex(row);
    if (row == PluginPage)
        showPluginPage();
}

void SettingsDialog::showPluginPage()
{
    // The order matters: showPage() lets the plugin put its page into the frame, holdPage() lays
    // out what it finds there, and the tab order can then take in the page's widgets.
    m_host->showPage(m_pageArea);
    m_pageArea->holdPage();
    putButtonsLastInTabOrder();
}

// The plugin's page joins the dialog after OK and Cancel were made: Tab
// goes through the page list, then the page, then OK and Cancel.
void SettingsDialog::putButtonsLastInTabOrder()
{
    QWidget* end = previousInFocusChain(); // the chain is a ring through the dialog
    // Walks backwards from the dialog to the last widget that takes focus and is neither button.
    // With the chain list, OK, Cancel, page field it stops at the page field, and the order
    // becomes list, page field, OK, Cancel. Coming back to the dialog itself means there is no
    // such widget.
    while (end != this && (end == m_okButton || end == m_cancelButton || end->focusPolicy() == Qt::NoFocus))
        end = end->previousInFocusChain();
    if (end == this)
        return;
    setTabOrder(end, m_okButton);
    setTabOrder(m_okButton, m_cancelButton);
}

// The page closes itself on HideSetting; when it wants to stay (the user
// kept unsaved changes that could not be applied) it is shown again.
bool SettingsDialog::leavePluginPage()
{
    if (m_host->hidePage())
        return true;
    showPluginPage();
    return false;
}

void SettingsDialog::setCurrentRowSilently(int row)
{
    // With the list's signals blocked onRowChanged() does not run, so the stack has to be switched
    // here by hand to stay in step with the list.
    const QSignalBlocker blocker(m_pageList);
    m_pageList->setCurrentRow(row);
    m_pageStack->setCurrentIndex(row);
}
