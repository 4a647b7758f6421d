/*
 * Defines the log category, once, that the header declares.
 */
#include "AtLog.h"

Q_LOGGING_CATEGORY(lcAtModem, "connmgr.atmodem")
