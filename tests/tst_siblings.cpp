// The stand-in sibling plugins: registered in the host's container under
// their CLSIDs, answering from the simulated card, and delivering
// notifications queued on the GUI thread.
#include "CommonUtils.h"
#include "KorvSimControl.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"
#include "Startup.h"
#include "TestSupport.h"

#include <QTest>
#include <QThread>

#include <thread>

namespace
{
// One Notify call as it arrived. The thread is stored next to the arguments because the delivering
// thread is itself under test: postFromWorkerThreadArrivesOnGuiThread compares it with the test's
// own thread.
struct Received
{
    unsigned int id;
    unsigned int wParam;
    unsigned int lParam;
    QThread* thread;
};

// The QObject base lets the container hold it, and Q_INTERFACES lets qobject_cast find INotify
// behind a plain QObject pointer. Without that macro the cast would give null although the class
// implements the interface.
class Receiver : public QObject, public INotify
{
    Q_OBJECT
    Q_INTERFACES(INotify)

public:
    // QThread::currentThread() is taken inside the call, so it names the thread that delivers, not
    // the one that posted. The list has no lock: the tests read it on the GUI thread and expect
    // deliveries there too.
    int Notify(unsigned int id, unsigned int wParam, unsigned int lParam) override
    {
        received << Received{id, wParam, lParam, QThread::currentThread()};
        return 0;
    }
    QList<Received> received;
};

// The two receivers need different keys. The bystander is there to stay empty, which shows that a
// delivery goes to its target and not to whatever else is registered.
const QString g_subscriber = QStringLiteral("{00000000-0000-0000-0000-00000000aa01}");
const QString g_bystander = QStringLiteral("{00000000-0000-0000-0000-00000000aa02}");

IPluginContainer* container()
{
    return Startup::GetPluginContainer();
}

// The result is null both when nothing is registered under the CLSID and interface number and when
// the object found there does not implement Interface, so a single QVERIFY on it covers both.
template <typename Interface>
Interface* sibling(const char* clsid, int interfaceNo)
{
    return qobject_cast<Interface*>(container()->GetPlugin(QLatin1String(clsid), interfaceNo));
}

// Looks the service up at each call instead of keeping a pointer, since
// unregisterAllEmptiesTheContainer takes the service out of the container and has it registered
// again.
INotifyService* notifyService()
{
    return sibling<INotifyService>(CLSID_NOTIFY_SERVICE, HOST_INTERFACE_NOTIFY_SERVICE);
}
}

class TestSiblings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void registeredUnderTheirClsids();
    void unregisterAllEmptiesTheContainer();
    void deviceManagerAbsentAndBack();
    void deviceAvailability_data();
    void deviceAvailability();
    void pinReadyFollowsTheCard();
    void checkPinIsCounted();
    void callAndDialupAnswersAreSettable();
    void registrationsAreRecorded();
    void postsAreRecordedAndObserved();
    void broadcastReachesSubscribersQueued();
    void postReachesItsReceiverQueued();
    void postFromWorkerThreadArrivesOnGuiThread();
    void receiverGoneBeforeDelivery();

private:
    Receiver* m_subscriber = nullptr;
    Receiver* m_bystander = nullptr;
};

// QtTest runs this before each test and each data row. The environment is reset first, then both
// receivers are registered, so a test finds them in place with empty lists.
void TestSiblings::init()
{
    TestSupport::resetEnvironment(QStringLiteral("lte"));
    m_subscriber = new Receiver;
    m_bystander = new Receiver;
    container()->RegisterPlugin(g_subscriber, StandInSiblings::RECEIVER_INTERFACE, m_subscriber);
    container()->RegisterPlugin(g_bystander, StandInSiblings::RECEIVER_INTERFACE, m_bystander);
}

