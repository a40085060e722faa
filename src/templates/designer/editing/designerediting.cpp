/*
 * Turns the designer's mouse and key events into DesignerDocument changes: creating elements with
 * a rubber band, moving and sizing them, dragging shape and line handles, and typing into labels.
 * During a drag only member state changes (the rubber band, a shape rectangle or a line); the
 * release writes that outline into the element, may snap it to the grid, and reselects it. select
 * alone sets gDesignerSelection, chooses which handle set shows, and calls the hook. Label editing
 * keeps a caret and a select-all flag for the focused label, and refuses text its template cannot
 * keep.
 */
#include "templates/designer/editing/designerediting.h"

#include "templates/catalogue/templatefieldcatalogue.h"
#include "templates/designer/designerdocument.h"
#include "templates/designer/designerprototypes.h"
#include "templates/designer/designerselection.h"
#include "templates/designer/designertool.h"
#include "templates/designer/editing/labeltyping.h"
#include "templates/text/templatetextescaping.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tiz::templates {

namespace designerediting_detail {

constexpr int kLabelKind = 0;
constexpr int kFieldKind = 1;
constexpr int kBarCodeKind = 3;
constexpr int kShapeKind = 4;
constexpr int kLineKind = 5;
// Stays in the head band, and in any band while no sample code is set; other bands take
// m_sampleCode instead.
const char *const kSampleCode = "12345";
// A bar code prints the item's code: the printed record's own column.
const char *const kItemCodeField = "aProductCode";

// The element kind the armed tool creates, or -1.
int armedKind()
{
    // The tool word's position in elementKindWords is taken as the variant index; a word that is
    // not in the list gives -1.
    for (int k = 0; k < int(std::size(elementKindWords)); ++k)
        if (gDesignerTool == QLatin1String(elementKindWords[k]))
            return k;
    return -1;
}

// Which edges sizing handle k moves: 0, 1 and 2 the top, 3, 4 and 5 the
// bottom; 0 and 5 the left, 2 and 3 the right.
bool movesTopEdge(int k) { return k <= 2; }
// Handles 1 and 4, the middle ones, move neither side edge, so they change only the height.
bool movesLeftEdge(int k) { return k == 0 || k == 5; }
bool movesRightEdge(int k) { return k == 2 || k == 3; }

QRectF boxOf(const TemplateElement &element)
{
    return QRectF(element.left, element.top, element.width, element.height);
}

// Why a label cannot take what a key did to its text, or nothing: the
// key typed a character its template cannot keep, or made the text begin
// with a double quote.
QString typingRefusal(const QString &before, const QString &after, const QString &typed)
{
    // Checked before the quote rule, so an unkeepable character is the reason given even when the
    // text also gained a leading quote.
    if (const QChar unkept = modFunctions::UnkeptCharacter(typed); !unkept.isNull())
        return QStringLiteral("A label cannot hold the character \"%1\": its template would read it back as %2.")
            .arg(QString(unkept), modFunctions::ReadBackAs(unkept));
    // Only a quote newly put at the start is refused; a label that already began with one can
    // still be edited.
    if (after.startsWith(u'"') && !before.startsWith(u'"'))
        return QStringLiteral("A label cannot begin with a double quote (\"): its template would lose it.");
    return {};
}

}  // namespace designerediting_detail

DesignerEditing::DesignerEditing(DesignerDocument &document, const TemplateFieldCatalogue &catalogue)
    : m_document(document), m_catalogue(catalogue)
{
}

// Clears drag, handle and caret state. It does not touch gDesignerSelection, snapping, the grid
// step or the new line width.
void DesignerEditing::reset()
{
    m_rubberShown = false;
    m_moving = false;
    m_handleDrag = false;
    m_lastPressed = -1;
    m_handles = DesignerHandles::None;
    m_sizingShown = false;
    m_sizingHandle = -1;
    m_shapeOutlineShown = false;
    m_lineOutlineShown = false;
    m_caretLabel = -1;
    m_allSelected = false;
}

void DesignerEditing::bandPressed(TemplateBand band, QPointF point)
{
    // Start and end both begin at the press point, so a release without a move creates a
    // zero-sized element there.
    m_dragBand = band;
    m_dragStart = point;
    m_dragEnd = point;
}

