// The views a person reaches in the stand-in host's Settings dialog: every
// tab of every card kind's page, each tab of the multi-mode card's advanced
// dialog (in LTE and in CDMA mode) and the host's own pages. Each view is
// opened as the host's command line opens it (--profile, --tab, --advanced,
// --page), so the tests see what the host's screenshots show.
#ifndef HOST_VIEWS_H
#define HOST_VIEWS_H

#include "HostApplication.h"
#include "HostOptions.h"
#include "SettingsDialog.h"

#include <QApplication>
#include <QList>
#include <QString>
#include <QWidget>

namespace HostViews
{
struct View
{
    const char* name; // also the file name of its picture
    const char* profile;
    const char* tab;  // --tab, "" for the page's first tab
    bool advanced;    // --advanced
    const char* page; // --page, "" for the card's page
};

// A multi-mode card in CDMA mode: its advanced dialog offers the CDMA tab.
inline QString cdmaModeProfile()
{
    return QStringLiteral(NETSETTING_TEST_DATA "/profiles/multimode-cdma-mode.json");
}

inline QList<View> all()
{
    return {
        {"wcdma_network", "wcdma", "network", false, ""},
        {"wcdma_registration", "wcdma", "registration", false, ""},
        {"lte_network", "lte", "network", false, ""},
        {"lte_registration", "lte", "registration", false, ""},
        {"tdscdma_network", "tdscdma", "network", false, ""},
        {"tdscdma_registration", "tdscdma", "registration", false, ""},
        {"cdma", "cdma", "", false, ""},
        {"multimode", "multimode", "", false, ""},
        {"multimode_advanced_network", "multimode", "network", true, ""},
        {"multimode_advanced_registration", "multimode", "registration", true, ""},
        {"multimode_advanced_cdma", "cdma-mode", "", true, ""},
        {"general", "lte", "", false, "general"},
        {"about", "lte", "", false, "about"},
    };
}

inline HostOptions options(const View& view, const QString& language = QString())
{
    HostOptions options;
    options.profile =
        QLatin1String(view.profile) == QLatin1String("cdma-mode") ? cdmaModeProfile() : QLatin1String(view.profile);
    options.tab = QLatin1String(view.tab);
    options.advanced = view.advanced;
    options.page = QLatin1String(view.page);
    options.language = language;
    return options;
}

// The window the view is in: the advanced dialog while it is open, else
// the Settings dialog.
inline QWidget* window(const HostApplication& app)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("NetSettingAdvancedSettingDlg_DialogAdvanceSetting")
            && window->isVisible())
            return window;
    return app.settingsDialog();
}
}

#endif
