// The vocabulary of state keys shared by the control API and the profiles.
#include "SdkLog.h"
#include "SimCard.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QVariantMap>

#include <dlfcn.h>
#include <link.h>

#include <functional>

namespace SimInternal
{
namespace
{
bool toInt(const QVariant& value, int& out)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || number != double(int(number)))
        return false;
    out = int(number);
    return true;
}

bool toBool(const QVariant& value, bool& out)
{
    if (value.userType() != QMetaType::Bool && !value.canConvert<int>())
        return false;
    out = value.toBool();
    return true;
}

bool toMask(const QVariant& value, unsigned long long& out)
{
    bool ok = false;
    if (value.userType() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        if (text.startsWith("0x", Qt::CaseInsensitive))
            text = text.mid(2);
        out = text.toULongLong(&ok, 16);
    } else {
        out = value.toULongLong(&ok);
    }
    return ok;
}

QString maskText(unsigned long long mask)
{
    return QString::number(mask, 16);
}

bool toIntList(const QVariant& value, QList<int>& out, int size = -1)
{
    if (value.userType() != QMetaType::QVariantList && value.userType() != QMetaType::QStringList)
        return false;
    QList<int> result;
    for (const QVariant& item : value.toList()) {
        int number = 0;
        if (!toInt(item, number))
            return false;
        result << number;
    }
    if (size >= 0 && result.size() != size)
        return false;
    out = result;
    return true;
}

QVariantList fromIntList(const QList<int>& list)
{
    QVariantList result;
    for (int number : list)
        result << number;
    return result;
}

bool toStringList(const QVariant& value, QStringList& out)
{
    if (value.userType() != QMetaType::QVariantList && value.userType() != QMetaType::QStringList)
        return false;
    out = value.toStringList();
    return true;
}

// A list of JSON objects, each read by `parse`; false, and `out` unchanged,
// when the value is no list or one object does not fit.
template <typename Record, typename Parse>
bool toRecords(const QVariant& value, QList<Record>& out, Parse parse)
{
    if (value.userType() != QMetaType::QVariantList)
        return false;
    QList<Record> records;
    for (const QVariant& item : value.toList()) {
        Record record;
        if (!parse(item.toMap(), record))
            return false;
        records << record;
    }
    out = records;
    return true;
}

bool toBands(const QVariant& value, QList<Band>& out)
{
    return toRecords(value, out, [](const QVariantMap& map, Band& band) {
        band.name = map.value("name").toString();
        return map.contains("name") && toMask(map.value("band"), band.mask);
    });
}

QVariantList fromBands(const QList<Band>& bands)
{
    QVariantList result;
    for (const Band& band : bands)
        result << QVariantMap{{"band", maskText(band.mask)}, {"name", band.name}};
    return result;
}

bool toNetworks(const QVariant& value, QList<Network>& out)
{
    return toRecords(value, out, [](const QVariantMap& map, Network& network) {
        network.code = map.value("code").toString();
        network.shortName = map.value("short").toString();
        network.longName = map.value("long").toString();
        return !network.code.isEmpty() && toInt(map.value("act"), network.act)
               && (!map.contains("status") || toInt(map.value("status"), network.status));
    });
}

QVariantList fromNetworks(const CardState& card)
{
    QVariantList result;
    for (const Network& network : card.networks) {
        result << QVariantMap{{"code", network.code},
                              {"short", network.shortName},
                              {"long", network.longName},
                              {"act", network.act},
                              {"status", networkStatus(card, network)}};
    }
    return result;
}

bool toPnn(const QVariant& value, QList<PnnName>& out)
{
    return toRecords(value, out, [](const QVariantMap& map, PnnName& name) {
        name = PnnName{map.value("code").toString(), map.value("name").toString()};
        return map.contains("code") && map.contains("name");
    });
}

QVariantList fromPnn(const QList<PnnName>& names)
{
    QVariantList result;
    for (const PnnName& name : names)
        result << QVariantMap{{"code", name.code}, {"name", name.name}};
    return result;
}

