// Checks a NetSettingConfig.xml with the plugin's own configuration reader:
// the reader is run for every kind of card the file can serve and tells
// what it decided, so each finding is something the page will do.
#ifndef CONFIG_CHECKER_H
#define CONFIG_CHECKER_H

#include "NetSettingConfigParse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVector>

struct ConfigFinding
{
    qint64 line = 1;
    qint64 column = 1;
    bool error = false;
    QString text;
};

class ConfigChecker
{
public:
    explicit ConfigChecker(const QString& path);

    // Everything wrong with the file, for any card, in file order.
    QList<ConfigFinding> check();
    // What `card` gets from the file; what concerns this card alone (a
    // device or customize name no module has) is added to `findings`.
    QJsonObject cardView(const ConfigCard& card, QList<ConfigFinding>* findings);

    // "FILE:LINE:COLUMN: error|warning: text".
    static QString format(const QString& file, const ConfigFinding& finding);
    // The closest of `candidates` to `name`, or empty when none is close.
    static QString nearest(const QString& name, const QStringList& candidates);

private:
    struct Run;
    struct Seen;
    // What a card's view says of its modules.
    struct CardModules
    {
        QJsonArray read, notRead;
        bool customizeRead = false;
    };
    Run load(const ConfigCard& card);
    static QVector<ConfigCard> cardsFor(const Run& first);
    Seen readForEveryCard(const QVector<ConfigCard>& cards);
    void reportStructure(const Run& first);
    void reportModules(const Seen& seen);
    void reportLists(const Seen& seen);
    CardModules modulesFor(const ConfigCard& card, const Run& run, QList<ConfigFinding>* findings) const;
    void report(const ConfigPosition& at, bool error, const QString& text);
    ConfigPosition startOf(const ConfigPosition& at) const;

    QList<ConfigFinding> m_findings;

    QString m_path;
    QString m_text;
    QVector<qint64> m_lineStarts;
};

#endif
