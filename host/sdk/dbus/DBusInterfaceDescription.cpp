/*
 * Converts between D-Bus introspection XML and interface descriptions. Parsing walks the XML as a
 * stream, gathers arguments into a member and members into an interface, and stores an interface
 * only when its end tag is reached. Writing goes the other way and leaves out methods and signals
 * the caller does not implement. The lookup of an installed ModemManager interface reads its XML
 * file and passes it through the same parser.
 */
#include "DBusInterfaceDescription.h"

#include <QFile>
#include <QXmlStreamReader>

namespace
{
// Joins the type codes of one direction in declaration order: for in "s", out "o", in "u", the in
// signature is "su" and the out signature "o".
QString signatureOf(const QList<DBusArgDescription>& args, bool out)
{
    QString signature;
    for (const DBusArgDescription& arg : args)
        if (arg.out == out)
            signature += arg.type;
    return signature;
}

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Signal arguments get no direction attribute, since a signal only carries data outwards; the
// parser marks them as out again when reading.
void writeMember(QString& xml, const char* element, const DBusMemberDescription& member, bool isSignal)
{
    xml += QStringLiteral("    <%1 name=\"%2\">\n").arg(QLatin1String(element), escaped(member.name));
    for (const DBusArgDescription& arg : member.args) {
        xml += QStringLiteral("      <arg name=\"%1\" type=\"%2\"").arg(escaped(arg.name), escaped(arg.type));
        if (!isSignal)
            xml += QStringLiteral(" direction=\"%1\"").arg(arg.out ? QStringLiteral("out") : QStringLiteral("in"));
        xml += QStringLiteral("/>\n");
    }
    xml += QStringLiteral("    </%1>\n").arg(QLatin1String(element));
}
}

QString DBusMemberDescription::inSignature() const
{
    return signatureOf(args, false);
}

QString DBusMemberDescription::outSignature() const
{
    return signatureOf(args, true);
}

// Returns a bare `<interface>` fragment, indented to sit inside a `<node>` that the caller
// supplies. The set filters methods and signals alike by name, while properties are written in
// full whether or not they appear in it.
QString DBusInterfaceDescription::toXml(const QSet<QString>& implementedMembers) const
{
    QString xml = QStringLiteral("  <interface name=\"%1\">\n").arg(escaped(name));
    for (const DBusMemberDescription& method : methods)
        if (implementedMembers.contains(method.name))
            writeMember(xml, "method", method, false);
    for (const DBusMemberDescription& signal : signalList)
        if (implementedMembers.contains(signal.name))
            writeMember(xml, "signal", signal, true);
    for (const DBusPropertyDescription& property : properties)
        xml += QStringLiteral("    <property name=\"%1\" type=\"%2\" access=\"%3\"/>\n")
                   .arg(escaped(property.name), escaped(property.type), escaped(property.access));
    xml += QStringLiteral("  </interface>\n");
    return xml;
}

// `error` may be null and is written only on failure.
DBusInterfaceDescriptions parseDBusIntrospection(const QByteArray& xml, QString* error)
{
    DBusInterfaceDescriptions interfaces;
    QXmlStreamReader reader(xml);
    // `interface` and `member` are scratch objects, reset at each start tag and copied into their
    // container at the end tag. Members below a nested node may still land in `interface`, but
    // that copy is never stored, because storing requires depth 1.
    DBusInterfaceDescription interface;
    DBusMemberDescription member;
    bool inSignal = false;
    int depth = 0; // of <node> elements: only the outermost node's interfaces count
    while (!reader.atEnd()) {
        reader.readNext();
        const QStringView element = reader.name();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.isStartElement()) {
            if (element == QLatin1String("node")) {
                ++depth;
            } else if (depth == 1 && element == QLatin1String("interface")) {
                interface = DBusInterfaceDescription();
                interface.name = attributes.value(QLatin1String("name")).toString();
            } else if (element == QLatin1String("method") || element == QLatin1String("signal")) {
                member = DBusMemberDescription();
                member.name = attributes.value(QLatin1String("name")).toString();
                inSignal = element == QLatin1String("signal");
            } else if (element == QLatin1String("arg")) {
                DBusArgDescription arg;
                arg.name = attributes.value(QLatin1String("name")).toString();
                arg.type = attributes.value(QLatin1String("type")).toString();
                // Signal arguments count as out whatever their attribute says; a method argument
                // without a direction counts as in.
                arg.out = inSignal || attributes.value(QLatin1String("direction")) == QLatin1String("out");
                member.args.append(arg);
            } else if (element == QLatin1String("property")) {
                DBusPropertyDescription property;
                property.name = attributes.value(QLatin1String("name")).toString();
                property.type = attributes.value(QLatin1String("type")).toString();
                property.access = attributes.value(QLatin1String("access")).toString();
                interface.properties.insert(property.name, property);
            }
        } else if (reader.isEndElement()) {
            if (element == QLatin1String("node"))
                --depth;
            else if (depth == 1 && element == QLatin1String("interface"))
                interfaces.insert(interface.name, interface);
            else if (element == QLatin1String("method"))
                interface.methods.insert(member.name, member);
            else if (element == QLatin1String("signal"))
                interface.signalList.insert(member.name, member);
        }
    }
    // Malformed XML discards even the interfaces already completed, so a caller never works with
    // part of a document.
    if (reader.hasError()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return interfaces;
}

// `MM_INTERFACES_DIR` must be a string literal, as it is joined to the file name pattern at
// compile time. An unopenable file, malformed XML and a file lacking the interface all give an
// empty description, with no error reported. The file is read anew on each call.
DBusInterfaceDescription installedModemManagerInterface(const QString& interfaceName)
{
    QFile file(QStringLiteral(MM_INTERFACES_DIR "/%1.xml").arg(interfaceName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseDBusIntrospection(file.readAll()).value(interfaceName);
}
