// A plugin of this host in all but its Qt major: it names the host's UI
// plugin interface and returns the host's verification record. A host must
// refuse it from the file alone; should the file ever be loaded, its
// constructor leaves a mark in the environment that the test looks for.
#include "HostInterfaces.h"

#include <QObject>
#include <QtPlugin>

#include <cstdlib>

namespace
{
struct MarkLoaded
{
    MarkLoaded() { setenv("NETSETTING_OTHER_QT_PLUGIN_LOADED", "1", 1); }
} markLoaded;
}

class OtherQtMajorPlugin : public QObject
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IID_IUIPlugin)
};

extern "C" Q_DECL_EXPORT const char* qt_plugin_query_verification_data()
{
    return "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.2\ndebug=false\nbuildkey=i386 linux g++-4 full-config";
}

#include "OtherQtMajorPlugin.moc"
