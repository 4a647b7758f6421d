// The host's view of the built plugin file: loaded with Qt's plugin loader
// from the plugin folder, checked for its verification record and driven
// through the host interfaces only.
#include "CommonUtils.h"
#include "HostInterfaces.h"
#include "KorvSimControl.h"
#include "SiblingInterfaces.h"
#include "TestSupport.h"

#include <QFileInfo>
#include <QLibrary>
#include <QPluginLoader>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

namespace
{
QString pluginFile()
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetSettingPlugin/libNetSettingPlugin.so");
}
}

// One QPluginLoader serves all the test functions, and Qt Test runs them in the order the slots
// are declared. hostLifecycle() therefore stands last, because it shuts the plugin down for good.
// uiPlugin() is declared outside the slots section, so it is a helper and not run as a test.
class TestHostLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void verificationRecordOfTheFile();
    void metadataNamesTheUiInterface();
    void instanceCastsByIdentifier();
    void hostLifecycle();

private:
    // Stays null when the file check in initTestCase() returns early, which is why uiPlugin() and
    // cleanupTestCase() test it before use.
    std::unique_ptr<QPluginLoader> m_loader;
    IUIPlugin* uiPlugin();
};

void TestHostLoader::initTestCase()
{
    TestSupport::resetEnvironment();
    QVERIFY2(QFileInfo::exists(pluginFile()), qPrintable(pluginFile()));
    m_loader = std::make_unique<QPluginLoader>(pluginFile());
    QVERIFY2(m_loader->load(), qPrintable(m_loader->errorString()));
}

void TestHostLoader::init()
{
    TestSupport::resetEnvironment();
}

void TestHostLoader::cleanupTestCase()
{
    // Also runs after hostLifecycle() has made the same two calls, so the plugin must bear a
    // second shut-down. If that test stops at a failed check, this is where the callbacks are
    // released.
    if (IUIPlugin* plugin = uiPlugin()) {
        plugin->UnSDKRegisterEvent();
        plugin->OnDestroy();
    }
    // Unloading deletes the root object, so calls through the plugin pointer have to come first.
    if (m_loader)
        m_loader->unload();
}

IUIPlugin* TestHostLoader::uiPlugin()
{
    // Null stands for both a missing loader and a root object that does not offer the interface.
    return m_loader ? qobject_cast<IUIPlugin*>(m_loader->instance()) : nullptr;
}

void TestHostLoader::verificationRecordOfTheFile()
{
    // A second handle on the same file. QLibrary's destructor does not unload, so m_loader keeps
    // its plugin.
    QLibrary library(pluginFile());
    using Query = const char* (*)();
    auto query = reinterpret_cast<Query>(library.resolve("qt_plugin_query_verification_data"));
    QVERIFY2(query, qPrintable(library.errorString()));
    // Wrapping the result in QByteArray compares the text itself, not the addresses of two
    // strings.
    QCOMPARE(QByteArray(query()), QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.2\n"
                                             "debug=false\nbuildkey=i386 linux g++-4 full-config"));
    QVERIFY(library.resolve("qt_plugin_instance"));
}

void TestHostLoader::metadataNamesTheUiInterface()
{
    QCOMPARE(m_loader->metaData().value(QStringLiteral("IID")).toString(), QStringLiteral(IID_IUIPlugin));
    QCOMPARE(m_loader->metaData().value(QStringLiteral("className")).toString(), QStringLiteral("CNetSettingUIPlugin"));
}

void TestHostLoader::instanceCastsByIdentifier()
{
    QObject* root = m_loader->instance();
    QVERIFY(root);
    // Asking again has to return the same root object, since the other tests fetch it anew each
    // time.
    QCOMPARE(m_loader->instance(), root);
    IUIPlugin* ui = qobject_cast<IUIPlugin*>(root);
    IBasePlugin* base = qobject_cast<IBasePlugin*>(root);
    QVERIFY(ui && base);
    // Equal addresses mean the base interface sits at the very start of the UI interface.
    QCOMPARE(static_cast<void*>(ui), static_cast<void*>(base));
    QVERIFY(qobject_cast<INotify*>(root));
    QCOMPARE(base->GetPluginName(), QStringLiteral("NetSettingUI"));
    QVERIFY(base->GetCLSID().isEmpty());
    QVERIFY(!ui->ChangeLang(QString()));
}

// The host's order: Init, the page for 4098, then UnSDKRegisterEvent and
// OnDestroy at shut-down.
void TestHostLoader::hostLifecycle()
{
    IUIPlugin* plugin = uiPlugin();
    QVERIFY(plugin);
    // Non-zero is success here, unlike NetSettingUILogic::Init(), which returns 0.
    QVERIFY(plugin->Init() != 0);
    QVERIFY(SimCard::registeredCallbackCount() > 0);

    QObject* none = nullptr;
    QCOMPARE(plugin->QueryInterface(4097, &none), 0);
    QCOMPARE(none, nullptr);
    QObject* object = nullptr;
    QCOMPARE(plugin->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &object), 1);
    ISettingUIPlugin* page = qobject_cast<ISettingUIPlugin*>(object);
    QVERIFY(page);
    // Starts as null, so the comparison shows that the second query filled it, and with the same
    // page object.
    QObject* again = nullptr;
    plugin->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &again);
    QCOMPARE(again, object);
    QCOMPARE(page->GetModuleName(), QStringLiteral("Network"));

    // The callback count has to be 0 before OnDestroy() is called.
    plugin->UnSDKRegisterEvent();
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    plugin->OnDestroy();
    // The root object belongs to the loader and outlives OnDestroy(), so it can still be cast and
    // notified.
    INotify* notify = qobject_cast<INotify*>(m_loader->instance());
    QVERIFY(notify);
    QCOMPARE(notify->Notify(HOST_MSG_LANGUAGE_CHANGED, 0, 0), 13);
}

QTEST_MAIN(TestHostLoader)
#include "tst_host_loader.moc"
