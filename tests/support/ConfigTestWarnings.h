// Records the warnings issued while a configuration test runs. Debug lines
// (the plugin's trace) are dropped; everything else still reaches QtTest.
// Warnings are switched on for every category until stop(), over whatever
// QT_LOGGING_RULES or the logging rules say: a test that reads them must
// not depend on the environment's rules.
#ifndef CONFIG_TEST_WARNINGS_H
#define CONFIG_TEST_WARNINGS_H

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class ConfigTestWarnings
{
public:
    static void start()
    {
        QMutexLocker lock(&mutex());
        list().clear();
        previous() = qInstallMessageHandler(handler);
        // Installing the filter applies it to every category at once.
        previousFilter() = QLoggingCategory::installFilter(filter);
    }

    static void stop()
    {
        QLoggingCategory::installFilter(previousFilter());
        previousFilter() = nullptr;
        qInstallMessageHandler(previous());
        previous() = nullptr;
    }

    static QStringList all()
    {
        QMutexLocker lock(&mutex());
        return list();
    }

    static QStringList containing(const QString& text) { return all().filter(text); }

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        if (type == QtWarningMsg) {
            QMutexLocker lock(&mutex());
            list() << message;
        }
        if (previous())
            previous()(type, context, message);
    }

    static void filter(QLoggingCategory* category)
    {
        if (previousFilter())
            previousFilter()(category);
        category->setEnabled(QtWarningMsg, true);
    }

    static QStringList& list()
    {
        static QStringList warnings;
        return warnings;
    }

    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }

    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    static QLoggingCategory::CategoryFilter& previousFilter()
    {
        static QLoggingCategory::CategoryFilter filter = nullptr;
        return filter;
    }
};

#endif
