// The host core library: settings store, translation, operator table,
// message box and its test hooks, thread bookkeeping, window helpers and
// the plugin container.
#include "Change.h"
#include "CommonUtils.h"
#include "ExtendDialog.h"
#include "HostTestHooks.h"
#include "SiblingInterfaces.h"
#include "StandInSiblings.h"
#include "Startup.h"
#include "StatusBarOpListParse.h"
#include "TestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <memory>
#include <thread>

#include <sys/stat.h>

namespace
{
// Translation context of the catalogue entries looked up below. The same key under another context
// counts as unknown, as unknownKeyTranslatesToItself() checks.
const char kContext[] = "NetSettingPlugin";
// NETSETTING_TEST_DATA has to be a string literal supplied by the build, since it is joined with
// the file name at compile time.
const QString kFixture = QStringLiteral(NETSETTING_TEST_DATA "/serviceproviders-fixture.xml");
// The limit of a thread wait that must end before it.
const int kLongLimitSeconds = HangGuard::kLongWaitMs / 1000;

// Gives back the path even when the file could not be opened, so a failed write shows up later as
// a failing load. The QFile closes and flushes as it goes out of scope, so the caller can read the
// content at once. The path is good for as long as the caller's QTemporaryDir lives, because that
// removes the folder.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// Restores an environment variable when the scope ends.
class EnvGuard
{
public:
    // Keeps the pointer and not a copy of the name, so the name must outlive the guard; the
    // callers pass string literals.
    explicit EnvGuard(const char* name) : m_name(name), m_set(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name))
    {}
    ~EnvGuard()
    {
        // qgetenv() gives an empty array both for an unset variable and for one set to nothing.
        // The separate flag lets an unset variable be removed again instead of coming back as an
        // empty one.
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

// Sorts the texts because the order of buttons in a QMessageBox depends on the platform style.
// Yes, No and Cancel therefore come back as Cancel, No, Yes wherever the test runs.
QStringList visibleButtonTexts(QWidget* box)
{
    QStringList texts;
    for (QPushButton* button : box->findChildren<QPushButton*>()) {
        // A button that exists but is hidden is left out, so the result is what a user could
        // click.
        if (button->isVisible())
            texts.append(button->text());
    }
    texts.sort();
    return texts;
}
}

// Qt Test runs the private slots in the order of their declaration: initTestCase() once, then
// init() and cleanup() around each test and each row of its _data slot. Much of what is tested is
// state of the whole process (environment, language, operator table, plugin container, queued and
// recorded message boxes), so a test that changes it relies on cleanup(), on an EnvGuard or on its
// own last lines to put it back. The checks return from the slot when they fail, which skips the
// rest of that slot but not cleanup().
class TestHostCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsMissingValueIsEmpty();
    void settingsFollowDataFolderOfEachCall();
    void settingsWrittenFromSeveralThreads();

    void translatesInBothLanguages_data();
    void translatesInBothLanguages();
    void unknownKeyTranslatesToItself();
    void languageSwitchAtRunTime();
    void unsupportedLanguageIsRefused();
    void translationsFoundBesideLibraryWhenPluginPathHasNone();

    void operatorLookup_data();
    void operatorLookup();
    void unreadableDatabaseGivesEmptyTable_data();
    void unreadableDatabaseGivesEmptyTable();
    void externalEntitiesAreNotResolved();

    void queuedAnswersAreReturnedAndRecorded();
    void shownBoxAnswersByButton_data();
    void shownBoxAnswersByButton();
    void emptyKeyMeansNoButton();
    void boxGoneWithItsParentCountsAsClosed();
    void boxOffTheGuiThreadIsNotShown();

    void threadCountFollowsIncAndDec();
    void threadCountIsSafeAcrossThreads();
    void waitForRunningThreadGivesUpAfterLimit();
    void waitForFinishedThreadReturnsAtOnce();
    void waitReturnsWhenThreadEnds();
    void waitForNullThreadIsHarmless();

    void pluginLibraryPath();
    void pluginContainerForgetsDeletedPlugins();
    void deviceManagerFromContainer();

    void parenthesisCorrection_data();
    void parenthesisCorrection();
    void elidedButtonText();
    void moveCentreOnParent();
    void moveCentreOnScreen();
    void moveCentreOfChildWidget();
    void extendDialogReplacesMainWidget();
    void extendDialogCloseButton();
};

