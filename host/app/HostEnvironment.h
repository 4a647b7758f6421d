// What the stand-in host prepares before it loads the plugin: demo values
// in an empty settings store, and a plugin folder with another
// customisation file.
#ifndef HOST_APP_HOST_ENVIRONMENT_H
#define HOST_APP_HOST_ENVIRONMENT_H

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace HostEnvironment
{
// Writes demo values into the host settings store when it is empty or
// missing (both check boxes offered, roaming check on, long operator
// names). Returns true when it wrote them.
bool writeDemoSettingsIfEmpty();
}

// A temporary plugin base folder laid out like the real one, holding the
// plugin library (linked), the translations (linked) and a copy of a
// customisation file; CONNMGR_PLUGIN_PATH points at it while it lives, and
// the log names the file the user gave where the plugin names the copy.
class CustomPluginFolder
{
public:
    CustomPluginFolder() = default;
    ~CustomPluginFolder();
    CustomPluginFolder(const CustomPluginFolder&) = delete;
    CustomPluginFolder& operator=(const CustomPluginFolder&) = delete;

    // Builds the folder from the current plugin base folder and `configFile`
    // and switches the plugin library path to it. False with a reason when
    // the file or the plugin cannot be used.
    bool prepare(const QString& configFile, QString* error);
    QString path() const;
    // The file the user gave, as given.
    QString configFile() const { return m_configFile; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_configFile;
    QString m_copy;
    QByteArray m_previousPath;
    bool m_hadPreviousPath = false;
};

#endif
