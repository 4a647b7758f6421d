// The plugin's log lines: context fields, device-library call lines, the
// level each goes to, and what a line costs when its level is off.
#include "NetSettingLog.h"
#include "PluginTraces.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtTest>

namespace
{
struct Line
{
    QtMsgType type;
    QString text;
    // A copy of the context's character pointer, so that the line stays valid after the handler
    // has returned.
    QByteArray category;
};
// Global because a Qt message handler is a plain function and cannot carry an object with it.
QList<Line> g_lines;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    g_lines.append({type, text, context.category});
}

// Not reset by init(), so a test that reads it sets it to 0 first.
int g_evaluated = 0;
int counted(int value)
{
    ++g_evaluated;
    return value;
}

// Stands in for a device-library call: 0 is logged as success, and 1 and 3 as errors. Its name
// matters, as the log lines are expected to end with it.
int failingCall(int result)
{
    return result;
}
}

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        PluginTraces::set(true);
        g_lines.clear();
        qInstallMessageHandler(capture);
    }

    void cleanup()
    {
        // Null brings back Qt's default handler. This runs after failed tests too, so later
        // messages do not land in g_lines.
        qInstallMessageHandler(nullptr);
        PluginTraces::release();
    }

    void contextFields()
    {
        // The macro fills the three leading %s itself, with the time, the file and the function.
        NS_LOG("%s : %s : %s : item not found");
        QCOMPARE(g_lines.size(), 1);
        QCOMPARE(g_lines.at(0).type, QtDebugMsg);
        QCOMPARE(g_lines.at(0).category, QByteArray("connmgr.netsetting"));
        const QRegularExpression line(
            "^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d : .*tst_log\\.cpp : contextFields : item not found$");
        QVERIFY2(line.match(g_lines.at(0).text).hasMatch(), qPrintable(g_lines.at(0).text));
    }

    void fileAndFunctionOnly()
    {
        NS_LOG_FILE_FUNCTION("%s: %s called");
        QCOMPARE(g_lines.size(), 1);
        QVERIFY2(
            QRegularExpression("^.*tst_log\\.cpp: fileAndFunctionOnly called$").match(g_lines.at(0).text).hasMatch(),
            qPrintable(g_lines.at(0).text));
    }

    void argumentsFollowTheContext()
    {
        // The path contains a %s of its own, which must come out unchanged. Were the arguments
        // inserted first and the result formatted again, that %s would be taken for another slot.
        NS_WARN("%s : %s : %s : File %s does not exist, value is %d", "/tmp/x%s.xml", 7);
        QCOMPARE(g_lines.size(), 1);
        QCOMPARE(g_lines.at(0).type, QtWarningMsg);
        QVERIFY2(
            g_lines.at(0).text.endsWith(" : argumentsFollowTheContext : File /tmp/x%s.xml does not exist, value is 7"),
            qPrintable(g_lines.at(0).text));
    }

    void deviceCallLines_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("channel");
        QTest::newRow("success") << 0 << "returned success" << int(QtDebugMsg);
        QTest::newRow("error") << 1 << "returned error" << int(QtWarningMsg);
    }

    void deviceCallLines()
    {
        QFETCH(int, result);
        QFETCH(QString, outcome);
        QFETCH(int, channel);
        // NS_SDK is used as a value: it logs a line before and after the call and hands the call's
        // result through.
        QCOMPARE(NS_SDK(failingCall(result)), result);
        QCOMPARE(g_lines.size(), 2);
        QVERIFY(g_lines.at(0).text.startsWith("========> "));
        QVERIFY(g_lines.at(0).text.endsWith(" : deviceCallLines : failingCall"));
        QVERIFY(g_lines.at(1).text.startsWith("<======== "));
        QVERIFY(g_lines.at(1).text.endsWith(" : deviceCallLines : failingCall " + outcome));
        // Result 0 keeps the closing line at debug level, while 1 raises it to a warning.
        QCOMPARE(int(g_lines.at(1).type), channel);
    }

    void traceLogsEntryAndExit()
    {
        {
            // The inner block ends the trace's scope: one line exists inside it, and the exit line
            // appears only once the block is left.
            NS_TRACE();
            QCOMPARE(g_lines.size(), 1);
        }
        QCOMPARE(g_lines.size(), 2);
        QVERIFY(g_lines.at(0).text.endsWith(" : traceLogsEntryAndExit : Entered"));
        QVERIFY(g_lines.at(1).text.endsWith(" : traceLogsEntryAndExit : Exit"));
    }

    // With traces off, a trace line evaluates none of its arguments and
    // prints nothing; failures still reach the warning level.
    void tracesOffLeaveOnlyFailures()
    {
        PluginTraces::set(false);
        g_evaluated = 0;
        {
            NS_TRACE();
            NS_LOG("%s : %s : %s : value %d", counted(1));
            NS_LOG_FILE_FUNCTION("%s: %s value %d", counted(2));
            QCOMPARE(NS_SDK(failingCall(0)), 0);
        }
        // Checked after the block has closed, so that an exit line from the trace would be caught
        // as well.
        QCOMPARE(g_evaluated, 0);
        QVERIFY(g_lines.isEmpty());

        // With traces off the failed call leaves only its closing line, so together with the
        // warning below there are two lines, not three.
        QCOMPARE(NS_SDK(failingCall(3)), 3);
        NS_WARN("%s : %s : %s : value %d", counted(4));
        // Only the warning's argument was evaluated, and just once; the two trace lines above
        // never called counted().
        QCOMPARE(g_evaluated, 1);
        QCOMPARE(g_lines.size(), 2);
        QCOMPARE(g_lines.at(0).type, QtWarningMsg);
        QVERIFY(g_lines.at(0).text.startsWith("<======== "));
        QVERIFY(g_lines.at(0).text.endsWith(" : tracesOffLeaveOnlyFailures : failingCall returned error"));
        QVERIFY(g_lines.at(1).text.endsWith(" : tracesOffLeaveOnlyFailures : value 4"));
    }
};

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"
