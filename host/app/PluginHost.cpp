/*
 * Loads a plugin file, drives its settings page and carries messages in both directions. load()
 * checks the file, registers the siblings and receivers, creates the plugin, calls Init and asks
 * for the page; a failure on the way goes through fail(), which tears down what was set up. The
 * page operations and notify() use the interface pointers that load() sets and have a fixed answer
 * for when these are null. Signals report the calls into the plugin and what it posts to the
 * receivers. shutdown() has to drop the pointers and drain waiting events before the library is
 * unloaded.
 */
#include "PluginHost.h"

#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "PluginQtVersion.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"
#include "Startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QWidget>

namespace
{
// Compared as a whole, so the order of the lines counts, and so does the missing line feed at the
// end.
const char kVerificationData[] = "pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.2\ndebug=false\n"
                                 "buildkey=i386 linux g++-4 full-config";

// The host components the plugin posts to.
const char* const kReceiverClsids[] = {CLSID_PAGE_CONTENT_RECEIVER, CLSID_NETSETTING_NOTIFY};

// Line feeds shown as \n, so that a record reads on one line.
QString printable(const QByteArray& text)
{
    return QString::fromLatin1(text).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

// Why `file` is a plugin of the other Qt major, read from the file before it
// is loaded (PluginQtVersion.h); empty when it is not.
QString otherQtMajor(const QString& file)
{
    PluginQtVersion built;
    // A file whose version cannot be read is not refused here; the verification record then
    // decides.
    if (!readPluginQtVersion(file, &built) || built.major == QT_VERSION_MAJOR)
        return QString();
    return QStringLiteral("it is built with Qt %1.%2, this host runs Qt %3")
        .arg(built.major)
        .arg(built.minor)
        .arg(QLatin1String(qVersion()));
}

// Why the verification record of `file` is not this host's; empty when it is.
QString verificationRecordFault(const QString& file)
{
    QLibrary library(file);
    if (!library.load())
        return QStringLiteral("the file cannot be loaded: %1").arg(library.errorString());
    using Query = const char* (*)();
    const auto query = reinterpret_cast<Query>(library.resolve("qt_plugin_query_verification_data"));
    // Copied into the array before unload(), because the returned text lies in the library's own
    // memory.
    const QByteArray record(query ? query() : nullptr);
    // QLibrary's destructor does not unload, so without this call the file would stay loaded after
    // a mere check.
    library.unload();
    if (!query)
        return QStringLiteral("it has no verification record (qt_plugin_query_verification_data)");
    if (record != kVerificationData)
        return QStringLiteral("its verification record is \"%1\", this host needs \"%2\"")
            .arg(printable(record), printable(kVerificationData));
    return QString();
}

void registerReceiver(const QString& clsid, QObject* receiver)
{
    Startup::GetPluginContainer()->RegisterPlugin(clsid, StandInSiblings::RECEIVER_INTERFACE, receiver);
}

void unregisterReceiver(const QString& clsid)
{
    // Must name the same pair of CLSID and interface as registerReceiver().
    Startup::GetPluginContainer()->UnregisterPlugin(clsid, StandInSiblings::RECEIVER_INTERFACE);
}
}

HostReceiver::HostReceiver(const QString& clsid, QObject* parent) : QObject(parent), m_clsid(clsid) {}

int HostReceiver::Notify(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // The CLSID goes along because the receivers all feed the one signal PluginHost::posted, where
    // it tells which of them was addressed.
    emit received(m_clsid, id, wParam, lParam);
    return 0;
}

const char* PluginHost::expectedVerificationData()
{
    return kVerificationData;
}

QString PluginHost::defaultPluginFile()
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetSettingPlugin/libNetSettingPlugin.so");
}

bool PluginHost::verify(const QString& file, QString* error)
{
    // The version comes first because it is read without loading the file; with a reason found
    // there, the second check, which does load it, is left out.
    QString reason = otherQtMajor(file);
    if (reason.isEmpty())
        reason = verificationRecordFault(file);
    if (error)
        *error = reason;
    return reason.isEmpty();
}