// This has to be the first code to touch the operator table and the translations, because the
// first use of each is what it checks. It runs before the first init().
void TestHostCore::initTestCase()
{
    // The first use of the table reads the database named by the environment,
    // off the caller's thread: here the database is a pipe that only gets
    // its content after GetInstance returned. Asking for the table's content
    // waits for the reading.
    QTemporaryDir pipeDir;
    const QByteArray pipe = QFile::encodeName(pipeDir.filePath(QStringLiteral("providers.pipe")));
    // Opening a named pipe blocks until the other end is opened too, and reading it lasts until
    // the writer closes. That makes the moment at which the table gets its data controllable.
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    qputenv("CONNMGR_PROVIDER_DB", pipe);
    QFile fixture(kFixture);
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray content = fixture.readAll();
    QSemaphore instanceReturned;
    // A plain bool is enough: the writer sets it, and it is read after join(), which orders the
    // two accesses.
    bool writtenAfterReturn = false;
    // std::thread: its join is one the thread checker sees.
    std::thread writer([&] {
        // If GetInstance() read the pipe itself, it would wait for this thread while this thread
        // waits for it. The limit of 10 s breaks that circle: the content is then written anyway,
        // the flag stays false and the test fails instead of hanging.
        writtenAfterReturn = instanceReturned.tryAcquire(1, 10000);
        QFile file(QFile::decodeName(pipe));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    });
    StatusBarOpListParse* table = StatusBarOpListParse::GetInstance();
    // Must come after GetInstance() and before Count(): Count() waits for content that the writer
    // holds back until this release.
    instanceReturned.release();
    const int count = table->Count();
    // Joins before the first check that follows. A failed check returns from the function, and
    // destroying a std::thread that is still joinable ends the process.
    writer.join();
    QCOMPARE(count, 3);
    QVERIFY(writtenAfterReturn);
    QCOMPARE(StatusBarOpListParse::GetInstance(), table);
    // The pipe disappears with pipeDir at the end of this function, so the variable is pointed at
    // a regular file for whatever reads it later.
    qputenv("CONNMGR_PROVIDER_DB", kFixture.toUtf8());

    // Without $CONNMGR_LANG the first translation follows the stored language.
    qunsetenv("CONNMGR_LANG");
    // Has to be stored before the next two lines, which make the first use of the translation.
    CommonUtils::SetSettings(QStringLiteral("LANGUAGE"), QStringLiteral("current"), QStringLiteral("zh_CN"));
    QCOMPARE(Change::Language(), QStringLiteral("zh_CN"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_CANCEL"), kContext), QString::fromUtf8("取消"));
}

// The tests count on a clean start. settingsMissingValueIsEmpty() expects nothing under
// IMSIROAM/enable although settingsRoundTrip() wrote there, and the message box tests compare the
// total number of recorded boxes without clearing the list first.
void TestHostCore::init()
{
    TestSupport::resetEnvironment();
}

// Runs after a failed test as well, so tests need not restore these three themselves. Without it a
// right-to-left layout, the Chinese texts or an empty operator table would leak into the next
// test; languageSwitchAtRunTime(), for one, expects to start in English.
void TestHostCore::cleanup()
{
    qApp->setLayoutDirection(Qt::LeftToRight);
    Change::SetLanguage(QStringLiteral("en"));
    StatusBarOpListParse::GetInstance()->Load(kFixture);
}

// ---- settings store ------------------------------------------------------

void TestHostCore::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("flag") << "IMSIROAM"
                          << "enable"
                          << "true";
    // In an INI file an unquoted comma separates the items of a list, and a list of two items read
    // with toString() gives an empty string. The value must therefore be stored in a way that
    // keeps it one string.
    QTest::newRow("comma") << "PLMNDISPLAY"
                           << "COPS"
                           << "a,b";
    QTest::newRow("non-latin") << "LANGUAGE"
                               << "name" << QString::fromUtf8("网络 设置");
    // Equals signs and quotes have a meaning of their own in INI syntax and need escaping to
    // survive the round trip.
    QTest::newRow("equals and quotes") << "AUTODIALONSTART"
                                       << "checkbox"
                                       << "x = \"1\"";
    // QString compares null and empty as equal, so this row does not tell a stored empty value
    // from a missing one.
    QTest::newRow("empty") << "ROAMINGCHECK"
                           << "enable"
                           << "";
}

// Checks the value through the library first and then through a QSettings of its own, which pins
// down the format as well as the behaviour.
void TestHostCore::settingsRoundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    CommonUtils::SetSettings(section, key, value);
    QCOMPARE(CommonUtils::GetSettings(section, key), value);

    // Another reader of the file sees the same plain string.
    const QSettings reader(CommonUtils::SettingsFilePath(), QSettings::IniFormat);
    // The section becomes the INI group, so the first row is looked up as "IMSIROAM/enable".
    QCOMPARE(reader.value(section + QLatin1Char('/') + key).toString(), value);
}

// Looks up a value before anything is stored, then a different key in the same section and the
// same key in a different section, so that neither half of the name can match alone.
void TestHostCore::settingsMissingValueIsEmpty()
{
    QVERIFY(CommonUtils::GetSettings(QStringLiteral("IMSIROAM"), QStringLiteral("enable")).isEmpty());
    CommonUtils::SetSettings(QStringLiteral("IMSIROAM"), QStringLiteral("enable"), QStringLiteral("false"));
    QVERIFY(CommonUtils::GetSettings(QStringLiteral("IMSIROAM"), QStringLiteral("other")).isEmpty());
    QVERIFY(CommonUtils::GetSettings(QStringLiteral("OTHER"), QStringLiteral("enable")).isEmpty());
}

