#pragma once

#include "templates/designer/scene/designerelementitem.h"
#include "templates/text/templateelement.h"

#include <QGraphicsScene>
#include <QHash>
#include <array>
#include <memory>

namespace tiz::print {
class DisplayListPainter;
class TextMeasurer;
}  // namespace tiz::print

namespace tiz::templates {

class DesignerBand;
class DesignerControlEvents;
class DesignerDivider;
class DesignerDocument;
class DesignerPage;
class DesignerPictures;

// The designer's page as one scene in twips: the page (`picChild`) with its
// four bands and the three dividers between them, the grips of the page's
// bottom (`picDivider4`) and right edge (`picDividerVer`), the captions of
// the item-head and item bands, and one item per element in its band. The
// scene follows the document; dragging a grip resizes a band or the page.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT
public:
    // How close a band, the page's bottom and its right edge may be dragged.
    static constexpr double minimumBand = 20;
    static constexpr double minimumFooterDrag = 100;
    static constexpr double minimumRightEdge = 50;

    DesignerScene(DesignerDocument &document, DesignerPictures &pictures, QObject *parent = nullptr);
    ~DesignerScene() override;

    QGraphicsObject *page() const;
    DesignerBand *band(TemplateBand which) const { return m_bands[std::size_t(which)]; }
    // Dividers 1 to 3 between the bands, 4 the page's bottom edge.
    DesignerDivider *divider(int n) const { return m_dividers[std::size_t(n - 1)]; }
    DesignerDivider *rightEdge() const { return m_rightEdge; }
    QGraphicsSimpleTextItem *caption(int n) const { return m_captions[std::size_t(n)]; }
    DesignerElementItem *elementItem(int id) const { return m_items.value(id); }
    print::DisplayListPainter &painter() const { return *m_painter; }
    // Who hears the elements' mouse and keyboard input; items made from now
    // on pass it there.
    void setControlEvents(DesignerControlEvents *events) { m_services.events = events; }

    int gridStep() const { return m_gridStep; }
    void setGridStep(int step);
    void setGridShown(bool shown);
    void setDesignAidsShown(bool shown);

    // The part of the scene the viewport shows: the bottom grip spans it and
    // the right edge keeps clear of its left side.
    void setViewportArea(const QRectF &area);

Q_SIGNALS:
    // The page's size or place changed: rulers and scroll bars follow.
    void pagePlaced();

private:
    void placeBands();
    void addElementItem(int id);
    void removeElementItems();
    void dragBandDivider(int n, double edge);
    void dragBottomEdge(double edge);
    void dragRightEdge(double edge);
    void endDrag();

    DesignerDocument &m_document;
    std::unique_ptr<print::TextMeasurer> m_measurer;
    std::unique_ptr<print::DisplayListPainter> m_painter;
    DesignerElementItem::Services m_services;
    DesignerPage *m_page = nullptr;
    std::array<DesignerBand *, 4> m_bands = {};
    std::array<DesignerDivider *, 4> m_dividers = {};
    DesignerDivider *m_rightEdge = nullptr;
    std::array<QGraphicsSimpleTextItem *, 2> m_captions = {};
    QHash<int, DesignerElementItem *> m_items;
    QRectF m_viewportArea;
    int m_gridStep = 114;
    bool m_designAids = true;
};

}  // namespace tiz::templates
