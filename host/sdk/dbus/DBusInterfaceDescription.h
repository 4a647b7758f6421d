// What a D-Bus introspection document declares: per interface its methods,
// signals and properties with their D-Bus types. Read from the modem
// service's installed interface files and from a live object's Introspect
// answer, so the two can be compared, and written back as introspection
// XML for a chosen subset of members.
#ifndef DBUS_INTERFACE_DESCRIPTION_H
#define DBUS_INTERFACE_DESCRIPTION_H

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

struct DBusArgDescription
{
    QString name;
    QString type;
    bool out = false; // method result or signal argument
};

struct DBusMemberDescription
{
    QString name;
    QList<DBusArgDescription> args;
    QString inSignature() const;
    QString outSignature() const;
};

struct DBusPropertyDescription
{
    QString name;
    QString type;
    QString access; // "read", "write" or "readwrite"
};

struct DBusInterfaceDescription
{
    QString name;
    QMap<QString, DBusMemberDescription> methods;
    QMap<QString, DBusMemberDescription> signalList;
    QMap<QString, DBusPropertyDescription> properties;

    // Introspection XML of this interface with only the named methods and
    // signals, and every property.
    QString toXml(const QSet<QString>& implementedMembers) const;
};

using DBusInterfaceDescriptions = QMap<QString, DBusInterfaceDescription>;

// Parses an introspection document (interface files and Introspect answers
// have the same form). Returns no interfaces and sets `error` on malformed
// XML.
DBusInterfaceDescriptions parseDBusIntrospection(const QByteArray& xml, QString* error = nullptr);

// The installed interface file of `interfaceName` (MM_INTERFACES_DIR);
// an empty description (no name) when it cannot be read.
DBusInterfaceDescription installedModemManagerInterface(const QString& interfaceName);

#endif
