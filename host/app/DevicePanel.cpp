#include "DevicePanel.h"

#include "Change.h"
#include "HostTexts.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "KorvSimControl.h"
#include "PluginHost.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace
{
// Every function of the device-service library, for the call log.
const char* const kLibraryFunctions[] = {
    "KORV_DevSrv_GetCardLockStatus",
    "KORV_DevSrv_GetCustomizeName",
    "KORV_DevSrv_GetDevStatus",
    "KORV_DevSrv_GetDeviceName",
    "KORV_DevSrv_GetMultiModeCardStatus",
    "KORV_DevSrv_GetProductType",
    "KORV_DevSrv_GetRFSwitch",
    "KORV_DevSrv_GetSimStatus",
    "KORV_DevSrv_RegisterDevInitEventCallback",
    "KORV_DevSrv_RegisterDevMgrCallback",
    "KORV_DevSrv_UnRegisterDevInitEventCallback",
    "KORV_DevSrv_UnRegisterDevMgrCallback",
    "KORV_NetConnectSrv_GetConnectionStatus",
    "KORV_NetConnectSrv_ReleaseConnectionStatus",
    "KORV_NetSrv_GetBandListAndOrderEx",
    "KORV_NetSrv_GetCDMAPrefMod",
    "KORV_NetSrv_GetCurPlmn",
    "KORV_NetSrv_GetNetConfigurationEx",
    "KORV_NetSrv_GetPLMNList",
    "KORV_NetSrv_GetPnnList",
    "KORV_NetSrv_GetSrvStatus",
    "KORV_NetSrv_RegisterNetSrvEvent",
    "KORV_NetSrv_ReleaseBandListEx",
    "KORV_NetSrv_ReleasePnnList",
    "KORV_NetSrv_SelectCurPlmn",
    "KORV_NetSrv_SetCDMAPrefMod",
    "KORV_NetSrv_SetNetConfigurationEx",
    "KORV_NetSrv_UnRegisterNetSrvEvent",
    "KORV_SetSettings",
};

// Also listed in kLibraryFunctions, so its calls are logged by pollLibraryCalls() and counted a
// second time, separately, by watchModeChange().
const char kModeWriter[] = "KORV_NetSrv_SetNetConfigurationEx";
const int kMaxLogLines = 5000;

// Indexed by the card's mode number, so the order is the meaning: 0 is "global", 6 is "LTE".
const char* const kCardModeNames[] = {"global", "GSM", "CDMA", "WCDMA", "TD-SCDMA", "WiMAX", "LTE"};

// Callers convert the result with toInt(), toBool() or toString(); an invalid QVariant then reads
// as 0, false or an empty text rather than as an error.
QVariant card(const char* key)
{
    return SimCard::get(QLatin1String(key));
}

QString cardModeName(int mode)
{
    // The table's size sets the upper bound, so a name added there is accepted here: 6 gives "6
    // LTE", while 7 and -1 get "(none)".
    const bool known = mode >= 0 && mode < int(sizeof kCardModeNames / sizeof kCardModeNames[0]);
    return QStringLiteral("%1 %2").arg(mode).arg(known ? QLatin1String(kCardModeNames[mode]) : QLatin1String("(none)"));
}

QString productTypeName(int type)
{
    static const char* const names[] = {"WCDMA", "CDMA", "TD-SCDMA", "unknown"};
    return QStringLiteral("%1 %2").arg(type).arg(QLatin1String(type >= 0 && type < 4 ? names[type] : "unknown"));
}

// A number without a name is shown as it is, so 5 reads "5".
QString accessTechName(int act)
{
    switch (act) {
    case 0:
        return QStringLiteral("2G");
    case 2:
        return QStringLiteral("3G");
    case 7:
        return QStringLiteral("LTE");
    default:
        return QString::number(act);
    }
}

QString cdmaModeName(int mode)
{
    switch (mode) {
    case 2:
        return QStringLiteral("2 CDMA only");
    case 4:
        return QStringLiteral("4 EVDO only");
    case 8:
        return QStringLiteral("8 hybrid");
    default:
        return QString::number(mode);
    }
}

// "3fffffff (All Bands)": the mask with its name in the card's band list.
// The card writes every mask in one form, so the texts compare as they are.
QString bandText(const char* maskKey, const char* listKey)
{
    const QString mask = card(maskKey).toString();
    // The first entry with the mask wins. The comparison is of texts, not numbers, so "0f" and "f"
    // would count as different masks.
    for (const QVariant& entry : card(listKey).toList()) {
        const QVariantMap band = entry.toMap();
        if (band.value(QStringLiteral("band")).toString() == mask)
            return QStringLiteral("%1 (%2)").arg(mask, band.value(QStringLiteral("name")).toString());
    }
    // A mask that the list does not name is shown bare; a card without a mask gets a dash.
    return mask.isEmpty() ? QStringLiteral("-") : mask;
}

QString intList(const QVariantList& values)
{
    QStringList texts;
    for (const QVariant& value : values)
        texts << QString::number(value.toInt());
    return texts.join(QLatin1Char(','));
}

bool radioOn()
{
    // The list holds two switches and the radio counts as on when both are 1. A list of another
    // length reads as off, which also keeps the indexing in range.
    const QVariantList rf = card("rfSwitch").toList();
    return rf.size() == 2 && rf[0].toInt() == 1 && rf[1].toInt() == 1;
}

QString deviceText()
{
    if (!card("present").toBool())
        return QStringLiteral("unplugged");
    return QStringLiteral("%1 / %2").arg(card("deviceName").toString(), card("customizeName").toString());
}

QString simAndRadioText()
{
    // The SIM status fills %1 first; the two-text arg() then fills %2 and %3 in one pass.
    return QStringLiteral("SIM %1, PIN %2, radio %3")
        .arg(card("simStatus").toInt())
        .arg(card("pinReady").toBool() ? QStringLiteral("ready") : QStringLiteral("not ready"),
             radioOn() ? QStringLiteral("on") : QStringLiteral("off"));
}

QString registrationText()
{
    // An empty code means not registered, and the technology and mode the card may still hold are
    // then left out.
    const QString code = card("registeredCode").toString();
    if (code.isEmpty())
        return QStringLiteral("none");
    const QString mode = card("regMode").toInt() == 1 ? QStringLiteral("manual") : QStringLiteral("automatic");
    return QStringLiteral("%1 on %2, %3").arg(code, accessTechName(card("registeredAct").toInt()), mode);
}

QString serviceText()
{
    const int status = card("srvStatus").toInt();
    return status == 2 ? QStringLiteral("2 registered") : QString::number(status);
}

QString modeText()
{
    if (!card("multiMode").toBool())
        return QStringLiteral("single-mode card");
    const QString modes = intList(card("modes").toList());
    return QStringLiteral("%1 (modes %2)").arg(cardModeName(card("currentMode").toInt()), modes);
}

// A class id that is neither of the two receivers is returned unchanged, so the log still shows
// where a message went.
QString receiverName(const QString& clsid)
{
    if (clsid == QLatin1String(CLSID_PAGE_CONTENT_RECEIVER))
        return QStringLiteral("page-content receiver");
    if (clsid == QLatin1String(CLSID_NETSETTING_NOTIFY))
        return QStringLiteral("network-settings receiver");
    return clsid;
}

}

