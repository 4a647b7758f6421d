// Command line of the stand-in host.
#ifndef HOST_APP_HOST_OPTIONS_H
#define HOST_APP_HOST_OPTIONS_H

#include <QString>
#include <QStringList>

struct HostOptions
{
    enum class Parse
    {
        Run,
        Help,
        Error
    };

    QString profile = QStringLiteral("lte"); // simulated card profile (name or JSON file)
    QString device;                          // "sim" or "modemmanager"; empty: CONNMGR_DEVICE, else sim
    QString modem;                           // ModemManager modem: index or equipment identifier
    QString language;                        // "en" or "zh_CN"; empty: the host's initial language
    QString configFile;                      // customisation file used instead of the shipped one
    QString screenshotFile;                  // render the Settings dialog to this PNG and exit
    QString panelScreenshotFile;             // render the main window with the device panel and exit
    QString page;                            // Settings dialog page to show: general, network or about
    QString tab;                             // tab to show: network, registration, cdma or mode
    bool advanced = false;                   // open the advanced dialog of a multi-mode card

    // The names --page and --tab accept.
    static QStringList pageNames();
    static QStringList tabNames();
    bool verbose = false; // the plugin's trace lines as well as its warnings

    // The logging rules the host sets: warnings on, traces only when verbose.
    // QT_LOGGING_RULES still overrides them.
    QString loggingRules() const;

    // Hands the device choice to the device library (CONNMGR_DEVICE,
    // CONNMGR_MODEM), before its first call.
    void applyDeviceChoice() const;

    bool wantsScreenshots() const { return !screenshotFile.isEmpty() || !panelScreenshotFile.isEmpty(); }

    // Parses `arguments` (the first is the program; the help text needs an
    // application object). Help: `message` holds the help text; Error: the
    // reason.
    static Parse parse(const QStringList& arguments, HostOptions* options, QString* message);
};

#endif
