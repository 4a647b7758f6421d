// The host core library's log category, "connmgr.core". Lines go through
// qCWarning and qCDebug, so a line whose level is off costs one check: its
// arguments are not evaluated and nothing is formatted.
#ifndef CORE_LOG_H
#define CORE_LOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore)

#endif
