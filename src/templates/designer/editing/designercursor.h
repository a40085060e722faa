#pragma once

#include <Qt>
#include <optional>

namespace tiz::templates {

// The designer's cursor override: while set it shows over the whole
// application, as during a move or size loop, whatever the pointer is over;
// the default cursor removes it. The designer holds one level at most and
// removes it when it closes, so no other window keeps it.
class DesignerCursor
{
public:
    DesignerCursor() = default;
    DesignerCursor(const DesignerCursor &) = delete;
    DesignerCursor &operator=(const DesignerCursor &) = delete;
    ~DesignerCursor();

    void set(Qt::CursorShape shape);
    // The default cursor.
    void reset();
    std::optional<Qt::CursorShape> shape() const { return m_shape; }

private:
    std::optional<Qt::CursorShape> m_shape;
};

}  // namespace tiz::templates
