// Logging of the network-settings plugin, on the category
// "connmgr.netsetting": trace lines at debug level, failures at warning
// level. A line whose level is off costs one enabled-check: its arguments are
// not evaluated, nothing is formatted and no clock is read.
//
// Messages are printf formats whose first "%s" fields take the context the
// call site asks for:
//     NS_LOG("%s : %s : %s : item not found");                  time, file, function
//     NS_WARN("%s : %s : %s : File %s does not exist", qPrintable(path));
//     NS_LOG_FILE_FUNCTION("%s: %s called");                    file, function
// NS_TRACE() logs "Entered" now and "Exit" when the scope ends.
// NS_SDK(call) logs "========> " before a device-library call and
// "<======== ... returned success/error" after it, and yields its result;
// an error is a warning.
#ifndef NETSETTING_LOG_H
#define NETSETTING_LOG_H

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNetSetting)

namespace NetSettingLog
{
// The context fields put in place of a format's first "%s" fields.
enum class Context
{
    TimeFileFunction,
    FileFunction
};

// No printf format attribute: the context "%s" fields of `format` are filled
// here, not by arguments, which the compiler's format check cannot know.
void write(QtMsgType type, Context context, const char* file, const char* function, const char* format, ...);
void writeSdkBefore(const char* file, const char* function, const char* call);
void writeSdkResult(const char* file, const char* function, const char* call, bool failed);

inline bool tracing()
{
    return lcNetSetting().isDebugEnabled();
}

inline void sdkBefore(const char* file, const char* function, const char* call)
{
    if (tracing())
        writeSdkBefore(file, function, call);
}

inline int sdkResult(const char* file, const char* function, const char* call, int result)
{
    const bool failed = result != 0;
    if (failed ? lcNetSetting().isWarningEnabled() : tracing())
        writeSdkResult(file, function, call, failed);
    return result;
}

class Scope
{
public:
    Scope(const char* file, const char* function) : m_file(file), m_function(function)
    {
        if (tracing())
            write(QtDebugMsg, Context::TimeFileFunction, m_file, m_function, "%s : %s : %s : Entered");
    }
    ~Scope()
    {
        if (tracing())
            write(QtDebugMsg, Context::TimeFileFunction, m_file, m_function, "%s : %s : %s : Exit");
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    const char* m_file;
    const char* m_function;
};
}

#define NS_LOG_AT_(enabled, type, context, ...)                                                                        \
    ((enabled) ? NetSettingLog::write(type, NetSettingLog::Context::context, __FILE__, __FUNCTION__, __VA_ARGS__)      \
               : void())
#define NS_LOG(...) NS_LOG_AT_(NetSettingLog::tracing(), QtDebugMsg, TimeFileFunction, __VA_ARGS__)
#define NS_LOG_FILE_FUNCTION(...) NS_LOG_AT_(NetSettingLog::tracing(), QtDebugMsg, FileFunction, __VA_ARGS__)
#define NS_WARN(...) NS_LOG_AT_(lcNetSetting().isWarningEnabled(), QtWarningMsg, TimeFileFunction, __VA_ARGS__)
#define NS_TRACE() NetSettingLog::Scope nsTraceScope_(__FILE__, __FUNCTION__)
#define NS_SDK(call)                                                                                                   \
    (NetSettingLog::sdkBefore(__FILE__, __FUNCTION__, #call),                                                          \
     NetSettingLog::sdkResult(__FILE__, __FUNCTION__, #call, (call)))

#endif
