/*
 * Finds label texts and untranslated keys by switching the host's translation to each of two
 * languages in turn and asking it for every key not yet held. The answers stay in one process-wide
 * object; text() and languagesWithout() read from it and fetch a key that was not prepared. The
 * language found at the start of a round is set again at its end.
 */
#include "ConfigLabels.h"

#include "Change.h"

namespace
{
const char* const kContext = "NetSettingPlugin";
// A catalogue whose files each misspell a key of their own would grow the
// answers without end: past this many they start again.
const int kMostAnswers = 4096;

const QStringList& languages()
{
    static const QStringList names{QStringLiteral("en"), QStringLiteral("zh_CN")};
    return names;
}
}

ConfigLabels& ConfigLabels::instance()
{
    static ConfigLabels labels;
    return labels;
}

void ConfigLabels::prepare(const QSet<QString>& keys)
{
    QStringList unknown;
    for (const QString& key : keys)
        if (!key.isEmpty() && !m_answers.contains(key))
            unknown << key;
    // The first call goes on even without new keys, since the loop below also settles which
    // languages have files.
    if (unknown.isEmpty() && m_languagesChecked)
        return;
    // Clearing also drops held answers to other keys of this call; answer() asks for those again
    // when they are wanted.
    if (m_answers.size() + unknown.size() > kMostAnswers)
        m_answers.clear();
    const QString current = Change::Language();
    for (const QString& language : languages()) {
        Change::SetLanguage(language);
        // A key of the page's own tells whether this language's files are there.
        if (!m_languagesChecked
            && Change::tr(QStringLiteral("IDS_NET_SELECT"), kContext) != QLatin1String("IDS_NET_SELECT"))
            m_languagesFound << language;
        const bool found = m_languagesFound.contains(language);
        for (const QString& key : qAsConst(unknown)) {
            const QString text = Change::tr(key, kContext);
            Answer& answer = m_answers[key];
            // Without the language's files every text would equal its key, so only a language that
            // was found can miss one.
            if (found && text == key)
                answer.missing << language;
            if (language == current)
                answer.text = text;
        }
    }
    m_languagesChecked = true;
    Change::SetLanguage(current);
}

const ConfigLabels::Answer& ConfigLabels::answer(const QString& key)
{
    if (!m_languagesChecked || !m_answers.contains(key))
        prepare({key});
    return m_answers[key];
}

QStringList ConfigLabels::languagesWithout(const QString& key)
{
    return key.isEmpty() ? QStringList() : answer(key).missing;
}

QString ConfigLabels::text(const QString& key)
{
    return key.isEmpty() ? key : answer(key).text;
}
