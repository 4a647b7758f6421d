/*
 * Builds each log line in two passes: the context fields are first spliced into the printf format
 * as text, then vsnprintf fills the fields that remain from the caller's arguments. Lines about
 * device-library calls are joined from ready text and skip the second pass. Both kinds leave
 * through emitLine, which picks the category's warning or debug output.
 */
#include "NetSettingLog.h"

#include <QByteArray>
#include <QList>
#include <QTime>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>

Q_LOGGING_CATEGORY(lcNetSetting, "connmgr.netsetting")

namespace
{
QByteArray escaped(const char* text)
{
    // Doubled so that vsnprintf prints a literal percent: "a%b" goes in as "a%%b".
    return QByteArray(text).replace('%', "%%");
}

// Puts the context fields in place of the first "%s" fields of `format`.
QByteArray withContext(NetSettingLog::Context context, const char* file, const char* function, const char* format)
{
    QByteArray result(format);
    QList<QByteArray> fields = {escaped(file), escaped(function)};
    if (context == NetSettingLog::Context::TimeFileFunction)
        fields.prepend(escaped(QTime::currentTime().toString("hh:mm:ss:zzz").toLatin1().constData()));
    int from = 0;
    for (const QByteArray& piece : qAsConst(fields)) {
        const int at = result.indexOf("%s", from);
        // A format with fewer "%s" fields than context values drops the values left over.
        if (at < 0)
            break;
        result.replace(at, 2, piece);
        // The search resumes behind the inserted text, since an escaped "%%s" still contains "%s"
        // and would be filled by the next value.
        from = at + piece.size();
    }
    return result;
}

// The function name of a stringified call such as "KORV_X(&a, b)".
QByteArray functionName(const char* call)
{
    QByteArray name(call);
    const int paren = name.indexOf('(');
    return (paren < 0 ? name : name.left(paren)).trimmed();
}

void emitLine(QtMsgType type, const QByteArray& line)
{
    if (type == QtWarningMsg)
        qCWarning(lcNetSetting, "%s", line.constData());
    else
        qCDebug(lcNetSetting, "%s", line.constData());
}

QByteArray sdkContext(const char* file, const char* function)
{
    return withContext(NetSettingLog::Context::TimeFileFunction, file, function, "%s : %s : %s : ");
}
}

namespace NetSettingLog
{
void write(QtMsgType type, Context context, const char* file, const char* function, const char* format, ...)
{
    const QByteArray full = withContext(context, file, function, format);
    va_list args;
    va_start(args, format);
    // Text beyond 2047 characters is cut; vsnprintf still ends it with a null.
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, full.constData(), args);
    va_end(args);
    emitLine(type, buffer);
}

void writeSdkBefore(const char* file, const char* function, const char* call)
{
    emitLine(QtDebugMsg, "========> " + sdkContext(file, function) + functionName(call));
}

void writeSdkResult(const char* file, const char* function, const char* call, bool failed)
{
    emitLine(failed ? QtWarningMsg : QtDebugMsg, "<======== " + sdkContext(file, function) + functionName(call)
                                                     + (failed ? " returned error" : " returned success"));
}
}
