// Test hooks of the host core library: tests answer message boxes ahead of
// time and read what was asked, so that no test spins timers.
#ifndef HOST_TEST_HOOKS_H
#define HOST_TEST_HOOKS_H

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

struct HostAskedMessageBox
{
    int icon;
    QWidget* parent;
    QString title;
    QString text;
    QStringList buttonKeys; // the three keys as passed, "" for none
    int answer;
};

namespace HostTestHooks
{
// The next message boxes are answered with these values, in order, without
// being shown. With the queue empty, boxes are shown and run modally.
void queueMessageBoxAnswers(const QList<int>& answers);
int pendingMessageBoxAnswers();
// Drops the answers not used yet.
void clearMessageBoxAnswers();
QList<HostAskedMessageBox> askedMessageBoxes();
void clearAskedMessageBoxes();
}

#endif
