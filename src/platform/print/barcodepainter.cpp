#include "platform/print/barcodepainter.h"

#include "platform/print/pagecolor.h"
#include "platform/print/printfont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tiz::print {

namespace {

// The bar-code type numbers of the stored symbology words.
constexpr int typeEan8 = 4, typeEan13 = 5, typePostnet = 8, typeUpcA = 9, typeUpcE = 10;

// The bar counts whose bars are guard bars, per family (0 ends a list).
constexpr int guardsEan13[] = {1, 2, 15, 16, 29, 30, 0};
constexpr int guardsEan8[] = {1, 2, 11, 12, 21, 22, 0};
constexpr int guardsUpcA[] = {1, 2, 3, 4, 15, 16, 27, 28, 29, 30, 0};
constexpr int guardsUpcE[] = {1, 2, 15, 16, 17, 0};

bool isGuard(const int *guards, int bar)
{
    for (; guards && *guards; ++guards)
        if (*guards == bar)
            return true;
    return false;
}

double rounded(double v) { return std::nearbyint(v); }

}  // namespace

BarCodePainter::BarCodePainter(QPainter &painter, const PageBarCodeItem &item,
                               const PaintScale &scale)
    : m_painter(painter), m_item(item), m_scale(scale)
{
    switch (item.barCodeType) {
    case typeEan13: m_family = Ean13; break;
    case typeEan8: m_family = Ean8; break;
    case typeUpcA: m_family = UpcA; break;
    case typeUpcE: m_family = UpcE; break;
    case typePostnet: m_family = Postnet; break;
    default: m_family = Other; break;
    }
    m_textPrinted = item.textMode != QLatin1String("R1");
    const QPointF topLeft(rounded(scale.device(item.left)), rounded(scale.device(item.top)));
    m_box = QRectF(topLeft, QSizeF(rounded(scale.device(item.width)),
                                   rounded(scale.device(item.height))));

    // Bar length: room for the text below (or beside) the bars, and EAN/UPC
    // always leave a tenth for their longer guard bars.
    const double side = vertical() ? item.height : item.width;  // twips
    const double textRoom = m_textPrinted ? item.fontSize * 32 : 0;
    const bool eanUpc = m_family != Other && m_family != Postnet;
    double length = side;
    if (m_textPrinted || eanUpc)
        length = 0.1 * side < textRoom ? std::nearbyint(side - textRoom) : std::nearbyint(0.9 * side);
    if (item.barLength >= 0)
        length = item.barLength;
    m_barLength = std::max(0.0, scale.device(length));

    PrintFont font{item.fontName, item.fontSize, item.bold, item.italic,
                   item.underline, item.strikethrough, item.charset};
    m_font = font.toQFont(scale.zoom);
}

void BarCodePainter::paint()
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_item.clearBox)
        m_painter.fillRect(m_box, Qt::white);
    if (!m_item.modules.isEmpty()) {
        if (m_family == Postnet)
            paintPostnet();
        else
            paintModules();
        paintText();
    }
    m_painter.restore();
}

// A dark run across the bars: `from` and `width` along the code (from its
// start edge), the bar from `barStart` to `barStart + barLength` across it.
// Both edges fall on whole device pixels, so bars of equal modules stay
// equal within a pixel and the code ends where its modules end; a bar
// narrower than a pixel (a small zoom on the screen) still shows as one.
void BarCodePainter::bar(double from, double width, double barStart, double barLength)
{
    const double start = rounded(from);
    const double thickness = std::max(1.0, rounded(from + width) - start);
    if (vertical())
        m_painter.fillRect(QRectF(m_box.left() + start, m_box.top() + barStart, thickness, barLength),
                           Qt::black);
    else
        m_painter.fillRect(QRectF(m_box.left() + barStart, m_box.bottom() - start - thickness,
                                  barLength, thickness),
                           Qt::black);
}

// The module is whole twips of the box's side across the bars (the
// remainder stays white at the end), drawn at the device's resolution.
double BarCodePainter::moduleAcross(qsizetype count) const
{
    const double across = vertical() ? m_item.width : m_item.height;  // twips
    const double twips = std::max(1.0, std::floor(std::nearbyint(across) / double(std::max<qsizetype>(count, 1))));
    return m_scale.device(twips);
}

