// connmgr-host: the stand-in connection manager that loads the
// network-settings plugin file.
#include "HostApplication.h"
#include "HostOptions.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // A screenshot needs no display.
    if (HostOptions::wantsScreenshot(argc, argv) && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("connmgr-host"));

    HostOptions options;
    QString message;
    switch (HostOptions::parse(QApplication::arguments(), &options, &message)) {
    case HostOptions::Parse::Help:
        std::fprintf(stdout, "%s", qPrintable(message));
        return 0;
    case HostOptions::Parse::Error:
        std::fprintf(stderr, "connmgr-host: %s\n", qPrintable(message));
        return 2;
    case HostOptions::Parse::Run:
        break;
    }

    HostApplication host;
    if (!host.start(options))
        return 1;
    if (options.wantsScreenshots())
        return host.screenshots(options);
    return application.exec();
}