// The groups are built first, because the steps at the end fill and read their widgets. The poll
// timer starts last, once the baselines are taken.
DevicePanel::DevicePanel(PluginHost* host, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_pollTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("HostDevicePanel"));
    // Read once here; it decides which controls are visible and which branch poll() and
    // pollState() take for the life of the panel.
    m_simulated = DeviceBackend::kind() == DeviceBackend::Kind::Simulated;
    m_backend = new QLabel(this);
    m_backend->setObjectName(QStringLiteral("HostPanelBackend"));
    m_backend->setWordWrap(true);
    auto* controls = new QVBoxLayout;
    controls->addWidget(m_backend);
    controls->addWidget(buildCardGroup());
    controls->addWidget(buildHostGroup());
    controls->addWidget(buildMultiModeGroup());
    controls->addStretch(1);
    auto* view = new QVBoxLayout;
    view->addWidget(buildStateGroup());
    view->addWidget(buildLogGroup(), 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls);
    layout->addLayout(view, 1);

    connect(m_host, &PluginHost::posted, this, &DevicePanel::logPost);
    connect(m_host, &PluginHost::notified, this, &DevicePanel::logNotification);
    // An operation without a result is logged without the arrow.
    connect(m_host, &PluginHost::called, this, [this](const QString& operation, const QString& result) {
        const QString answer = result.isEmpty() ? QString() : QStringLiteral(" -> ") + result;
        log(QStringLiteral("host -> plugin: %1%2").arg(operation, answer));
    });
    connect(m_pollTimer, &QTimer::timeout, this, &DevicePanel::poll);
    // A real modem is not played from here: only the host's side stays.
    for (QWidget* simulationOnly : m_simulationControls)
        simulationOnly->setVisible(m_simulated);
    // Arrivals and mode changes counted before the panel existed are taken as already seen;
    // otherwise the first poll would report them to the plugin as new.
    m_arrivals = ModemManagerControl::arrivals();
    m_modeChangesFinished = ModemManagerControl::modeChangesFinished();
    // Must follow the building of the groups: their widgets and combo box items are created
    // without texts, and this call gives them their first ones.
    retranslate();
    syncControlsFromCard();
    // Library calls made before this point are left out of the log's first line.
    resetCallBaseline();
    pollState();
    m_pollTimer->start(kPollMs);
}

