// Small widget classes of the settings page: the operator table, its
// delegate and the dialog whose closing can be refused.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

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
