#include "NetSettingLog.h"

#include <QByteArray>
#include <QList>
#include <QTime>
#include <QtGlobal>

#include <cstdarg>
#include <cstdio>

namespace
{
QByteArray escaped(const char* text)
{
    return QByteArray(text).replace('%', "%%");
}

// Puts time, file and function in place of the first three "%s" of `format`.
// A format with only two "%s" (such as "%s: %s called") takes the file and
// the function.
QByteArray withContext(const char* file, const char* function, const char* format)
{
    QByteArray result(format);
    QList<QByteArray> context = {escaped(file), escaped(function)};
    if (result.count("%s") != 2)
        context.prepend(escaped(QTime::currentTime().toString("hh:mm:ss:zzz").toLatin1().constData()));
    int from = 0;
    for (const QByteArray& piece : context) {
        const int at = result.indexOf("%s", from);
        if (at < 0)
            break;
        result.replace(at, 2, piece);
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

void emitLine(bool warning, const QByteArray& line)
{
    if (warning)
        qWarning("%s", line.constData());
    else
        qDebug("%s", line.constData());
}
}

namespace NetSettingLog
{
void write(bool warning, const char* file, const char* function, const char* format, ...)
{
    const QByteArray full = withContext(file, function, format);
    va_list args;
    va_start(args, format);
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, full.constData(), args);
    va_end(args);
    emitLine(warning, buffer);
}

void sdkBefore(const char* file, const char* function, const char* call)
{
    emitLine(false, "========> " + withContext(file, function, "%s : %s : %s : ") + functionName(call));
}

int sdkResult(const char* file, const char* function, const char* call, int result)
{
    const bool failed = result != 0;
    emitLine(failed, "<======== " + withContext(file, function, "%s : %s : %s : ") + functionName(call)
                         + (failed ? " returned error" : " returned success"));
    return result;
}

Scope::Scope(const char* file, const char* function) : m_file(file), m_function(function)
{
    write(false, m_file, m_function, "%s : %s : %s : Entered");
}

Scope::~Scope()
{
    write(false, m_file, m_function, "%s : %s : %s : Exit");
}
}
