// Interfaces of the sibling plugins in the host's plugin container, their
// interface numbers and the CLSIDs under which the host registers them.
#ifndef SIBLING_INTERFACES_H
#define SIBLING_INTERFACES_H

#include "HostInterfaces.h"

class IDeviceMgr
{
public:
    virtual ~IDeviceMgr() {}
    virtual bool IsDeviceAvailable() = 0;
    virtual bool IsPinReady() = 0;
    virtual void checkPINWithWin7() = 0;
};

class INotifyService
{
public:
    virtual ~INotifyService() {}
    // Subscribes the plugin `clsid` to broadcasts of message `id`.
    virtual void RegisterNotify(QString clsid, unsigned int id) = 0;
    virtual void UnRegisterNotify(QString clsid, unsigned int id) = 0;
    // Delivers message `id` to the receiver registered as `targetClsid`.
    virtual void PostNotify(QString targetClsid, unsigned int id, unsigned int wParam, unsigned int lParam) = 0;
};

class ICallUIPlugin
{
public:
    virtual ~ICallUIPlugin() {}
    virtual bool IsInCall() = 0;
};

class IDialupUIService
{
public:
    virtual ~IDialupUIService() {}
    virtual unsigned int GetConnectState() = 0;
};

#define IID_IDeviceMgr HOST_PLUGIN_IID("IDeviceMgr")
#define IID_INotifyService HOST_PLUGIN_IID("INotifyService")
#define IID_ICallUIPlugin HOST_PLUGIN_IID("ICallUIPlugin")
#define IID_IDialupUIService HOST_PLUGIN_IID("IDialupUIService")

Q_DECLARE_INTERFACE(IDeviceMgr, IID_IDeviceMgr)
Q_DECLARE_INTERFACE(INotifyService, IID_INotifyService)
Q_DECLARE_INTERFACE(ICallUIPlugin, IID_ICallUIPlugin)
Q_DECLARE_INTERFACE(IDialupUIService, IID_IDialupUIService)

// Interface numbers asked for with IPluginContainer::GetPlugin.
enum
{
    HOST_INTERFACE_DEVICE_MGR = 4097,
    HOST_INTERFACE_CALL_UI = 4097,
    HOST_INTERFACE_NOTIFY_SERVICE = 8209,
    HOST_INTERFACE_DIALUP_UI = 16401
};

// CLSIDs fixed by the host configuration.
#define CLSID_DEVICE_MGR "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b01}"
#define CLSID_NOTIFY_SERVICE "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b02}"
#define CLSID_CALL_UI "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b03}"
#define CLSID_DIALUP_UI "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b04}"
// Receiver of the page-content messages 544, 546 and 547.
#define CLSID_PAGE_CONTENT_RECEIVER "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b05}"
// Receiver of the network-settings messages 1025 and 545.
#define CLSID_NETSETTING_NOTIFY "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b06}"
// The network-settings plugin itself, as it subscribes to broadcasts.
#define CLSID_NETSETTING_PLUGIN "{6f1c2a40-0d1e-4b7a-9c11-2f3d4e5a6b07}"

// Notification message numbers.
enum
{
    HOST_MSG_LANGUAGE_CHANGED = 320,
    HOST_MSG_DIALUP_STATE = 529,
    HOST_MSG_REGISTER_FAILED_EXIT = 544,
    HOST_MSG_ROAMING_CHECK_CHANGED = 545,
    HOST_MSG_PAGE_HAS_CONTENT = 546,
    HOST_MSG_PAGE_NO_CONTENT = 547,
    HOST_MSG_DISABLE = 576,
    HOST_MSG_ENABLE = 577,
    HOST_MSG_DEVICE_ARRIVAL = 585,
    HOST_MSG_CALL_STARTED = 784,
    HOST_MSG_CALL_785 = 785,
    HOST_MSG_VIDEO_CALL_STARTED = 786,
    HOST_MSG_CALL_ENDED = 787,
    HOST_MSG_NETSETTING_CHANGED = 1025,
    HOST_MSG_NETMODE_CHANGE_DONE = 4101,
    HOST_MSG_MULTIMODE_STATUS = 4102
};

#endif