// The environment is changed between calls to show that the folder is worked out anew for each
// one: a path or an open store kept from the first call would return "one" from the second folder.
void TestHostCore::settingsFollowDataFolderOfEachCall()
{
    EnvGuard guard("CONNMGR_DATA_DIR");
    QTemporaryDir first, second;
    qputenv("CONNMGR_DATA_DIR", first.path().toUtf8());
    QCOMPARE(CommonUtils::SettingsFilePath(), first.filePath(QStringLiteral("connmgr.ini")));
    CommonUtils::SetSettings(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("one"));

    // None of the three folder levels exists yet. Reading must cope with that and give an empty
    // value, and the write that follows must create them.
    qputenv("CONNMGR_DATA_DIR", second.filePath(QStringLiteral("not/yet/there")).toUtf8());
    QVERIFY(CommonUtils::GetSettings(QStringLiteral("S"), QStringLiteral("k")).isEmpty());
    CommonUtils::SetSettings(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("two"));
    QVERIFY(QFile::exists(second.filePath(QStringLiteral("not/yet/there/connmgr.ini"))));

    // Back in the first folder the value is still "one", so the write of "two" under the same name
    // went to the second store alone.
    qputenv("CONNMGR_DATA_DIR", first.path().toUtf8());
    QCOMPARE(CommonUtils::GetSettings(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("one"));

    // Without the variable the path falls back to a fixed place below the home folder. Only the
    // path is asked for here; nothing is written there.
    qunsetenv("CONNMGR_DATA_DIR");
    QCOMPARE(CommonUtils::SettingsFilePath(), QDir::homePath() + QStringLiteral("/.local/share/connmgr/connmgr.ini"));
}

// Four threads write 25 keys each at the same time, into one store but separate sections. All 100
// values must be there afterwards; a write that saved an outdated copy of the whole file would
// lose those of another thread.
void TestHostCore::settingsWrittenFromSeveralThreads()
{
    const int threads = 4;
    const int keys = 25;
    std::vector<std::unique_ptr<QThread>> writers;
    for (int t = 0; t < threads; ++t) {
        // The thread number is captured by value, because the loop variable changes while the
        // threads run. Each value tells its origin: thread 2, key 7 writes 207 to T2/k7.
        writers.emplace_back(QThread::create([t, keys] {
            for (int k = 0; k < keys; ++k)
                CommonUtils::SetSettings(QStringLiteral("T%1").arg(t), QStringLiteral("k%1").arg(k),
                                         QString::number(t * 100 + k));
        }));
        writers.back()->start();
    }
    // Reading back starts when all writers have ended, so a missing value is a lost one and not a
    // late one.
    for (auto& writer : writers)
        QVERIFY(writer->wait(30000));
    for (int t = 0; t < threads; ++t) {
        for (int k = 0; k < keys; ++k)
            QCOMPARE(CommonUtils::GetSettings(QStringLiteral("T%1").arg(t), QStringLiteral("k%1").arg(k)),
                     QString::number(t * 100 + k));
    }
}

// ---- translation -----------------------------------------------------------

void TestHostCore::translatesInBothLanguages_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("page title") << "IDS_SETTING_NAME"
                                << "Network" << QString::fromUtf8("网络");
    QTest::newRow("type tab") << "IDS_NET_SELECT"
                              << "Network Type" << QString::fromUtf8("网络类型");
    QTest::newRow("automatic") << "IDS_SETTING_RADIO_NETWORK_SEARCH_OUTO"
                               << "Register automatically" << QString::fromUtf8("自动注册");
    QTest::newRow("button") << "IDS_OK"
                            << "OK" << QString::fromUtf8("确定");
}

// Asks for the same key in both languages one after the other, so a text remembered from the
// English round would fail the Chinese one.
void TestHostCore::translatesInBothLanguages()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(Change::tr(key, kContext), english);
    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    QCOMPARE(Change::tr(key, kContext), chinese);
}

// Covers a key that does not exist, a real key under a context that does not have it, and an empty
// key. In all three cases the input comes back as it is.
void TestHostCore::unknownKeyTranslatesToItself()
{
    QCOMPARE(Change::tr(QStringLiteral("IDS_NOT_A_KEY"), kContext), QStringLiteral("IDS_NOT_A_KEY"));
    QCOMPARE(Change::tr(QStringLiteral("IDS_OK"), "SomeOtherContext"), QStringLiteral("IDS_OK"));
    QCOMPARE(Change::tr(QString(), kContext), QString());
}

// Ends with a switch back to English: the Chinese texts must give way again and not stay in front
// of the English ones.
void TestHostCore::languageSwitchAtRunTime()
{
    const QString key = QStringLiteral("IDS_REFRESH");
    QCOMPARE(Change::Language(), QStringLiteral("en"));
    QCOMPARE(Change::tr(key, kContext), QStringLiteral("Refresh"));
    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    QCOMPARE(Change::Language(), QStringLiteral("zh_CN"));
    QCOMPARE(Change::tr(key, kContext), QString::fromUtf8("刷新"));
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    QCOMPARE(Change::tr(key, kContext), QStringLiteral("Refresh"));
}

// Chinese is set first because it differs from the English that cleanup() leaves. A refused call
// that fell back to English would therefore be noticed.
void TestHostCore::unsupportedLanguageIsRefused()
{
    QVERIFY(Change::SetLanguage(QStringLiteral("zh_CN")));
    QVERIFY(!Change::SetLanguage(QStringLiteral("fr")));
    QVERIFY(!Change::SetLanguage(QString()));
    QCOMPARE(Change::Language(), QStringLiteral("zh_CN"));
}

void TestHostCore::translationsFoundBesideLibraryWhenPluginPathHasNone()
{
    TestSupport::usePluginConfig(QStringLiteral("<NetSettingConfig/>"));
    // A key without a translation comes back as the key itself, so getting "Operator" shows that a
    // catalogue was found.
    QCOMPARE(Change::tr(QStringLiteral("IDS_SETTING_TRADE_NAME"), kContext), QStringLiteral("Operator"));
}

// ---- operator table ----------------------------------------------------------