// Notes the widget with its text key and hands the same widget back, so that creation can be
// wrapped in one expression. The text itself is not set here but by the next retranslate().
template <typename Widget>
Widget* DevicePanel::translated(Widget* widget, const char* key)
{
    m_texts.append({widget, key});
    return widget;
}

QLabel* DevicePanel::label(const char* key, QWidget* parent)
{
    return translated(new QLabel(parent), key);
}

// The action runs with the panel as context object, so it is disconnected when the panel goes. The
// object name makes the button reachable through findChild().
QPushButton* DevicePanel::button(const QString& name, const char* key, const std::function<void()>& action)
{
    auto* pushButton = translated(new QPushButton(this), key);
    pushButton->setObjectName(name);
    connect(pushButton, &QPushButton::clicked, this, action);
    return pushButton;
}

QCheckBox* DevicePanel::checkBox(const QString& name, const char* key, QWidget* parent)
{
    auto* box = translated(new QCheckBox(parent), key);
    box->setObjectName(name);
    return box;
}

// Runs once from the constructor and again after each accepted language change. It sets texts
// only: the selection and the item data stay, so the handlers keep working from the same values.
void DevicePanel::retranslate()
{
    for (const PanelText& text : qAsConst(m_texts)) {
        const QString value = hostText(text.key);
        // Each kind of widget has its own setter. The QAbstractButton case covers both push
        // buttons and check boxes.
        if (auto* group = qobject_cast<QGroupBox*>(text.widget))
            group->setTitle(value);
        else if (auto* button = qobject_cast<QAbstractButton*>(text.widget))
            button->setText(value);
        else if (auto* label = qobject_cast<QLabel*>(text.widget))
            label->setText(value);
    }
    // In the order in which buildCardGroup() adds the items 1, 0 and 255. The text is chosen by
    // position and the number by item data, so a status added there needs a key at the same place
    // here.
    const char* const simStates[] = {"IDS_HOST_PANEL_SIM_READY", "IDS_HOST_PANEL_SIM_NOT_READY",
                                     "IDS_HOST_PANEL_SIM_NONE"};
    for (int i = 0; i < m_simStatus->count(); ++i)
        m_simStatus->setItemText(i, hostText(simStates[i]).arg(m_simStatus->itemData(i).toInt()));
    for (int i = 0; i < m_dialupState->count(); ++i) {
        const unsigned int state = m_dialupState->itemData(i).toUInt();
        // States 0, 5 and 9 get the idle text and the rest the busy one. The number goes into
        // either, so entries 5 and 6 differ in both wording and number.
        const bool idle = state == 0 || state == 5 || state == 9;
        m_dialupState->setItemText(
            i, hostText(idle ? "IDS_HOST_PANEL_DIALUP_IDLE" : "IDS_HOST_PANEL_DIALUP_BUSY").arg(state));
    }
    m_modes->setToolTip(hostText("IDS_HOST_PANEL_MODES_TIP"));
    m_backend->setText(hostText("IDS_HOST_PANEL_BACKEND").arg(DeviceBackend::description()));
}

// ---- building -------------------------------------------------------------

