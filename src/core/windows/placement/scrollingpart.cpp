#include "core/windows/placement/scrollingpart.h"

#include <QScrollBar>
#include <QStyle>

namespace tiz::core {

ScrollingPart::ScrollingPart(QWidget *content, Qt::Orientations scrolls, QWidget *parent)
    : QScrollArea(parent), m_scrolls(scrolls)
{
    setFrameShape(QFrame::NoFrame);
    // The part's own controls take the focus, never the part itself.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy((scrolls & Qt::Horizontal) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy((scrolls & Qt::Vertical) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setWidget(content);
}

// The whole content, as it showed before it could scroll (a scroll area's
// own hint is bounded to a few dozen lines).
QSize ScrollingPart::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QWidget *content = widget();
    return content ? content->sizeHint().expandedTo(content->minimumSizeHint()) + QSize(frame, frame)
                   : QScrollArea::sizeHint();
}

// Little where it scrolls; where it does not, the content's least, with
// room for the scroll bar that the other orientation may show.
QSize ScrollingPart::minimumSizeHint() const
{
    const int frame = 2 * frameWidth();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QWidget *content = widget();
    const QSize least = content ? content->minimumSizeHint() : QSize();
    const QSize small(4 * bar, 2 * bar);
    const int width = (m_scrolls & Qt::Horizontal) ? small.width() : least.width() + ((m_scrolls & Qt::Vertical) ? bar : 0);
    const int height = (m_scrolls & Qt::Vertical) ? small.height() : least.height() + ((m_scrolls & Qt::Horizontal) ? bar : 0);
    return { width + frame, height + frame };
}

}  // namespace tiz::core
