// Small widget classes of the settings page: the operator table, its
// delegate, the page's Tab order and the dialog whose closing can be
// refused.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace
{
const int kNameColumn = 0;
const int kStatusColumn = 1;

// What a screen reader is told of the operator table: Qt's own table
// interface, which reports no state of its own (neither disabled nor
// hidden nor focused), with the widget's state added. Everything else is
// Qt's; the table interface goes with this one.
class OperatorTableAccessible : public QAccessibleInterface
{
public:
    explicit OperatorTableAccessible(QAccessibleInterface* table)
        : m_table(table),
          m_tableId(QAccessible::uniqueId(table))
    {}
    ~OperatorTableAccessible() override { QAccessible::deleteAccessibleInterface(m_tableId); }

    bool isValid() const override { return m_table->isValid(); }
    QObject* object() const override { return m_table->object(); }
    QWindow* window() const override { return m_table->window(); }
    QVector<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        return m_table->relations(match);
    }
    QAccessibleInterface* focusChild() const override { return m_table->focusChild(); }
    QAccessibleInterface* childAt(int x, int y) const override { return m_table->childAt(x, y); }
    QAccessibleInterface* parent() const override { return m_table->parent(); }
    QAccessibleInterface* child(int index) const override { return m_table->child(index); }
    int childCount() const override { return m_table->childCount(); }
    int indexOfChild(const QAccessibleInterface* child) const override { return m_table->indexOfChild(child); }
    QString text(QAccessible::Text type) const override { return m_table->text(type); }
    void setText(QAccessible::Text type, const QString& text) override { m_table->setText(type, text); }
    QRect rect() const override { return m_table->rect(); }
    QAccessible::Role role() const override { return m_table->role(); }
    QColor foregroundColor() const override { return m_table->foregroundColor(); }
    QColor backgroundColor() const override { return m_table->backgroundColor(); }
    void* interface_cast(QAccessible::InterfaceType type) override { return m_table->interface_cast(type); }
    void virtual_hook(int id, void* data) override { m_table->virtual_hook(id, data); }

    QAccessible::State state() const override
    {
        QAccessible::State state = m_table->state();
        if (const auto* table = qobject_cast<const QWidget*>(object())) {
            state.disabled = !table->isEnabled();
            state.invisible = !table->isVisible();
            state.focusable = table->focusPolicy() != Qt::NoFocus;
            state.focused = table->hasFocus();
        }
        return state;
    }

private:
    QAccessibleInterface* m_table;
    QAccessible::Id m_tableId;
};

// Builds the operator table's interface on Qt's: asked for the table, it
// asks Qt once more (answering nothing itself meanwhile) and wraps what it
// gets. Installed while a table exists, so that it never outlives the code.
bool g_buildingTableInterface = false;
int g_liveTables = 0;

QAccessibleInterface* operatorTableInterface(const QString& className, QObject* object)
{
    if (g_buildingTableInterface || className != QLatin1String("NetSettingTableWidget"))
        return nullptr;
    g_buildingTableInterface = true;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(object);
    g_buildingTableInterface = false;
    return table ? new OperatorTableAccessible(table) : nullptr;
}
}

NetSettingTableWidget::NetSettingTableWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    NS_TRACE();
    setUp();
}

NetSettingTableWidget::NetSettingTableWidget(QWidget* parent) : QTableWidget(parent)
{
    NS_TRACE();
    setUp();
}

NetSettingTableWidget::~NetSettingTableWidget()
{
    if (--g_liveTables == 0)
        QAccessible::removeFactory(operatorTableInterface);
}

// Tab and Shift+Tab leave the table; the arrow keys move within it.
void NetSettingTableWidget::setUp()
{
    if (g_liveTables++ == 0)
        QAccessible::installFactory(operatorTableInterface);
    // With a screen reader running, an accessibility event of the base class
    // may have had Qt build a plain table's interface already: it goes, and
    // the next question builds the operator table's.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(this);
    if (face && !dynamic_cast<OperatorTableAccessible*>(face))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(face));
    setTabKeyNavigation(false);
}

// A release outside every cell is reported, whichever button it was.
void NetSettingTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NS_TRACE();
    QTableWidget::mouseReleaseEvent(event);
    if (!indexAt(event->pos()).isValid())
        emit emptyAreaClicked(true);
}

// Return or Enter on a row is the table's own: it never reaches the
// dialog's default button.
void NetSettingTableWidget::keyPressEvent(QKeyEvent* event)
{
    NS_TRACE();
    const bool choose = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (choose && currentIndex().isValid()) {
        emit rowChosen(currentIndex().row());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

bool NetSettingTableWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize && m_minimumColumnWidth > 0)
        fitColumns();
    return QTableWidget::viewportEvent(event);
}

void NetSettingTableWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableWidget::currentChanged(current, previous);
    viewport()->update();
}

void NetSettingTableWidget::focusInEvent(QFocusEvent* event)
{
    QTableWidget::focusInEvent(event);
    viewport()->update();
}

void NetSettingTableWidget::focusOutEvent(QFocusEvent* event)
{
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}

void NetSettingTableWidget::fitColumnsToText(int minimumWidth)
{
    NS_TRACE();
    m_minimumColumnWidth = minimumWidth;
    fitColumns();
}

int NetSettingTableWidget::textNeed(const QTableWidgetItem* item) const
{
    if (!item)
        return 0;
        // The view's item options: viewOptions() in Qt 5, initViewItemOption()
        // from Qt 6 on.
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    QStyleOptionViewItem option;
    initViewItemOption(&option);
#else
    const QStyleOptionViewItem option = viewOptions();
#endif
    return itemDelegate()->sizeHint(option, indexFromItem(item)).width();
}

int NetSettingTableWidget::columnNeed(int column) const
{
    int need = horizontalHeader()->sectionSizeHint(column);
    for (int row = 0; row < rowCount(); ++row)
        need = qMax(need, textNeed(item(row, column)));
    return need;
}

// Both columns at least the minimum width. When names need more, the
// status column gives up its spare room first; a name wider than the room
// left beside the status is cut, with the whole name as its tooltip.
void NetSettingTableWidget::fitColumns()
{
    if (columnCount() <= kStatusColumn)
        return;
    const int room = viewport()->width();
    const int nameNeed = columnNeed(kNameColumn);
    const int statusNeed = columnNeed(kStatusColumn);
    int status = qMax(m_minimumColumnWidth, statusNeed);
    if (nameNeed > m_minimumColumnWidth)
        status = qMax(statusNeed, qMin(status, room - nameNeed));
    const int name = qMin(qMax(m_minimumColumnWidth, nameNeed), qMax(m_minimumColumnWidth, room - status));
    setColumnWidth(kNameColumn, name);
    setColumnWidth(kStatusColumn, status);
    for (int row = 0; row < rowCount(); ++row)
        if (QTableWidgetItem* cell = item(row, kNameColumn))
            cell->setToolTip(textNeed(cell) > name ? cell->text() : QString());
}

// The focused row gets a frame in the highlight colour round all its cells,
// whichever cell has the focus.
void GridDelegateLayout::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect&) const
{
    NS_TRACE();
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!painter || !view || !(option.state & QStyle::State_HasFocus))
        return;
    const QModelIndex current = view->currentIndex();
    const QAbstractItemModel* model = current.model();
    if (!model)
        return;
    const QRect row = view->visualRect(model->index(current.row(), 0))
                          .united(view->visualRect(model->index(current.row(), model->columnCount() - 1)));
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(row.adjusted(1, 1, -1, -1));
    painter->restore();
}

namespace FocusOrder
{
// Qt gives the Tab stop to the button last focused (by Tab, click or arrow
// key); before any is, Tab would land on the first button of the group.
void tabIntoCheckedButton(QRadioButton* button)
{
    if (!button)
        return;
    const auto becomeTheStop = [button](bool checked) {
        if (!checked || !button->parentWidget() || !button->autoExclusive())
            return;
        for (QRadioButton* other :
             button->parentWidget()->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            const Qt::FocusPolicy policy = other->focusPolicy();
            other->setFocusPolicy(other == button ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                  : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    };
    QObject::connect(button, &QAbstractButton::toggled, button, becomeTheStop);
    becomeTheStop(button->isChecked());
}

void chain(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

void moveToEnd(QWidget* window, const QList<QWidget*>& last)
{
    if (!window)
        return;
    // The chain is a ring through the window: its predecessor is the end.
    QWidget* end = window->previousInFocusChain();
    while (end != window && (last.contains(end) || end->focusPolicy() == Qt::NoFocus))
        end = end->previousInFocusChain();
    if (end == window)
        return;
    chain(QList<QWidget*>{end} + last);
}
}

NetSettingDlg::NetSettingDlg(QWidget* parent, Qt::WindowFlags flags, int widgetType)
    : ExtendDialog(parent, flags, widgetType),
      m_bCanClose(false)
{
    NS_TRACE();
}

void NetSettingDlg::closeEvent(QCloseEvent* e)
{
    NS_TRACE();
    if (!m_bCanClose)
        e->ignore();
}

// Escape never closes the dialog; only the page closes it.
void NetSettingDlg::reject()
{
    NS_TRACE();
}
