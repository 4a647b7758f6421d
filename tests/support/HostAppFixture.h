// Shared pieces of the host application's tests: one run of the stand-in
// host (HostRun.h: it loads the plugin FILE, opens the Settings dialog on
// the plugin's page and the device panel), clicks as a user makes them,
// and plugin files the host must refuse.
#ifndef HOST_APP_FIXTURE_H
#define HOST_APP_FIXTURE_H

#include "CommonUtils.h"
#include "HostRun.h"
#include "HostTestHooks.h"
#include "KorvSimControl.h"
#include "PluginHost.h"
#include "SiblingInterfaces.h"
#include "TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace HostAppFixture
{
// How long the page of the plugin file (the product's timings) waits for
// the host's report that a mode change ended (4101): a page the report
// reached is done before that.
const int kModeChangeWaitMs = 5000;

// Clicks the widget where a user would (TestSupport::clickPoint).
inline void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, TestSupport::clickPoint(widget));
    HostRun::settle();
}

inline void clickCell(QTableWidget* table, int row)
{
    const QRect rect = table->visualItemRect(table->item(row, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    HostRun::settle();
}

// Chooses the entry shown as `text`; false when the combo box has none.
inline bool choose(QComboBox* combo, const QString& text)
{
    const int index = combo ? combo->findText(text) : -1;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    HostRun::settle();
    return true;
}

inline QString pluginFile()
{
    return PluginHost::defaultPluginFile();
}

// A plugin folder under `dir` holding a copy of the plugin file whose
// verification record names another Qt version. Returns the copy's path.
inline QString pluginWithOtherVersion(const QTemporaryDir& dir)
{
    QFile original(pluginFile());
    if (!original.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = original.readAll();
    const QByteArray record("version=4.6.2\ndebug=false");
    const int at = bytes.indexOf(record);
    if (at < 0 || bytes.indexOf(record, at + 1) >= 0)
        return QString();
    bytes.replace(at, record.size(), QByteArray("version=4.7.0\ndebug=false"));
    const QString folder = dir.path() + QStringLiteral("/plugins/NetSettingPlugin");
    QDir().mkpath(folder);
    QFile copy(folder + QStringLiteral("/libNetSettingPlugin.so"));
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size())
        return QString();
    return copy.fileName();
}

// The shipped customisation file with every `from` replaced by `to`,
// written into `dir`. Returns its path ("" when `from` does not occur).
inline QString shippedConfigWith(const QTemporaryDir& dir, const QString& from, const QString& to)
{
    QFile shipped(QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xml"));
    if (!shipped.open(QIODevice::ReadOnly))
        return QString();
    QString xml = QString::fromUtf8(shipped.readAll());
    if (!xml.contains(from))
        return QString();
    xml.replace(from, to);
    QFile file(dir.path() + QStringLiteral("/custom.xml"));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(xml.toUtf8());
    return file.fileName();
}
}

#endif
