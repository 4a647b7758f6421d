// The worked examples of docs/configuration.md: each example file passes the
// schema (unless the guide says it does not) and every command shown under
// it prints what the guide says it prints.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
struct Example
{
    QString name;
    bool valid = true;
    QString xml;
    QString session; // "$ command" lines, each followed by its output
};

QList<Example> guideExamples()
{
    QFile file(QStringLiteral(NETSETTING_SOURCE_DIR "/docs/configuration.md"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression block(
        QStringLiteral("<!-- example: (\\S+)( \\(fails the schema\\))? -->\\n```xml\\n(.*?)```\\n.*?```sh\\n(.*?)```"),
        QRegularExpression::DotMatchesEverythingOption);
    QList<Example> examples;
    for (auto it = block.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        examples << Example{match.captured(1), match.captured(2).isEmpty(), match.captured(3), match.captured(4)};
    }
    return examples;
}

// Runs `command` with the shell in `folder`, the checker on the PATH.
QString run(const QString& command, const QString& folder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PATH",
                       QStringLiteral(NETSETTING_BUILD_DIR "/plugins/NetSettingPlugin:") + environment.value("PATH"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
}

class TestConfigGuide : public QObject
{
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
};

void TestConfigGuide::examples_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("session");
    const QList<Example> examples = guideExamples();
    QVERIFY(examples.size() >= 4);
    for (const Example& example : examples)
        QTest::newRow(qPrintable(example.name)) << example.name << example.valid << example.xml << example.session;
}

void TestConfigGuide::examples()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(QString, xml);
    QFETCH(QString, session);
    QTemporaryDir folder;
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(xml.toUtf8());
    file.close();

    const QString schema = QStringLiteral(NETSETTING_SOURCE_DIR "/plugins/NetSettingPlugin/NetSettingConfig.xsd");
    QCOMPARE(QProcess::execute(QStringLiteral("xmllint"), {"--noout", "--schema", schema, file.fileName()}) == 0,
             valid);

    // Each "$ " line is a command; the lines up to the next one are its output.
    QStringList commands, outputs;
    for (const QString& line : session.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("$ "))) {
            commands << line.mid(2);
            outputs << QString();
        } else if (!line.isEmpty() && !outputs.isEmpty()) {
            outputs.last() += line + QLatin1Char('\n');
        }
    }
    QVERIFY(!commands.isEmpty());
    for (int i = 0; i < commands.size(); ++i)
        QCOMPARE(run(commands[i], folder.path()), outputs[i]);
}

QTEST_MAIN(TestConfigGuide)
#include "tst_config_guide.moc"