void TestHostCore::operatorLookup_data()
{
    QTest::addColumn<QString>("mcc");
    QTest::addColumn<QString>("mnc");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("country");
    QTest::newRow("first provider wins among non-primary") << "001"
                                                           << "01"
                                                           << "Opal Telecom"
                                                           << "xa";
    QTest::newRow("primary provider wins") << "001"
                                           << "02"
                                           << "Brightnet"
                                           << "xa";
    QTest::newRow("first name of a provider") << "999"
                                              << "01"
                                              << "Northwind Mobile"
                                              << "xb";
    // For an unknown network the item has empty fields; there is no separate error result.
    QTest::newRow("unknown network") << "999"
                                     << "99"
                                     << ""
                                     << "";
    // "0010" + "1" and "001" + "01" both join to "00101". The lookup must keep the two codes
    // apart, or this row would find the network of the first one.
    QTest::newRow("codes are not mixed up") << "0010"
                                            << "1"
                                            << ""
                                            << "";
}

void TestHostCore::operatorLookup()
{
    QFETCH(QString, mcc);
    QFETCH(QString, mnc);
    QFETCH(QString, name);
    QFETCH(QString, country);
    StatusBarOpListParse* table = StatusBarOpListParse::GetInstance();
    // Loads the fixture for each row, so the result does not depend on what an earlier test left
    // in the table.
    QVERIFY(table->Load(kFixture));
    QCOMPARE(table->Count(), 3);
    const _ST_MCCMNC_ITEM item = table->GetOperatorData(mcc, mnc);
    QCOMPARE(item.strOperatorName, name);
    QCOMPARE(item.strCountry, country);
    // The joined code is filled in for a known network, for example "00102" for 001 and 02, and
    // stays empty for an unknown one.
    QCOMPARE(item.strMccMnc, name.isEmpty() ? QString() : mcc + mnc);
}

void TestHostCore::unreadableDatabaseGivesEmptyTable_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("malformed") << "malformed";
    QTest::newRow("oversized") << "oversized";
}

// The three kinds share one expectation: Load() warns, returns false and leaves no entries behind.
void TestHostCore::unreadableDatabaseGivesEmptyTable()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("missing.xml"));
    if (kind == QLatin1String("malformed")) {
        // The entry for 001/01 is complete, but the country and root elements are not closed. A
        // parser meets the error after it has already seen a usable entry, so a count of 0 means
        // that a partial result is dropped.
        path = writeFile(dir, QStringLiteral("bad.xml"),
                         "<serviceproviders><country code=\"xa\"><provider><name>Opal</name>"
                         "<gsm><network-id mcc=\"001\" mnc=\"01\"/></gsm></provider>");
    } else if (kind == QLatin1String("oversized")) {
        path = writeFile(dir, QStringLiteral("big.xml"), "<serviceproviders/>");
        QFile file(path);
        // Stretches the small document to 33 MiB, which is 34,603,008 bytes. The resize works on
        // the file by its path, so it need not be opened here.
        QVERIFY(file.resize(33LL * 1024 * 1024));
    }
    StatusBarOpListParse* table = StatusBarOpListParse::GetInstance();
    // Fills the table with the three entries of the fixture first. The later count of 0 then shows
    // that a failed load clears the old content rather than keeping it.
    QVERIFY(table->Load(kFixture));
    // Must be set up before the call that warns. It also makes the warning compulsory: the test
    // fails if no message with this prefix arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^StatusBarOpListParse: ")));
    QVERIFY(!table->Load(path));
    QCOMPARE(table->Count(), 0);
    QCOMPARE(table->GetOperatorData(QStringLiteral("001"), QStringLiteral("01")).strOperatorName, QString());
}

// The entity points at an existing, readable file, so a parser that followed it would put the
// marker into the operator name.
void TestHostCore::externalEntitiesAreNotResolved()
{
    QTemporaryDir dir;
    const QString secret = writeFile(dir, QStringLiteral("secret.txt"), "SECRET-MARKER");
    const QByteArray xml = "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE serviceproviders [<!ENTITY ext SYSTEM \"file://"
                           + secret.toUtf8()
                           + "\">]>\n"
                             "<serviceproviders><country code=\"xa\"><provider><name>Opal &ext;</name>"
                             "<gsm><network-id mcc=\"001\" mnc=\"01\"/></gsm></provider></country></serviceproviders>";
    StatusBarOpListParse* table = StatusBarOpListParse::GetInstance();
    // The result is not checked, because both outcomes are acceptable: refusing the document
    // leaves an empty name, and skipping the entity leaves one without the marker.
    table->Load(writeFile(dir, QStringLiteral("entity.xml"), xml));
    QVERIFY(!table->GetOperatorData(QStringLiteral("001"), QStringLiteral("01"))
                 .strOperatorName.contains(QLatin1String("SECRET")));
}

// ---- message box ---------------------------------------------------------------