void BarCodePainter::paintModules()
{
    const QString &modules = m_item.modules;
    m_module = moduleAcross(modules.size());
    const int *guards = m_family == Ean13  ? guardsEan13
                        : m_family == Ean8 ? guardsEan8
                        : m_family == UpcA ? guardsUpcA
                        : m_family == UpcE ? guardsUpcE
                                           : nullptr;
    const double guardExtension = m_scale.device(std::nearbyint(m_barLength / m_scale.perTwip() * 0.1));
    int barCount = 0;
    qsizetype i = 0;
    m_pos.fill(0);
    while (i < modules.size()) {
        const bool dark = modules[i] == u'1';
        const qsizetype first = i;
        while (i < modules.size() && (modules[i] == u'1') == dark)
            ++i;
        if (dark) {
            ++barCount;
            const double extension = isGuard(guards, barCount) ? guardExtension : 0;
            bar(double(first) * m_module, double(i - first) * m_module, 0,
                m_barLength + extension);
        }
        if (barCount < int(m_pos.size()))
            m_pos[std::size_t(barCount)] = double(i) * m_module;
    }
    const double perTwip = m_scale.perTwip();
    auto pitch = [&](int to, int from, int digits) {
        return std::nearbyint((m_pos[std::size_t(to)] - m_pos[std::size_t(from)]) / perTwip
                              / digits) * perTwip;
    };
    switch (m_family) {
    case Ean13: m_p1 = pitch(15, 3, 6); m_p2 = pitch(29, 17, 6); break;
    case Ean8: m_p1 = pitch(11, 3, 4); m_p2 = pitch(21, 13, 4); break;
    case UpcA: m_p1 = pitch(15, 5, 5); m_p2 = pitch(27, 17, 5); break;
    case UpcE: m_p1 = pitch(15, 3, 6); m_p2 = m_p1; break;
    default: break;
    }
}

// POSTNET: every character a bar one module wide followed by a gap of one
// module; "1" a full bar, "0" a half bar standing on the same base line.
void BarCodePainter::paintPostnet()
{
    const QString &modules = m_item.modules;
    m_module = moduleAcross(2 * modules.size());
    const double half = std::nearbyint(m_barLength / 2);
    for (qsizetype i = 0; i < modules.size(); ++i) {
        const bool full = modules[i] == u'1';
        bar(double(2 * i) * m_module, m_module, full ? 0 : m_barLength - half,
            full ? m_barLength : half);
    }
}

double BarCodePainter::characterOffset(int i, qsizetype count) const
{
    const double fontTwips = m_item.fontSize;
    const double lead = fontTwips * m_item.leadingDigitFontSizes;
    auto tw = [this](double twips) { return m_scale.device(twips); };
    auto pos = [this](int n) { return m_pos[std::size_t(n)]; };
    switch (m_family) {
    case Ean13:
        if (i == 1)
            return -tw(lead);
        if (i <= 7)
            return pos(2) + m_p1 * (i - 2) - tw(m_item.firstGroupShift);
        if (i <= 13)
            return pos(16) + m_p2 * (i - 8);
        return pos(31) + m_p2 * (i - 14);
    case Ean8:
        if (i <= 4)
            return pos(2) + m_p1 * (i - 1);
        if (i <= 8)
            return pos(12) + m_p2 * (i - 5);
        return pos(23) + m_p2 * (i - 9);
    case UpcA:
        if (i == 1)
            return -tw(lead);
        if (i <= 6)
            return pos(4) + m_p1 * (i - 2);
        if (i <= 11)
            return pos(16) + m_p2 * (i - 7);
        if (i == 12)
            return pos(29) + tw(fontTwips * 5);
        return pos(31) + m_p2 * (i - 13);
    case UpcE:
        if (i == 1)
            return -tw(lead);
        if (i <= 7)
            return pos(2) + m_p1 * (i - 2);
        if (i == 8)
            return pos(16) + tw(fontTwips * 5);
        return pos(18) + m_p1 * (i - 9);
    default: {
        const double along = vertical() ? m_box.width() : m_box.height();
        return along / double(count + 2) * i;
    }
    }
}

void BarCodePainter::paintText()
{
    const QString &text = m_item.humanText;
    if (!m_textPrinted || text.isEmpty())
        return;
    m_painter.setFont(m_font);
    m_painter.setPen(pageColor(m_item.foreColor));
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    for (qsizetype i = 0; i < text.size(); ++i)
        drawCharacter(text[i], characterOffset(int(i + 1), text.size()));
}

// Vertical bars: the character's top at the bars' lower end, its left at
// `along`. Horizontal bars: the character turned a quarter to the left, 40
// twips beside the bars' ends, running upwards from `along` above the bottom.
void BarCodePainter::drawCharacter(QChar c, double along)
{
    const QFontMetricsF metrics(m_font, m_painter.device());
    if (vertical()) {
        m_painter.drawText(QPointF(m_box.left() + along, m_box.top() + m_barLength + metrics.ascent()),
                           QString(c));
        return;
    }
    m_painter.save();
    m_painter.translate(m_box.left() + m_barLength + m_scale.device(40), m_box.bottom() - along);
    m_painter.rotate(-90);
    m_painter.drawText(QPointF(0, metrics.ascent()), QString(c));
    m_painter.restore();
}

}  // namespace tiz::print