// Also runs after a failed test, so it relies on nothing the test body would have tidied up. The
// receivers leave the container before they are deleted, so it never offers a deleted object.
void TestSiblings::cleanup()
{
    container()->UnregisterPlugin(g_subscriber, StandInSiblings::RECEIVER_INTERFACE);
    container()->UnregisterPlugin(g_bystander, StandInSiblings::RECEIVER_INTERFACE);
    // May be null after receiverGoneBeforeDelivery, which deletes the subscriber itself; deleting
    // a null pointer does nothing.
    delete m_subscriber;
    delete m_bystander;
    m_subscriber = m_bystander = nullptr;
    // The service can be absent if a test failed between unregisterAll() and registerAll().
    // Otherwise the registrations left by a test are removed here, so that
    // registrationsAreRecorded can compare the whole list.
    if (INotifyService* service = notifyService()) {
        for (const auto& registration : StandInSiblings::registrations())
            service->UnRegisterNotify(registration.first, registration.second);
    }
    // The observer set in postsAreRecordedAndObserved captures a local list by reference, and that
    // list is gone once the test returns. A later post must not reach it.
    StandInSiblings::setPostObserver(nullptr);
}

void TestSiblings::registeredUnderTheirClsids()
{
    QVERIFY(sibling<IDeviceMgr>(CLSID_DEVICE_MGR, HOST_INTERFACE_DEVICE_MGR));
    QVERIFY(sibling<INotifyService>(CLSID_NOTIFY_SERVICE, HOST_INTERFACE_NOTIFY_SERVICE));
    QVERIFY(sibling<ICallUIPlugin>(CLSID_CALL_UI, HOST_INTERFACE_CALL_UI));
    QVERIFY(sibling<IDialupUIService>(CLSID_DIALUP_UI, HOST_INTERFACE_DIALUP_UI));
    // The host's own helper must lead to the very object the container holds, not to a second
    // device manager.
    QCOMPARE(CommonUtils::GetDeviceMgrPlugin(), sibling<IDeviceMgr>(CLSID_DEVICE_MGR, HOST_INTERFACE_DEVICE_MGR));
    // Registering again keeps the same objects.
    QObject* before = container()->GetPlugin(QStringLiteral(CLSID_NOTIFY_SERVICE), HOST_INTERFACE_NOTIFY_SERVICE);
    StandInSiblings::registerAll();
    QCOMPARE(container()->GetPlugin(QStringLiteral(CLSID_NOTIFY_SERVICE), HOST_INTERFACE_NOTIFY_SERVICE), before);
}

void TestSiblings::unregisterAllEmptiesTheContainer()
{
    StandInSiblings::unregisterAll();
    QVERIFY(!container()->GetPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR));
    QVERIFY(!container()->GetPlugin(QStringLiteral(CLSID_NOTIFY_SERVICE), HOST_INTERFACE_NOTIFY_SERVICE));
    QVERIFY(!container()->GetPlugin(QStringLiteral(CLSID_CALL_UI), HOST_INTERFACE_CALL_UI));
    QVERIFY(!container()->GetPlugin(QStringLiteral(CLSID_DIALUP_UI), HOST_INTERFACE_DIALUP_UI));
    StandInSiblings::registerAll();
    QVERIFY(notifyService());
    QVERIFY(CommonUtils::GetDeviceMgrPlugin());
}

void TestSiblings::deviceManagerAbsentAndBack()
{
    // Takes out the device manager alone; the call UI lookup below shows that the other siblings
    // stay registered.
    StandInSiblings::setDeviceMgrRegistered(false);
    QVERIFY(!CommonUtils::GetDeviceMgrPlugin());
    QVERIFY(sibling<ICallUIPlugin>(CLSID_CALL_UI, HOST_INTERFACE_CALL_UI));
    StandInSiblings::setDeviceMgrRegistered(true);
    QVERIFY(CommonUtils::GetDeviceMgrPlugin());
}

// A device is available only when it is present and its status is 3. The last row keeps status 3
// with the card absent, so an answer taken from the status alone would fail there.
void TestSiblings::deviceAvailability_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("devStatus");
    QTest::addColumn<bool>("available");
    QTest::newRow("present and ready") << true << 3 << true;
    QTest::newRow("present, initialising") << true << 2 << false;
    QTest::newRow("absent") << false << 3 << false;
}