void TestHostCore::queuedAnswersAreReturnedAndRecorded()
{
    QWidget parent;
    // Answers are used up in the order they are queued, one per ShowMessage() call, so nobody has
    // to click here.
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_SECOND, HOST_MSGBOX_CLOSED});
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 2);

    // Starts with a value other than null, so the check below shows that ShowMessage() resets the
    // pointer even when its answer comes from the queue.
    QDialog* running = reinterpret_cast<QDialog*>(&parent);
    const int first = CommonUtils::ShowMessage(
        QMessageBox::Question, &parent, QStringLiteral("Prompt"), QStringLiteral("Save?"), QStringLiteral("IDS_YES"),
        QStringLiteral("IDS_NO"), QString(), true, Qt::WindowCloseButtonHint, &running, QString(), false);
    QCOMPARE(first, int(HOST_MSGBOX_SECOND));
    QCOMPARE(running, nullptr);
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 1);
    // This call passes neither a parent nor a place for the running dialog; both are optional.
    const int second = CommonUtils::ShowMessage(QMessageBox::NoIcon, nullptr, QStringLiteral("T"), QStringLiteral("X"),
                                                QStringLiteral("IDS_OK"), QString(), QString(), true, Qt::WindowFlags(),
                                                nullptr, QString(), true);
    QCOMPARE(second, int(HOST_MSGBOX_CLOSED));
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 0);

    const QList<HostAskedMessageBox> asked = HostTestHooks::askedMessageBoxes();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].icon, int(QMessageBox::Question));
    QCOMPARE(asked[0].parent, &parent);
    QCOMPARE(asked[0].title, QStringLiteral("Prompt"));
    QCOMPARE(asked[0].text, QStringLiteral("Save?"));
    // The record keeps the keys as passed, not the translated texts, and has three places in every
    // case; an unused button is an empty string.
    QCOMPARE(asked[0].buttonKeys, QStringList({"IDS_YES", "IDS_NO", ""}));
    QCOMPARE(asked[0].answer, int(HOST_MSGBOX_SECOND));
    QCOMPARE(asked[1].parent, nullptr);
    QCOMPARE(asked[1].buttonKeys, QStringList({"IDS_OK", "", ""}));
    QCOMPARE(asked[1].answer, int(HOST_MSGBOX_CLOSED));

    // The list of asked boxes and the queue of answers are cleared by separate calls, which the
    // lines below check for the queue.
    HostTestHooks::clearAskedMessageBoxes();
    QVERIFY(HostTestHooks::askedMessageBoxes().isEmpty());

    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    HostTestHooks::clearMessageBoxAnswers();
    QCOMPARE(HostTestHooks::pendingMessageBoxAnswers(), 0);
}

// The action is either the English text of a button or one of the lower-case words "close" and
// "escape", which match no button text.
void TestHostCore::shownBoxAnswersByButton_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::newRow("first") << "Yes" << int(HOST_MSGBOX_FIRST);
    QTest::newRow("second") << "No" << int(HOST_MSGBOX_SECOND);
    QTest::newRow("third") << "Cancel" << int(HOST_MSGBOX_THIRD);
    QTest::newRow("closed") << "close" << int(HOST_MSGBOX_CLOSED);
    // Escape counts as closing the box although one of the buttons is labelled Cancel; it does not
    // give that button's answer.
    QTest::newRow("escape") << "escape" << int(HOST_MSGBOX_CLOSED);
}

void TestHostCore::shownBoxAnswersByButton()
{
    QFETCH(QString, action);
    QFETCH(int, answer);
    QDialog* running = nullptr;
    QStringList shownButtons;
    QString shownText;
    // ShowMessage() blocks in an event loop of its own, so the clicking has to be arranged before
    // the call. The timer of 0 ms fires inside that loop, when the box is up and "running" points
    // to it.
    QTimer::singleShot(0, this, [&] {
        QVERIFY(running);
        // Texts and buttons are copied while the box is up, since it can no longer be asked once
        // ShowMessage() has returned.
        shownButtons = visibleButtonTexts(running);
        shownText = qobject_cast<QMessageBox*>(running)->text();
        if (action == QLatin1String("close")) {
            running->close();
        } else if (action == QLatin1String("escape")) {
            QTest::keyClick(running, Qt::Key_Escape);
        } else {
            for (QPushButton* button : running->findChildren<QPushButton*>()) {
                if (button->text() == action)
                    button->click();
            }
        }
    });
    // Never leave a box open should the action above miss.
    QTimer::singleShot(5000, this, [&] {
        if (running)
            running->done(0);
    });
    // The buttons are found by their English text, so the language must be set before the box is
    // built.
    QVERIFY(Change::SetLanguage(QStringLiteral("en")));
    const int result =
        CommonUtils::ShowMessage(QMessageBox::Warning, nullptr, QStringLiteral("Prompt"), QStringLiteral("Really?"),
                                 QStringLiteral("IDS_YES"), QStringLiteral("IDS_NO"), QStringLiteral("IDS_CANCEL"),
                                 true, Qt::WindowCloseButtonHint, &running, QString(), true);
    QCOMPARE(result, answer);
    QCOMPARE(running, nullptr);
    QCOMPARE(shownButtons, QStringList({"Cancel", "No", "Yes"}));
    QCOMPARE(shownText, QStringLiteral("Really?"));
    // A box that was really shown is recorded just like one answered from the queue.
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().answer, answer);
}

// One key and two empty ones must give a single visible button. The handler clicks whatever is
// visible, so an extra button would show up in the list of texts.
void TestHostCore::emptyKeyMeansNoButton()
{
    QDialog* running = nullptr;
    QStringList shownButtons;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(running);
        shownButtons = visibleButtonTexts(running);
        for (QPushButton* button : running->findChildren<QPushButton*>()) {
            if (button->isVisible())
                button->click();
        }
    });
    // With Chinese set, the expected text also proves that the key is translated for display.
    Change::SetLanguage(QStringLiteral("zh_CN"));
    const int result =
        CommonUtils::ShowMessage(QMessageBox::NoIcon, nullptr, QString(), QString(), QStringLiteral("IDS_OK"),
                                 QString(), QString(), true, Qt::WindowCloseButtonHint, &running, QString(), true);
    QCOMPARE(result, int(HOST_MSGBOX_FIRST));
    QCOMPARE(shownButtons, QStringList({QString::fromUtf8("确定")}));
}

