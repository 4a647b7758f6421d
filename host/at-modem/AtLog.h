// The simulated AT modem's log category, "connmgr.atmodem". Lines go through
// qCWarning, so a line whose level is off costs one check: its arguments are
// not evaluated and nothing is formatted.
#ifndef AT_LOG_H
#define AT_LOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAtModem)

#endif
