// The host's side of the network-settings plugin: loads the plugin file,
// checks its verification record, drives it through the host interfaces and
// receives the messages it posts to the host.
#ifndef HOST_APP_PLUGIN_HOST_H
#define HOST_APP_PLUGIN_HOST_H

#include "HostInterfaces.h"

#include <QList>
#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QString>

#include <memory>

// A host component that receives the plugin's posts addressed to one CLSID.
class HostReceiver : public QObject, public INotify
{
    Q_OBJECT
    Q_INTERFACES(INotify)

public:
    HostReceiver(const QString& clsid, QObject* parent);
    int Notify(unsigned int id, unsigned int wParam, unsigned int lParam) override;
    QString clsid() const { return m_clsid; }

signals:
    void received(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam);

private:
    QString m_clsid;
};

class PluginHost : public QObject
{
    Q_OBJECT

public:
    // The verification record a plugin of this host must return.
    static const char* expectedVerificationData();
    // <plugin library path>/plugins/NetSettingPlugin/libNetSettingPlugin.so
    static QString defaultPluginFile();
    // The record of `file`; false with a reason when the file is a plugin
    // of the other Qt major (refused before it is loaded), cannot be loaded,
    // has no record or returns another one.
    static bool verify(const QString& file, QString* error);
    // "546 page has content" for the log; the number alone when unknown.
    static QString messageName(unsigned int id);

    explicit PluginHost(QObject* parent = nullptr);
    ~PluginHost() override;

    // Registers the stand-in siblings and the host receivers, then loads and
    // verifies `file`, instantiates the plugin, calls Init, asks for the
    // settings page (4098) and its module name. False with errorString()
    // when the file is refused or has no settings page.
    bool load(const QString& file);
    // UnSDKRegisterEvent and OnDestroy on the plugin object, then unloads.
    void shutdown();
    bool isLoaded() const { return m_plugin != nullptr; }
    QString errorString() const { return m_error; }
    QString fileName() const;

    int initResult() const { return m_initResult; }
    IUIPlugin* plugin() const { return m_plugin; }
    ISettingUIPlugin* page() const { return m_page; }
    // GetModuleName() asked again (the page title; empty = no content).
    QString moduleName();

    // The Settings dialog's calls of the page (true without a page, so that
    // nothing holds the dialog): ShowSettingDialog with `area`'s rectangle,
    // HideSetting, OnClickSettingOkButton, OnClickSettingCancelButton.
    bool showPage(QWidget* area);
    bool hidePage();
    bool pressOk();
    bool pressCancel();

    // Sends a host notification to the plugin's INotify; 13 without plugin.
    int notify(unsigned int id, unsigned int wParam = 0, unsigned int lParam = 0);
    // Sends a broadcast message (784 to 787) through the notification
    // service to its subscribers; straight to the plugin while it has not
    // subscribed yet (the page subscribes when it is first shown).
    void broadcast(unsigned int id, unsigned int wParam = 0, unsigned int lParam = 0);

signals:
    // The plugin posted `id` to the host component `clsid`.
    void posted(const QString& clsid, unsigned int id, unsigned int wParam, unsigned int lParam);
    // The host sent `id` to the plugin; `result` is what Notify returned
    // (-1 for a broadcast, which is delivered later).
    void notified(unsigned int id, unsigned int wParam, unsigned int lParam, int result);
    // The host called `operation` of the plugin, which answered `result`.
    void called(const QString& operation, const QString& result);

private:
    bool fail(const QString& error);
    bool callPage(const char* operation, bool (ISettingUIPlugin::*call)());
    void registerReceivers();
    void unregisterReceivers();

    std::unique_ptr<QPluginLoader> m_loader;
    QPointer<QObject> m_root;
    IUIPlugin* m_plugin = nullptr;
    INotify* m_notify = nullptr;
    ISettingUIPlugin* m_page = nullptr;
    int m_initResult = 0;
    QList<HostReceiver*> m_receivers;
    QString m_error;
};

#endif