// Registers on the entry the list marks current (the first one, when a list
// marks several); "current" itself is not stored but follows the registration.
void followCurrentEntry(CardState& card)
{
    bool followed = false;
    for (Network& network : card.networks) {
        if (network.status != KORV_PLMN_STATUS_CURRENT)
            continue;
        network.status = KORV_PLMN_STATUS_AVAILABLE;
        if (!followed)
            registerOn(card, network, card.regMode);
        followed = true;
    }
}

void setRegisteredCode(CardState& card, const QString& code)
{
    if (code.isEmpty()) {
        loseService(card);
        return;
    }
    card.registeredCode = code;
    card.srvStatus = KORV_SRV_STATUS_REGISTERED;
    bool actVisible = false;
    int firstAct = -1;
    for (const Network& network : card.networks) {
        if (network.code != code)
            continue;
        actVisible = actVisible || network.act == card.registeredAct;
        if (firstAct < 0)
            firstAct = network.act;
    }
    if (!actVisible && firstAct >= 0)
        card.registeredAct = firstAct;
}

struct Key
{
    const char* name;
    std::function<QVariant(const CardState&)> read;
    std::function<bool(CardState&, const QVariant&)> apply;
};

// A key read and written as the member it names; clang-format takes the
// braces for a type and would break them apart.
// clang-format off
#define INT_KEY(key, member)                                                                  \
    Key{key, [](const CardState& c) { return QVariant(c.member); },                          \
        [](CardState& c, const QVariant& v) { return toInt(v, c.member); }}
#define BOOL_KEY(key, member)                                                                 \
    Key{key, [](const CardState& c) { return QVariant(c.member); },                          \
        [](CardState& c, const QVariant& v) { return toBool(v, c.member); }}
#define STRING_KEY(key, member)                                                               \
    Key{key, [](const CardState& c) { return QVariant(c.member); },                          \
        [](CardState& c, const QVariant& v) { c.member = v.toString(); return v.canConvert<QString>(); }}
// clang-format on

// In the order a profile is applied: the networks before the registration.
const QList<Key>& keys()
{
    static const QList<Key> table = {
        BOOL_KEY("present", present),
        STRING_KEY("deviceName", deviceName),
        STRING_KEY("customizeName", customizeName),
        INT_KEY("productType", productType),
        INT_KEY("devStatus", devStatus),
        INT_KEY("simStatus", simStatus),
        BOOL_KEY("pinReady", pinReady),
        INT_KEY("cardLock", cardLock),
        Key{"rfSwitch",
            [](const CardState& c) {
                return QVariant(QVariantList{c.rfSoftware, c.rfHardware});
            },
            [](CardState& c, const QVariant& v) {
                QList<int> states;
                if (!toIntList(v, states, 2))
                    return false;
                c.rfSoftware = unsigned(states[0]);
                c.rfHardware = unsigned(states[1]);
                return true;
            }},
        INT_KEY("connections", connections),
        BOOL_KEY("multiMode", multiMode),
        Key{"modes", [](const CardState& c) { return QVariant(fromIntList(c.modes)); },
            [](CardState& c, const QVariant& v) { return toIntList(v, c.modes); }},
        INT_KEY("currentMode", currentMode),
        Key{"bands", [](const CardState& c) { return QVariant(fromBands(c.bands)); },
            [](CardState& c, const QVariant& v) { return toBands(v, c.bands); }},
        Key{"lteBands", [](const CardState& c) { return QVariant(fromBands(c.lteBands)); },
            [](CardState& c, const QVariant& v) { return toBands(v, c.lteBands); }},
        Key{"lteOrders", [](const CardState& c) { return QVariant(c.lteOrders); },
            [](CardState& c, const QVariant& v) { return toStringList(v, c.lteOrders); }},
        Key{"supportedOrders", [](const CardState& c) { return QVariant(c.supportedOrders); },
            [](CardState& c, const QVariant& v) { return toStringList(v, c.supportedOrders); }},
        Key{"acqOrderCode", [](const CardState& c) { return QVariant(orderCodeOf(c.config)); },
            [](CardState& c, const QVariant& v) {
                setOrderCode(c.config, v.toString());
                return v.canConvert<QString>();
            }},
        Key{"band", [](const CardState& c) { return QVariant(maskText(c.config.band)); },
            [](CardState& c, const QVariant& v) { return toMask(v, c.config.band); }},
        Key{"lteBand", [](const CardState& c) { return QVariant(maskText(c.config.lteBand)); },
            [](CardState& c, const QVariant& v) { return toMask(v, c.config.lteBand); }},
        INT_KEY("cdmaPrefMode", cdmaPrefMode),
        Key{"networks", [](const CardState& c) { return QVariant(fromNetworks(c)); },
            [](CardState& c, const QVariant& v) {
                if (!toNetworks(v, c.networks))
                    return false;
                followCurrentEntry(c);
                return true;
            }},
        Key{"pnn", [](const CardState& c) { return QVariant(fromPnn(c.pnn)); },
            [](CardState& c, const QVariant& v) { return toPnn(v, c.pnn); }},
        STRING_KEY("homeNetwork", homeNetwork),
        Key{"registeredCode", [](const CardState& c) { return QVariant(c.registeredCode); },
            [](CardState& c, const QVariant& v) {
                setRegisteredCode(c, v.toString());
                return v.canConvert<QString>();
            }},
        INT_KEY("registeredAct", registeredAct),
        INT_KEY("regMode", regMode),
        INT_KEY("srvStatus", srvStatus),
        INT_KEY("searchDelayMs", searchDelayMs),
        INT_KEY("registerDelayMs", registerDelayMs),
        INT_KEY("initDelayMs", initDelayMs),
    };
    return table;
}

