// The Qt version a plugin file was built with, read from the file alone.
// Qt's plugin loader checks the same record, but only after the host has
// loaded the file to ask for its verification record: a plugin of the other
// Qt major would then bring that Qt's libraries, and its own copies of the
// host libraries' users, into the host's process. The host reads the
// version first and refuses such a file without loading it.
#ifndef HOST_APP_PLUGIN_QT_VERSION_H
#define HOST_APP_PLUGIN_QT_VERSION_H

#include <QString>

struct PluginQtVersion
{
    int major = 0;
    int minor = 0;
};

// The Qt version in the plugin metadata of `file` (an ELF file of this
// machine's class and byte order): Qt 5 and early Qt 6 keep it in the
// section ".qtmetadata", Qt 6.3 and later in the note ".note.qt.metadata".
// False, with `version` untouched, when the file has neither or is damaged.
bool readPluginQtVersion(const QString& file, PluginQtVersion* version);

#endif
