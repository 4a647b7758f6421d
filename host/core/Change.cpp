// Translation of text keys. Every compiled language file "*_<lang>.qm" in
// the translations folders is loaded: first those beside the plugins, then
// those beside this library, then those beside the executable. The first
// file that knows a key wins.
#include "Change.h"

#include "CommonUtils.h"
#include "CoreLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTranslator>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
// The first entry is the fallback when neither the environment nor the settings name a listed
// language. Each name is also the file suffix, so zh_CN loads "*_zh_CN.qm".
const QStringList kLanguages = {QStringLiteral("en"), QStringLiteral("zh_CN")};

QString initialLanguage()
{
    // The environment outranks the stored setting, but an unlisted value counts as unset: with
    // "de" here and "zh_CN" stored, the result is zh_CN.
    QString language = qEnvironmentVariable("CONNMGR_LANG");
    if (!kLanguages.contains(language))
        language = CommonUtils::GetSettings(QStringLiteral("LANGUAGE"), QStringLiteral("current"));
    return kLanguages.contains(language) ? language : kLanguages.first();
}

QString libraryFolder()
{
    // The address of a function in this library lets dladdr name the file the code was loaded
    // from, which needs no application object.
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&initialLanguage), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// The translations folders in the order of precedence, without duplicates.
QStringList translationFolders()
{
    QStringList bases = {CommonUtils::GetPluginLibraryPath(), libraryFolder()};
    if (QCoreApplication::instance())
        bases.append(QCoreApplication::applicationDirPath());
    QStringList folders;
    for (const QString& base : bases) {
        if (base.isEmpty())
            continue;
        // The canonical path is empty for a missing folder and resolves symbolic links, so absent
        // folders drop out and one folder reached by two paths is searched once.
        const QString folder = QFileInfo(base + QStringLiteral("/translations")).canonicalFilePath();
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}

class Translations
{
public:
    QString translate(const QString& key, const char* context)
    {
        QMutexLocker lock(&m_mutex);
        const auto& translators = loaded();
        const QByteArray source = key.toUtf8();
        for (const auto& translator : translators) {
            const QString text = translator->translate(context, source.constData());
            if (!text.isEmpty())
                return text;
        }
        return key;
    }

    bool setLanguage(const QString& language)
    {
        if (!kLanguages.contains(language))
            return false;
        QMutexLocker lock(&m_mutex);
        // Only the name changes here; the next translate() sees that it differs from
        // m_loadedLanguage and loads the files.
        m_language = language;
        return true;
    }

    QString language()
    {
        QMutexLocker lock(&m_mutex);
        ensureLanguage();
        return m_language;
    }

private:
    // Call with m_mutex held. An empty m_language means not chosen yet, so a language set earlier
    // is kept.
    void ensureLanguage()
    {
        if (m_language.isEmpty())
            m_language = initialLanguage();
    }

    using Translators = std::vector<std::unique_ptr<QTranslator>>;
    struct Loaded
    {
        QStringList folders;
        Translators translators;
    };

    // The files of the current language, loaded once per language: a switch
    // back to a language loads nothing again. Folders can change at run time
    // (the plugin path is an environment variable), so each set is kept with
    // the folders it was loaded from.
    const Translators& loaded()
    {
        ensureLanguage();
        const QStringList folders = translationFolders();
        Loaded& set = m_loaded[m_language];
        if (set.folders == folders)
            return set.translators;
        set.translators.clear();
        const QString suffix = QLatin1Char('_') + m_language + QStringLiteral(".qm");
        for (const QString& folder : folders) {
            const QStringList files = QDir(folder).entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name);
            for (const QString& file : files) {
                auto translator = std::make_unique<QTranslator>();
                if (translator->load(folder + QLatin1Char('/') + file))
                    set.translators.push_back(std::move(translator));
                else
                    qCWarning(lcCore, "Change: cannot load %s/%s", qPrintable(folder), qPrintable(file));
            }
        }
        set.folders = folders;
        return set.translators;
    }

    QMutex m_mutex;
    QString m_language;
    std::map<QString, Loaded> m_loaded;
};

Translations& translations()
{
    static Translations state;
    return state;
}
}

QString Change::tr(const QString& key, const char* context)
{
    return translations().translate(key, context);
}

bool Change::SetLanguage(const QString& language)
{
    return translations().setLanguage(language);
}

QString Change::Language()
{
    return translations().language();
}
