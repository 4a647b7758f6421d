// A person at the keyboard: keys go where the focus is, as on a desktop, and
// Tab is the only way from one control to the next.
#ifndef KEYBOARD_USER_H
#define KEYBOARD_USER_H

#include "HostApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

class KeyboardUser
{
public:
    // Works in `window`, which becomes the active window.
    explicit KeyboardUser(QWidget* window) { use(window); }

    void use(QWidget* window)
    {
        m_window = window;
        QApplication::setActiveWindow(window);
        HostApplication::settle(20);
    }
    QWidget* focus() const { return m_window ? m_window->focusWidget() : nullptr; }

    // Presses a key on the focused control (the window when none has the
    // focus) and lets the page react.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* target = focus() ? focus() : m_window.data();
        if (!target)
            return;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        HostApplication::settle(20);
    }
    // Presses Tab until `target` has the focus; false when Tab never gets
    // there within `limit` presses.
    bool tabTo(const QWidget* target, int limit = 40) const
    {
        for (int presses = 0; presses < limit && focus() != target; ++presses)
            press(Qt::Key_Tab);
        return target && focus() == target;
    }
    // Presses `key` until `done` holds; false when `limit` presses did not do it.
    template <class Condition>
    bool pressUntil(int key, Condition done, int limit = 20) const
    {
        for (int presses = 0; presses < limit && !done(); ++presses)
            press(key);
        return done();
    }

    // Answers the next message box by keys once it runs: Tab to the button
    // labelled `buttonText`, then Space. The box runs modally, so the
    // answer is set up before the key that opens it.
    static void answerNextMessageBox(const QString& buttonText)
    {
        QTimer::singleShot(50, [buttonText] { answerRunningMessageBox(buttonText, 100); });
    }

private:
    static void answerRunningMessageBox(const QString& buttonText, int attemptsLeft)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attemptsLeft > 0)
                QTimer::singleShot(
                    20, [buttonText, attemptsLeft] { answerRunningMessageBox(buttonText, attemptsLeft - 1); });
            return;
        }
        QApplication::setActiveWindow(box);
        for (int presses = 0; presses < 10; ++presses) {
            auto* button = qobject_cast<QAbstractButton*>(box->focusWidget());
            if (button && button->text() == buttonText) {
                QTest::keyClick(button, Qt::Key_Space);
                return;
            }
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Tab);
        }
    }

    QPointer<QWidget> m_window;
};

#endif
