// sim-at-modem --port abstract:NAME --profile FILE [--imei DIGITS] [--control BUSNAME]
//
// A simulated AT modem on a virtual port for ModemManager's test mode, with
// a control interface on the bus DBUS_SYSTEM_BUS_ADDRESS names (when
// --control is given). Exits 1 when the profile, the port or the bus is not
// there.
#include "AtControl.h"
#include "AtModem.h"
#include "AtPort.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

int main(int argc, char** argv)
{
    // The modem belongs to whoever started it (a test, the launcher): it
    // goes when they go, however they end.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Simulated AT modem for ModemManager's test mode"));
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("virtual port, abstract:NAME"),
                                  QStringLiteral("PORT"));
    const QCommandLineOption profile(QStringLiteral("profile"), QStringLiteral("card profile (JSON file)"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption imei(QStringLiteral("imei"), QStringLiteral("equipment identifier"),
                                  QStringLiteral("DIGITS"), QStringLiteral("490154203237518"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("bus name of the control interface"),
                                     QStringLiteral("NAME"));
    parser.addOptions({port, profile, imei, control});
    parser.process(app);

    QFile file(parser.value(profile));
    QJsonParseError parseError{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &parseError) : QJsonDocument();
    AtModem modem;
    QString error;
    if (!document.isObject() || !modem.loadProfile(document.object(), &error)) {
        fprintf(stderr, "sim-at-modem: cannot use profile %s %s\n", qPrintable(file.fileName()), qPrintable(error));
        return 1;
    }
    modem.setImei(parser.value(imei));
    AtPort atPort(parser.value(port));
    QObject::connect(&atPort, &AtPort::connected, &modem, &AtModem::resetSession);
    QObject::connect(&atPort, &AtPort::lineReceived, &modem, &AtModem::receive);
    QObject::connect(&modem, &AtModem::output, &atPort, &AtPort::write);
    AtControl atControl(&modem, &atPort);
    if (parser.isSet(control) && !atControl.joinBus(parser.value(control))) {
        fprintf(stderr, "sim-at-modem: cannot join the bus (DBUS_SYSTEM_BUS_ADDRESS)\n");
        return 1;
    }
    if (!atPort.listen(&error)) {
        fprintf(stderr, "sim-at-modem: %s\n", qPrintable(error));
        return 1;
    }
    return app.exec();
}
