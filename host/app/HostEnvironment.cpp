/*
 * Fills an empty settings store with demo values, and builds a temporary plugin folder round a
 * customisation file the user chose. prepare() resolves its paths against the current plugin base
 * folder and redirects CONNMGR_PLUGIN_PATH only once the folder is complete; the destructor puts
 * the variable back. While a prepared folder lives, a Qt message handler replaces the path of the
 * copy in log lines. The handler and the folders share one list of name pairs: its first entry
 * installs the handler, its last removal takes it down.
 */
#include "HostEnvironment.h"

#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPair>
#include <QVector>

#include <cstdio>

namespace
{
struct DemoSetting
{
    const char* section;
    const char* key;
    const char* value;
};

const DemoSetting kDemoSettings[] = {
    {"ROAMINGCHECK", "enable", "1"},      // offer the roaming check box
    {"AUTODIALONSTART", "checkbox", "1"}, // offer the auto-dial box
    {"IMSIROAM", "enable", "true"},       {"AUTODIALONSTART", "enable", "false"}, {"PLMNDISPLAY", "COPS", "long"},
};

// The copies of customisation files the log is to name by the files the
// user gave, for the message handler, which is one for the process.
struct LoggedNames
{
    QVector<QPair<QString, QString>> copies; // copy, original
    QtMessageHandler previous = nullptr;
};

LoggedNames& loggedNames()
{
    static LoggedNames names;
    return names;
}

void logWithOriginalNames(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QString text = message;
    // With my.xml as the user's file, "cannot read <folder>/NetSettingConfig.xml" is logged as
    // "cannot read my.xml"; each occurrence in the text is replaced.
    for (const auto& copy : qAsConst(loggedNames().copies))
        text.replace(copy.first, copy.second);
    if (QtMessageHandler previous = loggedNames().previous)
        previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void nameInLog(const QString& copy, const QString& original)
{
    LoggedNames& names = loggedNames();
    // Installed for the first entry only: a second installation would return this same handler as
    // the previous one, and it would then call itself without end.
    if (names.copies.isEmpty())
        names.previous = qInstallMessageHandler(logWithOriginalNames);
    names.copies.append({copy, original});
}

void stopNamingInLog(const QString& copy)
{
    LoggedNames& names = loggedNames();
    for (int i = 0; i < names.copies.size(); ++i)
        if (names.copies.at(i).first == copy)
            names.copies.remove(i--);
    if (!names.copies.isEmpty())
        return;
    // Another handler installed since stays.
    const QtMessageHandler current = qInstallMessageHandler(names.previous);
    // Qt tells the current handler only by replacing it, so a foreign one has been displaced by
    // now and is put back.
    if (current != logWithOriginalNames)
        qInstallMessageHandler(current);
    names.previous = nullptr;
}

// A symbolic link to `target`, or a copy where links are not possible.
bool linkOrCopy(const QString& target, const QString& link)
{
    return QFile::link(target, link) || QFile::copy(target, link);
}
}

namespace HostEnvironment
{
bool writeDemoSettingsIfEmpty()
{
    const QFileInfo store(CommonUtils::SettingsFilePath());
    // One byte of content is enough to leave the store as it is.
    if (store.exists() && store.size() > 0)
        return false;
    for (const DemoSetting& setting : kDemoSettings)
        CommonUtils::SetSettings(QLatin1String(setting.section), QLatin1String(setting.key),
                                 QLatin1String(setting.value));
    return true;
}
}

CustomPluginFolder::~CustomPluginFolder()
{
    // Without a folder prepare() never got as far as changing the environment or the log, so there
    // is nothing to undo.
    if (!m_dir)
        return;
    stopNamingInLog(m_copy);
    // An unset and an empty variable both read as an empty array, hence the separate flag. The
    // folder itself goes afterwards, with m_dir.
    if (m_hadPreviousPath)
        qputenv("CONNMGR_PLUGIN_PATH", m_previousPath);
    else
        qunsetenv("CONNMGR_PLUGIN_PATH");
}

QString CustomPluginFolder::path() const
{
    return m_dir ? m_dir->path() : QString();
}

bool CustomPluginFolder::prepare(const QString& configFile, QString* error)
{
    const QString base = CommonUtils::GetPluginLibraryPath();
    const QString library = base + QStringLiteral("/plugins/NetSettingPlugin/libNetSettingPlugin.so");
    if (!QFileInfo(configFile).isFile()) {
        *error = QStringLiteral("The customisation file %1 does not exist.").arg(configFile);
        return false;
    }
    if (!QFileInfo::exists(library)) {
        *error = QStringLiteral("The plugin %1 does not exist.").arg(library);
        return false;
    }
    auto dir = std::make_unique<QTemporaryDir>();
    const QString folder = dir->path() + QStringLiteral("/plugins/NetSettingPlugin");
    const QString translations = base + QStringLiteral("/translations");
    // Resolved to an absolute path, because a relative link target would be looked up from the
    // folder that holds the link.
    const QString target = QFileInfo(library).canonicalFilePath();
    const QString copy = folder + QStringLiteral("/NetSettingConfig.xml");
    const bool built = dir->isValid() && QDir().mkpath(folder)
                       && linkOrCopy(target, folder + QStringLiteral("/libNetSettingPlugin.so"))
                       && QFile::copy(configFile, copy);
    if (!built) {
        *error = QStringLiteral("Cannot prepare a plugin folder for %1.").arg(configFile);
        return false;
    }
    // Optional: the host also finds the language files beside its libraries.
    if (QFileInfo(translations).isDir())
        QFile::link(QFileInfo(translations).canonicalFilePath(), dir->path() + QStringLiteral("/translations"));
    m_hadPreviousPath = qEnvironmentVariableIsSet("CONNMGR_PLUGIN_PATH");
    m_previousPath = qgetenv("CONNMGR_PLUGIN_PATH");
    // Members change only from here on. An earlier return leaves the object as it was, and the
    // local pointer removes the half-built folder.
    m_dir = std::move(dir);
    m_configFile = configFile;
    m_copy = copy;
    nameInLog(m_copy, m_configFile);
    qputenv("CONNMGR_PLUGIN_PATH", m_dir->path().toUtf8());
    return true;
}
