// The plugin object the host instantiates: answers the host's identity
// queries and hands everything else to the settings page service.
#ifndef NETSETTING_UI_H
#define NETSETTING_UI_H

#include "HostInterfaces.h"

#include <QObject>

class CNetSettingUIService;

class CNetSettingUIPlugin : public QObject, public IUIPlugin, public INotify
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IID_IUIPlugin)
    Q_INTERFACES(IBasePlugin IUIPlugin INotify)
public:
    CNetSettingUIPlugin();
    ~CNetSettingUIPlugin() override;

    // IBaseInterface
    void Release() override;
    int GetLastError() override;
    // IDestroyEvent
    void OnDestroy() override;
    void UnSDKRegisterEvent() override;
    // IBasePlugin
    int Init() override;
    int GetPluginType() override;
    QString GetCLSID() override;
    int GetVersion() override;
    QString GetPluginName() override;
    bool IsAllowRelease() override;
    int QueryInterface(int id, QObject** ppObject) override;
    // IUIPlugin
    int ShowWindow(QWidget* parent, QRect& rect) override;
    int DoModal() override;
    void Hide() override;
    void FitSize(QRect& rect) override;
    bool IsReady() override;
    bool ChangeLang(const QString& lang) override;
    // INotify
    int Notify(unsigned int id, unsigned int wParam, unsigned int lParam) override;

private:
    CNetSettingUIService* m_pService;
};

#endif
