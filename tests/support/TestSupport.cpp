/*
 * Puts the process-wide state that tests share back to a known start and offers helpers for
 * configuration, texts, clicks and waiting. The plugin's configuration is chosen through the
 * CONNMGR_PLUGIN_PATH environment variable. resetEnvironment() points it at the build tree, so a
 * test with its own configuration calls usePluginConfig() after the reset, not before.
 */
#include "TestSupport.h"

#ifdef NETSETTING_TEST_LINKS_PLUGIN
#include "NetSettingTimings.h"
#endif

#include "Change.h"
#include "CommonUtils.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "StandInSiblings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>

#include <memory>

namespace
{
std::unique_ptr<QTemporaryDir>& pluginDir()
{
    // Holds at most one temporary folder, which stays on disk until the next usePluginConfig()
    // call or the end of the process.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
}

namespace TestSupport
{
void resetEnvironment(const QString& profile)
{
    QFile::remove(CommonUtils::SettingsFilePath());
    useShippedPluginConfig();
    Change::SetLanguage(QStringLiteral("en"));
    SimCard::loadProfile(profile);
    StandInSiblings::registerAll();
    StandInSiblings::clearPosts();
    StandInSiblings::setInCall(false);
    StandInSiblings::setDialupState(0);
    HostTestHooks::clearAskedMessageBoxes();
    HostTestHooks::clearMessageBoxAnswers();
#ifdef NETSETTING_TEST_LINKS_PLUGIN
    useShortTimings();
#endif
}

#ifdef NETSETTING_TEST_LINKS_PLUGIN
void useShortTimings()
{
    // Writes through a reference to the shared timings, so the values stay in force for later
    // code. A 20 ms poll leaves room for about 30 polls within the 600 ms limit.
    NetSettingTimings& timings = NetSettingTimings::current();
    timings.registerPollMs = 20;
    timings.registerLimitMs = 600;
    timings.netModeWaitMs = 300;
    timings.searchDialogMs = 200;
    timings.resultDialogMs = 200;
}
#endif

QString usePluginConfig(const QString& xml)
{
    // Replacing the folder deletes the previous one, so a path returned by an earlier call no
    // longer exists.
    pluginDir().reset(new QTemporaryDir);
    const QString folder = pluginDir()->path() + QStringLiteral("/plugins/NetSettingPlugin");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/NetSettingConfig.xml");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(xml.toUtf8());
    // The variable names the root above plugins/NetSettingPlugin, not the folder that holds the
    // XML file.
    qputenv("CONNMGR_PLUGIN_PATH", pluginDir()->path().toUtf8());
    return path;
}

void useShippedPluginConfig()
{
    qputenv("CONNMGR_PLUGIN_PATH", QByteArray(NETSETTING_BUILD_DIR));
}

QString text(const QString& key)
{
    return Change::tr(key, "NetSettingPlugin");
}

QPoint clickPoint(const QWidget* widget)
{
    QStyle::SubElement area;
    if (qobject_cast<const QCheckBox*>(widget))
        area = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<const QRadioButton*>(widget))
        area = QStyle::SE_RadioButtonClickRect;
    else
        return widget->rect().center();
    // The option the button's own hit test builds.
    const auto* button = static_cast<const QAbstractButton*>(widget);
    QStyleOptionButton option;
    // Text, icon and icon size decide how wide the clickable area is. In a check box stretched far
    // beyond its label, the widget's centre would miss that area.
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return widget->style()->subElementRect(area, &option, widget).center();
}

bool waitFor(const std::function<bool()>& condition, int limitMs)
{
    return HangGuard::waitUntil(condition, limitMs);
}
}
