// The text form of a card's view (ConfigChecker::cardView), as the checker
// prints it.
#ifndef CONFIG_CARD_TEXT_H
#define CONFIG_CARD_TEXT_H

#include <QJsonObject>
#include <QTextStream>

void printCardView(QTextStream& out, const QJsonObject& view);

#endif
