// What a keyboard user meets in every view of the stand-in host's Settings
// dialog: Tab visits the controls in reading order (top to bottom, left to
// right), a radio group once at its checked button, and Shift+Tab goes back
// the same way.
#include "HostAppFixture.h"
#include "HostViews.h"
#include "KeyboardUser.h"

#include <algorithm>

using namespace HostAppFixture;

namespace
{
QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// Reading order: rows from the top, each row from the left. Two controls
// share a row when each one's middle is level with the other.
QList<QWidget*> readingOrder(QList<QWidget*> widgets, const QWidget* window)
{
    const auto box = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](const QWidget* a, const QWidget* b) { return box(a).top() < box(b).top(); });
    QList<QList<QWidget*>> rows;
    for (QWidget* widget : widgets) {
        const QRect r = box(widget);
        const QRect first = rows.isEmpty() ? QRect() : box(rows.last().first());
        if (!rows.isEmpty() && first.contains(first.center().x(), r.center().y())
            && r.contains(r.center().x(), first.center().y()))
            rows.last() << widget;
        else
            rows << QList<QWidget*>{widget};
    }
    QList<QWidget*> order;
    for (QList<QWidget*>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [&](const QWidget* a, const QWidget* b) { return box(a).left() < box(b).left(); });
        order << row;
    }
    return order;
}

// The controls Tab should stop at: focusable by Tab (itself, not through a
// proxy such as a tab widget's tab bar), shown and enabled; of a radio
// group with a checked button, that button alone.
QList<QWidget*> tabStops(const QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() || !widget->isVisibleTo(window)
            || !widget->isEnabled())
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            const auto group =
                radio->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
            const bool checkedInGroup = std::any_of(group.begin(), group.end(), [window](const QRadioButton* b) {
                return b->isChecked() && b->isVisibleTo(window) && b->isEnabled();
            });
            if (checkedInGroup && !radio->isChecked())
                continue;
        }
        stops << widget;
    }
    return readingOrder(stops, window);
}

// One line per widget, so that a difference shows where the order breaks.
QString names(const QList<QWidget*>& widgets)
{
    QStringList names;
    for (const QWidget* widget : widgets)
        names << describe(widget);
    return names.join(QLatin1String(" -> "));
}

// Where Tab (or Shift+Tab) goes from the first stop, once round.
QList<QWidget*> walkTabChain(KeyboardUser& user, QWidget* start, bool forward, int limit)
{
    QList<QWidget*> visited{start};
    start->setFocus(Qt::OtherFocusReason);
    for (int presses = 0; presses < limit; ++presses) {
        user.press(forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        if (!user.focus() || user.focus() == start)
            break;
        visited << user.focus();
    }
    return visited;
}

void addViewRows()
{
    QTest::addColumn<int>("view");
    const QList<HostViews::View> views = HostViews::all();
    for (int i = 0; i < views.size(); ++i)
        QTest::newRow(views.at(i).name) << i;
}
}

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tabFollowsTheReadingOrder_data() { addViewRows(); }
    void tabFollowsTheReadingOrder();
};

void TestAccessibility::init()
{
    TestSupport::resetEnvironment();
}

void TestAccessibility::cleanup()
{
    QCOMPARE(CommonUtils::ThreadCount(), 0);
}

void TestAccessibility::tabFollowsTheReadingOrder()
{
    QFETCH(int, view);
    HostRun host(HostViews::options(HostViews::all().at(view)));
    QVERIFY(host.started());
    QWidget* window = HostViews::window(host.app());
    KeyboardUser user(window);

    const QList<QWidget*> expected = tabStops(window);
    QVERIFY(expected.size() > 1);
    const int limit = 2 * expected.size() + 2;
    QCOMPARE(names(walkTabChain(user, expected.first(), true, limit)), names(expected));
    QList<QWidget*> backwards = expected.mid(1);
    std::reverse(backwards.begin(), backwards.end());
    QCOMPARE(names(walkTabChain(user, expected.first(), false, limit)),
             names(QList<QWidget*>{expected.first()} + backwards));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