QWidget* DevicePanel::buildCardGroup()
{
    auto* group = translated(new QGroupBox(this), "IDS_HOST_PANEL_CARD");
    m_profile = new QComboBox(group);
    m_profile->setObjectName(QStringLiteral("HostPanelProfile"));
    m_profile->addItems(SimCard::profileNames());
    m_simStatus = new QComboBox(group);
    m_simStatus->setObjectName(QStringLiteral("HostPanelSimStatus"));
    // Texts in retranslate().
    for (int status : {1, 0, 255})
        m_simStatus->addItem(QString(), status);
    m_pinReady = checkBox(QStringLiteral("HostPanelPinReady"), "IDS_HOST_PANEL_PIN_READY", group);
    m_radio = checkBox(QStringLiteral("HostPanelRadio"), "IDS_HOST_PANEL_RADIO", group);
    m_searchDelay = new QSpinBox(group);
    m_searchDelay->setObjectName(QStringLiteral("HostPanelSearchDelay"));
    m_registerDelay = new QSpinBox(group);
    m_registerDelay->setObjectName(QStringLiteral("HostPanelRegisterDelay"));
    // A spin box clamps what it is given, so a card delay of 90000 ms would show as 60000, and
    // that value would be written back by the next setDelays().
    for (QSpinBox* delay : {m_searchDelay, m_registerDelay}) {
        delay->setRange(0, 60000);
        delay->setSingleStep(250);
        delay->setSuffix(QStringLiteral(" ms"));
    }

    auto* plugging = new QHBoxLayout;
    // The profile is read when the button is clicked; choosing another one in the list does
    // nothing to the card by itself.
    plugging->addWidget(
        button(QStringLiteral("HostPanelPlug"), "IDS_HOST_PANEL_PLUG", [this] { plugIn(m_profile->currentText()); }));
    plugging->addWidget(button(QStringLiteral("HostPanelUnplug"), "IDS_HOST_PANEL_UNPLUG", [this] { unplug(); }));
    auto* form = new QFormLayout(group);
    form->addRow(label("IDS_HOST_PANEL_PROFILE", group), m_profile);
    form->addRow(plugging);
    form->addRow(label("IDS_HOST_PANEL_SIM", group), m_simStatus);
    form->addRow(m_pinReady);
    form->addRow(m_radio);
    form->addRow(label("IDS_HOST_PANEL_SEARCH_TAKES", group), m_searchDelay);
    form->addRow(label("IDS_HOST_PANEL_REGISTRATION_TAKES", group), m_registerDelay);
    // The group is hidden as a whole on a real modem. The constructor walks this list after
    // building, so a part has to be added while its group is built.
    m_simulationControls << group;

    // activated() comes from the user's choice alone, not from setCurrentIndex(), so
    // syncControlsFromCard() does not lead back into setSimStatus().
    connect(m_simStatus, QOverload<int>::of(&QComboBox::activated), this,
            [this] { setSimStatus(m_simStatus->currentData().toInt()); });
    // clicked() is likewise not emitted by setChecked(), so showing the card's state does not send
    // it to the card again.
    connect(m_pinReady, &QCheckBox::clicked, this, &DevicePanel::setPinReady);
    connect(m_radio, &QCheckBox::clicked, this, &DevicePanel::setRadioOn);
    // Both boxes share this, since setDelays() writes the two values together. editingFinished()
    // waits for Return or the loss of focus, so half-typed numbers do not reach the card.
    const auto applyDelays = [this] { setDelays(m_searchDelay->value(), m_registerDelay->value()); };
    connect(m_searchDelay, &QSpinBox::editingFinished, this, applyDelays);
    connect(m_registerDelay, &QSpinBox::editingFinished, this, applyDelays);
    return group;
}

QWidget* DevicePanel::buildHostGroup()
{
    auto* group = translated(new QGroupBox(this), "IDS_HOST_PANEL_NOTIFICATIONS");
    m_dialupState = new QComboBox(group);
    m_dialupState->setObjectName(QStringLiteral("HostPanelDialupState"));
    // The state is kept as item data; the text set later is for display and is not parsed when the
    // state is sent.
    for (unsigned int state = 0; state <= 10; ++state)
        m_dialupState->addItem(QString(), state);
    m_dialupParam = new QSpinBox(group);
    m_dialupParam->setObjectName(QStringLiteral("HostPanelDialupParam"));
    m_dialupParam->setRange(0, 3);
    m_language = new QComboBox(group);
    m_language->setObjectName(QStringLiteral("HostPanelLanguage"));
    // The item data is the code given to Change::SetLanguage() and looked up again by findData().
    // The visible names are not in the list of translated texts, so they read the same in every
    // language.
    m_language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    m_language->addItem(QStringLiteral("中文 (zh_CN)"), QStringLiteral("zh_CN"));

    auto* grid = new QGridLayout;
    grid->addWidget(
        button(QStringLiteral("HostPanelCallStart"), "IDS_HOST_PANEL_CALL_START", [this] { startCall(false); }), 0, 0);
    grid->addWidget(button(QStringLiteral("HostPanelVideoCallStart"), "IDS_HOST_PANEL_VIDEO_CALL_START",
                           [this] { startCall(true); }),
                    0, 1);
    grid->addWidget(button(QStringLiteral("HostPanelCallEnd"), "IDS_HOST_PANEL_CALL_END", [this] { endCall(); }), 0, 2);
    grid->addWidget(
        button(QStringLiteral("HostPanelDisable"), "IDS_HOST_PANEL_DISABLE", [this] { setPageEnabled(false); }), 1, 0);
    grid->addWidget(
        button(QStringLiteral("HostPanelEnable"), "IDS_HOST_PANEL_ENABLE", [this] { setPageEnabled(true); }), 1, 1);
    auto* dialup = new QHBoxLayout;
    dialup->addWidget(m_dialupState, 1);
    dialup->addWidget(new QLabel(QStringLiteral("lParam"), group));
    dialup->addWidget(m_dialupParam);
    dialup->addWidget(button(QStringLiteral("HostPanelDialupSend"), "IDS_HOST_PANEL_DIALUP_SEND", [this] {
        setDialupState(m_dialupState->currentData().toUInt(), unsigned(m_dialupParam->value()));
    }));
    auto* form = new QFormLayout(group);
    form->addRow(grid);
    form->addRow(label("IDS_HOST_PANEL_DIALUP", group), dialup);
    form->addRow(label("IDS_HOST_PANEL_LANGUAGE", group), m_language);
    connect(m_language, QOverload<int>::of(&QComboBox::activated), this,
            [this] { setLanguage(m_language->currentData().toString()); });
    return group;
}