void DesignerEditing::bandMoved(int buttons, QPointF point)
{
    // Only the left button held alone grows the band, and only while a tool is armed; holding
    // another button with it stops the band.
    if (buttons != leftButton || designerediting_detail::armedKind() < 0)
        return;
    m_dragEnd = point;
    m_rubberShown = true;
}

bool DesignerEditing::rubberBandIsLine() const
{
    return gDesignerTool == QLatin1String("line");
}

int DesignerEditing::bandReleased(int button)
{
    using namespace designerediting_detail;
    // A release of another button, or with no tool armed, creates nothing and returns -1.
    const int kind = armedKind();
    if (button != leftButton || kind < 0)
        return -1;
    m_rubberShown = false;
    // The element is added first, so the label's default name can use the number the document
    // assigns: number 3 gives "NewLabel3".
    const int id = m_document.addElement(newElement(kind));
    TemplateElement element = m_document.element(id).element;
    if (kind == kLabelKind)
        std::get<LabelElement>(element.content).text =
            QStringLiteral("NewLabel") + QString::number(m_document.element(id).number);
    if (kind == kFieldKind)
        takeNextCatalogueEntry(element);
    m_document.setElement(id, element);  // sets the changed flag
    // Snapping comes after setElement because snapCreated reads the stored element.
    if (m_snap)
        snapCreated(id);
    select(id);
    gDesignerTool = QStringLiteral("none");
    return id;
}

TemplateElement DesignerEditing::newElement(int kind) const
{
    using namespace designerediting_detail;
    TemplateElement element = DesignerPrototypes::of(kind);
    element.band = m_dragBand;
    // The box spans the drag whichever way it went: start (300, 200) to end (100, 250) gives left
    // 100, top 200, width 200 and height 50.
    const double left = std::min(m_dragStart.x(), m_dragEnd.x());
    const double top = std::min(m_dragStart.y(), m_dragEnd.y());
    element.left = left;
    element.top = top;
    element.width = std::abs(m_dragEnd.x() - m_dragStart.x());
    element.height = std::abs(m_dragEnd.y() - m_dragStart.y());
    std::visit(
        [&](auto &content) {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, LabelElement> || std::is_same_v<T, FieldElement>) {
                // Colour 0 in the 0x00BBGGRR form is black.
                content.foreColor = 0;
            } else if constexpr (std::is_same_v<T, ShapeElement>) {
                content.borderColor = 0;
                content.backStyle = 0;
                content.borderStyle = 1;
                content.fillStyle = 1;
            } else if constexpr (std::is_same_v<T, BarCodeElement>) {
                content.constantCode = QString::fromLatin1(kSampleCode);
                // A sample code made only of spaces counts as none.
                const bool sample = !m_sampleCode.trimmed().isEmpty();
                if (m_dragBand == TemplateBand::Head || sample) {
                    if (m_dragBand != TemplateBand::Head)
                        content.constantCode = m_sampleCode;
                    content.symbology = QStringLiteral("Code39");
                    content.dataField = QString::fromLatin1(kItemCodeField);
                    // The band's caption of that field, where it offers one.
                    content.caption = m_catalogue.entry(m_dragBand, m_catalogue.indexOfCode(m_dragBand, content.dataField))
                                          .caption.trimmed();
                    content.orientation = 50;
                }
            }
        },
        element.content);
    if (kind == kLineKind) {
        auto &line = std::get<LineElement>(element.content);
        line.color = 0;
        line.borderStyle = 1;
        // A width of 0 means none has been chosen yet, and gives 2.
        line.lineWidth = m_newLineWidth == 0 ? 2 : m_newLineWidth;
        // Replaces the box set above with one that is lineMargin larger on every side of the ends.
        placeLine(element, m_dragStart, m_dragEnd);
        straighten(line);
    }
    return element;
}

void DesignerEditing::takeNextCatalogueEntry(TemplateElement &field)
{
    // Advances the band's stored position before reading the entry, so successive new fields take
    // successive entries: last 4 gives 5, and after 50, or at an entry without a caption, it goes
    // back to 1.
    const int index = DesignerPrototypes::nextCatalogueIndex(m_catalogue, field.band,
                                                             m_document.nextCatalogueEntry(field.band));
    m_document.setNextCatalogueEntry(field.band, index);
    const TemplateFieldEntry &entry = m_catalogue.entry(field.band, index);
    auto &text = std::get<FieldElement>(field.content);
    text.text = entry.caption;
    text.tagOrData = entry.code;
    text.format = entry.format;
    // The alignment text is trimmed and read with QString::toInt, so text that is not a number
    // gives 0.
    text.alignment = entry.alignment.trimmed().toInt();
}

