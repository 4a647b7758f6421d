// The host's plugin container.
#ifndef HOST_STARTUP_H
#define HOST_STARTUP_H

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

class IPluginContainer
{
public:
    virtual ~IPluginContainer() {}
    // The plugin registered under `clsid` for `interfaceNo`, or null.
    virtual QObject* GetPlugin(const QString& clsid, int interfaceNo) = 0;
    virtual void RegisterPlugin(const QString& clsid, int interfaceNo, QObject* plugin) = 0;
    virtual void UnregisterPlugin(const QString& clsid, int interfaceNo) = 0;
};

class Startup
{
public:
    static IPluginContainer* GetPluginContainer();
};

#endif
