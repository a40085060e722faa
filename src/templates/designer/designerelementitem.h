#pragma once

#include "platform/print/pageitems.h"

#include <QColor>
#include <QGraphicsObject>
#include <optional>
#include <vector>

namespace tiz::print {
class DisplayListPainter;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::templates {

class DesignerDocument;
class DesignerPictures;

// One element in its band, shown as it prints: the element becomes the same
// page items layout makes of it (with the element's own text: a label's
// text, a field's caption, a bar code's constant code) and the print
// painter paints them. Design aids never reach a template or a page: the
// outline of a box that shows nothing, drawn over it, and the system colour
// of a text box's background, drawn under it (print leaves the paper there,
// but a dark band would hide the text).
class DesignerElementItem : public QGraphicsObject
{
    Q_OBJECT
public:
    struct Services
    {
        const DesignerDocument *document = nullptr;
        DesignerPictures *pictures = nullptr;
        const print::TextMeasurer *measurer = nullptr;
        print::DisplayListPainter *painter = nullptr;
    };

    DesignerElementItem(const Services &services, int elementId, QGraphicsItem *band);

    int elementId() const { return m_id; }
    // Takes the element's box, content and visibility afresh.
    void refresh();
    void setDesignAidsShown(bool shown);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // What the item paints, in twips from its band's top-left corner.
    const std::vector<print::PageTextItem> &texts() const { return m_texts; }
    bool showsNothing() const { return m_empty; }

private:
    void buildItems();
    QRectF paintedBounds() const;

    Services m_services;
    int m_id = 0;
    QRectF m_box;
    QRectF m_bounds;
    std::vector<print::PageTextItem> m_texts;
    std::optional<print::PageShapeItem> m_shape;
    std::optional<print::PageImageItem> m_image;
    std::optional<print::PageBarCodeItem> m_barCode;
    std::optional<QColor> m_boxFill;
    bool m_empty = false;
    bool m_designAids = true;
};

}  // namespace tiz::templates
