#pragma once

#include "platform/print/pageitems.h"
#include "templates/text/templateelement.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tiz::print {
class PagePicture;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::templates {

// Where an element's band starts on a page, in twips. Printing puts the
// band at the left margin and its running top; the designer at the band's
// place on its page.
struct ElementOrigin
{
    double left = 0;
    double top = 0;
    int page = 0;
};

// The one mapping from a template element to the display-list item that
// prints it, shared by layout and the designer so that both show the same.
// Texts come without their text (layout cuts it into lines, the designer
// shows the element's own text); images take the picture their caller
// loaded; bar codes are encoded from the data given.
class ElementPageItems
{
public:
    // The text part of a label or data field; nullptr for other kinds.
    static const TextElement *textOf(const TemplateElement &element);

    // The lines a text element prints `shown` in: head and footer texts, and
    // item-band fields of a detail column, wrap to the box; a label's own
    // line breaks print as lines; any other field prints one line.
    static QStringList lines(const print::TextMeasurer &measurer, const TemplateElement &element,
                             TemplateBand band, const QString &shown);
    // Lines of a text stand 30 twips a point apart.
    static double lineHeight(double fontSize);

    static print::PageTextItem text(const TemplateElement &element, const ElementOrigin &origin);
    // Shapes and lines.
    static print::PageShapeItem shape(const TemplateElement &element, const ElementOrigin &origin);
    static print::PageImageItem image(const TemplateElement &element, const ElementOrigin &origin,
                                      std::shared_ptr<const print::PagePicture> picture);
    static print::PageBarCodeItem barCode(const TemplateElement &element, const ElementOrigin &origin,
                                          const QString &data);
};

}  // namespace tiz::templates
