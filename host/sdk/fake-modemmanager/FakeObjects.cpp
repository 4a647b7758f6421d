/*
 * Turns one snapshot of the card's state into the whole set of D-Bus objects a modem shows, as a
 * map from path to interface to properties. The object paths are settled first, because the
 * modem's own properties have to point at the SIM and bearer objects, and then each interface's
 * property map is filled by its own helper. Values that depend on the card's state mostly come
 * from SimModemMapping, while the rest are fixed or derived from the equipment identifier. Nothing
 * is remembered between calls, so what changed can only be found by comparing two results.
 */
#include "FakeObjects.h"

#include "SimModemMapping.h"
#include "korv_sdk.h"

#include <ModemManager.h>

#include <QDBusObjectPath>

using namespace SimModemMapping;

namespace FakeObjects
{
namespace
{
// These names are the inner keys of the result. They come from ModemManager's own header, so they
// match the interface names that clients of the real service ask for.
const QString kModem = QStringLiteral(MM_DBUS_INTERFACE_MODEM);
const QString kModem3gpp = QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEM3GPP);
const QString kModemCdma = QStringLiteral(MM_DBUS_INTERFACE_MODEM_MODEMCDMA);
const QString kSim = QStringLiteral(MM_DBUS_INTERFACE_SIM);
const QString kBearer = QStringLiteral(MM_DBUS_INTERFACE_BEARER);

// The modem's equipment identifier, the same for the same card model.
QString equipmentIdOf(const QVariantMap& card)
{
    // The modulo limits the hash to 11 digits and the zero fill pads shorter ones, so with the
    // prefix the result has 15 digits, the length of an IMEI. The hash 123456789, for example,
    // gives 004900123456789. Other helpers cut digits from its end and rely on that length.
    return QStringLiteral("0049%1").arg(qHash(card.value(QStringLiteral("deviceName")).toString()) % 100000000000ULL,
                                        11, 10, QLatin1Char('0'));
}

// D-Bus clients see the exact type of each value, hence the uint casts on enum constants and plain
// numbers: without them a variant could be exported as a signed integer. List and struct types go
// through QVariant::fromValue for the same reason, and an empty list still carries its element
// type.
QVariantMap modemProperties(const QVariantMap& card, const QString& sim, const QStringList& bearers,
                            const QString& equipmentId, bool searching)
{
    // The path "/" stands for no SIM, so the caller must pass exactly that when there is none;
    // StateFailedReason is derived from it and not from the card.
    const bool hasSim = sim != QLatin1String("/");
    return QVariantMap{
        {QStringLiteral("Sim"), objectPath(sim)},
        {QStringLiteral("SimSlots"), objectPaths({})},
        {QStringLiteral("PrimarySimSlot"), uint(0)},
        {QStringLiteral("Bearers"), objectPaths(bearers)},
        {QStringLiteral("SupportedCapabilities"), QVariant::fromValue(supportedCapabilities(card))},
        {QStringLiteral("CurrentCapabilities"), currentCapabilities(card)},
        {QStringLiteral("MaxBearers"), uint(1)},
        {QStringLiteral("MaxActiveBearers"), uint(1)},
        {QStringLiteral("MaxActiveMultiplexedBearers"), uint(0)},
        {QStringLiteral("Manufacturer"), QString()},
        {QStringLiteral("Model"), card.value(QStringLiteral("deviceName")).toString()},
        {QStringLiteral("Revision"), QStringLiteral("1.0")},
        {QStringLiteral("CarrierConfiguration"), card.value(QStringLiteral("customizeName")).toString()},
        {QStringLiteral("CarrierConfigurationRevision"), QString()},
        {QStringLiteral("HardwareRevision"), QString()},
        {QStringLiteral("DeviceIdentifier"), QStringLiteral("fake%1").arg(equipmentId)},
        {QStringLiteral("Device"), QStringLiteral("/sys/devices/fake/usb1/1-1")},
        {QStringLiteral("Drivers"), QStringList{QStringLiteral("fake")}},
        {QStringLiteral("Plugin"), QStringLiteral("fake")},
        {QStringLiteral("PrimaryPort"), QStringLiteral("ttyFAKE0")},
        {QStringLiteral("Ports"),
         QVariant::fromValue(MmNamedUintList{{QStringLiteral("ttyFAKE0"), MM_MODEM_PORT_TYPE_AT}})},
        {QStringLiteral("EquipmentIdentifier"), equipmentId},
        {QStringLiteral("UnlockRequired"), unlockRequired(card)},
        {QStringLiteral("UnlockRetries"), QVariant::fromValue(MmUintMap())},
        {QStringLiteral("State"), modemState(card, searching)},
        {QStringLiteral("StateFailedReason"),
         uint(hasSim ? MM_MODEM_STATE_FAILED_REASON_NONE : MM_MODEM_STATE_FAILED_REASON_SIM_MISSING)},
        {QStringLiteral("AccessTechnologies"), accessTechnologies(card)},
        {QStringLiteral("SignalQuality"),
         QVariant::fromValue(isRegistered(card) ? MmSignalQuality{75, true} : MmSignalQuality{})},
        {QStringLiteral("OwnNumbers"), QStringList()},
        {QStringLiteral("PowerState"), powerState(card)},
        {QStringLiteral("SupportedModes"), QVariant::fromValue(supportedModes(card))},
        {QStringLiteral("CurrentModes"), QVariant::fromValue(currentModes(card))},
        {QStringLiteral("SupportedBands"), QVariant::fromValue(supportedBands(card))},
        {QStringLiteral("CurrentBands"), QVariant::fromValue(currentBands(card))},
        {QStringLiteral("SupportedIpFamilies"),
         uint(MM_BEARER_IP_FAMILY_IPV4 | MM_BEARER_IP_FAMILY_IPV6 | MM_BEARER_IP_FAMILY_IPV4V6)},
    };
}

// The searching flag comes from the caller and has to be the one given to modemProperties, or
// State and RegistrationState could contradict each other. Packet service has no state of its own
// here: it counts as attached exactly while the card is registered. The operator code is blanked
// when unregistered, even if the card map still holds one.
QVariantMap modem3gppProperties(const QVariantMap& card, const QString& equipmentId, bool searching)
{
    return QVariantMap{
        {QStringLiteral("Imei"), equipmentId},
        {QStringLiteral("RegistrationState"), registrationState(card, searching)},
        {QStringLiteral("OperatorCode"),
         isRegistered(card) ? card.value(QStringLiteral("registeredCode")).toString() : QString()},
        {QStringLiteral("OperatorName"), registeredOperatorName(card)},
        {QStringLiteral("EnabledFacilityLocks"),
         uint(unlockRequired(card) == MM_MODEM_LOCK_NONE ? MM_MODEM_3GPP_FACILITY_NONE : MM_MODEM_3GPP_FACILITY_SIM)},
        {QStringLiteral("SubscriptionState"), uint(MM_MODEM_3GPP_SUBSCRIPTION_STATE_UNKNOWN)},
        {QStringLiteral("EpsUeModeOperation"), uint(MM_MODEM_3GPP_EPS_UE_MODE_OPERATION_UNKNOWN)},
        {QStringLiteral("Pco"), QVariant::fromValue(MmPcoList())},
        {QStringLiteral("InitialEpsBearer"), objectPath(QStringLiteral("/"))},
        {QStringLiteral("InitialEpsBearerSettings"), QVariantMap()},
        {QStringLiteral("PacketServiceState"), uint(isRegistered(card) ? MM_MODEM_3GPP_PACKET_SERVICE_STATE_ATTACHED
                                                                       : MM_MODEM_3GPP_PACKET_SERVICE_STATE_DETACHED)},
        {QStringLiteral("Nr5gRegistrationSettings"), QVariantMap()},
    };
}

// Both identifiers reuse the tail of the equipment identifier, so they stay stable for a card
// model. From 004900123456789 come the 14-character Meid A1000049456789 and the 8-character Esn
// 80496789.
QVariantMap modemCdmaProperties(const QVariantMap& card, const QString& equipmentId)
{
    // One value serves both the 1x and the EV-DO state, so the two always change together. Roaming
    // is not told apart: any registration is reported as home.
    const uint cdmaRegistration =
        uint(isRegistered(card) ? MM_MODEM_CDMA_REGISTRATION_STATE_HOME : MM_MODEM_CDMA_REGISTRATION_STATE_UNKNOWN);
    return QVariantMap{
        {QStringLiteral("ActivationState"), uint(MM_MODEM_CDMA_ACTIVATION_STATE_ACTIVATED)},
        {QStringLiteral("Meid"), QStringLiteral("A1000049%1").arg(equipmentId.right(6))},
        {QStringLiteral("Esn"), QStringLiteral("8049%1").arg(equipmentId.right(4))},
        {QStringLiteral("Sid"), uint(isRegistered(card) ? 4096 : 0)},
        {QStringLiteral("Nid"), uint(isRegistered(card) ? 1 : 0)},
        {QStringLiteral("Cdma1xRegistrationState"), cdmaRegistration},
        {QStringLiteral("EvdoRegistrationState"), cdmaRegistration},
    };
}

QVariantMap simProperties(const QVariantMap& card, const QString& equipmentId)
{
    const QString home = card.value(QStringLiteral("homeNetwork")).toString();
    QString homeName;
    // The first entry with the home network's code and a non-empty name wins; an entry without a
    // name is passed over in favour of a later one. With no match the operator name stays empty.
    for (const QVariant& item : card.value(QStringLiteral("pnn")).toList())
        if (item.toMap().value(QStringLiteral("code")).toString() == home && homeName.isEmpty())
            homeName = item.toMap().value(QStringLiteral("name")).toString();
    // Padding with ten zeros and cutting to 15 gives a full-length IMSI for both code lengths:
    // 26201 becomes 262010000000000, and 310410, one digit too long after padding, becomes
    // 310410000000000. An empty home network leaves just the ten zeros.
    return QVariantMap{
        {QStringLiteral("Active"), true},
        {QStringLiteral("SimIdentifier"), QStringLiteral("8900%1").arg(equipmentId)},
        {QStringLiteral("Imsi"), (home + QStringLiteral("0000000000")).left(15)},
        {QStringLiteral("Eid"), QString()},
        {QStringLiteral("OperatorIdentifier"), home},
        {QStringLiteral("OperatorName"), homeName},
        {QStringLiteral("EmergencyNumbers"), QStringList()},
        {QStringLiteral("PreferredNetworks"), QVariant::fromValue(MmNamedUintList())},
        {QStringLiteral("Gid1"), QByteArray()},
        {QStringLiteral("Gid2"), QByteArray()},
        {QStringLiteral("SimType"), uint(MM_SIM_TYPE_PHYSICAL)},
        {QStringLiteral("EsimStatus"), uint(MM_SIM_ESIM_STATUS_UNKNOWN)},
        {QStringLiteral("Removability"), uint(MM_SIM_REMOVABILITY_REMOVABLE)},
    };
}

// Takes nothing from the card: all bearers look alike and differ only by path. Connected can be
// constant because a bearer object exists only for a connection the card currently counts; a
// dropped connection shows as a missing object, not as a changed property.
QVariantMap bearerProperties()
{
    return QVariantMap{
        {QStringLiteral("Interface"), QStringLiteral("wwan0")},
        {QStringLiteral("Connected"), true},
        {QStringLiteral("ConnectionError"), QVariant::fromValue(MmStringPair())},
        {QStringLiteral("Suspended"), false},
        {QStringLiteral("Multiplexed"), false},
        {QStringLiteral("Ip4Config"), QVariantMap{{QStringLiteral("method"), uint(MM_BEARER_IP_METHOD_DHCP)}}},
        {QStringLiteral("Ip6Config"), QVariantMap()},
        {QStringLiteral("Stats"), QVariantMap()},
        {QStringLiteral("ReloadStatsSupported"), false},
        {QStringLiteral("IpTimeout"), uint(20)},
        {QStringLiteral("BearerType"), uint(MM_BEARER_TYPE_DEFAULT)},
        {QStringLiteral("ProfileId"), int(-1)},
        {QStringLiteral("Properties"), QVariantMap{{QStringLiteral("apn"), QStringLiteral("internet")}}},
    };
}
}

