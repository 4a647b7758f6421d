// Qt types of the modem service's D-Bus structures, for the proxies
// generated from its interface files (annotate_qt_types.py maps each D-Bus
// type to one of these), for the object manager's signals and for the fake
// service the tests run. registerModemManagerDBusTypes() registers them all
// with QtDBus; call it before the first call or signal that carries one.
#ifndef MODEM_MANAGER_DBUS_TYPES_H
#define MODEM_MANAGER_DBUS_TYPES_H

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// (uu): allowed and preferred modes (MMModemMode bits).
struct MmModes
{
    uint allowed = 0;
    uint preferred = 0;
    bool operator==(const MmModes& other) const { return allowed == other.allowed && preferred == other.preferred; }
};
using MmModesList = QList<MmModes>;

// (ub): signal quality in percent, and whether it was measured recently.
struct MmSignalQuality
{
    uint quality = 0;
    bool recent = false;
    bool operator==(const MmSignalQuality& other) const { return quality == other.quality && recent == other.recent; }
};

// (su): a name with a number: a port and its MMModemPortType, or an
// operator code and its MMModemAccessTechnology.
struct MmNamedUint
{
    QString name;
    uint value = 0;
    bool operator==(const MmNamedUint& other) const { return name == other.name && value == other.value; }
};
using MmNamedUintList = QList<MmNamedUint>;

// (us): a number with a text, such as a facility and its control key.
struct MmUintString
{
    uint value = 0;
    QString text;
    bool operator==(const MmUintString& other) const { return value == other.value && text == other.text; }
};

// (ss): two texts, such as an error name and its message.
struct MmStringPair
{
    QString first;
    QString second;
    bool operator==(const MmStringPair& other) const { return first == other.first && second == other.second; }
};

// (ubay): a protocol configuration option: session, completeness, bytes.
struct MmPco
{
    uint sessionId = 0;
    bool complete = false;
    QByteArray data;
    bool operator==(const MmPco& other) const
    {
        return sessionId == other.sessionId && complete == other.complete && data == other.data;
    }
};
using MmPcoList = QList<MmPco>;

using MmUintList = QList<uint>;              // au
using MmUintMap = QMap<uint, uint>;          // a{uu}
using MmVariantMapList = QList<QVariantMap>; // aa{sv}
// The object manager: interface name -> properties (a{sa{sv}}), and object
// path -> its interfaces (a{oa{sa{sv}}}).
using MmInterfaceProperties = QMap<QString, QVariantMap>;
using MmManagedObjects = QMap<QDBusObjectPath, MmInterfaceProperties>;

Q_DECLARE_METATYPE(MmModes)
Q_DECLARE_METATYPE(MmModesList)
Q_DECLARE_METATYPE(MmSignalQuality)
Q_DECLARE_METATYPE(MmNamedUint)
Q_DECLARE_METATYPE(MmNamedUintList)
Q_DECLARE_METATYPE(MmUintString)
Q_DECLARE_METATYPE(MmStringPair)
Q_DECLARE_METATYPE(MmPco)
Q_DECLARE_METATYPE(MmPcoList)
Q_DECLARE_METATYPE(MmUintMap)
Q_DECLARE_METATYPE(MmVariantMapList)
Q_DECLARE_METATYPE(MmInterfaceProperties)
Q_DECLARE_METATYPE(MmManagedObjects)

QDBusArgument& operator<<(QDBusArgument& argument, const MmModes& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmModes& value);
QDBusArgument& operator<<(QDBusArgument& argument, const MmSignalQuality& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmSignalQuality& value);
QDBusArgument& operator<<(QDBusArgument& argument, const MmNamedUint& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmNamedUint& value);
QDBusArgument& operator<<(QDBusArgument& argument, const MmUintString& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmUintString& value);
QDBusArgument& operator<<(QDBusArgument& argument, const MmStringPair& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmStringPair& value);
QDBusArgument& operator<<(QDBusArgument& argument, const MmPco& value);
const QDBusArgument& operator>>(const QDBusArgument& argument, MmPco& value);

// Registers every type above with Qt's meta-type system and QtDBus, with
// value comparisons (QVariant's == compares them by their members). Safe
// to call more than once and from any thread.
void registerModemManagerDBusTypes();

#endif