QWidget* DevicePanel::buildMultiModeGroup()
{
    auto* group = translated(new QGroupBox(this), "IDS_HOST_PANEL_MULTI_MODE");
    m_reportModeChanges =
        checkBox(QStringLiteral("HostPanelReportModeChanges"), "IDS_HOST_PANEL_REPORT_MODE_CHANGES", group);
    // While this is checked, the panel reports the end of a mode change by itself. When it is
    // cleared, the button below is how the report gets sent.
    m_reportModeChanges->setChecked(true);
    // A box layout, unlike a form, leaves no room where a hidden part was.
    auto* rows = new QVBoxLayout(group);
    rows->addWidget(buildMultiModeSimulation(group));
    rows->addWidget(m_reportModeChanges);
    rows->addWidget(
        button(QStringLiteral("HostPanelModeDone"), "IDS_HOST_PANEL_MODE_DONE", [this] { sendModeChangeDone(); }));
    return group;
}

// The card's multi-mode state as the simulated card is told it; hidden as
// one part on a real modem.
QWidget* DevicePanel::buildMultiModeSimulation(QWidget* parent)
{
    auto* part = new QWidget(parent);
    m_multiMode = checkBox(QStringLiteral("HostPanelMultiMode"), "IDS_HOST_PANEL_MULTI_MODE_CARD", part);
    m_modes = new QLineEdit(part);
    m_modes->setObjectName(QStringLiteral("HostPanelModes"));
    auto* form = new QFormLayout(part);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(m_multiMode);
    form->addRow(label("IDS_HOST_PANEL_MODES", part), m_modes);
    form->addRow(button(QStringLiteral("HostPanelApplyModes"), "IDS_HOST_PANEL_APPLY_MODES", [this] {
        QList<int> modes;
        // "0, 2,,3" gives 0, 2 and 3: empty pieces are dropped and blanks trimmed. A piece that is
        // not a number becomes 0, which is also the number of the global mode.
        for (const QString& mode : m_modes->text().split(QLatin1Char(','), Qt::SkipEmptyParts))
            modes << mode.trimmed().toInt();
        setMultiModeStatus(m_multiMode->isChecked(), modes);
    }));
    m_simulationControls << part;
    return part;
}

QWidget* DevicePanel::buildStateGroup()
{
    auto* group = translated(new QGroupBox(this), "IDS_HOST_PANEL_STATE");
    auto* form = new QFormLayout(group);
    // The keys tie each row to its value. pollState() fills rows by the same keys, and on a real
    // modem looks them up in the map from ModemManagerControl, so a key changed here has to change
    // there too.
    addStateRow(form, QStringLiteral("profile"), "IDS_HOST_PANEL_STATE_PROFILE");
    addStateRow(form, QStringLiteral("device"), "IDS_HOST_PANEL_STATE_DEVICE");
    addStateRow(form, QStringLiteral("productType"), "IDS_HOST_PANEL_STATE_PRODUCT_TYPE");
    addStateRow(form, QStringLiteral("simStatus"), "IDS_HOST_PANEL_STATE_SIM_RADIO");
    addStateRow(form, QStringLiteral("acqOrderCode"), "IDS_HOST_PANEL_STATE_ORDER_CODE");
    addStateRow(form, QStringLiteral("band"), "IDS_HOST_PANEL_STATE_BAND");
    addStateRow(form, QStringLiteral("lteBand"), "IDS_HOST_PANEL_STATE_LTE_BAND");
    addStateRow(form, QStringLiteral("registeredCode"), "IDS_HOST_PANEL_STATE_REGISTERED_ON");
    addStateRow(form, QStringLiteral("srvStatus"), "IDS_HOST_PANEL_STATE_SERVICE");
    addStateRow(form, QStringLiteral("cdmaPrefMode"), "IDS_HOST_PANEL_STATE_CDMA_MODE");
    addStateRow(form, QStringLiteral("currentMode"), "IDS_HOST_PANEL_STATE_CURRENT_MODE");
    return group;
}

