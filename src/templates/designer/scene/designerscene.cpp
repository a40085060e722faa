/*
 * Builds and keeps in step the graphics scene of the template designer, in twips. The page item
 * holds the four bands and the three dividers between them; the bottom and right-edge grips are
 * top-level items. Each element gets an item parented to its band. The scene follows
 * DesignerDocument's signals: bandsPlaced sets all geometry, elementAdded, elementChanged and
 * cleared keep the items. Dragging a grip writes the new size to the document straight away and
 * resizes the one affected item. The release calls layOutBands on the document. The measurer and
 * painter are owned here and shared with every item through m_services.
 */
#include "templates/designer/scene/designerscene.h"

#include "platform/print/displaylistpainter.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "templates/designer/scene/designerband.h"
#include "templates/designer/scene/designerdivider.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/scene/designerpage.h"

#include <QFont>
#include <QGraphicsSimpleTextItem>

namespace tiz::templates {

namespace designerscene_detail {

// Object names of the four bands, in the order of the TemplateBand values used to index m_bands.
const char *const kBandNames[] = {"picHead", "picItemHead", "picItem", "picFooter"};
// Height of the bottom grip and width of the right-edge grip, in twips.
constexpr double kBottomEdgeHeight = 108;
constexpr double kRightEdgeWidth = 96;
// Room past the page that the scroll bars reach.
constexpr double kScrollMargin = 400;
// Gap in twips between the right-edge grip and the band captions.
constexpr double kCaptionGap = 60;
// While dragged, the resized band or page covers what lies under it.
constexpr double kFront = 10;

}  // namespace designerscene_detail

DesignerScene::DesignerScene(DesignerDocument &document, DesignerPictures &pictures, QObject *parent)
    : QGraphicsScene(parent),
      m_document(document),
      m_measurer(std::make_unique<print::FontMetricsMeasurer>()),
      m_painter(std::make_unique<print::DisplayListPainter>())
{
    using namespace designerscene_detail;
    setObjectName(QStringLiteral("picParentScene"));
    // The services point into members built just above. Items made from now on copy this struct,
    // so the measurer and painter must exist first.
    m_services = {&m_document, &pictures, m_measurer.get(), m_painter.get()};
    m_page = new DesignerPage;
    addItem(m_page);
    // Bands are children of the page, so their positions are page coordinates and they move with
    // it.
    for (std::size_t i = 0; i < 4; ++i) {
        m_bands[i] = new DesignerBand(QString::fromLatin1(kBandNames[i]), m_page);
        m_bands[i]->setBackColor(m_document.band(TemplateBand(i)).backColor);
    }
    // Dividers 1 to 3 also live on the page. Each forwards its drag edge with its own number,
    // which picks the band above it.
    for (int n = 1; n <= 3; ++n) {
        auto *divider = new DesignerDivider(QStringLiteral("picDivider%1").arg(n),
                                            DesignerDivider::Direction::Vertical, m_page);
        connect(divider, &DesignerDivider::dragged, this, [this, n](double edge) { dragBandDivider(n, edge); });
        connect(divider, &DesignerDivider::released, this, &DesignerScene::endDrag);
        m_dividers[std::size_t(n - 1)] = divider;
    }
    // The bottom grip is a top-level item rather than a page child. Its x follows the viewport's
    // left side, not the page.
    m_dividers[3] = new DesignerDivider(QStringLiteral("picDivider4"), DesignerDivider::Direction::Vertical);
    addItem(m_dividers[3]);
    connect(m_dividers[3], &DesignerDivider::dragged, this, &DesignerScene::dragBottomEdge);
    connect(m_dividers[3], &DesignerDivider::released, this, &DesignerScene::endDrag);
    m_rightEdge = new DesignerDivider(QStringLiteral("picDividerVer"), DesignerDivider::Direction::Horizontal);
    addItem(m_rightEdge);
    connect(m_rightEdge, &DesignerDivider::dragged, this, &DesignerScene::dragRightEdge);
    connect(m_rightEdge, &DesignerDivider::released, this, &DesignerScene::endDrag);
    const char *const captions[] = {"Detail Head", "Detail "};
    const char *const captionNames[] = {"lblDetailHead", "lblDetail"};
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(165);  // 8 points in twips
    // QGraphicsSimpleTextItem is not a QObject, so each caption's name is stored under data key 0
    // instead.
    for (std::size_t i = 0; i < 2; ++i) {
        m_captions[i] = addSimpleText(QString::fromLatin1(captions[i]), captionFont);
        m_captions[i]->setData(0, QString::fromLatin1(captionNames[i]));
    }

    connect(&m_document, &DesignerDocument::bandsPlaced, this, &DesignerScene::placeBands);
    connect(&m_document, &DesignerDocument::elementAdded, this, &DesignerScene::addElementItem);
    connect(&m_document, &DesignerDocument::elementChanged, this, [this](int id) {
        if (DesignerElementItem *item = m_items.value(id))
            item->refresh();
    });
    connect(&m_document, &DesignerDocument::cleared, this, &DesignerScene::removeElementItems);
    // Elements the document already holds get items before the first layout. New ones arrive later
    // through elementAdded.
    for (int id = 0; id < m_document.elements().size(); ++id)
        addElementItem(id);
    placeBands();
}

DesignerScene::~DesignerScene()
{
    // The items paint through the painter and measurer: they go first.
    clear();
}

QGraphicsObject *DesignerScene::page() const
{
    return m_page;
}

void DesignerScene::setGridStep(int step)
{
    m_gridStep = step;
    // The step is kept here as well as in each band, so gridStep() can report it.
    for (DesignerBand *band : m_bands)
        band->setGridStep(step);
}

void DesignerScene::setGridShown(bool shown)
{
    for (DesignerBand *band : m_bands)
        band->setGridShown(shown);
}

void DesignerScene::setDesignAidsShown(bool shown)
{
    m_designAids = shown;
    // The flag is also kept in m_designAids, so items created later start with the same setting.
    for (DesignerElementItem *item : std::as_const(m_items))
        item->setDesignAidsShown(shown);
}

void DesignerScene::setViewportArea(const QRectF &area)
{
    m_viewportArea = area;
    const BandPlacement &placement = m_document.placement();
    // The grip sits at the page's bottom and spans the visible width from the viewport's left
    // side.
    m_dividers[3]->setPos(area.left(), placement.pageHeight);
    m_dividers[3]->setSize(QSizeF(area.width(), designerscene_detail::kBottomEdgeHeight));
}

void DesignerScene::placeBands()
{
    using namespace designerscene_detail;
    const BandPlacement &placement = m_document.placement();
    const bool label = m_document.isLabelTemplate();
    // Z values go back to 0 here, which drops the raise a drag gave the page or a band.
    m_page->setZValue(0);
    m_page->setPos(0, 0);
    m_page->setSize(QSizeF(placement.pageWidth, placement.pageHeight));
    for (std::size_t i = 0; i < 4; ++i) {
        m_bands[i]->setZValue(0);
        m_bands[i]->setPos(placement.bands[i].topLeft());
        m_bands[i]->setSize(placement.bands[i].size());
        // A label template shows only the fourth band. The dividers and captions are hidden with
        // the other bands.
        m_bands[i]->setVisible(!label || i == 3);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        m_dividers[i]->setPos(placement.dividers[i].topLeft());
        m_dividers[i]->setSize(placement.dividers[i].size());
        m_dividers[i]->setVisible(!label);
    }
    m_dividers[3]->setPos(m_viewportArea.left(), placement.pageHeight);
    // The bottom grip is at least as wide as the page, even when the viewport is narrower.
    m_dividers[3]->setSize(QSizeF(std::max(m_viewportArea.width(), placement.pageWidth), kBottomEdgeHeight));
    m_rightEdge->setPos(placement.pageWidth, 0);
    m_rightEdge->setSize(QSizeF(kRightEdgeWidth, placement.pageHeight));
    const double captionLeft = placement.pageWidth + kRightEdgeWidth + kCaptionGap;
    // Captions sit to the right of the right-edge grip, level with the tops of the item-head and
    // item bands.
    m_captions[0]->setPos(captionLeft, placement.bands[1].top());
    m_captions[1]->setPos(captionLeft, placement.bands[2].top());
    for (QGraphicsSimpleTextItem *caption : m_captions)
        caption->setVisible(!label);
    // The scene rect adds a 400-twip margin past the page on the right and bottom, so the scroll
    // bars can reach the grips.
    setSceneRect(0, 0, placement.pageWidth + kScrollMargin, placement.pageHeight + kScrollMargin);
    Q_EMIT pagePlaced();
}

void DesignerScene::addElementItem(int id)
{
    const DesignerElement &held = m_document.element(id);
    // The element's band value indexes m_bands directly, so the element's position is read in that
    // band's coordinates.
    auto *item = new DesignerElementItem(m_services, id, m_bands[std::size_t(held.element.band)]);
    item->setDesignAidsShown(m_designAids);
    // The hash maps document ids to items, so elementChanged and elementItem can find an item by
    // id.
    m_items.insert(id, item);
}

void DesignerScene::removeElementItems()
{
    for (DesignerElementItem *item : std::as_const(m_items))
        delete item;
    // Deleting an item removes it from the scene and from its band. The hash is then emptied so no
    // dangling pointers stay.
    m_items.clear();
}

void DesignerScene::dragBandDivider(int n, double edge)
{
    // Divider n lies below band n-1. The edge is a y on the page, because the page sits at 0,0 and
    // the bands are its children.
    DesignerBand *above = m_bands[std::size_t(n - 1)];
    const double top = above->pos().y();
    // Example: a band with its top at 1000 ignores an edge at 1015, because 15 is under the
    // 20-twip minimum; an edge at 1500 gives a height of 500.
    if (edge < top + minimumBand)
        return;
    m_document.setBandHeight(TemplateBand(n - 1), edge - top);
    above->setSize(QSizeF(above->size().width(), edge - top));
    // Only the band above is resized during the drag. It is raised so it covers the bands below
    // until the next placeBands resets Z.
    above->setZValue(designerscene_detail::kFront);
}

void DesignerScene::dragBottomEdge(double edge)
{
    // The bottom must stay at least 100 twips below the third divider's top, as last laid out by
    // the document.
    if (edge < m_document.placement().dividers[2].top() + minimumFooterDrag)
        return;
    m_document.setPageSize(m_document.pageWidth(), edge);
    m_page->setSize(QSizeF(m_page->size().width(), edge));
    m_page->setZValue(designerscene_detail::kFront);
}

void DesignerScene::dragRightEdge(double edge)
{
    // The limit is measured from the viewport's left side, not from the page's origin.
    if (edge - m_viewportArea.left() < minimumRightEdge)
        return;
    m_document.setPageSize(edge, m_document.pageHeight());
    m_page->setSize(QSizeF(edge, m_page->size().height()));
}

void DesignerScene::endDrag()
{
    // The full layout runs once, at the end of a drag. During the drag only the dragged item and
    // the document's size change.
    m_document.layOutBands();
}

}  // namespace tiz::templates
