/*
 * Unwraps what QtDBus delivers until plain Qt values are left, so that the property readers can
 * compare types without knowing the bus's wrappers. plainValue() handles a single wrapper and
 * hands containers to plainArgument(), which walks them and calls plainValue() for their content;
 * the two recurse until nothing is wrapped.
 */
#include "MmDBusValues.h"

#include <ModemManager.h>

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>

namespace MmInternal
{
namespace
{
QVariant plainArgument(const QDBusArgument& argument);

QString keyText(const QVariant& key)
{
    const QVariant plain = plainValue(key);
    return plain.toString();
}

QVariant plainArgument(const QDBusArgument& argument)
{
    // A QDBusArgument is read as a stream: each read moves it on, and a container must be opened,
    // read to its end and closed before what follows it can be read.
    switch (argument.currentType()) {
    case QDBusArgument::BasicType:
        return plainValue(argument.asVariant());
    case QDBusArgument::VariantType: {
        QDBusVariant variant;
        argument >> variant;
        return plainValue(variant.variant());
    }
    case QDBusArgument::ArrayType: {
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list << plainArgument(argument);
        argument.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields << plainArgument(argument);
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            // The key has to be read before the value, in the order of the stream. QVariantMap has
            // text keys, so a numeric key 5 becomes "5".
            const QString key = keyText(argument.asVariant());
            map.insert(key, plainArgument(argument));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    default:
        return QVariant();
    }
}
}

// A value of another type, such as a number or a string, comes back as it is with its type kept,
// which the exact-type readers depend on.
QVariant plainValue(const QVariant& value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<QDBusArgument>())
        return plainArgument(value.value<QDBusArgument>());
    if (type == qMetaTypeId<QDBusVariant>())
        return plainValue(value.value<QDBusVariant>().variant());
    if (type == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    if (type == qMetaTypeId<QDBusSignature>())
        return value.value<QDBusSignature>().signature();
    return value;
}

QString dbusErrorText(const QDBusError& error)
{
    // A refusal can come from ModemManager itself or from the bus, under different error names.
    if (error.name() == QLatin1String(MM_CORE_ERROR_DBUS_PREFIX ".Unauthorized")
        || error.type() == QDBusError::AccessDenied)
        return QStringLiteral("not authorised to change the modem (%1: %2)").arg(error.name(), error.message());
    return QStringLiteral("%1: %2").arg(error.name(), error.message());
}

QVariantMap plainProperties(const QVariantMap& properties)
{
    QVariantMap plain;
    for (auto it = properties.begin(); it != properties.end(); ++it)
        plain.insert(it.key(), plainValue(it.value()));
    return plain;
}
}
