// Sizes of the page with larger text. The page was laid out in pixels for
// the standard text size, the host's font at 96 dpi; there it keeps those
// pixels exactly. Larger text (a higher font dpi, as "Large Text" or font
// scaling give) or taller glyphs (Chinese) make the fixed sizes minimum
// sizes: every control takes what its text needs and the page grows.
#ifndef NETSETTING_SIZING_H
#define NETSETTING_SIZING_H

#include <QSize>
#include <QSizePolicy>
#include <QWidget>

#include <utility>

class QBoxLayout;

namespace NetSettingSizing
{
// Whether the texts `widget` shows (its own and those of the buttons in
// it) are no taller than a line of its font at 96 dpi.
bool hasStandardText(const QWidget* widget);

// Adds `pixels` of spacing that gives way, down to nothing, when the
// widgets around it need the room.
void addYieldingSpacing(QBoxLayout* layout, int pixels);

// `outer` less the margins of `window`'s own layout: the size its content
// needs to make the window `outer` big.
QSize insideMargins(const QWidget* window, const QSize& outer);
}

// A control laid out for `designSize`. With standard text it keeps exactly
// that size, as before, even where the style's size hint (the text with
// its padding) asks a few pixels more; with larger text, or a text wider
// than the design, it takes its size hint, at least `designSize`.
template <class Widget>
class DesignSized : public Widget
{
public:
    template <class... Args>
    explicit DesignSized(const QSize& designSize, Args&&... args)
        : Widget(std::forward<Args>(args)...),
          m_designSize(designSize)
    {
        this->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QSize natural = Widget::sizeHint();
        if (natural.width() <= m_designSize.width() && NetSettingSizing::hasStandardText(this))
            return m_designSize;
        return natural.expandedTo(m_designSize);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    QSize m_designSize;
};

// A container at least `floor` big, larger only when what it holds needs
// more room (for wrapped text: the height its lines need at that width).
class FloorSizedWidget : public QWidget
{
public:
    explicit FloorSizedWidget(const QSize& floor, QWidget* parent = nullptr) : QWidget(parent), m_floor(floor) {}
    void setFloor(const QSize& floor);

    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override;

private:
    QSize m_floor;
};

#endif
