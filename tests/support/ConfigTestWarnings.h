// Records the warnings issued while a configuration test runs. Debug lines
// (the plugin's trace) are dropped; everything else still reaches QtTest.
#ifndef CONFIG_TEST_WARNINGS_H
#define CONFIG_TEST_WARNINGS_H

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
    }

    static void stop()
    {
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
};

#endif
