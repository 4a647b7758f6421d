// Window, path, thread and text helpers of the host core library.
#include "CommonUtils.h"

#include "CoreLog.h"
#include "SiblingInterfaces.h"
#include "Startup.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QWidget>

#include <atomic>

namespace
{
QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

std::atomic<int> liveThreads{0};

// Directional marks used to keep a parenthesised suffix readable.
const QChar kRightToLeftMark(0x200F);
const QChar kLeftToRightEmbedding(0x202A);
const QChar kPopDirectionalFormatting(0x202C);
}

QWidget* CommonUtils::GetMainWindow()
{
    return mainWindow().data();
}

void CommonUtils::SetMainWindow(QWidget* window)
{
    mainWindow() = window;
}

void CommonUtils::MoveCentre(QWidget* widget)
{
    if (!widget)
        return;
    // A child widget is placed in its parent's coordinates.
    if (!widget->isWindow() && widget->parentWidget()) {
        QRect frame = widget->geometry();
        frame.moveCenter(widget->parentWidget()->rect().center());
        widget->move(frame.topLeft());
        return;
    }
    QWidget* parent = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    QRect area;
    if (parent && parent != widget)
        area = parent->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isNull())
        return;
    QRect frame = widget->frameGeometry();
    frame.moveCenter(area.center());
    widget->move(frame.topLeft());
}

QString CommonUtils::GetPluginLibraryPath()
{
    const QString path = qEnvironmentVariable("CONNMGR_PLUGIN_PATH");
    if (!path.isEmpty())
        return path;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void CommonUtils::ThreadCountInc(const QString& sourceFile, const QString& function)
{
    const int count = ++liveThreads;
    qCDebug(lcCore, "CommonUtils::ThreadCountInc: %s : %s : %d threads", qPrintable(sourceFile), qPrintable(function),
            count);
}

void CommonUtils::ThreadCountDec(const QString& sourceFile, const QString& function)
{
    const int count = --liveThreads;
    qCDebug(lcCore, "CommonUtils::ThreadCountDec: %s : %s : %d threads", qPrintable(sourceFile), qPrintable(function),
            count);
    if (count < 0)
        qCWarning(lcCore, "CommonUtils::ThreadCountDec: more ends than starts");
}

int CommonUtils::ThreadCount()
{
    return liveThreads.load();
}

void CommonUtils::WaitForThreadToStop(QThread* thread, int seconds)
{
    if (!thread || thread == QThread::currentThread())
        return;
    thread->wait(static_cast<unsigned long>(qMax(0, seconds)) * 1000UL);
}

// In a right-to-left layout "Name (3G)" would show its closing parenthesis at
// the wrong end and the suffix before the name. When the application lays
// out right to left, a right-to-left mark is put between name and suffix and
// the suffix is embedded left to right, so it reads "(3G)" and stays after
// the name. Left-to-right layouts and names without suffix are unchanged.
void CommonUtils::ParanthesisCorrection(QString& operatorName)
{
    if (QGuiApplication::layoutDirection() != Qt::RightToLeft || operatorName.contains(kLeftToRightEmbedding))
        return;
    static const QRegularExpression suffix(QStringLiteral("^(.*\\S)(\\s*)(\\([^()]*\\))$"));
    const QRegularExpressionMatch match = suffix.match(operatorName);
    if (!match.hasMatch())
        return;
    operatorName = match.captured(1) + kRightToLeftMark + match.captured(2) + kLeftToRightEmbedding + match.captured(3)
                   + kPopDirectionalFormatting;
}

void CommonUtils::AbstractButtonElidedText(QAbstractButton* button, const QString& text, Qt::TextElideMode mode)
{
    if (!button)
        return;
    // The room the style leaves for the label: margins and, if any, the icon.
    int room =
        button->contentsRect().width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    const QString shown = button->fontMetrics().elidedText(text, mode, qMax(0, room));
    button->setText(shown);
    button->setToolTip(shown == text ? QString() : text);
}

IDeviceMgr* CommonUtils::GetDeviceMgrPlugin()
{
    IPluginContainer* container = Startup::GetPluginContainer();
    QObject* plugin =
        container ? container->GetPlugin(QStringLiteral(CLSID_DEVICE_MGR), HOST_INTERFACE_DEVICE_MGR) : nullptr;
    return qobject_cast<IDeviceMgr*>(plugin);
}
