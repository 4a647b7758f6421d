// Small widget classes of the settings page: the operator table, its
// delegate and the dialog whose closing can be refused.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace
{
const int kNameColumn = 0;
const int kStatusColumn = 1;
}

NetSettingTableWidget::NetSettingTableWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
    NS_TRACE();
}

NetSettingTableWidget::NetSettingTableWidget(QWidget* parent) : QTableWidget(parent)
{
    NS_TRACE();
}

// A release outside every cell is reported, whichever button it was.
void NetSettingTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    NS_TRACE();
    QTableWidget::mouseReleaseEvent(event);
    if (!indexAt(event->pos()).isValid())
        emit emptyAreaClicked(true);
}

bool NetSettingTableWidget::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize && m_minimumColumnWidth > 0)
        fitColumns();
    return QTableWidget::viewportEvent(event);
}

void NetSettingTableWidget::fitColumnsToText(int minimumWidth)
{
    NS_TRACE();
    m_minimumColumnWidth = minimumWidth;
    fitColumns();
}

int NetSettingTableWidget::textNeed(const QTableWidgetItem* item) const
{
    return item ? itemDelegate()->sizeHint(viewOptions(), indexFromItem(item)).width() : 0;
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

// No focus frame: a focused cell only sets a thin white pen.
void GridDelegateLayout::drawFocus(QPainter* painter, const QStyleOptionViewItem& option, const QRect&) const
{
    NS_TRACE();
    if (painter && (option.state & QStyle::State_HasFocus))
        painter->setPen(QPen(Qt::white, 0));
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