QString PluginHost::messageName(unsigned int id)
{
    static const QHash<unsigned int, const char*> names = {
        {HOST_MSG_LANGUAGE_CHANGED, "language changed"},
        {HOST_MSG_DIALUP_STATE, "dial-up state"},
        {HOST_MSG_REGISTER_FAILED_EXIT, "registration failed, leave the page"},
        {HOST_MSG_ROAMING_CHECK_CHANGED, "roaming check changed"},
        {HOST_MSG_PAGE_HAS_CONTENT, "page has content"},
        {HOST_MSG_PAGE_NO_CONTENT, "page has no content"},
        {HOST_MSG_DISABLE, "disable"},
        {HOST_MSG_ENABLE, "enable"},
        {HOST_MSG_DEVICE_ARRIVAL, "device arrival"},
        {HOST_MSG_CALL_STARTED, "call started"},
        {HOST_MSG_VIDEO_CALL_STARTED, "video call started"},
        {HOST_MSG_CALL_ENDED, "call ended"},
        {HOST_MSG_NETSETTING_CHANGED, "network settings changed"},
        {HOST_MSG_NETMODE_CHANGE_DONE, "network mode change finished"},
        {HOST_MSG_MULTIMODE_STATUS, "multi-mode status changed"},
    };
    // An id outside the table gives a null pointer and is shown as its bare number.
    const char* name = names.value(id);
    return name ? QStringLiteral("%1 %2").arg(id).arg(QLatin1String(name)) : QString::number(id);
}

PluginHost::PluginHost(QObject* parent) : QObject(parent) {}

PluginHost::~PluginHost()
{
    shutdown();
}

QString PluginHost::fileName() const
{
    return m_loader ? m_loader->fileName() : QString();
}

bool PluginHost::fail(const QString& error)
{
    // The callers have built the text by now, some of it from the loader's errorString(), so
    // shutdown() may drop the loader.
    m_error = error;
    shutdown();
    return false;
}

bool PluginHost::load(const QString& file)
{
    // A second load() replaces the first plugin; nothing of the old one may still be registered
    // when the new one starts.
    shutdown();
    m_error.clear();
    QString reason;
    if (!verify(file, &reason))
        return fail(QStringLiteral("The plugin %1 was refused: %2.").arg(file, reason));

    // The registrations precede instance(), which already runs plugin code, so that whatever it
    // looks up is in place.
    StandInSiblings::registerAll();
    registerReceivers();
    m_loader = std::make_unique<QPluginLoader>(file);
    m_root = m_loader->instance();
    m_plugin = qobject_cast<IUIPlugin*>(m_root);
    m_notify = qobject_cast<INotify*>(m_root);
    // Covers two failures, since casting a null root gives null too: no root object means that
    // loading failed, a root without the interface that it is some other plugin. A missing INotify
    // is no reason to refuse.
    if (!m_plugin) {
        const QString reason = m_root ? QStringLiteral("it is not a UI plugin of this host") : m_loader->errorString();
        return fail(QStringLiteral("The plugin %1 was refused: %2.").arg(file, reason));
    }
    // Broadcasts to the plugin's subscriptions reach it under its CLSID.
    registerReceiver(QStringLiteral(CLSID_NETSETTING_PLUGIN), m_root);

    // The answer is kept and reported, but 0 does not end the load.
    m_initResult = m_plugin->Init();
    // Init answers non-zero when the plugin started.
    const char* started = m_initResult != 0 ? "started" : "not started";
    emit called(QStringLiteral("Init"), QStringLiteral("%1 (%2)").arg(m_initResult).arg(QLatin1String(started)));
    QObject* pageObject = nullptr;
    const int found = m_plugin->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &pageObject);
    emit called(QStringLiteral("QueryInterface(4098)"), QString::number(found));
    if (found)
        m_page = qobject_cast<ISettingUIPlugin*>(pageObject);
    // Null when the query found nothing, gave no object, or gave one without the page interface.
    if (!m_page)
        return fail(QStringLiteral("The plugin %1 has no settings page.").arg(file));
    // Called for the signal it emits; the name is dropped.
    moduleName();
    return true;
}

