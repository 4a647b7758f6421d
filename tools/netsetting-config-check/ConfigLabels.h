// The label texts the page shows for the text keys of a customisation file,
// asked of the host's translation once per key and language in a process:
// the files of a catalogue name the same few keys over and over.
#ifndef CONFIG_LABELS_H
#define CONFIG_LABELS_H

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class ConfigLabels
{
public:
    static ConfigLabels& instance();

    // Makes the answers for `keys` ready, each language switched to once
    // for all the keys not asked before.
    void prepare(const QSet<QString>& keys);
    // The languages whose files were found but do not know `key`: the page
    // shows the key itself there.
    QStringList languagesWithout(const QString& key);
    // The label of `key` in the current language.
    QString text(const QString& key);

private:
    struct Answer
    {
        QString text;
        QStringList missing;
    };
    const Answer& answer(const QString& key);

    QHash<QString, Answer> m_answers;
    QStringList m_languagesFound;
    bool m_languagesChecked = false;
};

#endif
