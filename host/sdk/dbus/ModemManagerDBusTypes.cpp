/*
 * Teaches QtDBus to marshal the service's structures and makes their values comparable. Each pair
 * of stream operators writes and reads one structure field by field, and
 * registerModemManagerDBusTypes() ties those operators to the types, so it has to run before a
 * value is sent or received. A new structure needs both operators, its registration here and, for
 * Qt 5, an entry in the comparator list.
 */
#include "ModemManagerDBusTypes.h"

#include <QDBusMetaType>
#include <mutex>

// Each structure is marshalled as its members, in order.
QDBusArgument& operator<<(QDBusArgument& argument, const MmModes& value)
{
    // Without the structure brackets the two fields would go out as separate values, uu, where the
    // interface declares the single structure (uu).
    argument.beginStructure();
    argument << value.allowed << value.preferred;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmModes& value)
{
    argument.beginStructure();
    // Fields are read by position, not by name, so this order must stay the same as in the writing
    // operator. Swapping two uint fields on one side would still match the signature and exchange
    // the values unnoticed.
    argument >> value.allowed >> value.preferred;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MmSignalQuality& value)
{
    argument.beginStructure();
    argument << value.quality << value.recent;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmSignalQuality& value)
{
    argument.beginStructure();
    argument >> value.quality >> value.recent;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MmNamedUint& value)
{
    argument.beginStructure();
    // Name first gives (su); MmUintString below writes its number first and gives (us).
    argument << value.name << value.value;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmNamedUint& value)
{
    argument.beginStructure();
    argument >> value.name >> value.value;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MmUintString& value)
{
    argument.beginStructure();
    argument << value.value << value.text;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmUintString& value)
{
    argument.beginStructure();
    argument >> value.value >> value.text;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MmStringPair& value)
{
    argument.beginStructure();
    argument << value.first << value.second;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmStringPair& value)
{
    argument.beginStructure();
    argument >> value.first >> value.second;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const MmPco& value)
{
    argument.beginStructure();
    // A QByteArray is marshalled as an array of bytes, which completes the signature (ubay).
    argument << value.sessionId << value.complete << value.data;
    argument.endStructure();
    return argument;
}
const QDBusArgument& operator>>(const QDBusArgument& argument, MmPco& value)
{
    argument.beginStructure();
    argument >> value.sessionId >> value.complete >> value.data;
    argument.endStructure();
    return argument;
}

namespace
{
// The library and a test linking these types each register them once: the
// second registration keeps the first's comparison instead of warning. Qt 6
// compares a QVariant's value through its operator== by itself.
template <typename T>
void registerEquals()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 5 compares a custom type inside a QVariant by its members only if a comparator is
    // registered. Without one, two equal structures held in different variants count as different.
    if (!QMetaType::hasRegisteredComparators<T>())
        QMetaType::registerEqualsComparator<T>();
#endif
}
}

void registerModemManagerDBusTypes()
{
    // Later callers return at once, and callers that arrive during the first run wait until it has
    // finished.
    static std::once_flag once;
    std::call_once(once, [] {
        // QtDBus needs each container registered as well as its element: MmModes alone does not
        // cover a property of type a(uu).
        qDBusRegisterMetaType<MmModes>();
        qDBusRegisterMetaType<MmModesList>();
        qDBusRegisterMetaType<MmSignalQuality>();
        qDBusRegisterMetaType<MmNamedUint>();
        qDBusRegisterMetaType<MmNamedUintList>();
        qDBusRegisterMetaType<MmUintString>();
        qDBusRegisterMetaType<MmStringPair>();
        qDBusRegisterMetaType<MmPco>();
        qDBusRegisterMetaType<MmPcoList>();
        qDBusRegisterMetaType<MmUintList>();
        qDBusRegisterMetaType<MmUintMap>();
        qDBusRegisterMetaType<MmVariantMapList>();
        qDBusRegisterMetaType<MmInterfaceProperties>();
        qDBusRegisterMetaType<MmManagedObjects>();
        // The generated proxies name the typedefs in their signals and
        // slots, which Qt resolves by name at run time.
        qRegisterMetaType<MmModesList>("MmModesList");
        qRegisterMetaType<MmNamedUintList>("MmNamedUintList");
        qRegisterMetaType<MmPcoList>("MmPcoList");
        qRegisterMetaType<MmUintList>("MmUintList");
        qRegisterMetaType<MmUintMap>("MmUintMap");
        qRegisterMetaType<MmVariantMapList>("MmVariantMapList");
        qRegisterMetaType<MmInterfaceProperties>("MmInterfaceProperties");
        qRegisterMetaType<MmManagedObjects>("MmManagedObjects");
        // Lists and maps need their own comparator too, since a property value is compared as the
        // whole container.
        registerEquals<MmModes>();
        registerEquals<MmModesList>();
        registerEquals<MmSignalQuality>();
        registerEquals<MmNamedUint>();
        registerEquals<MmNamedUintList>();
        registerEquals<MmUintString>();
        registerEquals<MmStringPair>();
        registerEquals<MmPco>();
        registerEquals<MmPcoList>();
        registerEquals<MmUintList>();
        registerEquals<MmUintMap>();
        // QtDBus already knows how to marshal this list, so only the comparison is added.
        registerEquals<QList<QDBusObjectPath>>();
    });
}
