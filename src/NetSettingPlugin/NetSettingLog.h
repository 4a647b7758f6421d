// Logging of the network-settings plugin.
//
// Every line starts with the time of day ("hh:mm:ss:zzz"), the source file
// and the function. Messages are printf formats whose first three "%s" take
// those three texts, for example
//     NS_LOG("%s : %s : %s : item not found");
//     NS_WARN("%s : %s : %s : File %s does not exist", qPrintable(path));
// NS_TRACE() logs "Entered" now and "Exit" when the scope ends.
// NS_SDK(call) logs "========> " before a device-library call and
// "<======== ... returned success/error" after it, and yields its result.
#ifndef NETSETTING_LOG_H
#define NETSETTING_LOG_H

namespace NetSettingLog
{
// No printf format attribute: the first three "%s" of `format` are filled
// here, not by arguments, which the compiler's format check cannot know.
void write(bool warning, const char* file, const char* function, const char* format, ...);
int sdkResult(const char* file, const char* function, const char* call, int result);
void sdkBefore(const char* file, const char* function, const char* call);

class Scope
{
public:
    Scope(const char* file, const char* function);
    ~Scope();

private:
    const char* m_file;
    const char* m_function;
};
}

#define NS_LOG(...) NetSettingLog::write(false, __FILE__, __FUNCTION__, __VA_ARGS__)
#define NS_WARN(...) NetSettingLog::write(true, __FILE__, __FUNCTION__, __VA_ARGS__)
#define NS_TRACE() NetSettingLog::Scope nsTraceScope_(__FILE__, __FUNCTION__)
#define NS_SDK(call)                                                                   \
    (NetSettingLog::sdkBefore(__FILE__, __FUNCTION__, #call),                          \
     NetSettingLog::sdkResult(__FILE__, __FUNCTION__, #call, (call)))

#endif