// Boxes a line with lineMargin around its ends and stores the ends relative to that box, keeping
// their order. With margin m, end1 (100, 50) and end2 (40, 80): the box is left 40-m, top 50-m,
// width 60+2m, height 30+2m. end2 lies left of end1, so x1 = 60+m and x2 = m; it lies lower, so y1
// = m and y2 = height-m.
void DesignerEditing::placeLine(TemplateElement &element, QPointF end1, QPointF end2)
{
    auto &line = std::get<LineElement>(element.content);
    element.left = std::min(end1.x(), end2.x()) - lineMargin;
    element.top = std::min(end1.y(), end2.y()) - lineMargin;
    element.width = std::abs(end2.x() - end1.x()) + 2 * lineMargin;
    element.height = std::abs(end2.y() - end1.y()) + 2 * lineMargin;
    const bool right = end2.x() > end1.x();
    line.x1 = right ? lineMargin : element.width - lineMargin;
    line.x2 = right ? element.width - lineMargin : lineMargin;
    const bool down = end2.y() > end1.y();
    line.y1 = down ? lineMargin : element.height - lineMargin;
    line.y2 = down ? element.height - lineMargin : lineMargin;
}

void DesignerEditing::straighten(LineElement &line) const
{
    // An end within one grid step of level or plumb is pulled onto it by moving end 2: y1 10 and
    // y2 25 with a step of 30 make the line horizontal.
    if (std::abs(line.y2 - line.y1) < m_gridStep)
        line.y2 = line.y1;
    if (std::abs(line.x2 - line.x1) < m_gridStep)
        line.x2 = line.x1;
}

void DesignerEditing::snapCreated(int id)
{
    const TemplateElement &element = m_document.element(id).element;
    double x = std::round(element.left);
    double y = std::round(element.top);
    // A line's own point lies a margin inside its box, except in the head band.
    if (element.kindIndex() == designerediting_detail::kLineKind && element.band != TemplateBand::Head) {
        x -= lineMargin;
        y -= lineMargin;
    }
    // The reference point, not the box corner, lands on the grid; snapTo moves the whole box by
    // the offset that point needs.
    snapTo(x, y, id);
}

double DesignerEditing::snapOffset(double x, int step)
{
    // A step of 0 or less counts as 1, which snaps to any whole twip.
    const long long g = step > 0 ? step : 1;
    const long long r = static_cast<long long>(std::llround(x)) % g;  // truncated toward zero
    // Moves to the nearest grid line, and a tie moves back. Step 120 with x 250 gives r 10 and an
    // offset of -10; x 300 gives r 60, 2r equals g, so the offset is -60.
    return 2 * r <= g ? double(-r) : double(g - r);
}

void DesignerEditing::snapTo(double x, double y, int id)
{
    // The reference is a whole twip: so is the element after the snap, or
    // a fraction would leave it off the grid.
    TemplateElement element = m_document.element(id).element;
    // The offset comes from the reference x, not from left, so a line's box shifts by what its
    // inner point needs.
    element.left = std::round(element.left) + snapOffset(x, m_gridStep);
    element.top = std::round(element.top) + snapOffset(y, m_gridStep);
    m_document.setElement(id, element);
}

void DesignerEditing::select(int id, bool showSizing)
{
    // An id out of range is ignored and leaves the selection as it was.
    if (id < 0 || id >= m_document.elements().size())
        return;
    gDesignerSelection = id;
    const TemplateElement &element = m_document.element(id).element;
    const int kind = element.kindIndex();
    // Shapes and lines use their own handles and hide the sizing handles. For other kinds, sizing
    // handles once shown stay shown until a move or a sizing starts.
    if (kind == designerediting_detail::kShapeKind) {
        m_handles = DesignerHandles::Shape;
        m_sizingShown = false;
        // The shape outline starts as the element's box, so handle drags and moves adjust it from
        // there.
        m_shapeOutline = designerediting_detail::boxOf(element);
    } else if (kind == designerediting_detail::kLineKind) {
        m_handles = DesignerHandles::Line;
        m_sizingShown = false;
    } else {
        const bool wasShown = m_sizingShown;
        m_handles = DesignerHandles::Sizing;
        m_sizingShown = showSizing || wasShown;
    }
    notifySelected();
}

