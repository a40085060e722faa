#pragma once

#include "platform/print/pageitems.h"
#include "templates/text/templateelement.h"

#include <QColor>
#include <QGraphicsObject>
#include <optional>
#include <utility>
#include <vector>

namespace tiz::print {
class DisplayListPainter;
struct PaintScale;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::templates {

class DesignerBand;
class DesignerControl;
class DesignerControlEvents;
class DesignerDocument;
class DesignerPictures;

// One element in its band, shown as it prints: the element becomes the same
// page items layout makes of it (with the element's own text: a label's
// text, a field's caption, a bar code's constant code) and the print
// painter paints them. Design aids never reach a template or a page: the
// outline of a box that shows nothing, drawn over it, and the system colour
// of a text box's background, drawn under it (print leaves the paper there,
// but a dark band would hide the text). A shape or line shows through its
// control (ShapeM, LineM), which passes its input on to the designer; a
// press on any other element is passed on as a mouse down too.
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
        DesignerControlEvents *events = nullptr;
    };

    DesignerElementItem(const Services &services, int elementId, DesignerBand *band);

    int elementId() const { return m_id; }
    // Takes the element's box, content and visibility afresh.
    void refresh();
    void setDesignAidsShown(bool shown);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // What the item paints, in twips from its band's top-left corner.
    const std::vector<print::PageTextItem> &texts() const { return m_texts; }
    bool showsNothing() const { return m_empty; }
    // The shape or line control; nullptr for the other kinds.
    DesignerControl *control() const { return m_control; }
    // What the encoder made of a bar code's constant code: its refusal,
    // empty when it encoded it (or the element is no bar code).
    QString barCodeRefusal() const;
    // Where a label's caret stands in its text while its box has the
    // focus; -1 shows none.
    void setCaret(int caret);
    int caret() const { return m_caret; }
    // Whether the box's whole text is selected (its text menu's Select All).
    void setAllSelected(bool selected);
    bool allSelected() const { return m_allSelected; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // A label's box: the keys it takes are kept from the window's shortcuts.
    bool sceneEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool isLabel() const;
    // The laid-out line the caret stands in and its column there; past the
    // last line when the label shows no line.
    std::pair<std::size_t, qsizetype> caretPlace() const;
    void paintCaret(QPainter &painter, QPointF band, const print::PaintScale &scale) const;
    void buildItems();
    void setUpControl(const TemplateElement &element);
    QRectF paintedBounds() const;
    // What the text lines cover, in the item's coordinates.
    QRectF textBounds() const;

    Services m_services;
    DesignerBand *m_band = nullptr;
    int m_id = 0;
    QRectF m_box;
    QRectF m_bounds;
    std::vector<print::PageTextItem> m_texts;
    std::optional<print::PageImageItem> m_image;
    std::optional<print::PageBarCodeItem> m_barCode;
    std::optional<QColor> m_boxFill;
    bool m_empty = false;
    bool m_designAids = true;
    int m_caret = -1;
    bool m_allSelected = false;
    DesignerControl *m_control = nullptr;
};

}  // namespace tiz::templates
