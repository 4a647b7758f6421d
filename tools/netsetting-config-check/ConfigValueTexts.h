// What the page makes of the names and values of a customisation file, in
// the words of the checker's warnings. Each problem is "what is wrong: what
// the page does with it".
#ifndef CONFIG_VALUE_TEXTS_H
#define CONFIG_VALUE_TEXTS_H

#include "ConfigCheckEvents.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace ConfigValueTexts
{
QString quoted(const QString& text);
// The closest of `candidates` to `name`, or empty when none is close.
QString nearest(const QString& name, const QStringList& candidates);
QString didYouMean(const QString& name, const QStringList& candidates);
// "band table", "page list", ... for a list tag.
QString tableName(const QString& tag);

// The order code an item of an "order" list stands for, read as the page
// reads it, or empty when the page would write none.
QString syscfgOrderCode(const QString& value);

// What is wrong with the value of `item`, a known name of its list, or
// empty. `first` is the item its list's table offers first.
QString valueProblem(const ConfigEvent& item, const ConfigEvent& first);
// An item name the page never looks up, the name meant, and what its
// absence does when the list (of names `listNames`) lacks that name.
QString unknownItemText(const ConfigEvent& item, const QSet<QString>& listNames);
// An element the reader passed over.
QString skippedText(const ConfigEvent& element);
}

#endif
