/*
 * Turns template elements into the page items that print layout and the designer draw. Each item
 * is placed at the band origin plus the element's own offset and carries the origin's page. Text
 * elements are cut into lines here, with box wrapping done by WrapFieldText and line spacing by
 * lineHeight(). Shapes, lines, images and bar codes are copied field by field into their items.
 */
#include "templates/render/elementpageitems.h"

#include "platform/print/printfont.h"
#include "templates/render/fieldwrapping.h"
#include "templates/utilities/pagebarcodeencoding.h"

#include <QRegularExpression>

#include <utility>

namespace tiz::templates {

// Labels and data fields both derive from TextElement, so either alternative is returned as a
// pointer to that base.
const TextElement *ElementPageItems::textOf(const TemplateElement &element)
{
    if (const auto *label = std::get_if<LabelElement>(&element.content))
        return label;
    if (const auto *field = std::get_if<FieldElement>(&element.content))
        return field;
    return nullptr;
}

QStringList ElementPageItems::lines(const print::TextMeasurer &measurer, const TemplateElement &element,
                                    TemplateBand band, const QString &shown)
{
    // The element must be a label or a field: textOf() gives nullptr for any other kind, and the
    // result is dereferenced here.
    const TextElement &text = *textOf(element);
    const bool field = std::holds_alternative<FieldElement>(element.content);
    // Head and footer texts always wrap; in the item band only a field whose trimmed tag or data
    // starts with 'd' wraps, and item labels never do.
    const bool wraps = band == TemplateBand::Head || band == TemplateBand::Footer
                       || (band == TemplateBand::Item && field
                           && text.tagOrData.trimmed().startsWith(QLatin1Char('d')));
    if (wraps) {
        print::PrintFont font;
        font.name = text.fontName.trimmed();
        // A font size of 0 or less is measured at 8 points.
        font.size = text.fontSize > 0 ? text.fontSize : 8;
        font.bold = text.bold;
        font.italic = text.italic;
        return WrapFieldText(measurer, font, shown, element.width);
    }
    if (!field) {
        // A label that does not wrap keeps its own breaks: CR LF, CR and LF each end a line, so
        // "a\r\nb" gives two lines, not three.
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        return shown.split(lineBreak);
    }
    return {shown};
}

double ElementPageItems::lineHeight(double fontSize)
{
    // An 8-point text, or one with no size, gives 240 twips a line; 10 points give 300.
    return 30 * (fontSize > 0 ? fontSize : 8);
}

print::PageTextItem ElementPageItems::text(const TemplateElement &element, const ElementOrigin &origin)
{
    const TextElement &text = *textOf(element);
    print::PageTextItem item;
    item.left = origin.left + element.left;
    item.top = origin.top + element.top;
    item.height = element.height;
    item.width = element.width;
    item.backColor = text.backColor;
    item.foreColor = text.foreColor;
    item.bold = text.bold;
    item.italic = text.italic;
    item.fontName = text.fontName;
    item.fontSize = text.fontSize;
    item.alignment = text.alignment;
    item.underline = text.underline;
    item.charset = text.charset;
    item.page = origin.page;
    return item;
}

print::PageShapeItem ElementPageItems::shape(const TemplateElement &element, const ElementOrigin &origin)
{
    const double left = origin.left + element.left;
    const double top = origin.top + element.top;
    print::PageShapeItem item;
    item.page = origin.page;
    // Line ends are offsets inside the element, so x1 = origin.left + element.left + line.x1; the
    // element's width and height are not used for a line.
    if (const auto *line = std::get_if<LineElement>(&element.content)) {
        item.x1 = left + line->x1;
        item.y1 = top + line->y1;
        item.x2 = left + line->x2;
        item.y2 = top + line->y2;
        item.penWidth = line->lineWidth;
        item.color = line->color;
        item.kind = print::PageShapeItem::Line;
        return item;
    }
    // Anything that is not a line must be a ShapeElement here, or std::get throws
    // std::bad_variant_access.
    const auto &shape = std::get<ShapeElement>(element.content);
    item.x1 = left;
    item.y1 = top;
    item.x2 = left + element.width;
    item.y2 = top + element.height;
    item.penWidth = shape.borderWidth;
    item.color = shape.borderColor;
    // A shape value of 4 draws a rounded rectangle; every other value draws a plain rectangle over
    // the element's box.
    item.kind = shape.shape == 4 ? print::PageShapeItem::RoundedRectangle : print::PageShapeItem::Rectangle;
    return item;
}

print::PageImageItem ElementPageItems::image(const TemplateElement &element, const ElementOrigin &origin,
                                             std::shared_ptr<const print::PagePicture> picture)
{
    const auto &image = std::get<ImageElement>(element.content);
    print::PageImageItem item;
    item.left = origin.left + element.left;
    item.top = origin.top + element.top;
    item.height = element.height;
    item.width = element.width;
    item.page = origin.page;
    item.pictureName = image.picturePath;
    item.picture = std::move(picture);
    return item;
}

print::PageBarCodeItem ElementPageItems::barCode(const TemplateElement &element, const ElementOrigin &origin,
                                                 const QString &data)
{
    const auto &code = std::get<BarCodeElement>(element.content);
    print::PageBarCodeItem item;
    item.top = origin.top + element.top;
    item.left = origin.left + element.left;
    item.height = element.height;
    item.width = element.width;
    item.foreColor = code.color;
    item.fontName = code.fontName;
    item.fontSize = code.fontSize;
    item.bold = code.bold;
    item.italic = code.italic;
    item.underline = code.underline;
    item.strikethrough = code.strikethrough;
    item.dataField = code.dataField;
    item.symbology = code.symbology;
    item.textMode = code.textMode;
    item.orientation = code.orientation;
    item.charset = code.charset;
    item.page = origin.page;
    item.data = data;
    // Encoding runs last, once the data, symbology and every other field of the item are set.
    encodePageBarCode(item);
    return item;
}

}  // namespace tiz::templates
