// The host's dialog frame.
#ifndef HOST_EXTEND_DIALOG_H
#define HOST_EXTEND_DIALOG_H

#include <QDialog>
#include <QPointer>

// A dialog frame that shows at most one main widget in a vertical layout; a replaced widget is
// hidden, not deleted.
class QVBoxLayout;

class ExtendDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ExtendDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(), int widgetType = 1);
    ~ExtendDialog() override;

    void setWindowTitle(const QString& title);
    void EnableCloseButton(bool enable);
    void AddMainWidget(QWidget* widget);
    bool IsCloseButtonEnabled() const;
    int WidgetType() const;

private:
    QVBoxLayout* m_pFrameLayout;
    // Turns null when the widget is deleted elsewhere, so AddMainWidget never touches a dangling
    // pointer.
    QPointer<QWidget> m_pMainWidget;
    int m_widgetType;
    bool m_bCloseEnabled = true;
};

#endif
