#pragma once

#include "templates/text/templateelement.h"

#include <QPointF>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace tiz::templates {

class DesignerEditing;

// The Edit menu and the element menus' editing commands on the selected
// element: clipboard, alignment, colours, widths, the shape kind and the
// coordinates of the last pressed shape or line. The clipboard holds a
// reference: a paste copies the element as it is then, deleted or not.
class DesignerEditCommands
{
public:
    explicit DesignerEditCommands(DesignerEditing &editing);

    // Back to a designer that has just opened or been cleared.
    void reset();

    void copy();
    void cut();
    void deleteSelection();
    // The new element's id, or -1 when the clipboard is empty.
    int paste();
    int clipboard() const { return m_clipboard; }
    // Paste puts the copy here; a band's Edit pop-up sets them while open.
    void setPastePlace(QPointF point, std::optional<TemplateBand> band);
    QPointF pastePoint() const { return m_pastePoint; }

    void setAlignment(int alignment);
    // The colours as elements store them (0x00BBGGRR); each only for its
    // kinds: false when the selection is of another kind.
    bool setBackColor(std::int32_t colour);
    bool setLineColor(std::int32_t colour);
    bool setShapeColor(std::int32_t colour);
    void setBorderWidth(int width);
    void setLineWidth(int width);
    // 0 rectangle, 4 rounded rectangle.
    void setShapeKind(int kind);

    // The four texts the coordinates dialog starts with, for the last
    // pressed line (its ends) or shape (its corners).
    QStringList lineCoordinates() const;
    QStringList shapeCoordinates() const;
    // Applies the dialog's texts; false when nothing changed.
    bool applyLineCoordinates(const QStringList &texts);
    bool applyShapeCoordinates(const QStringList &texts);

    // A box's text as a whole number of twips: not a number, or beyond the
    // 32-bit range, gives nothing.
    static std::optional<std::int32_t> coordinate(const QString &text);

private:
    int selectedKind() const;
    int lastPressedOf(int kind) const;

    DesignerEditing &m_editing;
    int m_clipboard = -1;
    QPointF m_pastePoint;
    std::optional<TemplateBand> m_pasteBand;
};

}  // namespace tiz::templates
