#pragma once

#include "templates/text/templateelement.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace tiz::templates {

class DesignerDocument;
class TemplateFieldCatalogue;

// Which handles stand around the selection: the six sizing handles of a
// label, field, image or bar code, the eight of a shape or the two ends of
// a line.
enum class DesignerHandles { None, Sizing, Shape, Line };

// The designer's mouse editing in band twips: the tool's rubber band and
// the element it creates, selecting, moving and sizing with the handles and
// the dotted outlines of shapes and lines, and snapping to the grid. The
// view turns its mouse events into these calls; points need not fall on
// pixels. Every change goes through the document, which sets the changed
// flag; selecting changes nothing there.
class DesignerEditing
{
public:
    static constexpr double handleSize = 100;
    static constexpr double lineMargin = 100;
    // Mouse buttons as bit sets.
    static constexpr int leftButton = 1;

    DesignerEditing(DesignerDocument &document, const TemplateFieldCatalogue &catalogue);

    void setGridStep(int step) { m_gridStep = step > 0 ? step : 1; }
    int gridStep() const { return m_gridStep; }
    void setSnapToGrid(bool on) { m_snap = on; }
    // The item code a new bar code shows (the opener's sample item).
    void setSampleCode(const QString &code) { m_sampleCode = code; }
    // Called after every selection with the selected id, so the view can
    // show the kind's menu.
    void setSelectedHook(std::function<void(int)> hook) { m_selectedHook = std::move(hook); }

    // Back to a designer that has just opened or been cleared.
    void reset();

    // The rubber band on a band's background.
    void bandPressed(TemplateBand band, QPointF point);
    void bandMoved(int buttons, QPointF point);
    // Creates the tool's element when the left button alone was released;
    // its id, or -1 when nothing was created.
    int bandReleased(int button);
    QPointF dragStart() const { return m_dragStart; }
    QPointF dragEnd() const { return m_dragEnd; }
    TemplateBand dragBand() const { return m_dragBand; }
    // Whether a rubber band stands on the band, and whether it is a line.
    bool rubberBandShown() const { return m_rubberShown; }
    bool rubberBandIsLine() const;

    // Moves the element so that the reference point lands on the grid.
    void snapTo(double x, double y, int id);
    // How far a reference at `x` moves to reach the nearer grid line.
    static double snapOffset(double x, int step);

    // Selects the element with the handles of its kind shown;
    // `showSizing` false keeps the six sizing handles' visibility.
    void select(int id, bool showSizing = true);
    DesignerHandles handles() const { return m_handles; }
    bool sizingHandlesShown() const { return m_handles == DesignerHandles::Sizing && m_sizingShown; }
    void setSizingHandlesShown(bool shown) { m_sizingShown = shown; }
    // Deleting hides every handle; the selection stays.
    void hideHandles()
    {
        m_handles = DesignerHandles::None;
        m_sizingShown = false;
    }
    // The top-left corner of handle k of the selection, in its band.
    QPointF handlePlace(int k) const;
    int handleCount() const;
    bool handleShown(int k) const;

    // A label, field, image or bar code follows the pointer live; the move
    // ends on the release with the snap.
    void beginElementMove(int id);
    void moveElementLive(int id, QPointF topLeft);
    void endElementMove(int id);
    // A press on sizing handle k at `point`: the drag keeps the pointer's
    // offset from the edges the handle moves, so the edges follow the
    // pointer from where it took hold.
    void beginSizing(int k, QPointF point);
    // Sizing handle k of the selection dragged to `point`, live. The other
    // handles hide; the one dragged stays, as it holds the pointer.
    void sizeSelectionLive(int k, QPointF point);
    void endSizing();
    bool sizing() const { return m_sizingHandle >= 0; }

