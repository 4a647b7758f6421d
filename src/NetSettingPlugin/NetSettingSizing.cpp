/*
 * Measures text against a 96 dpi reference and turns the outcome into sizes that layouts can use.
 * Controls of fixed design size ask hasStandardText() from their size hints, so the measuring
 * repeats on each query and only the reference image is kept between calls. The spacing and margin
 * helpers and FloorSizedWidget then let a window grow around controls that outgrew their design.
 */
#include "NetSettingSizing.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QSpacerItem>
#include <QStringList>

namespace
{
// The standard text size the page was laid out for.
const int kStandardDpi = 96;

// The child search is recursive, so buttons in nested containers count too; labels and other text
// widgets do not.
QStringList shownTexts(const QWidget* widget)
{
    QStringList texts;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        texts << box->title();
    for (const QAbstractButton* button : widget->findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

// The height of a line of `font` at the standard dpi, whatever the screen's.
int standardLineHeight(const QFont& font)
{
    // Built once and used only for its resolution: font metrics take their dpi from the paint
    // device. 96 / 0.0254 rounds to 3780 dots per metre.
    static QImage standard = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kStandardDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return QFontMetrics(font, &standard).height();
}
}

namespace NetSettingSizing
{
bool hasStandardText(const QWidget* widget)
{
    const QFontMetrics metrics = widget->fontMetrics();
    const int standard = standardLineHeight(widget->font());
    // Empty texts are skipped, so a widget without text counts as standard.
    for (const QString& text : shownTexts(widget))
        if (!text.isEmpty() && metrics.size(Qt::TextShowMnemonic, text).height() > standard)
            return false;
    return true;
}

void addYieldingSpacing(QBoxLayout* layout, int pixels)
{
    const bool across =
        layout->direction() == QBoxLayout::LeftToRight || layout->direction() == QBoxLayout::RightToLeft;
    // Maximum: the spacing shrinks when room is short and never grows.
    layout->addSpacerItem(across ? new QSpacerItem(pixels, 0, QSizePolicy::Maximum, QSizePolicy::Minimum)
                                 : new QSpacerItem(0, pixels, QSizePolicy::Minimum, QSizePolicy::Maximum));
}

QSize insideMargins(const QWidget* window, const QSize& outer)
{
    const QLayout* layout = window->layout();
    if (!layout)
        return outer;
    // With margins of 9 on every side, 400x300 becomes 382x282.
    const QMargins margins = layout->contentsMargins();
    return outer - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}
}

void FloorSizedWidget::setFloor(const QSize& floor)
{
    m_floor = floor;
    // Makes the parent layout ask for the hints again; it would otherwise keep the size it had
    // cached.
    updateGeometry();
}

QSize FloorSizedWidget::minimumSizeHint() const
{
    // The floor is applied first because the wrapped height depends on the final width. Without a
    // layout the base hint is invalid (-1, -1), and the floor replaces it.
    QSize size = QWidget::minimumSizeHint().expandedTo(m_floor);
    if (hasHeightForWidth())
        size.setHeight(qMax(size.height(), heightForWidth(size.width())));
    return size;
}