QWidget* DevicePanel::buildLogGroup()
{
    auto* group = translated(new QGroupBox(this), "IDS_HOST_PANEL_LOG");
    m_log = new QPlainTextEdit(group);
    m_log->setObjectName(QStringLiteral("HostPanelLog"));
    m_log->setReadOnly(true);
    // Past this many lines the oldest are dropped, so logLines() returns the latest part of a long
    // session.
    m_log->setMaximumBlockCount(kMaxLogLines);
    m_log->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(m_log, 1);
    layout->addWidget(
        button(QStringLiteral("HostPanelClearLog"), "IDS_HOST_PANEL_CLEAR_LOG", [this] { m_log->clear(); }), 0,
        Qt::AlignRight);
    return group;
}

// The caption is a translated text, but the value is not: pollState() owns it. The form must
// already be set on a widget, because both labels take that widget as parent.
void DevicePanel::addStateRow(QFormLayout* form, const QString& key, const char* labelKey)
{
    auto* value = new QLabel(form->parentWidget());
    value->setObjectName(QStringLiteral("HostPanelState_") + key);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label(labelKey, form->parentWidget()), value);
    m_stateLabels.insert(key, value);
}

// ---- the card ---------------------------------------------------------------

void DevicePanel::plugIn(const QString& profile)
{
    // A profile that fails to load ends here: the plugin hears nothing and the controls are not
    // synced.
    if (!SimCard::loadProfile(profile)) {
        log(QStringLiteral("card: profile \"%1\" cannot be loaded").arg(profile));
        return;
    }
    // The delays chosen in the panel are put over those of the loaded profile. This has to come
    // before any sync, which would replace the spin boxes' values with the card's.
    setDelays(m_searchDelay->value(), m_registerDelay->value());
    // Taken after loading, so the new profile's mode is not mistaken for a change, and before the
    // arrival message, so the calls the plugin makes in answer to it are logged.
    resetCallBaseline();
    SimCard::plug(true);
    log(QStringLiteral("card: %1 plugged in").arg(profile));
    m_host->notify(HOST_MSG_DEVICE_ARRIVAL);
    syncControlsFromCard();
    pollState();
}

// Changes the card without sending a host message; plugIn() is the side that announces itself.
void DevicePanel::unplug()
{
    SimCard::plug(false);
    log(QStringLiteral("card: unplugged"));
    pollState();
}

// Writes the card and logs, without a host message. The state row follows at the next poll.
void DevicePanel::setSimStatus(int status)
{
    SimCard::set(QStringLiteral("simStatus"), status);
    log(QStringLiteral("card: SIM status %1").arg(status));
    syncControlsFromCard();
}

void DevicePanel::setPinReady(bool ready)
{
    SimCard::set(QStringLiteral("pinReady"), ready);
    log(QStringLiteral("card: PIN %1").arg(ready ? QStringLiteral("ready") : QStringLiteral("not ready")));
    syncControlsFromCard();
}

void DevicePanel::setRadioOn(bool on)
{
    // The first switch is the one turned; the second is written as 1 each time, because radioOn()
    // needs both.
    SimCard::set(QStringLiteral("rfSwitch"), QVariantList{on ? 1 : 0, 1});
    log(QStringLiteral("card: radio %1").arg(on ? QStringLiteral("on") : QStringLiteral("off")));
    syncControlsFromCard();
    // Sent after the card is written, so a plugin that asks for the radio state on this message
    // gets the new one.
    m_host->notify(on ? HOST_MSG_ENABLE : HOST_MSG_DISABLE);
}

void DevicePanel::setDelays(int searchMs, int registerMs)
{
    SimCard::set(QStringLiteral("searchDelayMs"), searchMs);
    SimCard::set(QStringLiteral("registerDelayMs"), registerMs);
    syncControlsFromCard();
}

// ---- host notifications --------------------------------------------------------

void DevicePanel::startCall(bool video)
{
    // Set before the broadcast, so a receiver that asks the siblings during the message already
    // finds a call in progress. endCall() keeps the same order.
    StandInSiblings::setInCall(true);
    m_host->broadcast(video ? HOST_MSG_VIDEO_CALL_STARTED : HOST_MSG_CALL_STARTED);
}

void DevicePanel::endCall()
{
    StandInSiblings::setInCall(false);
    m_host->broadcast(HOST_MSG_CALL_ENDED);
}

void DevicePanel::setDialupState(unsigned int state, unsigned int lParam)
{
    // The siblings are told first, so the state they give and the state in the message agree while
    // the plugin handles it.
    StandInSiblings::setDialupState(state);
    m_host->notify(HOST_MSG_DIALUP_STATE, state, lParam);
}

void DevicePanel::setPageEnabled(bool enabled)
{
    m_host->notify(enabled ? HOST_MSG_ENABLE : HOST_MSG_DISABLE);
}

