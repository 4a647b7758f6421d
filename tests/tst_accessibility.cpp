// What a screen reader and a keyboard user meet in every view of the stand-in
// host's Settings dialog. The accessibility tree (Qt's interfaces, which the
// AT-SPI bridge hands to screen readers): every control has its role, a name
// or a label it is labelled by, and the state the widget is in. The Tab
// chain: Tab visits the controls in reading order (top to bottom, left to
// right), a radio group once at its checked button, and Shift+Tab goes back
// the same way.
#include "HostAppFixture.h"
#include "HostViews.h"
#include "KeyboardUser.h"

#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QTabBar>

#include <algorithm>

using namespace HostAppFixture;

namespace
{
QString describe(const QWidget* widget)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
}

// The role a control of this kind has, or NoRole for widgets no person
// works with.
QAccessible::Role expectedRole(const QWidget* widget)
{
    if (qobject_cast<const QGroupBox*>(widget))
        return QAccessible::Grouping;
    if (widget->focusPolicy() == Qt::NoFocus)
        return QAccessible::NoRole;
    if (qobject_cast<const QRadioButton*>(widget))
        return QAccessible::RadioButton;
    if (qobject_cast<const QCheckBox*>(widget))
        return QAccessible::CheckBox;
    if (qobject_cast<const QPushButton*>(widget))
        return QAccessible::PushButton;
    if (qobject_cast<const QComboBox*>(widget))
        return QAccessible::ComboBox;
    if (qobject_cast<const QTableWidget*>(widget))
        return QAccessible::Table;
    if (qobject_cast<const QListWidget*>(widget))
        return QAccessible::List;
    if (qobject_cast<const QTabBar*>(widget))
        return QAccessible::PageTabList;
    return QAccessible::NoRole;
}

// Texts of the labels `face` is labelled by.
QStringList labelledBy(QAccessibleInterface* face)
{
    QStringList labels;
    for (const auto& relation : face->relations(QAccessible::Label))
        if (relation.first)
            labels << relation.first->text(QAccessible::Name);
    return labels;
}

// What is wrong with how `face` presents `widget`, "" when nothing is.
QString findingFor(QAccessibleInterface* face, const QWidget* widget)
{
    QStringList wrong;
    if (face->role() != expectedRole(widget))
        wrong << QStringLiteral("role %1").arg(int(face->role()));
    // A combo box is named by its value: a label must say what it chooses.
    const bool needsLabel = qobject_cast<const QComboBox*>(widget);
    const QStringList labels = labelledBy(face);
    if (needsLabel ? labels.join(QString()).isEmpty() : face->text(QAccessible::Name).isEmpty() && labels.isEmpty())
        wrong << QLatin1String(needsLabel ? "no label" : "no name");
    const QAccessible::State state = face->state();
    if (bool(state.disabled) != !widget->isEnabled())
        wrong << QStringLiteral("disabled %1").arg(bool(state.disabled));
    if (bool(state.invisible) != !widget->isVisible())
        wrong << QStringLiteral("invisible %1").arg(bool(state.invisible));
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        if (button->isCheckable() && bool(state.checked) != button->isChecked())
            wrong << QStringLiteral("checked %1").arg(bool(state.checked));
    return wrong.isEmpty() ? QString() : describe(widget) + QStringLiteral(": ") + wrong.join(QStringLiteral(", "));
}

void walk(QAccessibleInterface* face, QSet<const QWidget*>& seen, QStringList& findings)
{
    if (!face)
        return;
    const auto* widget = qobject_cast<const QWidget*>(face->object());
    if (widget && expectedRole(widget) != QAccessible::NoRole) {
        seen.insert(widget);
        const QString finding = findingFor(face, widget);
        if (!finding.isEmpty())
            findings << finding;
    }
    for (int i = 0; i < face->childCount(); ++i)
        walk(face->child(i), seen, findings);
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
    void everyControlIsNamedWithItsState_data() { addViewRows(); }
    void everyControlIsNamedWithItsState();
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

void TestAccessibility::everyControlIsNamedWithItsState()
{
    QFETCH(int, view);
    HostRun host(HostViews::options(HostViews::all().at(view)));
    QVERIFY(host.started());
    QWidget* window = HostViews::window(host.app());

    QSet<const QWidget*> seen;
    QStringList findings;
    walk(QAccessible::queryAccessibleInterface(window), seen, findings);
    for (const QWidget* widget : window->findChildren<QWidget*>())
        if (expectedRole(widget) != QAccessible::NoRole && !seen.contains(widget))
            findings << describe(widget) + QStringLiteral(": not in the accessibility tree");
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(QLatin1Char('\n'))));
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