void DesignerEditing::notifySelected()
{
    // Without a hook the selection changes without notice.
    if (m_selectedHook)
        m_selectedHook(gDesignerSelection);
}

int DesignerEditing::handleCount() const
{
    // None gives 0 handles, so every handle query below fails its range check.
    switch (m_handles) {
    case DesignerHandles::Sizing:
        return 6;
    case DesignerHandles::Shape:
        return 8;
    case DesignerHandles::Line:
        return 3;
    default:
        return 0;
    }
}

bool DesignerEditing::handleShown(int k) const
{
    if (k < 0 || k >= handleCount())
        return false;
    // Sizing handles show all together, or only the one being dragged. Line handle 1, the middle
    // one, is never shown; all eight shape handles are.
    if (m_handles == DesignerHandles::Sizing)
        return m_sizingShown || k == m_sizingHandle;
    return m_handles == DesignerHandles::Shape || k != 1;
}

QPointF DesignerEditing::handlePlace(int k) const
{
    // Each handle is an h-by-h square outside the box. With left 100, top 200, width 400, height
    // 100 and h 60, sizing handle 0 sits at (40, 140), 1 at (270, 140) and 3 at (500, 300).
    if (gDesignerSelection == noDesignerSelection || k < 0 || k >= handleCount())
        return {};
    const TemplateElement &e = m_document.element(gDesignerSelection).element;
    const double h = handleSize;
    const double l = e.left, t = e.top, w = e.width, ht = e.height;
    const double cx = l + w / 2 - h / 2, cy = t + ht / 2 - h / 2;
    if (m_handles == DesignerHandles::Sizing) {
        const QPointF places[] = {{l - h, t - h}, {cx, t - h}, {l + w, t - h},
                                  {l + w, t + ht}, {cx, t + ht}, {l - h, t + ht}};
        return places[k];
    }
    if (m_handles == DesignerHandles::Shape) {
        // Shape handles run from the top-left down the left side, along the bottom, up the right
        // side and back along the top: 0 top-left, 2 bottom-left, 4 bottom-right, 6 top-right.
        const QPointF places[] = {{l - h, t - h}, {l - h, cy},   {l - h, t + ht}, {cx, t + ht},
                                  {l + w, t + ht}, {l + w, cy}, {l + w, t - h},  {cx, t - h}};
        return places[k];
    }
    // Line handles are centred on each end, converted from box-relative to band coordinates; the
    // middle handle sits at the box centre.
    const auto &line = std::get<LineElement>(e.content);
    const QPointF places[] = {{l + line.x1 - h / 2, t + line.y1 - h / 2}, {cx, cy},
                              {l + line.x2 - h / 2, t + line.y2 - h / 2}};
    return places[k];
}

void DesignerEditing::beginElementMove(int)
{
    // The sizing handles hide for the length of the move.
    m_sizingShown = false;
}

void DesignerEditing::moveElementLive(int id, QPointF topLeft)
{
    // Every pointer step goes straight into the document. Shape and line moves only move an
    // outline until the release.
    TemplateElement element = m_document.element(id).element;
    element.left = topLeft.x();
    element.top = topLeft.y();
    m_document.setElement(id, element);
}

void DesignerEditing::endElementMove(int id)
{
    const TemplateElement &element = m_document.element(id).element;
    // The rounded corner itself is the snap reference.
    if (m_snap)
        snapTo(std::round(element.left), std::round(element.top), id);
    select(id);
    m_document.markChanged();
}

void DesignerEditing::beginSizing(int k, QPointF point)
{
    using namespace designerediting_detail;
    const int id = gDesignerSelection;
    // Only sizing handles 0 to 5 of a selected element start a sizing.
    if (id == noDesignerSelection || m_handles != DesignerHandles::Sizing || k < 0 || k > 5)
        return;
    const TemplateElement &e = m_document.element(id).element;
    // Records where the pointer grabbed relative to the edge it moves, so the edge does not jump
    // to the pointer: a bottom at 300 pressed at y 320 gives a grab of 20. For the middle handles
    // x is the pointer's own, so the x grab is 0.
    const double edgeX = movesLeftEdge(k) ? e.left : movesRightEdge(k) ? e.left + e.width : point.x();
    const double edgeY = movesTopEdge(k) ? e.top : e.top + e.height;
    m_sizingHandle = k;
    m_sizingGrab = point - QPointF(edgeX, edgeY);
    m_sizingShown = false;
}

