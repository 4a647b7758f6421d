// The ModemManager backend's queries for the host and the tests. They start
// nothing while the simulated card runs.
#include "DeviceApi.h"
#include "KorvDeviceBackend.h"
#include "KorvModemManagerControl.h"
#include "MmBackend.h"

using namespace MmInternal;

namespace
{
bool onModemManager()
{
    return DeviceBackend::kind() == DeviceBackend::Kind::ModemManager;
}

// A modem without a readable Model still gives a line: its path with empty brackets.
QString describeModem(const ModemView& modem, const QString& absence)
{
    if (!modem.present)
        return absence;
    QString model;
    readString(modem.properties.modem(), "Model", &model);
    return QStringLiteral("%1 (%2)").arg(modem.properties.path, model);
}

// What the device panel shows of the modem, by state key as the simulated
// card names them.
QMap<QString, QString> stateTexts(const ModemView& modem, const QString& absence, int regMode)
{
    // An entry goes in only when its property could be read, so a reader must take a missing key
    // as "not reported". The exceptions are profile, device and registeredCode, which a present
    // modem has in each case; an absent one gives just profile and the absence text under device.
    QMap<QString, QString> texts;
    texts.insert(QStringLiteral("profile"), QStringLiteral("ModemManager"));
    if (!modem.present) {
        texts.insert(QStringLiteral("device"), absence);
        return texts;
    }
    const ModemProperties& p = modem.properties;
    QString name;
    deviceNameOf(p, &name);
    texts.insert(QStringLiteral("device"), QStringLiteral("%1 / %2 (%3)").arg(name, customizeNameOf(p), p.path));
    _KORV_EN_PRODUCT_TYPE type = PRODUCT_TYPE_UNKNOWN;
    if (productTypeOf(p, &type))
        texts.insert(QStringLiteral("productType"), QString::number(type));
    int sim = 0;
    _KORV_ST_RFSWITCH rf{};
    // Both parts are needed for the one text, so an unknown power state leaves out the SIM status
    // too.
    if (simStatusOf(p, &sim) && rfSwitchOf(p, &rf))
        texts.insert(
            QStringLiteral("simStatus"),
            QStringLiteral("SIM %1, radio %2").arg(sim).arg(rf.swState ? QStringLiteral("on") : QStringLiteral("off")));
    QString code;
    if (currentOrderCodeOf(p, &code))
        texts.insert(QStringLiteral("acqOrderCode"), code);
    QList<unsigned int> supported;
    QList<unsigned int> current;
    if (readUintList(p.modem(), "SupportedBands", &supported) && readUintList(p.modem(), "CurrentBands", &current)) {
        unsigned long long band = 0;
        unsigned long long lteBand = 0;
        // The masks are built from the supported bands, since a bit of the first mask is a
        // position in that list and not a band number. Both are shown in hexadecimal without a
        // prefix.
        bandMasksOf(bandTableOf(supported), current, &band, &lteBand);
        texts.insert(QStringLiteral("band"), QString::number(band, 16));
        texts.insert(QStringLiteral("lteBand"), QString::number(lteBand, 16));
    }
    _KORV_ST_PLMNTYPE plmn{};
    texts.insert(QStringLiteral("registeredCode"),
                 currentPlmnOf(p, &plmn)
                     ? QStringLiteral("%1 on %2, %3")
                           .arg(QString::fromUtf8(plmn.szNumeric))
                           .arg(plmn.ucAccessTech)
                           .arg(regMode == KORV_REGMODE_MANUAL ? QStringLiteral("manual") : QStringLiteral("automatic"))
                     : QStringLiteral("none"));
    int status = 0;
    if (srvStatusOf(p, &status))
        texts.insert(QStringLiteral("srvStatus"), QString::number(status));
    _KORV_EN_CDMAPREFMODE cdma = KORV_CDMAPREFMODE_NONE;
    if (cdmaPrefModeOf(p, &cdma))
        texts.insert(QStringLiteral("cdmaPrefMode"), QString::number(cdma));
    bool multiMode = false;
    QList<int> modes;
    // 8 is the library's "no mode", the value multiModeOf() also gives for a single-mode modem.
    int currentMode = 8;
    if (multiModeOf(p, &multiMode, &modes, &currentMode))
        texts.insert(QStringLiteral("currentMode"),
                     multiMode ? QString::number(currentMode) : QStringLiteral("single-mode"));
    return texts;
}
}

namespace MmApi
{
QString modemDescription()
{
    ModemCopy& modems = Backend::instance().modems();
    return describeModem(modems.view(), modems.absenceText());
}
}

namespace ModemManagerControl
{
// Empty while another backend runs. The kind is asked first because Backend::instance() would
// start this one.
QMap<QString, QString> modemState()
{
    if (!onModemManager())
        return {};
    Backend& backend = Backend::instance();
    return stateTexts(backend.modems().view(), backend.modems().absenceText(), backend.requests().regMode());
}

// 0 may mean no arrival yet or another backend.
int arrivals()
{
    return onModemManager() ? Backend::instance().modems().arrivals() : 0;
}

int modeChangesFinished()
{
    return onModemManager() ? Backend::instance().modems().modeChangesFinished() : 0;
}

// With another backend there is no queue to empty, so the answer is true. Otherwise the time limit
// holds for each of the two rounds, so a call may last up to twice timeoutMs.
bool settle(int timeoutMs)
{
    return onModemManager() ? Backend::instance().thread().settle(timeoutMs) : true;
}
}
