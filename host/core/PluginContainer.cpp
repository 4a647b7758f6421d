// The process-wide plugin container: plugins registered by CLSID and
// interface number. Guarded pointers make a deleted plugin read as absent.
#include "Startup.h"

#include "StatusBarOpListParse.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

namespace
{
class PluginContainer : public IPluginContainer
{
public:
    QObject* GetPlugin(const QString& clsid, int interfaceNo) override
    {
        QMutexLocker lock(&m_mutex);
        return m_plugins.value(qMakePair(clsid, interfaceNo)).data();
    }

    void RegisterPlugin(const QString& clsid, int interfaceNo, QObject* plugin) override
    {
        QMutexLocker lock(&m_mutex);
        m_plugins.insert(qMakePair(clsid, interfaceNo), QPointer<QObject>(plugin));
    }

    void UnregisterPlugin(const QString& clsid, int interfaceNo) override
    {
        QMutexLocker lock(&m_mutex);
        m_plugins.remove(qMakePair(clsid, interfaceNo));
    }

private:
    QMutex m_mutex;
    QHash<QPair<QString, int>, QPointer<QObject>> m_plugins;
};
}

IPluginContainer* Startup::GetPluginContainer()
{
    // The host's first use of its core library: the operator table starts
    // reading now, long before a page asks for a name.
    static StatusBarOpListParse* const operators = StatusBarOpListParse::GetInstance();
    Q_UNUSED(operators);
    static PluginContainer container;
    return &container;
}
