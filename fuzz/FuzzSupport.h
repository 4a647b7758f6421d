// Shared pieces of the fuzz targets.
#ifndef FUZZ_SUPPORT_H
#define FUZZ_SUPPORT_H

#include <QLoggingCategory>
#include <QtGlobal>

namespace FuzzSupport
{
// The plugin's trace lines are switched off (they would cost most of each
// run); warnings are still formatted, as they are for a user, and dropped.
inline void quietLogs()
{
    QLoggingCategory::setFilterRules(QStringLiteral("connmgr.netsetting.debug=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
}

#endif