void TestSiblings::deviceAvailability()
{
    QFETCH(bool, present);
    QFETCH(int, devStatus);
    QFETCH(bool, available);
    QVERIFY(SimCard::set("present", present));
    QVERIFY(SimCard::set("devStatus", devStatus));
    QCOMPARE(CommonUtils::GetDeviceMgrPlugin()->IsDeviceAvailable(), available);
}

void TestSiblings::pinReadyFollowsTheCard()
{
    // The same pointer is asked before and after the change, so the answer has to be read from the
    // card at each call and not remembered from the first.
    IDeviceMgr* manager = CommonUtils::GetDeviceMgrPlugin();
    QVERIFY(manager->IsPinReady());
    QVERIFY(SimCard::set("pinReady", false));
    QVERIFY(!manager->IsPinReady());
}

void TestSiblings::checkPinIsCounted()
{
    // Compared as a difference, so the test does not depend on where the counter starts.
    const int before = StandInSiblings::checkPinCalls();
    CommonUtils::GetDeviceMgrPlugin()->checkPINWithWin7();
    CommonUtils::GetDeviceMgrPlugin()->checkPINWithWin7();
    QCOMPARE(StandInSiblings::checkPinCalls(), before + 2);
}

void TestSiblings::callAndDialupAnswersAreSettable()
{
    ICallUIPlugin* callUI = sibling<ICallUIPlugin>(CLSID_CALL_UI, HOST_INTERFACE_CALL_UI);
    IDialupUIService* dialup = sibling<IDialupUIService>(CLSID_DIALUP_UI, HOST_INTERFACE_DIALUP_UI);
    // Both defaults are checked before anything is set; otherwise the later checks could pass on
    // values left from elsewhere.
    QVERIFY(!callUI->IsInCall());
    QCOMPARE(dialup->GetConnectState(), 0u);
    StandInSiblings::setInCall(true);
    StandInSiblings::setDialupState(3);
    QVERIFY(callUI->IsInCall());
    QCOMPARE(dialup->GetConnectState(), 3u);
}

void TestSiblings::registrationsAreRecorded()
{
    INotifyService* service = notifyService();
    service->RegisterNotify(g_subscriber, HOST_MSG_CALL_STARTED);
    service->RegisterNotify(g_subscriber, HOST_MSG_CALL_ENDED);
    // Repeats the first registration. The expected list still has two entries in the order of
    // first registration, so a duplicate pair is neither added nor moved.
    service->RegisterNotify(g_subscriber, HOST_MSG_CALL_STARTED);
    using Registration = QPair<QString, unsigned int>;
    QCOMPARE(StandInSiblings::registrations(),
             (QList<Registration>{{g_subscriber, HOST_MSG_CALL_STARTED}, {g_subscriber, HOST_MSG_CALL_ENDED}}));
    // Removes one pair of CLSID and message; the subscriber's other message stays registered.
    service->UnRegisterNotify(g_subscriber, HOST_MSG_CALL_STARTED);
    QCOMPARE(StandInSiblings::registrations(), (QList<Registration>{{g_subscriber, HOST_MSG_CALL_ENDED}}));
}

void TestSiblings::postsAreRecordedAndObserved()
{
    QList<StandInPost> observed;
    // The observer is called for each post in addition to the recording, which is why both lists
    // end up with two entries.
    StandInSiblings::setPostObserver([&observed](const StandInPost& post) { observed << post; });
    notifyService()->PostNotify(QStringLiteral(CLSID_NETSETTING_NOTIFY), HOST_MSG_NETSETTING_CHANGED, 0, 0);
    // The values 1 and 2 differ so that swapped parameters would be noticed.
    notifyService()->PostNotify(QStringLiteral(CLSID_NETSETTING_NOTIFY), HOST_MSG_ROAMING_CHECK_CHANGED, 1, 2);
    // A copy, so the checks below work on a fixed list whatever happens to the recorded one.
    const QList<StandInPost> posts = StandInSiblings::posts();
    QCOMPARE(posts.size(), 2);
    QCOMPARE(posts[1].targetClsid, QStringLiteral(CLSID_NETSETTING_NOTIFY));
    QCOMPARE(posts[1].id, unsigned(HOST_MSG_ROAMING_CHECK_CHANGED));
    QCOMPARE(posts[1].wParam, 1u);
    QCOMPARE(posts[1].lParam, 2u);
    QCOMPARE(observed.size(), 2);
    QCOMPARE(observed[0].id, unsigned(HOST_MSG_NETSETTING_CHANGED));
    StandInSiblings::clearPosts();
    QVERIFY(StandInSiblings::posts().isEmpty());
}

