/*
 * Paints one page of a PageDisplayList with a QPainter, scaling item coordinates through a
 * PaintScale built from the painter's device. Items are drawn through the page's index lists in
 * kind order: texts, then shapes, images and bar codes, so later kinds lie over earlier ones.
 * Problems such as a missing picture or a refused bar code go through report(), which keeps each
 * distinct message once in m_problems, in the order first seen.
 */
#include "platform/print/displaylistpainter.h"

#include "platform/print/barcodepainter.h"
#include "platform/print/pagecolor.h"
#include "platform/print/pagepicture.h"
#include "platform/print/printfont.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace tiz::print {

namespace {

// Blanks off both ends, as stored texts are printed.
QString trimBlanks(const QString &text)
{
    // Only spaces are trimmed; tabs and other white space are printed.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.sliced(first, last - first);
}

}  // namespace

PaintScale PaintScale::of(const QPainter &painter, double zoom)
{
    const QPaintDevice *device = painter.device();
    // Without a device the scale falls back to 96 dots per inch.
    return PaintScale{zoom, device ? double(device->logicalDpiY()) : 96.0};
}

void DisplayListPainter::paintPage(QPainter &painter, const PageDisplayList &list, int page,
                                   double zoom)
{
    const PaintScale scale = PaintScale::of(painter, zoom);
    const PageDisplayList::PageIndex &index = list.pageIndex(page);
    // save() and restore() around the whole page keep each item's pen, font and hints from
    // reaching the caller.
    painter.save();
    for (int i : index.texts)
        paintText(painter, list.texts()[std::size_t(i)], scale);
    for (int i : index.shapes)
        paintShape(painter, list.shapes()[std::size_t(i)], scale);
    for (int i : index.images)
        paintImage(painter, list.images()[std::size_t(i)], scale);
    for (int i : index.barCodes)
        paintBarCode(painter, list.barCodes()[std::size_t(i)], scale);
    painter.restore();
}

namespace {

QFont itemFont(const PageTextItem &item, double zoom)
{
    const PrintFont font{item.fontName, item.fontSize, item.bold, item.italic,
                         item.underline, item.strikethrough, item.charset};
    return font.toQFont(zoom);
}

// Where a line of the item starts, as its alignment places it.
double lineStartX(const PageTextItem &item, const PaintScale &scale, double lineWidth)
{
    // An alignment of 1 ends the line at the item's right edge, and 2 centres it on the middle of
    // the item; any other value starts the line at the left edge.
    if (item.alignment == 1)
        return scale.device(item.left + item.width) - lineWidth;
    if (item.alignment == 2)
        return scale.device(item.left + item.width / 2) - lineWidth / 2;
    return scale.device(item.left);
}

}  // namespace

void DisplayListPainter::paintText(QPainter &painter, const PageTextItem &item,
                                   const PaintScale &scale)
{
    // A back colour of 0 or below, or exactly 0xFFFFFF, draws no background. The background is
    // drawn before the blank-text check, so even a blank text gets one.
    if (item.backColor > 0 && item.backColor != 0xFFFFFF)
        painter.fillRect(QRectF(scale.device(item.left), scale.device(item.top),
                                scale.device(item.width), scale.device(item.height)),
                         pageColor(item.backColor));
    const QString text = trimBlanks(item.text);
    if (text.isEmpty())
        return;
    const QFont qfont = itemFont(item, scale.zoom);
    const QFontMetricsF metrics(qfont, painter.device());
    painter.setFont(qfont);
    painter.setPen(pageColor(item.foreColor));
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The first baseline lies one ascent below the item's top, and each further line is one font
    // height lower.
    double baseline = scale.device(item.top) + metrics.ascent();
    // A text holding line breaks prints line under line, each aligned alike.
    for (const QString &line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        painter.drawText(QPointF(lineStartX(item, scale, metrics.horizontalAdvance(line)), baseline), line);
        baseline += metrics.height();
    }
}

double DisplayListPainter::textColumnX(QPainter &painter, const PageTextItem &item, const PaintScale &scale,
                                       qsizetype column)
{
    // The column counts from the untrimmed text, so the leading spaces are subtracted. For "  abc"
    // and column 4, leading is 2, and the x is the line start plus the width of "ab"; the column
    // is clamped to the text.
    qsizetype leading = 0;
    while (leading < item.text.size() && item.text[leading] == u' ')
        ++leading;
    const QString text = trimBlanks(item.text);
    const QFontMetricsF metrics(itemFont(item, scale.zoom), painter.device());
    return lineStartX(item, scale, metrics.horizontalAdvance(text)) + metrics.horizontalAdvance(text.left(std::clamp<qsizetype>(column - leading, 0, text.size())));
}

void DisplayListPainter::paintShape(QPainter &painter, const PageShapeItem &item,
                                    const PaintScale &scale)
{
    // Widths are in 1/96 inch, so print matches the screen; never thinner
    // than one device pixel.
    const double width = std::max(1.0, std::floor(item.penWidth * scale.zoom * scale.dpi / 96.0));
    QPen pen(pageColor(item.color), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (item.kind != PageShapeItem::Line)
        pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Without antialiasing, straight edges fall on whole pixels; only rounded corners turn it back
    // on.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPointF a(scale.device(item.x1), scale.device(item.y1));
    const QPointF b(scale.device(item.x2), scale.device(item.y2));
    // Normalizing gives a positive size whichever corner x1/y1 names.
    const QRectF box = QRectF(a, b).normalized();
    switch (item.kind) {
    case PageShapeItem::Rectangle:
        painter.drawRect(box);
        break;
    case PageShapeItem::RoundedRectangle: {
        // The corner radius is an eighth of the shape's height, taken in item units before
        // scaling.
        const double radius = std::abs(item.y2 - item.y1) / 8.0;
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawRoundedRect(box, scale.device(radius), scale.device(radius));
        break;
    }
    default:
        painter.drawLine(a, b);
        break;
    }
}

void DisplayListPainter::paintImage(QPainter &painter, const PageImageItem &item,
                                    const PaintScale &scale)
{
    if (!item.picture) {
        // An item with no picture and a blank name is skipped without a report.
        if (!item.pictureName.trimmed().isEmpty())
            report(QStringLiteral("The picture %1 cannot be shown.").arg(item.pictureName));
        return;
    }
    item.picture->draw(painter, QRectF(scale.device(item.left), scale.device(item.top),
                                       scale.device(item.width), scale.device(item.height)));
}

void DisplayListPainter::paintBarCode(QPainter &painter, const PageBarCodeItem &item,
                                      const PaintScale &scale)
{
    // A refusal is reported, but painting still goes on with whatever modules the item holds.
    if (!item.refusal.isEmpty())
        report(QStringLiteral("The bar code \"%1\" cannot be printed as %2: %3")
                   .arg(item.data.trimmed(), item.symbology, item.refusal));
    BarCodePainter(painter, item, scale).paint();
}

void DisplayListPainter::report(const QString &problem)
{
    // Repeated problems, for example the same missing picture on many pages, are listed only once.
    if (m_reported.contains(problem))
        return;
    m_reported.insert(problem);
    m_problems << problem;
}

}  // namespace tiz::print
