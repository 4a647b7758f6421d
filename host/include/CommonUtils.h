// Services of the host core library (libcore.so.1) used by plugins.
#ifndef HOST_COMMON_UTILS_H
#define HOST_COMMON_UTILS_H

#include <QMessageBox>
#include <QString>
#include <Qt>

class QAbstractButton;
class QDialog;
class QThread;
class QWidget;
class IDeviceMgr;

class CommonUtils
{
public:
    // The host settings store: an INI file in the host data folder
    // ($CONNMGR_DATA_DIR, else ~/.local/share/connmgr). Empty when absent.
    static QString GetSettings(const QString& section, const QString& key);
    static void SetSettings(const QString& section, const QString& key, const QString& value);
    static QString SettingsFilePath();

    // A modal message box. Button texts are text keys, translated for display;
    // an empty key means no button. Returns 1024 (QMessageBox::Ok) when the
    // first button is pressed, HOST_MSGBOX_SECOND / HOST_MSGBOX_THIRD for the
    // others and HOST_MSGBOX_CLOSED when the box is closed without a button.
    static int ShowMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                           const QString& button1, const QString& button2, const QString& button3, bool modal,
                           Qt::WindowFlags flags, QDialog** ppDialog, const QString& detail, bool defaultFirst);

    // The host main window (null when the host has none).
    static QWidget* GetMainWindow();
    static void SetMainWindow(QWidget* window);
    static void MoveCentre(QWidget* widget);

    // Base folder of the plugins: $CONNMGR_PLUGIN_PATH, else the folder of the
    // host executable.
    static QString GetPluginLibraryPath();

    // Worker-thread bookkeeping.
    static void ThreadCountInc(const QString& sourceFile, const QString& function);
    static void ThreadCountDec(const QString& sourceFile, const QString& function);
    static int ThreadCount();
    // Waits until `thread` has finished, at most `seconds` seconds.
    static void WaitForThreadToStop(QThread* thread, int seconds);

    // Keeps "Name (3G)" readable in right-to-left layouts.
    static void ParanthesisCorrection(QString& operatorName);
    static void AbstractButtonElidedText(QAbstractButton* button, const QString& text, Qt::TextElideMode mode);

    static IDeviceMgr* GetDeviceMgrPlugin();
};

enum
{
    HOST_MSGBOX_FIRST = 0x00000400,
    HOST_MSGBOX_SECOND = 0x00400000,
    HOST_MSGBOX_THIRD = 0x00080000,
    HOST_MSGBOX_CLOSED = 0
};

#endif
