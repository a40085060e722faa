/*
 * Assembles a templates::PrintTemplate for tests through chained calls, each returning the
 * builder, so a whole template is one expression that get reads back. bands sizes the first four
 * bands. label, field, shape, image and barCode each fill their own element content and pass it to
 * add with its band, position and size. add appends one element to the template's list, in call
 * order. Positions and sizes pass through unchanged.
 */
#pragma once

// Print templates for layout tests, built element by element.

#include "templates/text/printtemplate.h"

namespace tiz::test {

class TemplateBuilder
{
public:
    using Band = templates::TemplateBand;

    // Heights go to band slots 0 to 3 in the order head, item head, item, footer, and all four get
    // the same width, 9000 unless one is given.
    TemplateBuilder &bands(double head, double itemHead, double item, double footer, double width = 9000)
    {
        const double heights[] = {head, itemHead, item, footer};
        for (int i = 0; i < 4; ++i) {
            m_template.bands[std::size_t(i)].height = heights[i];
            m_template.bands[std::size_t(i)].width = width;
        }
        return *this;
    }
    // Takes width before height while add takes height before width, so the call below swaps them;
    // field does the same, and barCode always passes 600 high by 3000 wide.
    TemplateBuilder &label(Band band, double top, double left, const QString &text,
                           double width = 3000, double height = 240)
    {
        templates::LabelElement label;
        label.text = text;
        return add(band, top, left, height, width, label);
    }
    TemplateBuilder &field(Band band, double top, double left, const QString &code,
                           const QString &format = {}, double width = 3000, double height = 240)
    {
        templates::FieldElement field;
        field.tagOrData = code;
        field.format = format;
        return add(band, top, left, height, width, field);
    }
    TemplateBuilder &shape(Band band, double top, double left, double height, double width)
    {
        return add(band, top, left, height, width, templates::ShapeElement{});
    }
    TemplateBuilder &image(Band band, double top, double left, double height, double width)
    {
        return add(band, top, left, height, width, templates::ImageElement{});
    }
    TemplateBuilder &barCode(Band band, double top, double left, const QString &code,
                             const QString &constant)
    {
        templates::BarCodeElement bar;
        bar.dataField = code;
        bar.constantCode = constant;
        return add(band, top, left, 600, 3000, bar);
    }
    const templates::PrintTemplate &get() const { return m_template; }

private:
    TemplateBuilder &add(Band band, double top, double left, double height, double width,
                         templates::ElementContent content)
    {
        templates::TemplateElement element;
        element.band = band;
        element.top = top;
        element.left = left;
        element.height = height;
        element.width = width;
        element.content = std::move(content);
        m_template.elements << element;
        return *this;
    }
    templates::PrintTemplate m_template;
};

}  // namespace tiz::test