void TestSiblings::broadcastReachesSubscribersQueued()
{
    notifyService()->RegisterNotify(g_subscriber, HOST_MSG_CALL_STARTED);
    // The bystander listens too, but for another message, so the broadcast has to be filtered by
    // message id and not merely sent to every registered receiver.
    notifyService()->RegisterNotify(g_bystander, HOST_MSG_CALL_ENDED);
    StandInSiblings::broadcast(HOST_MSG_CALL_STARTED, 5, 6);
    // Still empty right after the call: delivery waits for the event loop instead of running
    // inside broadcast().
    QVERIFY(m_subscriber->received.isEmpty());
    QVERIFY(TestSupport::waitFor([this] { return !m_subscriber->received.isEmpty(); }));
    // Gives a second or misdirected delivery the chance to arrive before the count is compared
    // with 1.
    QCoreApplication::processEvents();
    QCOMPARE(m_subscriber->received.size(), 1);
    QCOMPARE(m_subscriber->received[0].id, unsigned(HOST_MSG_CALL_STARTED));
    QCOMPARE(m_subscriber->received[0].wParam, 5u);
    QCOMPARE(m_subscriber->received[0].lParam, 6u);
    QVERIFY(m_bystander->received.isEmpty());
    // A broadcast is no post.
    QVERIFY(StandInSiblings::posts().isEmpty());
}

void TestSiblings::postReachesItsReceiverQueued()
{
    // No RegisterNotify call comes first: a post is addressed by CLSID, unlike a broadcast, which
    // needs a registration.
    notifyService()->PostNotify(g_subscriber, HOST_MSG_PAGE_HAS_CONTENT, 1, 0);
    QVERIFY(m_subscriber->received.isEmpty());
    QVERIFY(TestSupport::waitFor([this] { return !m_subscriber->received.isEmpty(); }));
    QCOMPARE(m_subscriber->received[0].id, unsigned(HOST_MSG_PAGE_HAS_CONTENT));
    QVERIFY(m_bystander->received.isEmpty());
    // A CLSID without a receiver only records the post.
    notifyService()->PostNotify(QStringLiteral(CLSID_PAGE_CONTENT_RECEIVER), HOST_MSG_PAGE_NO_CONTENT, 0, 0);
    // Two, since the delivered post and the one without a receiver are both recorded.
    QCOMPARE(StandInSiblings::posts().size(), 2);
}

void TestSiblings::postFromWorkerThreadArrivesOnGuiThread()
{
    std::thread worker([] { notifyService()->PostNotify(g_subscriber, HOST_MSG_NETSETTING_CHANGED, 0, 0); });
    // Joined before waiting, so the post has been made by then and only the queued delivery is
    // left for this thread's event loop.
    worker.join();
    QVERIFY(TestSupport::waitFor([this] { return !m_subscriber->received.isEmpty(); }));
    QCOMPARE(m_subscriber->received[0].thread, QThread::currentThread());
}

void TestSiblings::receiverGoneBeforeDelivery()
{
    // The delivery is queued while the receiver is alive and comes due after its deletion.
    // processEvents() must then drop it instead of calling into a dead object. The record remains,
    // because it is made at the time of the post.
    notifyService()->PostNotify(g_subscriber, HOST_MSG_NETSETTING_CHANGED, 0, 0);
    delete m_subscriber;
    // Cleared so that cleanup() does not delete the object a second time.
    m_subscriber = nullptr;
    QCoreApplication::processEvents();
    QCOMPARE(StandInSiblings::posts().size(), 1);
}

// The test class has Q_OBJECT and lives in this source file, so its moc output has to be included
// at the end, after the class definition.
QTEST_MAIN(TestSiblings)
#include "tst_siblings.moc"
