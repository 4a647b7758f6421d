// The host settings store: one INI file, read and written under a lock
// because the simulated card stores settings from its own threads.
#include "CommonUtils.h"
#include "CoreLog.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>

namespace
{
QMutex& settingsMutex()
{
    static QMutex mutex;
    return mutex;
}

QString settingsKey(const QString& section, const QString& key)
{
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
}
}

QString CommonUtils::SettingsFilePath()
{
    QString folder = qEnvironmentVariable("CONNMGR_DATA_DIR");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share/connmgr");
    return folder + QStringLiteral("/connmgr.ini");
}

QString CommonUtils::GetSettings(const QString& section, const QString& key)
{
    QMutexLocker lock(&settingsMutex());
    const QSettings store(SettingsFilePath(), QSettings::IniFormat);
    const QVariant value = store.value(settingsKey(section, key));
    // A hand-edited value with commas reads back as a list: keep it as typed.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void CommonUtils::SetSettings(const QString& section, const QString& key, const QString& value)
{
    QMutexLocker lock(&settingsMutex());
    const QString path = SettingsFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings store(path, QSettings::IniFormat);
    // Storing what is stored already would rewrite (and sync) the whole
    // file for nothing, which takes a frame or more.
    const QVariant stored = store.value(settingsKey(section, key));
    if (stored.userType() == QMetaType::QString && stored.toString() == value)
        return;
    store.setValue(settingsKey(section, key), value);
    store.sync();
    if (store.status() != QSettings::NoError)
        qCWarning(lcCore, "CommonUtils::SetSettings: cannot write %s", qPrintable(path));
}
