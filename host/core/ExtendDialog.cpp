#include "ExtendDialog.h"

#include <QVBoxLayout>

ExtendDialog::ExtendDialog(QWidget* parent, Qt::WindowFlags flags, int widgetType)
    : QDialog(parent, flags),
      m_pFrameLayout(new QVBoxLayout(this)),
      m_widgetType(widgetType)
{
    setObjectName(QStringLiteral("ExtendDialog"));
}

ExtendDialog::~ExtendDialog() = default;

void ExtendDialog::setWindowTitle(const QString& title)
{
    QDialog::setWindowTitle(title);
}

void ExtendDialog::EnableCloseButton(bool enable)
{
    m_bCloseEnabled = enable;
    const bool wasVisible = isVisible();
    // Without the customise hint most window managers ignore a missing close hint.
    setWindowFlag(Qt::CustomizeWindowHint, true);
    setWindowFlag(Qt::WindowCloseButtonHint, enable);
    // Changing window flags hides a shown window.
    if (wasVisible)
        show();
}

bool ExtendDialog::IsCloseButtonEnabled() const
{
    return m_bCloseEnabled;
}

int ExtendDialog::WidgetType() const
{
    return m_widgetType;
}

// The replaced widget stays a child of the dialog (hidden) so that whoever
// keeps a pointer to it may still delete it; the dialog deletes it otherwise.
void ExtendDialog::AddMainWidget(QWidget* widget)
{
    if (widget == m_pMainWidget)
        return;
    if (m_pMainWidget) {
        m_pFrameLayout->removeWidget(m_pMainWidget);
        m_pMainWidget->hide();
    }
    m_pMainWidget = widget;
    if (widget) {
        m_pFrameLayout->addWidget(widget);
        widget->show();
    }
}