// The index goes into every path, so a modem rebuilt under a new index gets new SIM and bearer
// paths as well, and no old path is reused for it.
QMap<QString, MmInterfaceProperties> cardObjects(const QVariantMap& card, int modemIndex, bool searching)
{
    QMap<QString, MmInterfaceProperties> objects;
    const QString modem = QStringLiteral(MM_DBUS_MODEM_PREFIX "/%1").arg(modemIndex);
    const bool hasSim = card.value(QStringLiteral("simStatus")).toInt() != KORV_SIM_STATUS_NONE;
    const QString sim = hasSim ? QStringLiteral(MM_DBUS_SIM_PREFIX "/%1").arg(modemIndex) : QStringLiteral("/");
    QStringList bearers;
    // Each modem index has its own block of a hundred bearer numbers: index 3 with two connections
    // yields 300 and 301. Paths of different indexes stay distinct as long as a modem has at most
    // 100 connections. A missing or zero count gives no bearers.
    for (int i = 0; i < card.value(QStringLiteral("connections")).toInt(); ++i)
        bearers << QStringLiteral(MM_DBUS_BEARER_PREFIX "/%1").arg(modemIndex * 100 + i);
    const uint capabilities = currentCapabilities(card);
    const QString equipmentId = equipmentIdOf(card);

    // The modem object is created whatever the card's state, even without a SIM.
    MmInterfaceProperties& modemObject = objects[modem];
    modemObject.insert(kModem, modemProperties(card, sim, bearers, equipmentId, searching));
    // This test and the CDMA one below are independent, so a multimode card exports both
    // interfaces. Clients can tell the current capabilities by which interfaces are present.
    if (has3gpp(capabilities))
        modemObject.insert(kModem3gpp, modem3gppProperties(card, equipmentId, searching));
    if (capabilities & MM_MODEM_CAPABILITY_CDMA_EVDO)
        modemObject.insert(kModemCdma, modemCdmaProperties(card, equipmentId));
    // Must agree with the path chosen above: the object is added only when the modem's Sim
    // property names it, so that property never points at an object missing from the map.
    if (hasSim)
        objects[sim].insert(kSim, simProperties(card, equipmentId));
    for (const QString& bearer : bearers)
        objects[bearer].insert(kBearer, bearerProperties());
    return objects;
}

// The wrapper type makes QtDBus send an object path; a plain QString would go out as a string,
// which has another D-Bus signature. D-Bus has no empty object path, so callers pass "/" for none.
QVariant objectPath(const QString& path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

// Built as a list of path objects because a QStringList would be sent as an array of strings. An
// empty input still yields a typed, empty array of paths, as SimSlots needs.
QVariant objectPaths(const QStringList& paths)
{
    QList<QDBusObjectPath> list;
    for (const QString& path : paths)
        list << QDBusObjectPath(path);
    return QVariant::fromValue(list);
}
}
