// The plugin object the host instantiates: identity answers, the entry
// point, interface casts and forwarding to the page service.
#include "HostInterfaces.h"
#include "KorvSimControl.h"
#include "NetSettingUI.h"
#include "NetSettingUIService.h"
#include "SiblingInterfaces.h"
#include "TestSupport.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

// The test declares the two plugin entry points itself and calls them directly, so no plugin
// loader takes part and the program must be linked with the code that defines them.
extern "C" QObject* qt_plugin_instance();
extern "C" const char* qt_plugin_query_verification_data();

// A test reaches the shell through plugin(), which goes through the entry point like a host would.
// The shell passes page calls on to the CNetSettingUIService singleton, which outlives it, so
// cleanup() has to end both objects before the next test starts.
class TestPluginShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void instanceIsKeptUntilDeleted();
    void verificationRecord();
    void identityAnswers();
    void unknownInterfaceLeavesPointer();
    void settingPageIsTheServiceSingleton();
    void afterDestroyNothingIsForwarded();
    void queryInterfaceReattachesAfterDestroy();
    void changeLangOnlyChecksText_data();
    void changeLangOnlyChecksText();
    void castTable_data();
    void castTable();
    void baseAndUiIdentifiersGiveSamePointer();
    void deletingPluginKeepsService();
    void unregisterStopsCallbacks();

private:
    // A QPointer becomes null when a test deletes the shell itself, so the delete in cleanup()
    // cannot hit the same object twice.
    QPointer<QObject> m_root;
    CNetSettingUIPlugin* plugin();
};

// Asks the entry point afresh on every call. While the shell lives this gives the same object;
// after a test has deleted it, a new one is created and m_root follows it.
CNetSettingUIPlugin* TestPluginShell::plugin()
{
    m_root = qt_plugin_instance();
    return qobject_cast<CNetSettingUIPlugin*>(m_root.data());
}

void TestPluginShell::init()
{
    TestSupport::resetEnvironment();
}

// Tears down in the host's order: unregister the callbacks, then OnDestroy, then delete. Deleting
// the shell alone would leave the service alive for the next test, as deletingPluginKeepsService()
// shows. If the test deleted its shell, plugin() makes a new one here to carry the teardown
// through.
void TestPluginShell::cleanup()
{
    if (CNetSettingUIPlugin* shell = plugin()) {
        shell->UnSDKRegisterEvent();
        shell->OnDestroy();
    }
    delete m_root.data();
}

void TestPluginShell::instanceIsKeptUntilDeleted()
{
    QPointer<QObject> first = qt_plugin_instance();
    QVERIFY(first);
    QCOMPARE(qt_plugin_instance(), first.data());
    QVERIFY(qobject_cast<CNetSettingUIPlugin*>(first.data()));
    // Without a parent no other QObject deletes the root, so the caller may do it, as the next
    // step does.
    QVERIFY(!first->parent());

    delete first.data();
    QVERIFY(!first);
    // The new object is compared with a repeated call and not with the old address, because the
    // allocator may hand out the same address again.
    QObject* second = qt_plugin_instance();
    QVERIFY(second);
    QCOMPARE(qt_plugin_instance(), second);
}

void TestPluginShell::verificationRecord()
{
    // The record is compared as a whole, so a changed field, a different order or an extra newline
    // at the end fails the test.
    QCOMPARE(QByteArray(qt_plugin_query_verification_data()),
             QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.2\ndebug=false\n"
                        "buildkey=i386 linux g++-4 full-config"));
}

// These answers are fixed values that the shell gives before Init has been called. The rectangle
// starts with four different numbers so that any write by FitSize would show.
void TestPluginShell::identityAnswers()
{
    CNetSettingUIPlugin* shell = plugin();
    QVERIFY(shell);
    QCOMPARE(shell->GetLastError(), 0);
    QCOMPARE(shell->GetPluginType(), 0);
    QVERIFY(shell->GetCLSID().isNull());
    QCOMPARE(shell->GetVersion(), 0);
    QCOMPARE(shell->GetPluginName(), QStringLiteral("NetSettingUI"));
    QVERIFY(!shell->IsAllowRelease());
    QCOMPARE(shell->DoModal(), 0);
    QVERIFY(!shell->IsReady());
    QRect rect(1, 2, 3, 4);
    shell->FitSize(rect);
    QCOMPARE(rect, QRect(1, 2, 3, 4));
}

