// The stand-in host's own texts: text keys of the context "ConnmgrHost" in
// the language files connmgr_host_<lang>.ts, translated through the host
// core library like the plugin's.
#ifndef HOST_APP_HOST_TEXTS_H
#define HOST_APP_HOST_TEXTS_H

#include "Change.h"

#include <QString>

inline QString hostText(const char* key)
{
    return Change::tr(QLatin1String(key), "ConnmgrHost");
}

#endif
