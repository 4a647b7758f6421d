// What the configuration reader reported while the checker read a file, for
// one card or for all of them together.
#ifndef CONFIG_CHECK_EVENTS_H
#define CONFIG_CHECK_EVENTS_H

#include "NetSettingConfigObserver.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

// One thing the reader reported, in the order it met it.
struct ConfigEvent
{
    enum Kind
    {
        Refused,
        ParseError,
        Group,
        Module,
        List,
        Item,
        Skipped
    } kind;
    ConfigPosition at;
    QString name;  // group, module, item or element name; the refusal or error text; a list's scope
    QString tag;   // list tag; the module's group; where an element was skipped
    QString value; // item value; module type
    NetSettingConfigObserver::ModuleFate fate = NetSettingConfigObserver::ModuleFate::Read;
    bool flag = false;   // item replaced an earlier one; group or element known
    bool known = true;   // item name known
    qint64 earlier = -1; // offset of the item this one replaced
    QString langId{};    // item label key
    qint64 listAt = -1;  // offset of the item's list
    QString scope{};     // the group of the item's list ("common", "device", "customize", or none)
};

// The file's structure as the first load met it: a refusal, parse errors,
// groups and every module, in order.
class ConfigStructureRecorder : public NetSettingConfigObserver
{
public:
    QVector<ConfigEvent> events;

    void refused(const QString& reason) override;
    void parseError(const ConfigPosition& at, const QString& message) override;
    void group(const ConfigPosition& at, QStringView name, bool known) override;
    void module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                ModuleFate fate) override;
    void list(const ConfigPosition&, QLatin1String, QStringView) override {}
    void item(const ConfigPosition&, QLatin1String, QStringView, QStringView, QStringView, bool) override {}
    void listEnd(const ConfigPosition&, QLatin1String, int) override {}
    void skipped(const ConfigPosition&, QStringView, QLatin1String, bool) override {}
};

// What the loads for every card told of each place in the file: each
// module with every fate it met, the lists read, their items once, the
// elements passed over.
class ConfigLoadsRecorder : public NetSettingConfigObserver
{
public:
    struct Module
    {
        ConfigEvent event;
        QSet<int> fates;
        bool readSingle = false;
        bool readMulti = false;
    };
    QMap<qint64, Module> modules;
    QVector<ConfigEvent> items;
    QMap<qint64, ConfigEvent> skippedElements, emptyLists;
    QSet<qint64> listsRead;

    // The next load is for a multi-mode card or not.
    void startLoad(bool multiMode);

    void refused(const QString&) override {}
    void parseError(const ConfigPosition&, const QString&) override { m_inSkippedElement = false; }
    void group(const ConfigPosition&, QStringView, bool) override { m_inSkippedElement = false; }
    void module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                ModuleFate fate) override;
    void list(const ConfigPosition& at, QLatin1String tag, QStringView scope) override;
    void item(const ConfigPosition& at, QLatin1String tag, QStringView name, QStringView value, QStringView langId,
              bool known) override;
    void listEnd(const ConfigPosition& at, QLatin1String tag, int items) override;
    void skipped(const ConfigPosition& at, QStringView element, QLatin1String where, bool known) override;

private:
    bool m_multiMode = false;
    bool m_inSkippedElement = false;
    // The list being read: a list another load read already is passed over.
    bool m_listKnown = false;
    bool m_listInterrupted = false;
    ConfigEvent m_list{ConfigEvent::List, {}, {}, {}, {}};
    QHash<QString, qint64> m_listItems;
};

// The modules one load met, for a card's view.
class ConfigModulesRecorder : public ConfigStructureRecorder
{
public:
    void refused(const QString&) override {}
    void parseError(const ConfigPosition&, const QString&) override {}
    void group(const ConfigPosition&, QStringView, bool) override {}
};

#endif
