#include "layouts/kit/fixedlayoutkit.h"

#include "core/printsettings/documenttitle.h"
#include "core/values/fieldvalues.h"
#include "platform/print/pageitemfont.h"
#include "platform/print/textmeasurer.h"
#include "preview/layout/valueformatter.h"

namespace tiz::layouts {

FixedLayoutKit::FixedLayoutKit(print::FixedLayoutContext &context, const print::TextMeasurer &measurer,
                               const LayoutSettings &settings)
    : m_context(context), m_measurer(measurer), m_settings(settings)
{
}

void FixedLayoutKit::text(const LayoutFont &font, double x, double y, const QString &text, int alignment)
{
    this->text(font, x, y, text, alignment, font.font.bold);
}

void FixedLayoutKit::text(const LayoutFont &font, double x, double y, const QString &text, int alignment,
                          bool bold)
{
    print::PageTextItem item;
    print::setItemFont(item, font.font);
    item.bold = bold;
    item.foreColor = font.color;
    item.left = m_context.LeftMargin + x;
    item.top = m_context.TopMargin + y;
    item.alignment = alignment;
    item.text = text;
    m_context.addText(std::move(item));
}

void FixedLayoutKit::rule(double x1, double y1, double x2, double y2, double width, bool collapsed)
{
    print::PageShapeItem line;
    line.x1 = m_context.LeftMargin + x1;
    line.y1 = m_context.TopMargin + y1;
    line.x2 = collapsed ? line.x1 : m_context.LeftMargin + x2;
    line.y2 = collapsed ? line.y1 : m_context.TopMargin + y2;
    line.penWidth = width;
    m_context.addShape(line);
}

double FixedLayoutKit::textWidth(const LayoutFont &font, const QString &text) const
{
    return m_measurer.textWidth(font.font, text);
}

double FixedLayoutKit::textHeight(const LayoutFont &font) const
{
    return m_measurer.lineHeight(font.font);
}

bool FixedLayoutKit::rowBreakDue(double y0, int r, double rowHeight) const
{
    return y0 + 50 + (r + 2) * rowHeight + m_context.TopMargin
           >= m_context.PageHeight - m_context.BottomMargin;
}

bool FixedLayoutKit::footerBreakDue(double y) const
{
    return y + FooterHeight + m_context.TopMargin >= m_context.PageHeight - m_context.BottomMargin;
}

void FixedLayoutKit::nextPage()
{
    m_context.newPage();
}

QString FixedLayoutKit::title() const
{
    return m_settings.label(6, core::documentTitle(kind()));
}

QString FixedLayoutKit::pageNumberText() const
{
    // The number keeps the blank that stands for its sign.
    return title() + QStringLiteral(" # ") + m_context.DocumentNumber + QStringLiteral("      Page ")
           + QLatin1Char(' ') + QString::number(m_context.DocumentPageNo);
}

double FixedLayoutKit::flowLines(const LayoutFont &font, const QStringList &lines, double y, double pitch,
                                 std::int32_t pageNumberColor, bool &continued)
{
    const double limit = m_context.PageHeight - m_context.BottomMargin - m_context.TopMargin;
    double lineY = y;
    continued = false;
    for (const QString &line : lines) {
        lineY += pitch;
        if (lineY + pitch >= limit) {
            // Not off the paper: the text goes on at the top of a new page.
            nextPage();
            pageNumberLine(pageNumberColor);
            lineY = print::FixedLayoutContext::ContinuationTop;
            continued = true;
        }
        text(font, 0, lineY, line);
    }
    return lineY;
}

void FixedLayoutKit::placeLogo(double x)
{
    if (m_settings.switchNumber(7) != 0)
        return;
    print::PageImageItem box;
    box.left = m_context.LeftMargin + x;
    box.top = m_context.TopMargin + 15;
    box.width = 1440;
    box.height = 1440;
    box.picture = logo;
    m_context.addImage(box);
}

void FixedLayoutKit::pageNumberLine(std::int32_t color)
{
    const LayoutFont group3 = m_settings.font(3);
    LayoutFont font;
    font.font.name = group3.font.name;
    font.font.italic = group3.font.italic;
    font.font.size = 8;
    font.color = color;
    text(font, 9600, 0, pageNumberText(), 1, false);
}

QString FixedLayoutKit::price(const Value &value)
{
    return preview::FormatValue(value, QStringLiteral("DecimalPrice"));
}

QString FixedLayoutKit::amount(const Value &value)
{
    return preview::FormatValue(value, QStringLiteral("DecimalExt"));
}

QString FixedLayoutKit::date(const Value &value)
{
    const Value field = Module1::FieldDate(value);
    return field.isText() && field.toText().isEmpty() ? QString() : preview::FormatValue(field, QString());
}

QString FixedLayoutKit::plain(const Value &value)
{
    return value.isEmptyOrNull() ? QString() : value.toText();
}

QString FixedLayoutKit::number(const Value &value)
{
    if (value.isEmptyOrNull())
        return QString();
    bool ok = false;
    const double n = value.toDouble(&ok);
    return ok ? QString::number(n, 'g', 15) : value.toText();
}

double FixedLayoutKit::numberOrZero(const Value &value)
{
    return Module1::NumOrZero(Module1::FieldNum(value));
}

}  // namespace tiz::layouts
