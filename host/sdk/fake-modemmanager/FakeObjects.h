// The objects the fake service exports for a snapshot of the simulated
// card: the modem with its 3GPP or CDMA interface, its SIM and its bearers,
// with every property the service's interface files name. Pure functions
// of the card's state keys; the service applies a test's overrides to what
// they give.
#ifndef FAKE_OBJECTS_H
#define FAKE_OBJECTS_H

#include "ModemManagerDBusTypes.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace FakeObjects
{
// path -> interface -> properties of the card plugged in as modem number
// `modemIndex`; `searching` while a registration is under way.
QMap<QString, MmInterfaceProperties> cardObjects(const QVariantMap& card, int modemIndex, bool searching);

QVariant objectPath(const QString& path);
QVariant objectPaths(const QStringList& paths);
}

#endif
