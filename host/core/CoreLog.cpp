#include "CoreLog.h"

Q_LOGGING_CATEGORY(lcCore, "connmgr.core")
