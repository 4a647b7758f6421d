/*
 * Defines the category function that the header declares, once for the library.
 */
#include "SdkLog.h"

Q_LOGGING_CATEGORY(lcSdk, "connmgr.sdk")
