// Interfaces between the connection manager host and its plugins.
// The host calls every operation through the virtual table, so the order of
// the virtual functions below is part of the contract and must not change.
#ifndef HOST_INTERFACES_H
#define HOST_INTERFACES_H

#include <QObject>
#include <QRect>
#include <QString>
#include <QtPlugin>

class QWidget;

// Prefix of every interface identifier of the host.
#define HOST_INTERFACE_PREFIX "local.connmgr."
#define HOST_PLUGIN_IID(name) HOST_INTERFACE_PREFIX "plugin." name

class IBaseInterface
{
public:
    virtual ~IBaseInterface() {}
    virtual void Release() = 0;
    virtual int GetLastError() = 0;
};

class IDestroyEvent
{
public:
    virtual ~IDestroyEvent() {}
    virtual void OnDestroy() = 0;
    virtual void UnSDKRegisterEvent() = 0;
};

class IBasePlugin : public IBaseInterface, public IDestroyEvent
{
public:
    virtual ~IBasePlugin() {}
    virtual int Init() = 0;
    virtual int GetPluginType() = 0;
    virtual QString GetCLSID() = 0;
    virtual int GetVersion() = 0;
    virtual QString GetPluginName() = 0;
    virtual bool IsAllowRelease() = 0;
    virtual int QueryInterface(int id, QObject** ppObject) = 0;
};

class IUIPlugin : public IBasePlugin
{
public:
    virtual ~IUIPlugin() {}
    virtual int ShowWindow(QWidget* parent, QRect& rect) = 0;
    virtual int DoModal() = 0;
    virtual void Hide() = 0;
    virtual void FitSize(QRect& rect) = 0;
    virtual bool IsReady() = 0;
    virtual bool ChangeLang(const QString& lang) = 0;
};

class INotify
{
public:
    virtual ~INotify() {}
    virtual int Notify(unsigned int id, unsigned int wParam, unsigned int lParam) = 0;
};

class ISettingUIPlugin
{
public:
    virtual ~ISettingUIPlugin() {}
    virtual bool OnClickSettingOkButton() = 0;
    virtual bool OnClickSettingCancelButton() = 0;
    virtual bool ShowSettingDialog(QWidget* parent, QRect& rect) = 0;
    virtual QString GetModuleName() = 0;
    virtual bool HideSetting() = 0;
    virtual bool IsActiveSetting() = 0;
};

#define IID_IBasePlugin HOST_PLUGIN_IID("IBasePlugin")
#define IID_IUIPlugin HOST_PLUGIN_IID("IUIPlugin")
#define IID_INotify HOST_PLUGIN_IID("INotify")
#define IID_ISettingUIPlugin HOST_PLUGIN_IID("ISettingUIPlugin")

Q_DECLARE_INTERFACE(IBasePlugin, IID_IBasePlugin)
Q_DECLARE_INTERFACE(IUIPlugin, IID_IUIPlugin)
Q_DECLARE_INTERFACE(INotify, IID_INotify)
Q_DECLARE_INTERFACE(ISettingUIPlugin, IID_ISettingUIPlugin)

// Interface number under which a plugin hands out its settings page.
enum
{
    HOST_INTERFACE_SETTING_PAGE = 4098
};

#endif