void TestPluginShell::unknownInterfaceLeavesPointer()
{
    CNetSettingUIPlugin* shell = plugin();
    QObject sentinel;
    // The out pointer starts at a real object instead of null. That way the test notices a
    // rejected request that clears the pointer as well as one that sets it.
    QObject* object = &sentinel;
    QCOMPARE(shell->QueryInterface(4097, &object), 0);
    QCOMPARE(object, &sentinel);
    QCOMPARE(shell->QueryInterface(0, &object), 0);
    QCOMPARE(object, &sentinel);
}

void TestPluginShell::settingPageIsTheServiceSingleton()
{
    CNetSettingUIPlugin* shell = plugin();
    QObject* first = nullptr;
    QCOMPARE(shell->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &first), 1);
    QVERIFY(first);
    QCOMPARE(first, static_cast<QObject*>(CNetSettingUIService::instance()));
    QObject* second = nullptr;
    QCOMPARE(shell->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &second), 1);
    QCOMPARE(second, first);

    // The page interface is a base of the service with its own address inside the object. The
    // pointer from the cast is therefore compared with a static_cast of the singleton, not with
    // the QObject address.
    auto* page = qobject_cast<ISettingUIPlugin*>(first);
    QVERIFY(page);
    QCOMPARE(static_cast<ISettingUIPlugin*>(CNetSettingUIService::instance()), page);
    QCOMPARE(first->qt_metacast(IID_ISettingUIPlugin), static_cast<void*>(page));
}

void TestPluginShell::afterDestroyNothingIsForwarded()
{
    CNetSettingUIPlugin* shell = plugin();
    // Init has to succeed first. Otherwise the 0 it returns after OnDestroy would not prove that
    // the shell has let go of the service.
    QVERIFY(shell->Init() != 0);
    shell->UnSDKRegisterEvent();
    shell->OnDestroy();

    QCOMPARE(shell->Notify(HOST_MSG_LANGUAGE_CHANGED, 0, 0), 13);
    QCOMPARE(shell->Init(), 0);
    QWidget parent;
    QRect rect(0, 0, 400, 300);
    // The return value is 1 although nothing is shown, so the empty child list and the unchanged
    // rectangle are what prove that no page was created.
    QCOMPARE(shell->ShowWindow(&parent, rect), 1);
    QVERIFY(parent.children().isEmpty());
    QCOMPARE(rect, QRect(0, 0, 400, 300));
    // Release and Hide give no result to check; the test requires that they can be called without
    // a service behind the shell.
    shell->Release();
    shell->Hide();
}

void TestPluginShell::queryInterfaceReattachesAfterDestroy()
{
    CNetSettingUIPlugin* shell = plugin();
    shell->OnDestroy();
    QObject* page = nullptr;
    QCOMPARE(shell->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &page), 1);
    QVERIFY(page);
    QCOMPARE(page, static_cast<QObject*>(CNetSettingUIService::instance()));
    // Reattached: Init reaches the fresh service (device manager and card present).
    QVERIFY(shell->Init() != 0);
}

void TestPluginShell::changeLangOnlyChecksText_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("english") << "en" << true;
    QTest::newRow("chinese") << "zh_CN" << true;
    QTest::newRow("anything") << "xx-unknown" << true;
}

// ChangeLang answers true for any of the non-empty texts, even an unknown language, and false for
// the empty one. The translation of IDS_OK stays the same in every row, so the call does not
// switch the language.
void TestPluginShell::changeLangOnlyChecksText()
{
    QFETCH(QString, lang);
    QFETCH(bool, accepted);
    CNetSettingUIPlugin* shell = plugin();
    const QString before = CNetSettingUIService::tr(QStringLiteral("IDS_OK"));
    QCOMPARE(shell->ChangeLang(lang), accepted);
    QCOMPARE(CNetSettingUIService::tr(QStringLiteral("IDS_OK")), before);
}

