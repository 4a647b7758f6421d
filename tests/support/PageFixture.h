// Shared pieces of the settings page tests: a configuration whose page set
// each test chooses, and small readers of what the card and the host saw.
#ifndef PAGE_FIXTURE_H
#define PAGE_FIXTURE_H

#include <QBoxLayout>

#include "Change.h"
#include "CommonUtils.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "PageHarness.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

using Access = NetSettingPageTestAccess;

namespace PageFixture
{
struct Pages
{
    int netType = 1;
    int netSearch = 1;
    int netSelect = 1;
    int bandVisible = 1;
};

// Order tables of every card kind. The LTE orders (positions in key order):
// 0 "00" automatic, 1 "030201", 2 "03", 3 "0201", 4 "02". The syscfg orders:
// 0 code 2 ("0201"), 1 code 1 ("0102"), 2 code d ("01"), 3 code e ("02").
inline QString networkModule(const QString& kind, const Pages& pages)
{
    return QStringLiteral(
               "<module name=\"%1\">"
               "<order>"
               "<item name=\"0\" value=\"2\" langid=\"IDS_ORDER_3G_PREFERRED\"/>"
               "<item name=\"1\" value=\"1\" langid=\"IDS_ORDER_2G_PREFERRED\"/>"
               "<item name=\"2\" value=\"d\" langid=\"IDS_ORDER_2G_ONLY\"/>"
               "<item name=\"3\" value=\"e\" langid=\"IDS_ORDER_3G_ONLY\"/>"
               "</order>"
               "<lteorder>"
               "<item name=\"0\" value=\"00\" langid=\"IDS_ORDER_AUTO\"/>"
               "<item name=\"1\" value=\"030201\" langid=\"IDS_ORDER_LTE_PREFERRED\"/>"
               "<item name=\"2\" value=\"03\" langid=\"IDS_ORDER_LTE_ONLY\"/>"
               "<item name=\"3\" value=\"0201\" langid=\"IDS_ORDER_3G_PREFERRED\"/>"
               "<item name=\"4\" value=\"02\" langid=\"IDS_ORDER_3G_ONLY\"/>"
               "</lteorder>"
               "<band><item name=\"All Bands\" value=\"3fffffff\" langid=\"IDS_SETTING_ALL_BAND\"/></band>"
               "<lteband><item name=\"All Bands\" value=\"7fffffffffffffff\" langid=\"IDS_SETTING_ALL_BAND\"/></lteband>"
               "<visible>"
               "<item name=\"NetType\" value=\"%2\"/>"
               "<item name=\"NetSearch\" value=\"%3\"/>"
               "<item name=\"BandVisible\" value=\"%4\"/>"
               "</visible>"
               "</module>")
        .arg(kind)
        .arg(pages.netType)
        .arg(pages.netSearch)
        .arg(pages.bandVisible);
}

inline QString config(const Pages& pages = Pages())
{
    return QStringLiteral("<config><group name=\"common\">") + networkModule(QStringLiteral("WCDMA"), pages) +
           networkModule(QStringLiteral("TD-SCDMA"), pages) +
           QStringLiteral("<module name=\"CDMA\"><netselect>"
                          "<item name=\"1\" value=\"\" langid=\"IDS_CDMA_ONLY\"/>"
                          "<item name=\"2\" value=\"\" langid=\"IDS_EVDO_ONLY\"/>"
                          "<item name=\"3\" value=\"\" langid=\"IDS_HYBRID\"/>"
                          "</netselect><visible><item name=\"NetSelect\" value=\"%1\"/></visible></module>")
               .arg(pages.netSelect) +
           QStringLiteral("</group></config>");
}

inline QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

inline QStringList tabTexts(QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

inline QList<StandInPost> postsTo(const char* clsid)
{
    QList<StandInPost> found;
    for (const StandInPost& post : StandInSiblings::posts())
        if (post.targetClsid == QLatin1String(clsid))
            found << post;
    return found;
}
}

#endif
