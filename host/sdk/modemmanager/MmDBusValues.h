// Values received from the bus as plain Qt values, and error answers as
// log text.
#ifndef MM_DBUS_VALUES_H
#define MM_DBUS_VALUES_H

#include <QString>
#include <QVariant>
#include <QVariantMap>

class QDBusError;

namespace MmInternal
{
// Turns a value received from the bus into plain Qt values: arrays into
// QVariantList, structures into QVariantList, dictionaries into QVariantMap,
// object paths and signatures into QString, variants into their content.
QVariant plainValue(const QVariant& value);
QVariantMap plainProperties(const QVariantMap& properties);
// An error answer for the log; a refused authorisation says so.
QString dbusErrorText(const QDBusError& error);
}

#endif