void DesignerEditing::sizeSelectionLive(int k, QPointF point)
{
    using namespace designerediting_detail;
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || k < 0 || k > 5)
        return;
    if (m_sizingHandle != k) {
        // A drag that began without its press takes the pointer as the edge.
        m_sizingHandle = k;
        m_sizingGrab = QPointF();
    }
    m_sizingShown = false;
    // With top 200 and bottom 300, dragging the top handle to y 350 gives t = min(350, 300) = 300
    // and a height of 0, never a negative one.
    const QPointF edge = point - m_sizingGrab;
    TemplateElement element = m_document.element(id).element;
    double l = element.left, t = element.top;
    double r = l + element.width, b = t + element.height;
    // An edge stops at the opposite one.
    if (movesTopEdge(k))
        t = std::min(edge.y(), b);
    else
        b = std::max(edge.y(), t);
    if (movesLeftEdge(k))
        l = std::min(edge.x(), r);
    if (movesRightEdge(k))
        r = std::max(edge.x(), l);
    element.left = l;
    element.top = t;
    element.width = r - l;
    element.height = b - t;
    m_document.setElement(id, element);
}

void DesignerEditing::endSizing()
{
    // Clearing the grab lets the next drag start afresh; the reselect then forces the sizing
    // handles on.
    m_sizingHandle = -1;
    m_sizingGrab = QPointF();
    if (gDesignerSelection != noDesignerSelection)
        select(gDesignerSelection, true);
}

bool DesignerEditing::shapePressed(int id, int button, QPointF local)
{
    // Any button selects the shape and records it for the coordinates dialog. Returns true for
    // another button and false when a left press starts a move.
    select(id);
    m_lastPressed = id;
    if (button != leftButton)
        return true;
    m_grab = local;
    m_moving = true;
    return false;
}

void DesignerEditing::shapeMoved(int id, int buttons, QPointF local)
{
    if (!(buttons & leftButton) || !m_moving)
        return;
    const TemplateElement &element = m_document.element(id).element;
    // The outline's corner is the element's corner plus how far the pointer moved from the grab:
    // corner (100, 200), grab (10, 10) and pointer (40, 15) give (130, 205).
    m_shapeOutline.moveTopLeft(QPointF(element.left + local.x() - m_grab.x(), element.top + local.y() - m_grab.y()));
    m_shapeOutlineShown = true;
}

void DesignerEditing::shapeReleased(int id)
{
    // The press's select set the outline to the box, so a release without a move writes the shape
    // back where it was.
    m_shapeOutlineShown = false;
    TemplateElement element = m_document.element(id).element;
    element.left = m_shapeOutline.left();
    element.top = m_shapeOutline.top();
    m_document.setElement(id, element);
    if (m_snap)
        snapTo(std::round(element.left), std::round(element.top), id);
    select(id);
    m_moving = false;
    m_document.markChanged();
}

void DesignerEditing::shapeHandleMoved(int k, QPointF point)
{
    const int id = gDesignerSelection;
    // Ignored unless a handle drag is on and shape handles show.
    if (!m_handleDrag || id == noDesignerSelection || m_handles != DesignerHandles::Shape)
        return;
    const TemplateElement &e = m_document.element(id).element;
    const double l = e.left, t = e.top, r = l + e.width, b = t + e.height;
    const double x = point.x(), y = point.y();
    QRectF outline = m_shapeOutline;
    // Each handle moves the edges it sits on, while the opposite edges stay where the stored box
    // has them. Crossing an opposite edge flips the outline instead of clamping it: right edge 300
    // and pointer x 350 on handle 1 give left 300 and width 50.
    if (k == 0 || k == 1 || k == 2) {
        outline.setLeft(std::min(x, r));
        outline.setWidth(std::abs(r - x));
    }
    if (k == 4 || k == 5 || k == 6) {
        outline.setLeft(std::min(l, x));
        outline.setWidth(std::abs(x - l));
    }
    if (k == 0 || k == 6 || k == 7) {
        outline.setTop(std::min(y, b));
        outline.setHeight(std::abs(b - y));
    }
    if (k == 2 || k == 3 || k == 4) {
        outline.setTop(std::min(t, y));
        outline.setHeight(std::abs(y - t));
    }
    m_shapeOutline = outline;
    m_shapeOutlineShown = true;
}