// Events handled while the box runs may delete its parent (a page torn down
// by a device message): the box goes with it and the answer is "closed".
void TestHostCore::boxGoneWithItsParentCountsAsClosed()
{
    // Allocated on the heap because the timer below deletes it while the box is open.
    auto* parent = new QWidget;
    QDialog* running = nullptr;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(running);
        // Deleting the parent also deletes the box, its child, in the middle of the box's own
        // event loop. ShowMessage() must notice this before it touches the box again, and must
        // still reset "running" and record the answer.
        delete parent;
    });
    // Never leave a box open should the deletion above miss.
    QTimer::singleShot(5000, this, [&] {
        if (running)
            running->done(0);
    });
    const int result = CommonUtils::ShowMessage(
        QMessageBox::Question, parent, QStringLiteral("Prompt"), QStringLiteral("Save?"), QStringLiteral("IDS_YES"),
        QStringLiteral("IDS_NO"), QString(), true, Qt::WindowCloseButtonHint, &running, QString(), false);
    QCOMPARE(result, int(HOST_MSGBOX_CLOSED));
    QCOMPARE(running, nullptr);
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 1);
    QCOMPARE(HostTestHooks::askedMessageBoxes().first().answer, int(HOST_MSGBOX_CLOSED));
}

// Asks the same question twice from a worker thread with a single answer queued. The first call
// takes that answer; the second finds the queue empty, cannot show a widget outside the GUI
// thread, and so warns and returns "closed". Both calls are recorded.
void TestHostCore::boxOffTheGuiThreadIsNotShown()
{
    auto ask = [] {
        return CommonUtils::ShowMessage(QMessageBox::Warning, nullptr, QStringLiteral("T"), QStringLiteral("X"),
                                        QStringLiteral("IDS_OK"), QString(), QString(), true, Qt::WindowFlags(),
                                        nullptr, QString(), true);
    };
    int unanswered = -1;
    int answered = -1;
    HostTestHooks::queueMessageBoxAnswers({HOST_MSGBOX_FIRST});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("outside the GUI thread")));
    std::thread worker([&] {
        answered = ask();
        unanswered = ask();
    });
    // Waits for the worker before its two results are read; the join makes them visible to this
    // thread.
    worker.join();
    QCOMPARE(answered, int(HOST_MSGBOX_FIRST));
    QCOMPARE(unanswered, int(HOST_MSGBOX_CLOSED));
    QCOMPARE(HostTestHooks::askedMessageBoxes().size(), 2);
}

// ---- threads -------------------------------------------------------------------

void TestHostCore::threadCountFollowsIncAndDec()
{
    // The counter belongs to the whole process, so the test compares with the value found at the
    // start instead of with zero.
    const int base = CommonUtils::ThreadCount();
    CommonUtils::ThreadCountInc(QStringLiteral(__FILE__), QStringLiteral("first"));
    CommonUtils::ThreadCountInc(QStringLiteral(__FILE__), QStringLiteral("second"));
    QCOMPARE(CommonUtils::ThreadCount(), base + 2);
    CommonUtils::ThreadCountDec(QStringLiteral(__FILE__), QStringLiteral("first"));
    QCOMPARE(CommonUtils::ThreadCount(), base + 1);
    CommonUtils::ThreadCountDec(QStringLiteral(__FILE__), QStringLiteral("second"));
    QCOMPARE(CommonUtils::ThreadCount(), base);
}

// Holds all four workers between their increment and their decrement, so the count can be checked
// at a moment when it has to be exactly four higher.
void TestHostCore::threadCountIsSafeAcrossThreads()
{
    const int base = CommonUtils::ThreadCount();
    QSemaphore counted;
    QSemaphore mayEnd;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back(QThread::create([&] {
            CommonUtils::ThreadCountInc(QStringLiteral(__FILE__), QStringLiteral("worker"));
            counted.release();
            // Without this stop an early worker could count itself out again before the last one
            // has counted itself in.
            mayEnd.acquire();
            CommonUtils::ThreadCountDec(QStringLiteral(__FILE__), QStringLiteral("worker"));
        }));
        workers.back()->start();
    }
    // Waits for one release from each worker, which means that all four increments are done.
    QVERIFY(counted.tryAcquire(4, 10000));
    QCOMPARE(CommonUtils::ThreadCount(), base + 4);
    mayEnd.release(4);
    for (auto& worker : workers)
        QVERIFY(worker->wait(10000));
    QCOMPARE(CommonUtils::ThreadCount(), base);
}

void TestHostCore::waitForRunningThreadGivesUpAfterLimit()
{
    QSemaphore release;
    // The thread blocks on the semaphore, so it is sure to be running still when the limit of one
    // second is over.
    std::unique_ptr<QThread> thread(QThread::create([&] { release.acquire(); }));
    thread->start();
    QElapsedTimer clock;
    clock.start();
    CommonUtils::WaitForThreadToStop(thread.get(), 1);
    const qint64 waited = clock.elapsed();
    // It waited the second, and gave up while the thread still ran (the
    // upper end only guards against a wait that never ends).
    QVERIFY2(waited >= 900 && waited < HangGuard::ms(30000), qPrintable(QString::number(waited)));
    QVERIFY(thread->isRunning());
    // The thread has to end before the unique_ptr destroys it: deleting a QThread that is still
    // running aborts the program.
    release.release();
    QVERIFY(thread->wait(10000));
}

void TestHostCore::waitForFinishedThreadReturnsAtOnce()
{
    std::unique_ptr<QThread> thread(QThread::create([] {}));
    thread->start();
    // Makes sure that the thread has ended before the clock starts, so the time measured is that
    // of the call alone.
    QVERIFY(thread->wait(10000));
    QElapsedTimer clock;
    clock.start();
    CommonUtils::WaitForThreadToStop(thread.get(), kLongLimitSeconds);
    // Half the limit separates the two outcomes without depending on a fast machine: with a limit
    // of 60 s, returning at once stays far below 30 s, while sitting out the limit would exceed
    // it.
    QVERIFY(clock.elapsed() < kLongLimitSeconds * 1000 / 2);
}