void DevicePanel::setLanguage(const QString& language)
{
    // An unknown language changes nothing: the texts stay, the plugin is not notified and
    // languageChanged() is not emitted.
    if (!Change::SetLanguage(language)) {
        log(QStringLiteral("host: unknown language %1").arg(language));
        return;
    }
    // Needed when the language is set by a call to this method and not through the combo box;
    // after a choice by the user it changes nothing.
    m_language->setCurrentIndex(m_language->findData(language));
    retranslate();
    m_host->notify(HOST_MSG_LANGUAGE_CHANGED);
    emit languageChanged(language);
}

// Both values are on the card before the message goes out, so the plugin cannot read a new flag
// with an old mode list while handling it.
void DevicePanel::setMultiModeStatus(bool multiMode, const QList<int>& modes)
{
    QVariantList list;
    for (int mode : modes)
        list << mode;
    SimCard::set(QStringLiteral("modes"), list);
    SimCard::set(QStringLiteral("multiMode"), multiMode);
    syncControlsFromCard();
    m_host->notify(HOST_MSG_MULTIMODE_STATUS);
    pollState();
}

// Shared by the button, by watchModem() and by the delayed report of watchModeChange().
void DevicePanel::sendModeChangeDone()
{
    m_host->notify(HOST_MSG_NETMODE_CHANGE_DONE);
}

void DevicePanel::setReportModeChanges(bool report)
{
    m_reportModeChanges->setChecked(report);
}

// ---- live state and logs ------------------------------------------------------

void DevicePanel::poll()
{
    // Each branch compares counters with the last poll, and the state rows are refreshed after it
    // in both cases.
    if (m_simulated) {
        pollLibraryCalls();
        watchModeChange();
    } else {
        watchModem();
    }
    pollState();
}

// The real host hears of a modem's arrival from its device manager (585)
// and of the end of a mode change from the modem's return (4101).
void DevicePanel::watchModem()
{
    const int arrivals = ModemManagerControl::arrivals();
    // The counter going up is what matters, not by how much: from 3 to 5 between two polls gives
    // one arrival message.
    if (arrivals > m_arrivals) {
        log(QStringLiteral("modem: arrived"));
        m_host->notify(HOST_MSG_DEVICE_ARRIVAL);
    }
    m_arrivals = arrivals;
    const int finished = ModemManagerControl::modeChangesFinished();
    if (finished > m_modeChangesFinished && m_reportModeChanges->isChecked()) {
        log(QStringLiteral("modem: mode change finished"));
        sendModeChangeDone();
    }
    // Moved on even when reporting is switched off, so checking the box later does not report a
    // change that ended before.
    m_modeChangesFinished = finished;
}