void DesignerEditing::shapeHandleReleased()
{
    // The drag ends before the checks, so an early return still ends it.
    m_handleDrag = false;
    m_shapeOutlineShown = false;
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_handles != DesignerHandles::Shape)
        return;
    TemplateElement element = m_document.element(id).element;
    element.left = m_shapeOutline.left();
    element.top = m_shapeOutline.top();
    element.width = m_shapeOutline.width();
    element.height = m_shapeOutline.height();
    m_document.setElement(id, element);
    select(id);
}

bool DesignerEditing::linePressed(int id, int button, QPointF local)
{
    select(id);
    m_lastPressed = id;
    if (button != leftButton)
        return true;
    m_grab = local;
    // A zero delta means a release without a move leaves the line where it was.
    m_moveDelta = QPointF();
    m_moving = true;
    return false;
}

void DesignerEditing::lineMoved(int id, int buttons, QPointF local)
{
    if (!(buttons & leftButton) || !m_moving)
        return;
    const TemplateElement &e = m_document.element(id).element;
    const auto &line = std::get<LineElement>(e.content);
    m_moveDelta = local - m_grab;
    const QPointF corner(e.left, e.top);
    m_lineOutline = QLineF(corner + QPointF(line.x1, line.y1) + m_moveDelta,
                           corner + QPointF(line.x2, line.y2) + m_moveDelta);
    m_lineOutlineShown = true;
}

void DesignerEditing::lineReleased(int id, int button)
{
    if (button != leftButton || !m_moving)
        return;
    m_lineOutlineShown = false;
    TemplateElement element = m_document.element(id).element;
    // Only the box moves; the ends are relative to it, so they move with it.
    element.left += m_moveDelta.x();
    element.top += m_moveDelta.y();
    m_document.setElement(id, element);
    if (m_snap)
        snapTo(std::round(element.left) - lineMargin, std::round(element.top) - lineMargin, id);
    select(id);
    m_document.markChanged();
    m_moving = false;
}

void DesignerEditing::lineHandlePressed()
{
    // Sets the drag flag even when no line is selected; the outline starts at the line's ends in
    // band coordinates.
    m_handleDrag = true;
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_handles != DesignerHandles::Line)
        return;
    const TemplateElement &e = m_document.element(id).element;
    const auto &line = std::get<LineElement>(e.content);
    const QPointF corner(e.left, e.top);
    m_lineOutline = QLineF(corner + QPointF(line.x1, line.y1), corner + QPointF(line.x2, line.y2));
}

void DesignerEditing::lineHandleMoved(int k, QPointF point)
{
    const int id = gDesignerSelection;
    // The middle handle, k 1, does not drag. End 0 or end 2 follows the pointer while the other
    // end stays put.
    if (!m_handleDrag || id == noDesignerSelection || m_handles != DesignerHandles::Line || k == 1)
        return;
    const TemplateElement &e = m_document.element(id).element;
    const auto &line = std::get<LineElement>(e.content);
    const QPointF corner(e.left, e.top);
    if (k == 0)
        m_lineOutline = QLineF(point, corner + QPointF(line.x2, line.y2));
    else
        m_lineOutline = QLineF(corner + QPointF(line.x1, line.y1), point);
    m_lineOutlineShown = true;
}

void DesignerEditing::lineHandleReleased()
{
    m_handleDrag = false;
    m_lineOutlineShown = false;
    const int id = gDesignerSelection;
    if (id == noDesignerSelection || m_handles != DesignerHandles::Line)
        return;
    TemplateElement element = m_document.element(id).element;
    // placeLine rebuilds the box around the new ends, so dragging one end past the other only
    // changes which way the line runs.
    placeLine(element, m_lineOutline.p1(), m_lineOutline.p2());
    straighten(std::get<LineElement>(element.content));
    m_document.setElement(id, element);
    select(id);
}

