// The names NetSettingConfig.xml is written in: what the configuration
// reader acts on, and what it counts as unknown when it meets anything else.
#ifndef NETSETTING_CONFIG_VOCABULARY_H
#define NETSETTING_CONFIG_VOCABULARY_H

#include "NetSettingCardCodes.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>

namespace NetSettingConfigVocabulary
{
// Whether `name`, read from the file, is `expected`. The reader compares
// every tag it meets with several names, most of which differ in length or
// in their first characters: the comparison stays inline.
inline bool sameName(QStringView name, QLatin1String expected)
{
    if (name.size() != expected.size())
        return false;
    const char* const characters = expected.data();
    for (int i = 0; i < expected.size(); ++i) {
        if (name[i].unicode() != static_cast<uchar>(characters[i]))
            return false;
    }
    return true;
}

// Values of the "name" attribute of a group.
inline const QStringList& groupNames()
{
    static const QStringList names{QStringLiteral("common"), QStringLiteral("device"), QStringLiteral("customize")};
    return names;
}

// Names of the common modules and types of the device modules.
inline const QStringList& cardKinds()
{
    static const QStringList names{QStringLiteral("WCDMA"), QStringLiteral("CDMA"), QStringLiteral("TD-SCDMA")};
    return names;
}

// Lists of "item" entries with a value and a label, keyed by free names.
inline const QStringList& itemLists()
{
    static const QStringList names{QStringLiteral("band"), QStringLiteral("lteband"), QStringLiteral("order"),
                                   QStringLiteral("lteorder"), QStringLiteral("netselect")};
    return names;
}

// Lists of named decimal values; the names the page looks up are fixed.
inline const QStringList& integerLists()
{
    static const QStringList names{QStringLiteral("visible"), QStringLiteral("function"), QStringLiteral("netsearch")};
    return names;
}

// Every element name of the file; the root's name is not examined.
inline const QStringList& elements()
{
    static const QStringList names = QStringList{QStringLiteral("NetSettingConfig"), QStringLiteral("group"),
                                                 QStringLiteral("module"), QStringLiteral("item")}
                                     + itemLists() + integerLists();
    return names;
}

// Whether `name` is one of elements(). The reader asks for every element it
// passes over, so lengths and first characters are compared before the rest.
inline bool isElement(QStringView name)
{
    const QStringList& names = elements();
    return std::any_of(names.begin(), names.end(), [name](const QString& element) {
        return element.size() == name.size() && (name.isEmpty() || element.front() == name.front())
               && QStringView(element) == name;
    });
}

// The item names the page looks up in an integer list (none for any other tag).
template <typename Name>
const QStringList& integerItems(const Name& list)
{
    static const QStringList visible{QStringLiteral("NetType"),
                                     QStringLiteral("NetSearch"),
                                     QStringLiteral("NetSelect"),
                                     QStringLiteral("BandVisible"),
                                     QStringLiteral("ShowDualModeNetType"),
                                     QStringLiteral("ShowDualModeNetSearch"),
                                     QStringLiteral("ShowDualModeNetSelect")};
    static const QStringList function{QLatin1String(CardCodes::kSwitchSeparate), QLatin1String(CardCodes::kSwitchCops4),
                                      QLatin1String(CardCodes::kSwitchPnn)};
    static const QStringList netsearch{QLatin1String(CardCodes::kRegFailItem)};
    static const QStringList none;
    if (list == QLatin1String("visible"))
        return visible;
    if (list == QLatin1String("function"))
        return function;
    if (list == QLatin1String("netsearch"))
        return netsearch;
    return none;
}
}

#endif