const Key* findKey(const QString& name)
{
    for (const Key& key : keys()) {
        if (name == QLatin1String(key.name))
            return &key;
    }
    return nullptr;
}

// The folder of the file this code lives in: libsdk.so.1, or a program that
// links the card itself (the fake modem service). For a program dladdr
// gives the name it was started by, perhaps found through PATH.
QString libraryDirectory()
{
    Dl_info info;
    link_map* object = nullptr;
    const int found =
        dladdr1(reinterpret_cast<void*>(&libraryDirectory), &info, reinterpret_cast<void**>(&object), RTLD_DL_LINKMAP);
    if (found == 0 || !info.dli_fname || !object)
        return QString();
    const bool inProgram = object->l_name[0] == '\0';
    const QString file = inProgram ? QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()
                                   : QString::fromLocal8Bit(info.dli_fname);
    return QFileInfo(file).absolutePath();
}
}

bool applyKey(CardState& card, const QString& key, const QVariant& value)
{
    const Key* entry = findKey(key);
    if (!entry)
        return false;
    // A value that does not fit leaves the state as it was.
    CardState changed = card;
    if (!entry->apply(changed, value))
        return false;
    card = changed;
    return true;
}

QVariant readKey(const CardState& card, const QString& key)
{
    const Key* entry = findKey(key);
    return entry ? entry->read(card) : QVariant();
}

QStringList stateKeys()
{
    QStringList names;
    for (const Key& key : keys())
        names << QLatin1String(key.name);
    return names;
}

bool readProfile(const QString& path, CardState& card)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(lcSdk, "simulated card: %s: %s", qPrintable(path), qPrintable(error.errorString()));
        return false;
    }
    const QVariantMap values = document.object().toVariantMap();
    CardState loaded;
    for (const QString& key : stateKeys()) {
        if (values.contains(key) && !applyKey(loaded, key, values.value(key))) {
            qCWarning(lcSdk, "simulated card: %s: bad value of \"%s\"", qPrintable(path), qPrintable(key));
            return false;
        }
    }
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it.key() != QLatin1String("description") && !findKey(it.key())) {
            qCWarning(lcSdk, "simulated card: %s: unknown key \"%s\"", qPrintable(path), qPrintable(it.key()));
            return false;
        }
    }
    card = loaded;
    return true;
}

QStringList profileDirectories()
{
    QStringList directories;
    const QString besideLibrary = libraryDirectory();
    if (!besideLibrary.isEmpty())
        directories << besideLibrary + QStringLiteral("/profiles");
    return directories;
}

QString profilePath(const QString& nameOrPath)
{
    if (nameOrPath.contains('/') || nameOrPath.endsWith(QLatin1String(".json")))
        return QFileInfo::exists(nameOrPath) ? nameOrPath : QString();
    for (const QString& directory : profileDirectories()) {
        const QString path = directory + '/' + nameOrPath + QStringLiteral(".json");
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}
}
