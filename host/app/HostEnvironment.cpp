#include "HostEnvironment.h"

#include "CommonUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (!m_dir)
        return;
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
    const QString target = QFileInfo(library).canonicalFilePath();
    const bool built = dir->isValid() && QDir().mkpath(folder)
                       && linkOrCopy(target, folder + QStringLiteral("/libNetSettingPlugin.so"))
                       && QFile::copy(configFile, folder + QStringLiteral("/NetSettingConfig.xml"));
    if (!built) {
        *error = QStringLiteral("Cannot prepare a plugin folder for %1.").arg(configFile);
        return false;
    }
    // Optional: the host also finds the language files beside its libraries.
    if (QFileInfo(translations).isDir())
        QFile::link(QFileInfo(translations).canonicalFilePath(), dir->path() + QStringLiteral("/translations"));
    m_hadPreviousPath = qEnvironmentVariableIsSet("CONNMGR_PLUGIN_PATH");
    m_previousPath = qgetenv("CONNMGR_PLUGIN_PATH");
    m_dir = std::move(dir);
    qputenv("CONNMGR_PLUGIN_PATH", m_dir->path().toUtf8());
    return true;
}
