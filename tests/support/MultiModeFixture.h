// Shared pieces of the multi-mode page tests: a configuration that shows the
// three per-mode pages on demand, the card's mode set through the simulated
// card, and the mode radio buttons found by object name.
#ifndef MULTI_MODE_FIXTURE_H
#define MULTI_MODE_FIXTURE_H

#include "CommonUtils.h"
#include "ConfigXml.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "NetSettingTimings.h"
#include "PageHarness.h"
#include "SiblingInterfaces.h"
#include "TestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using Access = NetSettingPageTestAccess;

namespace MultiModeFixture
{
// Per-mode pages of the multi-mode card: the WCDMA-mode network type and
// registration pages and the CDMA-mode preferred-mode page.
inline QString config(bool netType = true, bool netSearch = true, bool netSelect = true)
{
    const auto on = [](bool visible) { return QString::fromLatin1(visible ? "1" : "0"); };
    const QString wcdma = ConfigXml::module(
        QStringLiteral("WCDMA"),
        ConfigXml::list(QStringLiteral("lteorder"), {{"GSM only", "01", ""},
                                                     {"LTE first", "030201", ""},
                                                     {"LTE only", "03", ""},
                                                     {"WCDMA first", "0201", ""},
                                                     {"WCDMA only", "02", ""}})
            + ConfigXml::switches(QStringLiteral("visible"), {{"ShowDualModeNetType", on(netType)},
                                                              {"ShowDualModeNetSearch", on(netSearch)},
                                                              {"BandVisible", "1"}}));
    const QString cdma = ConfigXml::module(
        QStringLiteral("CDMA"),
        ConfigXml::list(QStringLiteral("netselect"),
                        {{"1", "", "IDS_CDMA_ONLY"}, {"2", "", "IDS_EVDO_ONLY"}, {"3", "", "IDS_HYBRID"}})
            + ConfigXml::switches(QStringLiteral("visible"), {{"ShowDualModeNetSelect", on(netSelect)}}));
    return ConfigXml::document(ConfigXml::group(QStringLiteral("common"), wcdma + cdma));
}

// The acquisition-order code by which the card reports `mode` as current.
inline QString orderCodeOf(_CARDMODE mode)
{
    switch (mode) {
    case CARDMODE_GLOBAL:
        return QStringLiteral("00");
    case CARDMODE_GSM:
        return QStringLiteral("01");
    case CARDMODE_CDMA:
        return QStringLiteral("0407");
    case CARDMODE_WCDMA:
        return QStringLiteral("0201");
    case CARDMODE_TD_SCDMA:
        return QStringLiteral("05");
    case CARDMODE_WIMAX:
        return QStringLiteral("06");
    case CARDMODE_LTE:
        return QStringLiteral("030201");
    default:
        return QStringLiteral("99");
    }
}

inline void setCardMode(_CARDMODE mode)
{
    SimCard::set(QStringLiteral("acqOrderCode"), orderCodeOf(mode));
    SimCard::set(QStringLiteral("currentMode"), int(mode));
}

inline void setCardModes(const QList<int>& modes)
{
    QVariantList list;
    for (int mode : modes)
        list.append(mode);
    SimCard::set(QStringLiteral("modes"), list);
}

// The card most tests start from: global, GSM, WCDMA, LTE and CDMA offered,
// LTE current, every per-mode page shown.
inline void useDefaultCard()
{
    TestSupport::resetEnvironment(QStringLiteral("multimode"));
    TestSupport::usePluginConfig(config());
    setCardModes({0, 1, 3, 6, 2});
    setCardMode(CARDMODE_LTE);
}

const QString kRadioPrefix = QStringLiteral("NetSettingUI_RadioBtnMultiNet");

inline QString radioName(int mode)
{
    return kRadioPrefix + QString::number(mode);
}

inline QRadioButton* radio(const PageHarness& page, int mode)
{
    return page.find<QRadioButton>(radioName(mode));
}

// The modes of the radio buttons from top to bottom.
inline QList<int> shownModes(const PageHarness& page)
{
    QList<int> modes;
    auto* box = page.find<QGroupBox>(QStringLiteral("NetSettingUI_GroupBoxNetTypeMulti"));
    QLayout* layout = box ? box->layout() : nullptr;
    for (int i = 0; layout && i < layout->count(); ++i) {
        auto* button = qobject_cast<QRadioButton*>(layout->itemAt(i)->widget());
        if (button)
            modes.append(button->objectName().mid(kRadioPrefix.size()).toInt());
    }
    return modes;
}

inline QList<int> checkedModes(const PageHarness& page)
{
    QList<int> modes;
    for (int mode : shownModes(page))
        if (radio(page, mode)->isChecked())
            modes.append(mode);
    return modes;
}

inline QPushButton* applyButton(const PageHarness& page)
{
    return page.find<QPushButton>(QStringLiteral("NetSettingUI_ButtonMultiApply"));
}

inline QPushButton* advancedButton(const PageHarness& page)
{
    return page.find<QPushButton>(QStringLiteral("NetSettingUI_ButtonAdvance"));
}

inline bool infoShows(const PageHarness& page, const char* key)
{
    NetSettingDlg* dialog = Access::infoDlg(page.service());
    QLabel* label = Access::infoLabel(page.service());
    return dialog && dialog->isVisible() && label && label->text() == TestSupport::text(key);
}

inline bool infoClosed(const PageHarness& page)
{
    NetSettingDlg* dialog = Access::infoDlg(page.service());
    return !dialog || !dialog->isVisible();
}

// Clicks the radio button of `mode` and Apply, answering the question with
// `answer` (HOST_MSGBOX_FIRST = Yes). Returns the number of records written
// before.
inline int chooseMode(PageHarness& page, int mode, int answer = HOST_MSGBOX_FIRST)
{
    const int writes = PageHarness::configurationWrites();
    PageHarness::click(radio(page, mode));
    HostTestHooks::queueMessageBoxAnswers({answer});
    QTest::mouseClick(applyButton(page), Qt::LeftButton);
    PageHarness::settle();
    return writes;
}

// Reports the end of the change as the host does (message 4101) until the
// page is done with it: a report that comes before the worker waits is
// lost, and the card having the record does not say it waits yet.
inline bool reportEndUntilDone(PageHarness& page)
{
    return TestSupport::waitFor([&] {
        if (infoClosed(page))
            return true;
        page.notify(HOST_MSG_NETMODE_CHANGE_DONE);
        return false;
    });
}

// Waits until the worker has written the record, then reports the end of the
// change as the host does (message 4101) once the worker waits for it.
inline bool finishModeChange(PageHarness& page, int writesBefore)
{
    if (!TestSupport::waitFor([&] { return PageHarness::configurationWrites() > writesBefore; }))
        return false;
    QTest::qWait(50);
    page.notify(HOST_MSG_NETMODE_CHANGE_DONE);
    return TestSupport::waitFor([&] { return !Access::modeWorker(page.service())->isRunning() && infoClosed(page); });
}
}

#endif
