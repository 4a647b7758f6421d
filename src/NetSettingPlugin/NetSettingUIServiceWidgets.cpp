// Small widget classes of the settings page: the operator table, its
// delegate and the dialog whose closing can be refused.
#include "NetSettingUIService.h"

#include "NetSettingLog.h"

#include <QCloseEvent>
#include <QMouseEvent>

NetSettingTableWidget::NetSettingTableWidget(int rows, int columns, QWidget* parent)
    : QTableWidget(rows, columns, parent)
{
}

NetSettingTableWidget::NetSettingTableWidget(QWidget* parent) : QTableWidget(parent) {}

void NetSettingTableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
}

void GridDelegateLayout::drawFocus(QPainter*, const QStyleOptionViewItem&, const QRect&) const {}

NetSettingDlg::NetSettingDlg(QWidget* parent, Qt::WindowFlags flags, int widgetType)
    : ExtendDialog(parent, flags, widgetType), m_bCanClose(false)
{
}

void NetSettingDlg::closeEvent(QCloseEvent* e)
{
    if (!m_bCanClose)
        e->ignore();
}

void NetSettingDlg::reject() { NS_TRACE(); }
