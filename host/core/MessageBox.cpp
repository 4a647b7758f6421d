// The host's message box and the test hooks that answer it ahead of time.
#include "CommonUtils.h"

#include "Change.h"
#include "CoreLog.h"
#include "HostTestHooks.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <mutex>

namespace
{
// Boxes are recorded from whatever thread asks, and tests read and clear
// the record from theirs. A std::mutex rather than a QMutex: the thread
// checker sees this one, and QMutex locks inside the uninstrumented Qt core.
struct Hooks
{
    std::mutex mutex;
    QList<int> answers;
    QList<HostAskedMessageBox> asked;
};

Hooks& hooks()
{
    static Hooks state;
    return state;
}

bool takeQueuedAnswer(int& answer)
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    if (hooks().answers.isEmpty())
        return false;
    answer = hooks().answers.takeFirst();
    return true;
}

void record(const HostAskedMessageBox& box)
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().asked.append(box);
}

// Widgets exist only in a widget application and on its GUI thread; any
// other caller gets the answer of a box closed without a button.
bool canShowWidgets()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread())
        return true;
    qCWarning(lcCore, "CommonUtils::ShowMessage: no message box outside the GUI thread of a widget application");
    return false;
}

const int kAnswers[3] = {HOST_MSGBOX_FIRST, HOST_MSGBOX_SECOND, HOST_MSGBOX_THIRD};

// Runs the box modally and deletes it; the answer of the pressed button, or
// HOST_MSGBOX_CLOSED when it was closed without one. The box lives on the
// heap: events handled while it runs may delete its parent, and with it the
// box, which then counts as closed.
int runBox(QMessageBox* box, const QStringList& keys, bool defaultFirst, QDialog** ppDialog)
{
    QList<QAbstractButton*> buttons;
    for (const QString& key : keys) {
        buttons.append(key.isEmpty()
                           ? nullptr
                           : box->addButton(Change::tr(key, "NetSettingPlugin"),
                                            buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    }
    // Closing the box or pressing Escape presses this invisible button, so a
    // closed box is told apart from any real button.
    QPushButton* closed = box->addButton(QString(), QMessageBox::RejectRole);
    closed->hide();
    box->setEscapeButton(closed);
    if (defaultFirst && buttons.first())
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons.first()));

    const QPointer<QMessageBox> guard(box);
    if (ppDialog)
        *ppDialog = box;
    box->exec();
    if (ppDialog)
        *ppDialog = nullptr;
    if (!guard)
        return HOST_MSGBOX_CLOSED;

    const int pressed = buttons.indexOf(box->clickedButton());
    delete box;
    return pressed < 0 ? HOST_MSGBOX_CLOSED : kAnswers[pressed];
}
}

int CommonUtils::ShowMessage(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                             const QString& button1, const QString& button2, const QString& button3, bool modal,
                             Qt::WindowFlags flags, QDialog** ppDialog, const QString& detail, bool defaultFirst)
{
    Q_UNUSED(modal); // the caller needs the answer, so the box always runs modally
    const QStringList keys = {button1, button2, button3};
    HostAskedMessageBox asked{icon, parent, title, text, keys, HOST_MSGBOX_CLOSED};
    if (ppDialog)
        *ppDialog = nullptr;
    if (!takeQueuedAnswer(asked.answer) && canShowWidgets()) {
        auto* box = new QMessageBox(icon, title, text, QMessageBox::NoButton, parent ? parent : GetMainWindow());
        if (flags)
            box->setWindowFlags(flags | Qt::Dialog);
        if (!detail.isEmpty())
            box->setDetailedText(detail);
        asked.answer = runBox(box, keys, defaultFirst, ppDialog);
    }
    record(asked);
    return asked.answer;
}

namespace HostTestHooks
{
void queueMessageBoxAnswers(const QList<int>& answers)
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().answers.append(answers);
}

int pendingMessageBoxAnswers()
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    return hooks().answers.size();
}

void clearMessageBoxAnswers()
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().answers.clear();
}

QList<HostAskedMessageBox> askedMessageBoxes()
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    return hooks().asked;
}

void clearAskedMessageBoxes()
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().asked.clear();
}
}
