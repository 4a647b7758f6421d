// The device library's log category, "connmgr.sdk", shared by the
// dispatcher and both backends. Lines go through qCWarning and qCInfo, so a
// line whose level is off costs one check: its arguments are not evaluated
// and nothing is formatted.
#ifndef SDK_LOG_H
#define SDK_LOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSdk)

#endif
