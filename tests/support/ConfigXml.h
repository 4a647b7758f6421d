// Builds the plugin's configuration file (NetSettingConfig.xml) for tests,
// piece by piece:
//
//     ConfigXml::document(ConfigXml::group("common",
//         ConfigXml::module("WCDMA", ConfigXml::switches("visible", {{"NetType", "1"}})
//                                        + ConfigXml::list("band", {{"All", "3fffffff", "IDS_ALL"}}))))
//
// Hand-written XML stays only where the test is about the text itself
// (declarations, entities, broken markup).
#ifndef CONFIG_XML_H
#define CONFIG_XML_H

#include <QList>
#include <QPair>
#include <QString>

namespace ConfigXml
{
// One entry of a list such as "band", "order" or "netselect".
struct Item
{
    QString name;
    QString value;
    QString langid;
};

// The named switches of "visible", "function" or "netsearch": name, value.
using Switches = QList<QPair<QString, QString>>;

inline QString document(const QString& groups)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n<NetSettingConfig>\n") + groups
           + QStringLiteral("</NetSettingConfig>\n");
}

// `name` is "common", "device" or "customize".
inline QString group(const QString& name, const QString& modules)
{
    return QStringLiteral("<group name=\"%1\">%2</group>\n").arg(name, modules);
}

// A module whose attributes are written as given, e.g.
// `name="KV-W210" type="LTE"` for a device module.
inline QString moduleWith(const QString& attributes, const QString& content)
{
    return QStringLiteral("<module %1>%2</module>").arg(attributes, content);
}

// A module of the common group: `kind` is "WCDMA", "TD-SCDMA" or "CDMA".
inline QString module(const QString& kind, const QString& content)
{
    return moduleWith(QStringLiteral("name=\"%1\"").arg(kind.toHtmlEscaped()), content);
}

inline QString list(const QString& tag, const QList<Item>& items)
{
    QString xml = QStringLiteral("<%1>").arg(tag);
    for (const Item& item : items) {
        xml += QStringLiteral("<item name=\"%1\" value=\"%2\" langid=\"%3\"/>")
                   .arg(item.name.toHtmlEscaped(), item.value.toHtmlEscaped(), item.langid.toHtmlEscaped());
    }
    return xml + QStringLiteral("</%1>").arg(tag);
}

inline QString switches(const QString& tag, const Switches& entries)
{
    QString xml = QStringLiteral("<%1>").arg(tag);
    for (const auto& entry : entries)
        xml += QStringLiteral("<item name=\"%1\" value=\"%2\"/>")
                   .arg(entry.first.toHtmlEscaped(), entry.second.toHtmlEscaped());
    return xml + QStringLiteral("</%1>").arg(tag);
}

// The most common shape: one document with one module of the common group.
inline QString commonModule(const QString& kind, const QString& content)
{
    return document(group(QStringLiteral("common"), module(kind, content)));
}
}

#endif
