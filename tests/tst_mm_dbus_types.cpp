// The proxies generated from the modem service's annotated interface files
// marshal exactly the D-Bus types the installed files declare: every
// property, every method's arguments and results, every signal.
#include "DBusInterfaceDescription.h"
#include "MmBearerProxy.h"
#include "MmManagerProxy.h"
#include "MmModem3gppProxy.h"
#include "MmModemCdmaProxy.h"
#include "MmModemProxy.h"
#include "MmSimProxy.h"
#include "ModemManagerDBusTypes.h"

#include <QDBusMetaType>
#include <QMetaMethod>
#include <QTest>

// Holds the static meta-objects of six proxy classes against the installed interface descriptions,
// without calling a service. Types on both sides are reduced to D-Bus signature strings, so a test
// is a plain string comparison. Small helpers turn type ids, reply type names and parameter lists
// into those strings, and one data row per proxy feeds the comparing test. The custom types have
// to be registered before a signature is asked for. The comparison runs from the description to
// the proxy, so an extra member in a proxy goes unnoticed.
Q_DECLARE_METATYPE(const QMetaObject*)

namespace
{
QString signatureOfType(int typeId)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    const char* signature = QDBusMetaType::typeToSignature(QMetaType(typeId));
#else
    const char* signature = QDBusMetaType::typeToSignature(typeId);
#endif
    // QtDBus gives a null pointer for a type it cannot marshal. The marker text then shows up in
    // the failed comparison.
    return signature ? QString::fromLatin1(signature) : QStringLiteral("<unmarshallable>");
}

QString signatureOfTypeName(const QByteArray& name)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Trimming matters because splitting "A, B" at the comma leaves " B", and a name with a
    // leading space would not be found.
    return signatureOfType(QMetaType::fromName(name.trimmed()).id());
#else
    return signatureOfType(QMetaType::type(name.trimmed()));
#endif
}

// "QDBusPendingReply<A, B>" -> signature of A then B; "QDBusPendingReply<>" -> "".
QString replySignature(const QByteArray& typeName)
{
    const int open = typeName.indexOf('<');
    const int close = typeName.lastIndexOf('>');
    // A type name without angle brackets, such as "void", gives -1 for both positions. The
    // returned marker carries the name into the failure message.
    if (open < 0 || close < open)
        return QStringLiteral("<not a reply: %1>").arg(QString::fromLatin1(typeName));
    const QByteArray inner = typeName.mid(open + 1, close - open - 1).trimmed();
    QString signature;
    // Splitting an empty array still yields one empty element, which would be looked up as a type.
    // A reply without results has to return here.
    if (inner.isEmpty())
        return signature;
    // Template arguments of the generated replies hold no nested commas:
    // every composite type is a typedef.
    for (const QByteArray& argument : inner.split(','))
        signature += signatureOfTypeName(argument);
    return signature;
}

QMetaMethod findMethod(const QMetaObject* meta, const QString& name, QMetaMethod::MethodType type)
{
    // Starting at the offset leaves out members inherited from the base classes. The first match
    // wins, and no match gives an invalid method that callers check for.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The asynchronous form: the overloads with output references
        // return QDBusReply.
        if (method.methodType() == type && QString::fromLatin1(method.name()) == name
            && (type == QMetaMethod::Signal || QByteArray(method.typeName()).startsWith("QDBusPendingReply")))
            return method;
    }
    return {};
}

QString parameterSignature(const QMetaMethod& method)
{
    QString signature;
    for (int i = 0; i < method.parameterCount(); ++i)
        signature += signatureOfType(method.parameterType(i));
    return signature;
}
}

class TestMmDBusTypes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerModemManagerDBusTypes(); }

    void proxiesMatchInstalledFiles_data()
    {
        QTest::addColumn<const QMetaObject*>("meta");
        QTest::addColumn<QString>("interfaceName");
        QTest::newRow("manager") << &MmManagerProxy::staticMetaObject << MmManagerProxy::staticInterfaceName();
        QTest::newRow("modem") << &MmModemProxy::staticMetaObject << MmModemProxy::staticInterfaceName();
        QTest::newRow("3gpp") << &MmModem3gppProxy::staticMetaObject << MmModem3gppProxy::staticInterfaceName();
        QTest::newRow("cdma") << &MmModemCdmaProxy::staticMetaObject << MmModemCdmaProxy::staticInterfaceName();
        QTest::newRow("sim") << &MmSimProxy::staticMetaObject << MmSimProxy::staticInterfaceName();
        QTest::newRow("bearer") << &MmBearerProxy::staticMetaObject << MmBearerProxy::staticInterfaceName();
    }

    void proxiesMatchInstalledFiles()
    {
        QFETCH(const QMetaObject*, meta);
        QFETCH(QString, interfaceName);
        const DBusInterfaceDescription installed = installedModemManagerInterface(interfaceName);
        // With an empty description the loops below would have nothing to compare and the test
        // would pass, so name and content are checked first.
        QCOMPARE(installed.name, interfaceName);
        QVERIFY(!installed.properties.isEmpty() || !installed.methods.isEmpty());

        for (const DBusPropertyDescription& property : installed.properties) {
            const int index = meta->indexOfProperty(property.name.toLatin1().constData());
            QVERIFY2(index >= 0, qPrintable(property.name));
            // The member's name is added to both sides so that a mismatch tells which member
            // failed, for example "s State" against "i State".
            QCOMPARE(signatureOfType(meta->property(index).userType()) + " " + property.name,
                     property.type + " " + property.name);
        }
        for (const DBusMemberDescription& method : installed.methods) {
            const QMetaMethod proxyMethod = findMethod(meta, method.name, QMetaMethod::Slot);
            QVERIFY2(proxyMethod.isValid(), qPrintable(method.name));
            QCOMPARE(parameterSignature(proxyMethod) + " " + method.name, method.inSignature() + " " + method.name);
            QCOMPARE(replySignature(proxyMethod.typeName()) + " " + method.name,
                     method.outSignature() + " " + method.name);
        }
        // A signal's arguments are parameters in the proxy but outgoing values in the description,
        // hence outSignature() here.
        for (const DBusMemberDescription& signal : installed.signalList) {
            const QMetaMethod proxySignal = findMethod(meta, signal.name, QMetaMethod::Signal);
            QVERIFY2(proxySignal.isValid(), qPrintable(signal.name));
            QCOMPARE(parameterSignature(proxySignal) + " " + signal.name, signal.outSignature() + " " + signal.name);
        }
    }

    // The object manager's answers and signals have no interface file of
    // the service; their Qt types must still marshal to the standard form.
    void objectManagerTypes()
    {
        // The inner map takes property names to variants and the outer one takes interface names
        // to such maps; the next check adds object paths around that.
        QCOMPARE(signatureOfType(qMetaTypeId<MmInterfaceProperties>()), QStringLiteral("a{sa{sv}}"));
        QCOMPARE(signatureOfType(qMetaTypeId<MmManagedObjects>()), QStringLiteral("a{oa{sa{sv}}}"));
    }
};

QTEST_GUILESS_MAIN(TestMmDBusTypes)
#include "tst_mm_dbus_types.moc"