QStringList DevicePanel::logLines() const
{
    return m_log->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString DevicePanel::stateText(const QString& key) const
{
    // A key without a row gives a null pointer here, hence an empty text.
    QLabel* label = m_stateLabels.value(key);
    return label ? label->text() : QString();
}

void DevicePanel::log(const QString& line)
{
    m_log->appendPlainText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz  ")) + line);
}

void DevicePanel::logPost(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // The receiver and the message name go in with one arg() call, so a percent sign in the first
    // is not taken for a place marker by the second.
    log(QStringLiteral("plugin -> %1: %2 (%3, %4)")
            .arg(receiverName(clsid), PluginHost::messageName(id))
            .arg(wParam)
            .arg(lParam));
}

void DevicePanel::logNotification(unsigned int id, unsigned int wParam, unsigned int lParam, int result)
{
    // A negative result marks a message sent as a broadcast, for which there is no return value to
    // show.
    const QString how = result < 0 ? QStringLiteral("broadcast") : QStringLiteral("returned %1").arg(result);
    log(QStringLiteral("host -> plugin: %1 (%2, %3) %4")
            .arg(PluginHost::messageName(id))
            .arg(wParam)
            .arg(lParam)
            .arg(how));
}

void DevicePanel::pollState()
{
    // Read again at every poll, so a description that changes while the panel is open is shown.
    m_backend->setText(hostText("IDS_HOST_PANEL_BACKEND").arg(DeviceBackend::description()));
    if (!m_simulated) {
        // Here the rows drive the lookup: each one asks the map for its key and shows a dash when
        // the map has none. The simulated card's values below are not touched in this case.
        const QMap<QString, QString> modem = ModemManagerControl::modemState();
        for (auto label = m_stateLabels.begin(); label != m_stateLabels.end(); ++label)
            label.value()->setText(modem.value(label.key(), QStringLiteral("-")));
        return;
    }
    const QList<QPair<QString, QString>> texts = {
        {QStringLiteral("profile"), SimCard::profileName()},
        {QStringLiteral("device"), deviceText()},
        {QStringLiteral("productType"), productTypeName(card("productType").toInt())},
        {QStringLiteral("simStatus"), simAndRadioText()},
        {QStringLiteral("acqOrderCode"), card("acqOrderCode").toString()},
        {QStringLiteral("band"), bandText("band", "bands")},
        {QStringLiteral("lteBand"), bandText("lteBand", "lteBands")},
        {QStringLiteral("registeredCode"), registrationText()},
        {QStringLiteral("srvStatus"), serviceText()},
        {QStringLiteral("cdmaPrefMode"), cdmaModeName(card("cdmaPrefMode").toInt())},
        {QStringLiteral("currentMode"), modeText()},
    };
    for (const auto& text : texts) {
        // A value whose key has no row is skipped.
        if (QLabel* label = m_stateLabels.value(text.first))
            label->setText(text.second);
    }
}

// One line per poll with the calls made since the last one.
void DevicePanel::pollLibraryCalls()
{
    QStringList calls;
    for (const char* function : kLibraryFunctions) {
        const QString name = QLatin1String(function);
        const int count = SimCard::callCount(name);
        // Calls since the last poll: a count of 7 after a stored 4 is logged as "x3", and a single
        // call as the bare name.
        const int made = count - m_callCounts.value(name);
        if (made > 0)
            calls << (made == 1 ? name : QStringLiteral("%1 x%2").arg(name).arg(made));
        // Stored even when nothing is logged. If a counter has gone back, the difference is
        // negative and skipped, and counting goes on from the lower value.
        m_callCounts.insert(name, count);
    }
    if (!calls.isEmpty())
        log(QStringLiteral("plugin -> library: ") + calls.join(QStringLiteral(", ")));
}

// A multi-mode card reports the end of a mode change a moment after the
// write that changed its mode.
void DevicePanel::watchModeChange()
{
    const int writes = SimCard::callCount(QLatin1String(kModeWriter));
    const int mode = card("currentMode").toInt();
    // The write and the new mode must show up in the same poll. A write that leaves the mode alone
    // is not reported, nor is a mode that changed without a write.
    const bool changed = writes > m_modeWrites && mode != m_lastMode;
    // Both are updated before the return below, so a change that is passed over now is not
    // reported by a later poll.
    m_modeWrites = writes;
    m_lastMode = mode;
    if (!changed || !card("multiMode").toBool() || !m_reportModeChanges->isChecked())
        return;
    log(QStringLiteral("card: now in mode %1").arg(cardModeName(mode)));
    // With the panel as context, the report is dropped if the panel is destroyed first. The check
    // box was looked at above, so clearing it during the delay does not stop this report.
    QTimer::singleShot(kModeChangeReportMs, this, [this] { sendModeChangeDone(); });
}

// Takes the present counters and mode as already seen. Both the log's counts and the mode
// watcher's must be reset together, as they read the same card.
void DevicePanel::resetCallBaseline()
{
    m_callCounts.clear();
    for (const char* function : kLibraryFunctions)
        m_callCounts.insert(QLatin1String(function), SimCard::callCount(QLatin1String(function)));
    m_modeWrites = SimCard::callCount(QLatin1String(kModeWriter));
    m_lastMode = card("currentMode").toInt();
}

void DevicePanel::syncControlsFromCard()
{
    // The blockers hold until the function returns, so filling these controls emits nothing. The
    // spin boxes are not among them: their handler listens to editingFinished(), which setValue()
    // does not emit.
    const QSignalBlocker blockers[] = {QSignalBlocker(m_profile),   QSignalBlocker(m_simStatus),
                                       QSignalBlocker(m_pinReady),  QSignalBlocker(m_radio),
                                       QSignalBlocker(m_multiMode), QSignalBlocker(m_language)};
    Q_UNUSED(blockers);
    // A profile name that is not in the list leaves the selection as it was.
    const int profile = m_profile->findText(SimCard::profileName());
    if (profile >= 0)
        m_profile->setCurrentIndex(profile);
    // A status other than 1, 0 or 255 is not found; the index is then -1 and the box shows no
    // selection rather than a wrong one.
    const int sim = m_simStatus->findData(card("simStatus").toInt());
    m_simStatus->setCurrentIndex(sim);
    m_pinReady->setChecked(card("pinReady").toBool());
    m_radio->setChecked(radioOn());
    m_searchDelay->setValue(card("searchDelayMs").toInt());
    m_registerDelay->setValue(card("registerDelayMs").toInt());
    m_multiMode->setChecked(card("multiMode").toBool());
    // Replaces whatever is in the field, so modes typed but not yet applied are lost when another
    // control syncs the panel.
    m_modes->setText(intList(card("modes").toList()));
    // A language that is not in the list falls back to the first entry, English.
    m_language->setCurrentIndex(qMax(0, m_language->findData(Change::Language())));
}
