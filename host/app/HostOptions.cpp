/*
 * Turns the command line into a HostOptions record, and hands parts of it on as logging rules and
 * environment variables. parse() declares the options, lets QCommandLineParser split the arguments
 * and then checks them one after the other; the first check that fails ends it with a message.
 * Fields are filled in between the checks, so after Parse::Error the record may be partly written
 * and only Parse::Run means that it holds a checked set. The page and tab names come from one list
 * each, which serves both the help text and the checks.
 */
#include "HostOptions.h"

#include <QCommandLineParser>

HostOptions::Parse HostOptions::parse(const QStringList& arguments, HostOptions* options, QString* message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Stand-in connection manager host: loads the network-settings plugin file and shows its "
                       "Settings page beside a panel that drives the simulated data card."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    // The default is what the caller's record holds on entry, "lte" for a fresh one. The other
    // options have no default and read as an empty string when not given, which the checks below
    // let through.
    const QCommandLineOption profile(QStringLiteral("profile"),
                                     QStringLiteral("Card profile: wcdma, lte, tdscdma, cdma, multimode or a JSON file "
                                                    "(default lte)."),
                                     QStringLiteral("NAME"), options->profile);
    const QCommandLineOption language(QStringLiteral("lang"), QStringLiteral("Language: en or zh_CN."),
                                      QStringLiteral("LANG"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Customisation file to use instead of the shipped "
                                                   "NetSettingConfig.xml."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Renders the Settings dialog (the advanced dialog with "
                                                       "--advanced) to a PNG file offscreen and exits."),
                                        QStringLiteral("FILE"));
    const QCommandLineOption page(QStringLiteral("page"),
                                  QStringLiteral("Settings dialog page to show: %1 (default network).")
                                      .arg(pageNames().join(QStringLiteral(", "))),
                                  QStringLiteral("PAGE"));
    const QCommandLineOption tab(QStringLiteral("tab"),
                                 QStringLiteral("Tab of the network page (or of the advanced dialog) to show: %1.")
                                     .arg(tabNames().join(QStringLiteral(", "))),
                                 QStringLiteral("TAB"));
    const QCommandLineOption advanced(QStringLiteral("advanced"),
                                      QStringLiteral("Opens the advanced dialog of a multi-mode card."));
    const QCommandLineOption panelScreenshot(QStringLiteral("panel-screenshot"),
                                             QStringLiteral("Renders the main window with the device panel to a PNG "
                                                            "file offscreen and exits."),
                                             QStringLiteral("FILE"));
    const QCommandLineOption verbose(QStringLiteral("verbose"),
                                     QStringLiteral("Prints the plugin's trace lines as well as its warnings."));
    const QCommandLineOption device(QStringLiteral("device"),
                                    QStringLiteral("Device library backend: sim (the simulated card, default) or "
                                                   "modemmanager (a real modem through ModemManager)."),
                                    QStringLiteral("BACKEND"));
    const QCommandLineOption modem(QStringLiteral("modem"),
                                   QStringLiteral("With --device modemmanager: the modem to use, by index (0 the "
                                                  "first) or equipment identifier (default the first)."),
                                   QStringLiteral("INDEX|ID"));
    parser.addOptions(
        {help, profile, language, config, screenshot, panelScreenshot, page, tab, advanced, verbose, device, modem});

    // parse() only reports, whereas the parser's process() would print the text and end the
    // program itself; here both are left to the caller.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return Parse::Error;
    }
    // Help comes before the checks of the values, so "--help --page nonsense" still shows the
    // help, but after the syntax check, so "--help" with an unknown option is an error.
    if (parser.isSet(help)) {
        *message = parser.helpText();
        return Parse::Help;
    }
    // The host takes options only. "--profile lte wcdma" leaves "wcdma" over and is refused with
    // that word in the message.
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return Parse::Error;
    }
    // The profile is not checked here, since besides the known names it may be a JSON file.
    options->profile = parser.value(profile);
    options->language = parser.value(language);
    options->configFile = parser.value(config);
    options->screenshotFile = parser.value(screenshot);
    options->panelScreenshotFile = parser.value(panelScreenshot);
    options->device = parser.value(device);
    options->modem = parser.value(modem);
    if (!options->device.isEmpty() && options->device != QLatin1String("sim")
        && options->device != QLatin1String("modemmanager")) {
        *message = QStringLiteral("Unknown device \"%1\" (sim or modemmanager).").arg(options->device);
        return Parse::Error;
    }
    options->page = parser.value(page);
    options->tab = parser.value(tab);
    options->advanced = parser.isSet(advanced);
    // The comparison is exact, so "Network" is refused where "network" passes. The same holds for
    // tabs, devices and languages.
    if (!options->page.isEmpty() && !pageNames().contains(options->page)) {
        *message =
            QStringLiteral("Unknown page \"%1\" (%2).").arg(options->page, pageNames().join(QStringLiteral(", ")));
        return Parse::Error;
    }
    if (!options->tab.isEmpty() && !tabNames().contains(options->tab)) {
        *message = QStringLiteral("Unknown tab \"%1\" (%2).").arg(options->tab, tabNames().join(QStringLiteral(", ")));
        return Parse::Error;
    }
    // An empty page counts as the network page here: "--tab mode" passes alone and with "--page
    // network", but not with "--page about".
    if ((!options->tab.isEmpty() || options->advanced) && !options->page.isEmpty()
        && options->page != QLatin1String("network")) {
        *message = QStringLiteral("--tab and --advanced belong to the network page.");
        return Parse::Error;
    }
    options->verbose = parser.isSet(verbose);
    if (!options->language.isEmpty() && options->language != QLatin1String("en")
        && options->language != QLatin1String("zh_CN")) {
        *message = QStringLiteral("Unknown language \"%1\" (en or zh_CN).").arg(options->language);
        return Parse::Error;
    }
    return Parse::Run;
}

QString HostOptions::loggingRules() const
{
    // The rule names the debug level only, so warnings of the connmgr categories are not touched
    // by either form.
    return verbose ? QStringLiteral("connmgr.*.debug=true") : QStringLiteral("connmgr.*.debug=false");
}

void HostOptions::applyDeviceChoice() const
{
    // An empty field leaves an inherited variable in force, while an explicit "--device sim"
    // overwrites it.
    if (!device.isEmpty())
        qputenv("CONNMGR_DEVICE", device.toUtf8());
    // Independent of the device field: a modem given without --device is exported too, which
    // serves a backend chosen through CONNMGR_DEVICE.
    if (!modem.isEmpty())
        qputenv("CONNMGR_MODEM", modem.toUtf8());
}

QStringList HostOptions::pageNames()
{
    return {QStringLiteral("general"), QStringLiteral("network"), QStringLiteral("about")};
}

QStringList HostOptions::tabNames()
{
    // "network" is a tab as well as a page; the lists are checked separately, so the two do not
    // clash.
    return {QStringLiteral("network"), QStringLiteral("registration"), QStringLiteral("cdma"), QStringLiteral("mode")};
}
