/*
 * Builds the starting element for each kind the designer adds. Kinds 0 and 1 are text elements, 2
 * an image, 3 a bar code, 4 a shape, and any other number a line, each with its own height, width
 * and default settings. nextCatalogueIndex picks which catalogue entry comes after the last one
 * used.
 */
#include "templates/designer/designerprototypes.h"

namespace tiz::templates {

namespace designerprototypes_detail {

// System colours as elements store them: the top bit and the index.
constexpr std::int32_t kWindowColour = std::int32_t(0x80000005u);
constexpr std::int32_t kWindowTextColour = std::int32_t(0x80000008u);
constexpr std::int32_t kWhite = 16777215;

// Height comes before width in the argument order.
TemplateElement sized(double height, double width, ElementContent content)
{
    TemplateElement element;
    element.height = height;
    element.width = width;
    element.content = std::move(content);
    return element;
}

// Labels and fields share these text defaults through the template parameter.
template <typename Text>
Text textPrototype()
{
    Text text;
    text.backColor = kWindowColour;
    text.foreColor = kWindowTextColour;
    text.fontName = QStringLiteral("Arial");
    text.fontSize = 8;
    text.alignment = 0;
    return text;
}

}  // namespace designerprototypes_detail

TemplateElement DesignerPrototypes::of(int kind)
{
    using namespace designerprototypes_detail;
    switch (kind) {
    case 0:
        return sized(285, 1515, textPrototype<LabelElement>());
    case 1:
        return sized(285, 1548, textPrototype<FieldElement>());
    case 2:
        return sized(444, 588, ImageElement{});
    case 3: {
        BarCodeElement code;
        code.color = kWindowTextColour;
        code.fontName = QStringLiteral("Arial");
        code.fontSize = 7.8;
        code.charset = 204;
        code.orientation = 50;
        code.symbology.clear();
        TemplateElement element = sized(444, 588, code);
        // Only the bar code is given a band here; every other kind keeps the element's default
        // band.
        element.band = TemplateBand::Footer;
        return element;
    }
    case 4: {
        ShapeElement shape;
        shape.shape = 0;
        shape.borderColor = 0;
        shape.fillColor = kWhite;  // the back colour
        shape.backStyle = 1;
        shape.borderStyle = 1;
        shape.borderWidth = 1;
        shape.fillStyle = 0;
        return sized(588, 1236, shape);
    }
    default: {
        LineElement line;
        line.x1 = 180;
        line.y1 = 180;
        line.x2 = 1512;
        line.y2 = 180;
        line.borderStyle = 1;
        line.lineWidth = 1;
        line.color = 0;
        return sized(390, 765, line);
    }
    }
}

int DesignerPrototypes::nextCatalogueIndex(const TemplateFieldCatalogue &catalogue, TemplateBand band, int last)
{
    // The index steps past last and wraps to 1 when it falls outside 1 to EntryCount - 1, so entry
    // 0 is never chosen. Example: when last is EntryCount - 1, next becomes 1.
    int next = last + 1;
    if (next < 1 || next >= TemplateFieldCatalogue::EntryCount)
        next = 1;
    // An entry with no caption also sends the index back to 1, so a blank entry ends the run.
    if (catalogue.entry(band, next).caption.isEmpty())
        next = 1;
    return next;
}

}  // namespace tiz::templates