void TestHostCore::waitReturnsWhenThreadEnds()
{
    // The short sleep gives the wait below a thread that is normally still running when it is
    // called.
    std::unique_ptr<QThread> thread(QThread::create([] { QThread::msleep(100); }));
    thread->start();
    QElapsedTimer clock;
    clock.start();
    CommonUtils::WaitForThreadToStop(thread.get(), kLongLimitSeconds);
    // Together with the time check this shows that the wait ended because the thread did, and not
    // because the limit ran out.
    QVERIFY(thread->isFinished());
    QVERIFY(clock.elapsed() < kLongLimitSeconds * 1000 / 2);
}

// A null thread counts as nothing to wait for, so the call must come back without using up its
// limit.
void TestHostCore::waitForNullThreadIsHarmless()
{
    QElapsedTimer clock;
    clock.start();
    CommonUtils::WaitForThreadToStop(nullptr, kLongLimitSeconds);
    QVERIFY(clock.elapsed() < kLongLimitSeconds * 1000 / 2);
}

// ---- paths and plugin container ------------------------------------------------

void TestHostCore::pluginLibraryPath()
{
    EnvGuard guard("CONNMGR_PLUGIN_PATH");
    // The variable's value is returned as it stands, without a check that the folder exists. When
    // unset, the folder of the running program takes its place.
    qputenv("CONNMGR_PLUGIN_PATH", "/opt/somewhere");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/opt/somewhere"));
    qunsetenv("CONNMGR_PLUGIN_PATH");
    QCOMPARE(CommonUtils::GetPluginLibraryPath(), QCoreApplication::applicationDirPath());
}

void TestHostCore::pluginContainerForgetsDeletedPlugins()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QVERIFY(container);
    QCOMPARE(Startup::GetPluginContainer(), container);
    const QString clsid = QStringLiteral("{test-plugin}");
    auto* plugin = new QObject;
    // Plugins are found by class id and number together; the lookups below change one of the two
    // at a time and must find nothing.
    container->RegisterPlugin(clsid, 77, plugin);
    QCOMPARE(container->GetPlugin(clsid, 77), plugin);
    QCOMPARE(container->GetPlugin(clsid, 78), nullptr);
    QCOMPARE(container->GetPlugin(QStringLiteral("{other}"), 77), nullptr);
    // Deleted without being unregistered first. The container has to drop the entry by itself, as
    // a stale pointer would otherwise be handed out.
    delete plugin;
    QCOMPARE(container->GetPlugin(clsid, 77), nullptr);

    // This object lives on the stack and is still alive when it is unregistered, so the entry goes
    // because of the call and not because of a deletion.
    QObject kept;
    container->RegisterPlugin(clsid, 77, &kept);
    container->UnregisterPlugin(clsid, 77);
    QCOMPARE(container->GetPlugin(clsid, 77), nullptr);
}

void TestHostCore::deviceManagerFromContainer()
{
    IDeviceMgr* manager = CommonUtils::GetDeviceMgrPlugin();
    QVERIFY(manager);
    QCOMPARE(manager, qobject_cast<IDeviceMgr*>(Startup::GetPluginContainer()->GetPlugin(
                          QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR)));
    // Taking the manager out of the container must show at the next call, so the helper may not
    // remember the pointer it returned before.
    StandInSiblings::setDeviceMgrRegistered(false);
    QCOMPARE(CommonUtils::GetDeviceMgrPlugin(), nullptr);
    StandInSiblings::setDeviceMgrRegistered(true);

    // An object that is no device manager is not handed out as one.
    QObject stranger;
    // The stranger sits under the very id and number of the device manager. The lookup finds it,
    // but the cast to the interface fails, and the result is null.
    Startup::GetPluginContainer()->RegisterPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR,
                                                  &stranger);
    QCOMPARE(CommonUtils::GetDeviceMgrPlugin(), nullptr);
    StandInSiblings::registerAll();
}

// ---- text and window helpers -------------------------------------------------------

void TestHostCore::parenthesisCorrection_data()
{
    // Three invisible control characters: the right-to-left mark, the start of a left-to-right
    // embedding, and the character that ends the embedding. They are spelled out as code points
    // because they could not be seen in the source.
    const QString rlm(QChar(0x200F));
    const QString lre(QChar(0x202A));
    const QString pdf(QChar(0x202C));
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("left to right unchanged") << false << "Opal Telecom (3G)"
                                             << "Opal Telecom (3G)";
    // The mark goes straight after the name, before the space, and the embedding encloses just the
    // parentheses and their content.
    QTest::newRow("suffix kept after the name") << true << "Opal Telecom (3G)"
                                                << "Opal Telecom" + rlm + " " + lre + "(3G)" + pdf;
    QTest::newRow("suffix without space") << true << "Brightnet(LTE)"
                                          << "Brightnet" + rlm + lre + "(LTE)" + pdf;
    QTest::newRow("no suffix") << true << "Northwind Mobile"
                               << "Northwind Mobile";
    // With no name in front of the parentheses there is nothing to keep them behind, so the text
    // stays as it is.
    QTest::newRow("only a suffix") << true << "(2G)"
                                   << "(2G)";
    QTest::newRow("empty") << true << ""
                           << "";
}

