// fake-modemmanager --profile NAME|FILE
//
// Exports the simulated card (linked in, not libsdk.so.1) as the modem
// service on the system bus named by DBUS_SYSTEM_BUS_ADDRESS (tests point
// it at a private bus), with the test-only control interface beside it.
// Exits 1 when the profile or the bus is not there.
#include "FakeControl.h"
#include "FakeModemManager.h"
#include "KorvSimControl.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake modem service over the simulated data card"));
    parser.addHelpOption();
    QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("card profile name or JSON file"),
                               QStringLiteral("NAME|FILE"), QStringLiteral("lte"));
    parser.addOption(profile);
    parser.process(app);

    if (!SimCard::loadProfile(parser.value(profile))) {
        fprintf(stderr, "fake-modemmanager: cannot load profile %s\n", qPrintable(parser.value(profile)));
        return 1;
    }
    FakeModemManager fake;
    FakeControl control(&fake);
    // The control name comes first: a client that sees the service's name
    // can use the control interface at once.
    if (!control.joinBus() || !fake.joinBus()) {
        fprintf(stderr, "fake-modemmanager: cannot join the system bus (DBUS_SYSTEM_BUS_ADDRESS)\n");
        return 1;
    }
    return app.exec();
}
