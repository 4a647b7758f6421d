// Checks a NetSettingConfig.xml with the plugin's own configuration reader:
// the reader reads the file for every kind of card the file can serve and
// tells what it decided, so each finding is something the page will do.
// The file is parsed once; every further card walks what that parse met.
#ifndef CONFIG_CHECKER_H
#define CONFIG_CHECKER_H

#include "ConfigCheckEvents.h"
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
    // The file at `path`.
    explicit ConfigChecker(const QString& path);
    // Content read elsewhere (standard input), reported under `name`.
    ConfigChecker(const QString& name, const QByteArray& content);

    // Everything wrong with the file, for any card, in file order.
    QList<ConfigFinding> check();
    // What `card` gets from the file; what concerns this card alone (a
    // device or customize name no module has) is added to `findings`.
    QJsonObject cardView(const ConfigCard& card, QList<ConfigFinding>* findings);

    // "FILE:LINE:COLUMN: error|warning: text".
    static QString format(const QString& file, const ConfigFinding& finding);

private:
    // What a card's view says of its modules.
    struct CardModules
    {
        QJsonArray read, notRead;
        bool customizeRead = false;
    };
    // Loads the file for `card` into a fresh reader, which stays for the
    // caller to ask until the next load.
    NetSettingConfigParse* load(const ConfigCard& card, NetSettingConfigObserver* observer,
                                ConfigLoadScope scope = ConfigLoadScope::Whole);
    void takeText();
    static QVector<ConfigCard> cardsFor(const QVector<ConfigEvent>& structure);
    void reportStructure(const QVector<ConfigEvent>& structure);
    void reportModules(const ConfigLoadsRecorder& loads);
    void reportLists(const ConfigLoadsRecorder& loads);
    void reportItem(const ConfigEvent& item, const QSet<QString>& listNames, const ConfigEvent& first);
    CardModules modulesFor(const ConfigCard& card, const QVector<ConfigEvent>& events,
                           QList<ConfigFinding>* findings) const;
    void report(const ConfigPosition& at, bool error, const QString& text);
    ConfigPosition startOf(const ConfigPosition& at) const;

    NetSettingConfigDocument m_document;
    bool m_textTaken = false;
    QList<ConfigFinding> m_findings;
    QString m_text;
    QVector<qint64> m_lineStarts;
};

#endif