void TestHostCore::parenthesisCorrection()
{
    QFETCH(bool, rightToLeft);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    qApp->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    CommonUtils::ParanthesisCorrection(name);
    QCOMPARE(name, shown);
    // A second pass over the corrected text must change nothing, so a name that runs through the
    // function twice does not collect a second set of marks.
    CommonUtils::ParanthesisCorrection(name);
    QCOMPARE(name, shown);
}

void TestHostCore::elidedButtonText()
{
    QPushButton button;
    // The button is not shown, so its width comes from this call: 80 pixels, far too few for the
    // long text.
    button.resize(80, 25);
    const QString longText = QStringLiteral("Switch the card to the selected network mode now");
    CommonUtils::AbstractButtonElidedText(&button, longText, Qt::ElideRight);
    QVERIFY(button.text() != longText);
    // The cut is marked with the single ellipsis character, U+2026, not with three dots.
    QVERIFY(button.text().endsWith(QChar(0x2026)));
    QVERIFY(button.fontMetrics().horizontalAdvance(button.text()) <= 80);
    QCOMPARE(button.toolTip(), longText);

    // A text that fits must also clear the tooltip left by the long one, or the button would go on
    // showing the old text as a hint.
    CommonUtils::AbstractButtonElidedText(&button, QStringLiteral("OK"), Qt::ElideRight);
    QCOMPARE(button.text(), QStringLiteral("OK"));
    QVERIFY(button.toolTip().isEmpty());
    CommonUtils::AbstractButtonElidedText(nullptr, longText, Qt::ElideRight);
}

void TestHostCore::moveCentreOnParent()
{
    QWidget parent;
    parent.setGeometry(100, 80, 600, 400);
    parent.show();
    QDialog dialog(&parent);
    dialog.resize(200, 100);
    CommonUtils::MoveCentre(&dialog);
    const QPoint offset = dialog.frameGeometry().center() - parent.frameGeometry().center();
    // The tolerance covers rounding, as QRect::center() works in whole pixels. Leaving window
    // frames aside, a parent 600 wide at x = 100 has its centre at (100 + 699) / 2 = 399, and a
    // dialog 200 wide at x = 300 has it at (300 + 499) / 2 = 399.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}

// Without a parent the dialog is centred in the available area of the primary screen, which leaves
// out space taken by panels. A null widget is accepted and ignored.
void TestHostCore::moveCentreOnScreen()
{
    QDialog dialog;
    dialog.resize(200, 100);
    CommonUtils::MoveCentre(&dialog);
    const QPoint offset =
        dialog.frameGeometry().center() - QGuiApplication::primaryScreen()->availableGeometry().center();
    QVERIFY(offset.manhattanLength() <= 2);
    CommonUtils::MoveCentre(nullptr);
}

void TestHostCore::moveCentreOfChildWidget()
{
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    child.resize(100, 50);
    CommonUtils::MoveCentre(&child);
    // A child that is no window is placed in its parent's coordinates, so the comparison uses
    // rect() and not the position on screen. With these sizes the result is exact: the centre of
    // 400 x 300 is (199, 149), and a child of 100 x 50 at (150, 125) has the same centre.
    QCOMPARE(child.geometry().center(), parent.rect().center());
}

void TestHostCore::extendDialogReplacesMainWidget()
{
    ExtendDialog dialog(nullptr, Qt::WindowFlags(), 3);
    QCOMPARE(dialog.WidgetType(), 3);
    dialog.setWindowTitle(QStringLiteral("Advanced"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced"));

    // A QPointer turns null when its object is deleted, which lets the checks below tell a widget
    // that was put aside from one that was destroyed.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    dialog.AddMainWidget(first);
    QCOMPARE(first->parentWidget(), &dialog);
    QVERIFY(dialog.layout()->indexOf(first) >= 0);

    QPointer<QLabel> second = new QLabel(QStringLiteral("second"));
    dialog.AddMainWidget(second);
    QVERIFY(dialog.layout()->indexOf(second) >= 0);
    // The replaced widget leaves the layout and is hidden, since it would otherwise remain visible
    // over or under the new one.
    QCOMPARE(dialog.layout()->indexOf(first), -1);
    QVERIFY(first); // still alive: its creator may delete it
    QVERIFY(first->isHidden());

    // A main widget deleted by its owner is simply replaced.
    delete second;
    QLabel* third = new QLabel(QStringLiteral("third"));
    dialog.AddMainWidget(third);
    QVERIFY(dialog.layout()->indexOf(third) >= 0);
    // A count of one shows that no entry of the two earlier widgets is left in the layout.
    QCOMPARE(dialog.layout()->count(), 1);
}

void TestHostCore::extendDialogCloseButton()
{
    ExtendDialog dialog;
    QCOMPARE(dialog.WidgetType(), 1);
    QVERIFY(dialog.IsCloseButtonEnabled());
    dialog.show();
    // Called while the dialog is visible on purpose of the check below: changing the window flags
    // of a shown widget hides it in Qt, so the dialog has to be shown again afterwards.
    dialog.EnableCloseButton(false);
    QVERIFY(!dialog.IsCloseButtonEnabled());
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(dialog.isVisible());
    dialog.EnableCloseButton(true);
    QVERIFY(dialog.IsCloseButtonEnabled());
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
}

// Supplies main() with a QApplication, which the widgets and the layout direction need. The moc
// output is included below because the class with Q_OBJECT is declared in a source file and not in
// a header.
QTEST_MAIN(TestHostCore)
#include "tst_host_core.moc"