void PluginHost::shutdown()
{
    if (m_plugin) {
        m_plugin->UnSDKRegisterEvent();
        m_plugin->OnDestroy();
        emit called(QStringLiteral("UnSDKRegisterEvent, OnDestroy"), QString());
    }
    // Cleared before the events are drained, so that a slot run by them that calls back into this
    // class finds no plugin instead of one already destroyed.
    m_plugin = nullptr;
    m_notify = nullptr;
    m_page = nullptr;
    // Nothing the plugin queued may run once its code is gone.
    SimCard::flushEvents();
    // Runs after the card's events, to catch what those have posted.
    QCoreApplication::sendPostedEvents();
    // The plain call can pass over objects waiting in deleteLater(), so they are asked for by type
    // and destroyed while their code is still loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The receivers stay until the events are drained, so that late posts from the plugin still
    // arrive.
    unregisterReceivers();
    if (m_loader) {
        // Explicit, because destroying a QPluginLoader leaves the library in memory. It also
        // deletes the plugin's root object.
        m_loader->unload();
        m_loader.reset();
    }
}

QString PluginHost::moduleName()
{
    if (!m_page)
        return QString();
    const QString name = m_page->GetModuleName();
    emit called(QStringLiteral("GetModuleName"), QStringLiteral("\"%1\"").arg(name));
    return name;
}

bool PluginHost::showPage(QWidget* area)
{
    // With nothing to show nobody objects: the answer is true, and no signal goes out.
    if (!m_page || !area)
        return true;
    // In the area's own coordinates: one of 400 by 300 gives (0, 0, 400, 300) wherever it sits in
    // the dialog.
    QRect rect(QPoint(0, 0), area->size());
    const bool shown = m_page->ShowSettingDialog(area, rect);
    emit called(QStringLiteral("ShowSettingDialog"), shown ? QStringLiteral("true") : QStringLiteral("false"));
    return shown;
}

bool PluginHost::hidePage()
{
    return callPage("HideSetting", &ISettingUIPlugin::HideSetting);
}

bool PluginHost::pressOk()
{
    return callPage("OnClickSettingOkButton", &ISettingUIPlugin::OnClickSettingOkButton);
}

bool PluginHost::pressCancel()
{
    return callPage("OnClickSettingCancelButton", &ISettingUIPlugin::OnClickSettingCancelButton);
}

bool PluginHost::callPage(const char* operation, bool (ISettingUIPlugin::*call)())
{
    // True without a page, so pressOk() with no plugin loaded does not count as a refusal.
    if (!m_page)
        return true;
    const bool result = (m_page->*call)();
    emit called(QLatin1String(operation), result ? QStringLiteral("true") : QStringLiteral("false"));
    return result;
}

int PluginHost::notify(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    // Without a notify interface the answer is a fixed 13, and the signal is still emitted.
    const int result = m_notify ? m_notify->Notify(id, wParam, lParam) : 13;
    emit notified(id, wParam, lParam, result);
    return result;
}

void PluginHost::broadcast(unsigned int id, unsigned int wParam, unsigned int lParam)
{
    const auto subscription = qMakePair(QStringLiteral(CLSID_NETSETTING_PLUGIN), id);
    // Only an id the plugin has subscribed to goes through the siblings. Any other is handed over
    // directly by notify(), which emits its own signal, hence the return.
    if (!StandInSiblings::registrations().contains(subscription)) {
        notify(id, wParam, lParam);
        return;
    }
    StandInSiblings::broadcast(id, wParam, lParam);
    // A broadcast brings back no result of the plugin, which -1 marks.
    emit notified(id, wParam, lParam, -1);
}

void PluginHost::registerReceivers()
{
    unregisterReceivers();
    for (const char* clsid : kReceiverClsids) {
        auto* receiver = new HostReceiver(QLatin1String(clsid), this);
        connect(receiver, &HostReceiver::received, this, &PluginHost::posted);
        registerReceiver(receiver->clsid(), receiver);
        m_receivers.append(receiver);
    }
}

void PluginHost::unregisterReceivers()
{
    for (HostReceiver* receiver : qAsConst(m_receivers)) {
        // Unregistered before it is deleted, so the container never holds a dangling pointer.
        unregisterReceiver(receiver->clsid());
        delete receiver;
    }
    m_receivers.clear();
    // This entry is made in load(), not in registerReceivers(), and is withdrawn here even when
    // load() failed before making it.
    unregisterReceiver(QStringLiteral(CLSID_NETSETTING_PLUGIN));
}
