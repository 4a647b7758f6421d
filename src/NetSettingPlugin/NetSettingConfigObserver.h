// What the configuration reader decides about each part of a file, told as
// it reads. The plugin reads without an observer; the configuration checker
// attaches one, so that what it reports is what the page will get. Texts
// are handed over as views, valid during the call: an observer copies what
// it keeps, and the reader builds no string for one.
#ifndef NETSETTING_CONFIG_OBSERVER_H
#define NETSETTING_CONFIG_OBSERVER_H

#include <QLatin1String>
#include <QString>
#include <QStringView>

// Where the reader stood: line and column after the token just read, and
// the offset in characters of that place.
struct ConfigPosition
{
    qint64 line = 0;
    qint64 column = 0;
    qint64 offset = 0;
};

class NetSettingConfigObserver
{
public:
    enum class ModuleFate
    {
        Read,       // read for this card
        NotForCard, // names another card kind, device or customisation
        GroupDone,  // matches, but an earlier module already ended the group for this card
        UnknownKind // a common module of no known card kind, or a device module of no known type
    };

    virtual ~NetSettingConfigObserver() = default;

    // The file was not parsed at all (missing, unreadable, too large).
    virtual void refused(const QString& reason) = 0;
    virtual void parseError(const ConfigPosition& at, const QString& message) = 0;
    // Every "group" start element; `known` is false when its name selects no section.
    virtual void group(const ConfigPosition& at, QStringView name, bool known) = 0;
    // Every "module" start element a section reader meets.
    virtual void module(const ConfigPosition& at, QLatin1String group, QStringView name, QStringView type,
                        ModuleFate fate) = 0;
    // A list that empties its table and fills it, at its start element;
    // `scope` is the module's section (empty for the lists that keep no level).
    virtual void list(const ConfigPosition& at, QLatin1String tag, QStringView scope) = 0;
    // An item stored in the list's table; `langId` is the text key of its
    // label (empty in the lists of switches). `known`: the name is one the
    // page looks up (or the list's names are free).
    virtual void item(const ConfigPosition& at, QLatin1String tag, QStringView name, QStringView value,
                      QStringView langId, bool known) = 0;
    virtual void listEnd(const ConfigPosition& at, QLatin1String tag, int items) = 0;
    // A start element the reader passed over inside `where` (a module kind or
    // a list); `known` tells whether its name belongs to the vocabulary.
    virtual void skipped(const ConfigPosition& at, QStringView element, QLatin1String where, bool known) = 0;
};

#endif