// The part column names the subobject whose address the cast must return. The plain name
// IBasePlugin gives null although its identifier is known, and the page identifier gives null
// because the page belongs to the service and is fetched with QueryInterface.
void TestPluginShell::castTable_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("part");
    QTest::newRow("class name") << QByteArray("CNetSettingUIPlugin") << "object";
    QTest::newRow("IUIPlugin base") << QByteArray("IUIPlugin") << "ui";
    QTest::newRow("INotify base") << QByteArray("INotify") << "notify";
    QTest::newRow("IBasePlugin identifier") << QByteArray(IID_IBasePlugin) << "ui";
    QTest::newRow("IUIPlugin identifier") << QByteArray(IID_IUIPlugin) << "ui";
    QTest::newRow("INotify identifier") << QByteArray(IID_INotify) << "notify";
    QTest::newRow("QObject") << QByteArray("QObject") << "object";
    QTest::newRow("IBasePlugin plain name") << QByteArray("IBasePlugin") << "none";
    QTest::newRow("page identifier") << QByteArray(IID_ISettingUIPlugin) << "none";
    QTest::newRow("unknown") << QByteArray("local.connmgr.plugin.Nothing") << "none";
}

void TestPluginShell::castTable()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, part);
    CNetSettingUIPlugin* shell = plugin();
    // Each pointer is cast to its base before it becomes void*, since the cast to void* keeps the
    // address it is given. A part name missing from this table also yields null, so a misspelt one
    // would act like "none".
    const QHash<QString, void*> parts = {{QStringLiteral("object"), static_cast<void*>(shell)},
                                         {QStringLiteral("ui"), static_cast<void*>(static_cast<IUIPlugin*>(shell))},
                                         {QStringLiteral("notify"), static_cast<void*>(static_cast<INotify*>(shell))},
                                         {QStringLiteral("none"), nullptr}};
    // If both bases had the same address, the rows could not tell a right cast from a wrong one.
    QVERIFY(parts.value(QStringLiteral("ui")) != parts.value(QStringLiteral("notify")));
    QCOMPARE(shell->qt_metacast(name.constData()), parts.value(part));
}

void TestPluginShell::baseAndUiIdentifiersGiveSamePointer()
{
    QObject* root = qt_plugin_instance();
    IBasePlugin* base = qobject_cast<IBasePlugin*>(root);
    IUIPlugin* ui = qobject_cast<IUIPlugin*>(root);
    QVERIFY(base && ui);
    QCOMPARE(static_cast<void*>(base), static_cast<void*>(ui));
    QCOMPARE(base->GetPluginName(), QStringLiteral("NetSettingUI"));
    QVERIFY(qobject_cast<INotify*>(root));
    // The destroy interface is reached through the base plugin pointer.
    IDestroyEvent* destroy = base;
    QVERIFY(destroy);
}

void TestPluginShell::deletingPluginKeepsService()
{
    CNetSettingUIPlugin* shell = plugin();
    QObject* page = nullptr;
    shell->QueryInterface(HOST_INTERFACE_SETTING_PAGE, &page);
    QPointer<QObject> service = page;
    // This also clears m_root, so cleanup() works with a new shell and ends the surviving service
    // through it.
    delete shell;
    QVERIFY(service);
    QCOMPARE(static_cast<QObject*>(CNetSettingUIService::instance()), service.data());
}

void TestPluginShell::unregisterStopsCallbacks()
{
    CNetSettingUIPlugin* shell = plugin();
    QVERIFY(shell->Init() != 0);
    QVERIFY(SimCard::registeredCallbackCount() > 0);
    shell->UnSDKRegisterEvent();
    QCOMPARE(SimCard::registeredCallbackCount(), 0);
    // The host's shut-down goes on with OnDestroy: the callbacks are gone
    // already, the library is not asked (and does not refuse) a second time.
    shell->OnDestroy();
    // A count of exactly 1 shows two things: UnSDKRegisterEvent did reach the library, and
    // OnDestroy did not repeat the call. It needs call counts that start at zero for this test,
    // because the cleanup of earlier tests unregisters too.
    for (const char* function : {"KORV_NetSrv_UnRegisterNetSrvEvent", "KORV_DevSrv_UnRegisterDevInitEventCallback",
                                 "KORV_DevSrv_UnRegisterDevMgrCallback"})
        QCOMPARE(SimCard::callCount(QLatin1String(function)), 1);
}

QTEST_MAIN(TestPluginShell)
#include "tst_plugin_shell.moc"
