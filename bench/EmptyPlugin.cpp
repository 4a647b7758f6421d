// A plugin of the same kind as the network-settings plugin that does
// nothing: the floor of loading one.
#include "HostInterfaces.h"

#include <QObject>

// Answers the plugin interfaces with constants and empty bodies, and names them in Q_INTERFACES,
// without which the qobject_casts to IUIPlugin and INotify in bench_plugin_load would give null
// and fail the load.
class EmptyPlugin : public QObject, public IUIPlugin, public INotify
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IID_IUIPlugin)
    Q_INTERFACES(IBasePlugin IUIPlugin INotify)
public:
    void Release() override {}
    int GetLastError() override { return 0; }
    void OnDestroy() override {}
    void UnSDKRegisterEvent() override {}
    int Init() override { return 1; }
    int GetPluginType() override { return 0; }
    QString GetCLSID() override { return QString(); }
    int GetVersion() override { return 0; }
    QString GetPluginName() override { return QString(); }
    bool IsAllowRelease() override { return true; }
    int QueryInterface(int, QObject** object) override
    {
        // The out pointer may be null. A given one is cleared, so a caller that ignores the 0
        // result is not left with an old pointer.
        if (object)
            *object = nullptr;
        return 0;
    }
    int ShowWindow(QWidget*, QRect&) override { return 0; }
    int DoModal() override { return 0; }
    void Hide() override {}
    void FitSize(QRect&) override {}
    bool IsReady() override { return true; }
    bool ChangeLang(const QString&) override { return true; }
    int Notify(unsigned int, unsigned int, unsigned int) override { return 0; }
};

#include "EmptyPlugin.moc"
