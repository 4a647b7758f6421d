// Shared pieces of the settings page tests: a configuration whose page set
// each test chooses, and small readers of what the card and the host saw.
#ifndef PAGE_FIXTURE_H
#define PAGE_FIXTURE_H

#include <QBoxLayout>

#include "Change.h"
#include "CommonUtils.h"
#include "ConfigXml.h"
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
// The defaults switch everything on, so a test names only what it wants hidden. The values end up
// as the text of "visible" switches: netType, netSearch and bandVisible go to both network
// modules, netSelect only to the CDMA module.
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
    // One text key labels the single entry of both band lists, so the two band choices read the
    // same on the page.
    const QString all = QStringLiteral("IDS_SETTING_ALL_BAND");
    return ConfigXml::module(
        kind,
        ConfigXml::list(QStringLiteral("order"), {{"0", "2", "IDS_ORDER_3G_PREFERRED"},
                                                  {"1", "1", "IDS_ORDER_2G_PREFERRED"},
                                                  {"2", "d", "IDS_ORDER_2G_ONLY"},
                                                  {"3", "e", "IDS_ORDER_3G_ONLY"}})
            + ConfigXml::list(QStringLiteral("lteorder"), {{"0", "00", "IDS_ORDER_AUTO"},
                                                           {"1", "030201", "IDS_ORDER_LTE_PREFERRED"},
                                                           {"2", "03", "IDS_ORDER_LTE_ONLY"},
                                                           {"3", "0201", "IDS_ORDER_3G_PREFERRED"},
                                                           {"4", "02", "IDS_ORDER_3G_ONLY"}})
            + ConfigXml::list(QStringLiteral("band"), {{"All Bands", "3fffffff", all}})
            + ConfigXml::list(QStringLiteral("lteband"), {{"All Bands", "7fffffffffffffff", all}})
            + ConfigXml::switches(QStringLiteral("visible"), {{"NetType", QString::number(pages.netType)},
                                                              {"NetSearch", QString::number(pages.netSearch)},
                                                              {"BandVisible", QString::number(pages.bandVisible)}}));
}

// Both network modules are built from the same `pages`, so a test gets the same page set whichever
// of the two kinds the simulated card has. With netSearch = 0, for example, WCDMA and TD-SCDMA
// both carry NetSearch "0", while the CDMA module stays as it was.
inline QString config(const Pages& pages = Pages())
{
    const QString cdma = ConfigXml::module(
        QStringLiteral("CDMA"),
        ConfigXml::list(QStringLiteral("netselect"),
                        {{"1", "", "IDS_CDMA_ONLY"}, {"2", "", "IDS_EVDO_ONLY"}, {"3", "", "IDS_HYBRID"}})
            + ConfigXml::switches(QStringLiteral("visible"), {{"NetSelect", QString::number(pages.netSelect)}}));
    return ConfigXml::document(
        ConfigXml::group(QStringLiteral("common"), networkModule(QStringLiteral("WCDMA"), pages)
                                                       + networkModule(QStringLiteral("TD-SCDMA"), pages) + cdma));
}

// The null check sits in the loop condition, so a combo box that was not found gives an empty
// list, just like one without entries. Check the pointer first where a test must tell the two
// apart.
inline QStringList comboTexts(QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; combo && i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Texts come in tab index order, so comparing the whole list also checks the order of the tabs. A
// null widget gives an empty list.
inline QStringList tabTexts(QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; tabs && i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Keeps the order of StandInSiblings::posts() and returns copies, so the result stays valid when
// that list changes later. The class id must match exactly, including case.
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
