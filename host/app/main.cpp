// connmgr-host: the stand-in connection manager that loads the
// network-settings plugin file.
#include "HostApplication.h"
#include "HostOptions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

namespace
{
// The command line is read before the GUI starts, so that --help and
// mistakes are answered without a display.
HostOptions::Parse readCommandLine(int argc, char** argv, HostOptions* options, QString* message)
{
    QCoreApplication commandLine(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("connmgr-host"));
    return HostOptions::parse(QCoreApplication::arguments(), options, message);
}

bool hasDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
           || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
}

int main(int argc, char** argv)
{
    HostOptions options;
    QString message;
    switch (readCommandLine(argc, argv, &options, &message)) {
    case HostOptions::Parse::Help:
        std::fprintf(stdout, "%s", qPrintable(message));
        return 0;
    case HostOptions::Parse::Error:
        std::fprintf(stderr, "connmgr-host: %s\n", qPrintable(message));
        return 2;
    case HostOptions::Parse::Run:
        break;
    }

    // A screenshot needs no display.
    if (options.wantsScreenshots() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    options.applyDeviceChoice();
    // Without one the windowing system would abort the program.
    if (!hasDisplay()) {
        std::fprintf(stderr, "connmgr-host: no display (DISPLAY is not set); --screenshot FILE renders the "
                             "Settings dialog without one\n");
        return 1;
    }
    QApplication application(argc, argv);
    // After the application object: constructing it reads the rules anew.
    QLoggingCategory::setFilterRules(options.loggingRules());
    HostApplication host;
    if (!host.start(options))
        return 1;
    if (options.wantsScreenshots())
        return host.screenshots(options);
    return application.exec();
}