    // Shapes: pressed, moved and released with the pointer in the shape's
    // own coordinates; true from pressed when the shape's menu pops up.
    bool shapePressed(int id, int button, QPointF local);
    void shapeMoved(int id, int buttons, QPointF local);
    void shapeReleased(int id);
    // A shape handle; the pointer in band twips.
    void shapeHandlePressed() { m_handleDrag = true; }
    void shapeHandleMoved(int k, QPointF point);
    void shapeHandleReleased();
    QRectF shapeOutline() const { return m_shapeOutline; }
    bool shapeOutlineShown() const { return m_shapeOutlineShown; }

    // Lines, as shapes.
    bool linePressed(int id, int button, QPointF local);
    void lineMoved(int id, int buttons, QPointF local);
    void lineReleased(int id, int button);
    void lineHandlePressed();
    void lineHandleMoved(int k, QPointF point);
    void lineHandleReleased();
    QLineF lineOutline() const { return m_lineOutline; }
    bool lineOutlineShown() const { return m_lineOutlineShown; }

    // Typing into a label's box: the caret goes to the end of the text when
    // the box takes the focus; a key the box takes edits the label through
    // the document, which sets the changed flag. True when the box took the
    // key; another (Ctrl+C among them) is left to the window.
    // A key that would put into the text a character the template cannot
    // keep changes nothing: labelTyped takes it and typingRefusal() says why
    // until the next key.
    void labelFocused(int id);
    bool labelTyped(int id, int keyCode, int shift, const QString &typed);
    const QString &typingRefusal() const { return m_typingRefusal; }
    // The caret of the label last typed into or focused, or -1.
    int caretOf(int id) const { return id == m_caretLabel ? m_caret : -1; }

    // The box's text menu. The box keeps a caret and selects its whole text
    // or nothing: Select All selects it, and the caret moving or a key that
    // edits drops the selection (an edit replaces the selected text).
    void labelSelectAll(int id);
    bool labelAllSelected(int id) const { return id == m_caretLabel && m_allSelected; }
    QString labelSelectedText(int id) const;
    // Puts `text` in place of the selection, or at the caret, its line
    // breaks as the box's own; false, with typingRefusal() saying why, when
    // the template could not keep it.
    bool labelReplaceSelection(int id, const QString &text);

    bool moving() const { return m_moving; }
    bool handleDrag() const { return m_handleDrag; }
    int newLineWidth() const { return m_newLineWidth; }
    void setNewLineWidth(int width) { m_newLineWidth = width; }
    int lastPressed() const { return m_lastPressed; }

    // Straightens a line whose ends differ by less than the grid step.
    void straighten(LineElement &line) const;
    // A line's box and ends from its ends in band twips.
    static void placeLine(TemplateElement &element, QPointF end1, QPointF end2);
    // The next catalogue entry of the band, as a new field takes it.
    void takeNextCatalogueEntry(TemplateElement &field);

    DesignerDocument &document() const { return m_document; }

private:
    TemplateElement newElement(int kind) const;
    bool isLabel(int id) const;
    void snapCreated(int id);
    void notifySelected();

    DesignerDocument &m_document;
    const TemplateFieldCatalogue &m_catalogue;
    std::function<void(int)> m_selectedHook;
    QString m_sampleCode;
    int m_gridStep = 114;
    bool m_snap = false;
    QPointF m_dragStart;
    QPointF m_dragEnd;
    TemplateBand m_dragBand = TemplateBand::Head;
    bool m_rubberShown = false;
    QPointF m_grab;
    QPointF m_moveDelta;
    bool m_moving = false;
    bool m_handleDrag = false;
    int m_newLineWidth = 0;
    int m_lastPressed = -1;
    DesignerHandles m_handles = DesignerHandles::None;
    bool m_sizingShown = false;
    int m_sizingHandle = -1;
    QPointF m_sizingGrab;
    QRectF m_shapeOutline;
    bool m_shapeOutlineShown = false;
    QLineF m_lineOutline;
    bool m_lineOutlineShown = false;
    int m_caretLabel = -1;
    int m_caret = 0;
    bool m_allSelected = false;
    QString m_typingRefusal;
};

}  // namespace tiz::templates