bool DesignerEditing::isLabel(int id) const
{
    return id >= 0 && id < m_document.elements().size()
           && m_document.element(id).element.kindIndex() == designerediting_detail::kLabelKind;
}

void DesignerEditing::labelFocused(int id)
{
    if (!isLabel(id))
        return;
    // Focusing puts the caret after the last character and clears select-all.
    m_caretLabel = id;
    m_caret = int(std::get<LabelElement>(m_document.element(id).element.content).text.size());
    m_allSelected = false;
}

void DesignerEditing::labelSelectAll(int id)
{
    if (!isLabel(id))
        return;
    labelFocused(id);
    m_allSelected = true;
    // Clears any earlier refusal so it is not shown against the new selection.
    m_typingRefusal.clear();
}

QString DesignerEditing::labelSelectedText(int id) const
{
    // Only a whole-text selection exists, so the result is either the whole text or nothing.
    return labelAllSelected(id) ? std::get<LabelElement>(m_document.element(id).element.content).text : QString();
}

bool DesignerEditing::labelReplaceSelection(int id, const QString &given)
{
    if (!isLabel(id))
        return false;
    // Given text goes through LabelTyping::withLineBreaks before it is inserted.
    const QString text = LabelTyping::withLineBreaks(given);
    if (m_caretLabel != id)
        labelFocused(id);
    TemplateElement element = m_document.element(id).element;
    QString &stored = std::get<LabelElement>(element.content).text;
    const QString before = stored;
    // With everything selected the text is replaced whole. Otherwise the text goes in at the
    // caret, clamped into the text: caret 9 in "Total" inserts at 5.
    const int from = m_allSelected ? 0 : std::clamp(m_caret, 0, int(stored.size()));
    stored = m_allSelected ? text : stored.left(from) + text + stored.mid(from);
    // A refused edit changes only the local copy, so the document, the caret and select-all all
    // stay as they were.
    m_typingRefusal = designerediting_detail::typingRefusal(before, stored, text);
    if (!m_typingRefusal.isEmpty())
        return false;
    m_allSelected = false;
    // The caret lands after the inserted text: from 2 with "ab" gives 4.
    m_caret = from + int(text.size());
    if (stored != before)
        m_document.setElement(id, element);  // sets the changed flag
    return true;
}

bool DesignerEditing::labelTyped(int id, int keyCode, int shift, const QString &typed)
{
    if (!isLabel(id))
        return false;
    // Returns false only for a non-label or a key LabelTyping does not take; every other outcome,
    // a refused one included, returns true.
    if (!LabelTyping::takes(keyCode, shift, typed))
        return false;
    if (m_caretLabel != id)
        labelFocused(id);
    m_typingRefusal.clear();
    TemplateElement element = m_document.element(id).element;
    QString &text = std::get<LabelElement>(element.content).text;
    const QString before = text;
    const int caretBefore = m_caret;
    if (m_allSelected) {
        // A key that edits replaces the selected text; one that only moves
        // the caret drops the selection.
        m_allSelected = false;
        QString replaced;
        int caret = 0;
        constexpr int backspaceKey = 8;
        constexpr int deleteKey = 46;
        // Applies the key to an empty text with the caret at 0, so a character key leaves only
        // that character and replaces the whole selection.
        const bool edits = LabelTyping::apply(replaced, caret, keyCode, shift, typed);
        // Backspace and Delete empty the text even when apply reports no edit on an empty string.
        if (edits || keyCode == backspaceKey || keyCode == deleteKey) {
            text = replaced;
            m_caret = caret;
            m_typingRefusal = designerediting_detail::typingRefusal(before, text, typed);
            if (!m_typingRefusal.isEmpty()) {
                // The caret goes back and the document keeps its text, but the selection stays
                // dropped.
                m_caret = caretBefore;
                return true;
            }
            if (text != before)
                m_document.setElement(id, element);  // sets the changed flag
            return true;
        }
    }
    // When apply returns false, nothing is written to the document.
    if (!LabelTyping::apply(text, m_caret, keyCode, shift, typed))
        return true;
    m_typingRefusal = designerediting_detail::typingRefusal(before, text, typed);
    if (!m_typingRefusal.isEmpty()) {
        m_caret = caretBefore;
        return true;
    }
    m_document.setElement(id, element);  // sets the changed flag
    return true;
}

}  // namespace tiz::templates
