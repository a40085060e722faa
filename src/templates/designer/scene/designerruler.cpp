/*
 * Draws one ruler strip: marks() builds the numbered unit ticks and half-unit ticks in twips from
 * the page's edge, and paintEvent turns each into pixels with the scale and the edge offset. The
 * three setters only store a value and call update(), so any call order works and each change is
 * repainted.
 */
#include "templates/designer/scene/designerruler.h"

#include <QPainter>
#include <cmath>

namespace tiz::templates {

namespace designerruler_detail {

// Twips the strip reaches past the page's length, so ticks keep going into the area beyond the
// page.
constexpr double kHorizontalReach = 3500;
constexpr double kVerticalReach = 3000;
constexpr double kHorizontalNumberTop = 20;
constexpr double kVerticalNumberLeft = 30;
// Pixel thickness of the ruler; the vertical ruler is 4 pixels wider than this.
constexpr int kThickness = 18;

}  // namespace designerruler_detail

DesignerRuler::DesignerRuler(Direction direction, QWidget *parent) : QWidget(parent), m_direction(direction)
{
    setObjectName(direction == Direction::Horizontal ? QStringLiteral("PicBarHor1") : QStringLiteral("picBarVer1"));
    setAccessibleName(direction == Direction::Horizontal ? QStringLiteral("Horizontal ruler")
                                                         : QStringLiteral("Vertical ruler"));
    setAutoFillBackground(true);
    setPalette(QPalette(QColor(255, 255, 225)));  // info background
    if (direction == Direction::Horizontal)
        setFixedHeight(designerruler_detail::kThickness);
    else
        setFixedWidth(designerruler_detail::kThickness + 4);
}

void DesignerRuler::setPage(double pageLength, int edgeOffset)
{
    m_pageLength = pageLength;
    m_edgeOffset = edgeOffset;
    update();
}

void DesignerRuler::setUnit(double unit)
{
    m_unit = unit;
    update();
}

void DesignerRuler::setPixelsPerTwip(double pixelsPerTwip)
{
    m_pixelsPerTwip = pixelsPerTwip;
    update();
}

QList<DesignerRuler::Mark> DesignerRuler::marks() const
{
    using namespace designerruler_detail;
    const bool horizontal = m_direction == Direction::Horizontal;
    // Example: a horizontal ruler with a 12240-twip page and the inch unit gives a 15740-twip
    // strip, so n = floor(15740 / 1440) = 10.
    const double strip = m_pageLength + (horizontal ? kHorizontalReach : kVerticalReach);
    const int n = int(std::floor(strip / m_unit));
    QList<Mark> result;
    // Numbers 1 to n sit at each whole unit: 1440, 2880 ... 14400 in the example.
    for (int i = 1; i <= n; ++i)
        result.append({m_unit * i, QString::number(i)});
    const QString half = horizontal ? QStringLiteral("|") : QStringLiteral("-");
    // Half marks sit between the numbers, from half a unit up: 720, 2160 ... 13680, which is n
    // marks.
    for (int i = 0; i < n; ++i)
        result.append({m_unit / 2 + m_unit * i, half});
    return result;
}

QSize DesignerRuler::sizeHint() const
{
    using namespace designerruler_detail;
    return m_direction == Direction::Horizontal ? QSize(200, kThickness) : QSize(kThickness + 4, 200);
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    using namespace designerruler_detail;
    QPainter painter(this);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const bool horizontal = m_direction == Direction::Horizontal;
    for (const Mark &mark : marks()) {
        // Twips become pixels from the page's edge. Example: at the default 96/1440 scale, a mark
        // at 1440 twips lands 96 pixels past m_edgeOffset.
        const int along = m_edgeOffset + int(std::round(mark.at * m_pixelsPerTwip));
        // Horizontal text sits a fixed 20 twips below the top, lowered by the ascent so that
        // distance is measured to the glyphs' top. Vertical text is centred on the mark by half
        // the ascent.
        if (horizontal)
            painter.drawText(QPointF(along, kHorizontalNumberTop * m_pixelsPerTwip + painter.fontMetrics().ascent()),
                             mark.text);
        else
            painter.drawText(QPointF(kVerticalNumberLeft * m_pixelsPerTwip, along + painter.fontMetrics().ascent() / 2),
                             mark.text);
    }
}

}  // namespace tiz::templates
