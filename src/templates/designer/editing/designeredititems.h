#pragma once

#include "templates/designer/editing/designerediting.h"

#include <QPointF>
#include <array>
#include <functional>

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsRectItem;

namespace tiz::templates {

class DashedFrame;
class DesignerScene;

// What the designer's editing shows over the bands: the dashed rubber band,
// the handles of the selection (`picSelect`, `picBlackDot`, `picLineDot`)
// and the dotted outlines `Shape1` and `Line1`. Each lies in the band of the
// element it serves; syncing moves only what changed, so a pointer move
// repaints the old and new places alone.
class DesignerEditItems
{
public:
    enum class HandleEvent { Press, Move, Release };
    // A mouse event on handle `index` of a set, the pointer in band twips.
    using HandleHandler = std::function<void(DesignerHandles set, int index, HandleEvent event, int buttons, QPointF point)>;

    DesignerEditItems(DesignerScene &scene, HandleHandler handler);
    ~DesignerEditItems();

    void sync(const DesignerEditing &editing);
    // The sizing arrows of handle `index` of a set.
    static Qt::CursorShape cursorOf(DesignerHandles set, int index);

    // For tests: the items as they stand.
    QGraphicsRectItem *handle(DesignerHandles set, int index) const;
    DashedFrame *rubberBox() const { return m_rubberBox; }
    QGraphicsLineItem *rubberLine() const { return m_rubberLine; }
    DashedFrame *shapeOutline() const { return m_shapeOutline; }
    QGraphicsLineItem *lineOutline() const { return m_lineOutline; }

private:
    void place(QGraphicsItem *item, TemplateBand band);
    QGraphicsRectItem *makeHandle(DesignerHandles set, int index, const char *name);

    DesignerScene &m_scene;
    HandleHandler m_handler;
    std::array<QGraphicsRectItem *, 6> m_sizing = {};
    std::array<QGraphicsRectItem *, 8> m_shape = {};
    std::array<QGraphicsRectItem *, 3> m_line = {};
    DashedFrame *m_rubberBox = nullptr;
    QGraphicsLineItem *m_rubberLine = nullptr;
    DashedFrame *m_shapeOutline = nullptr;
    QGraphicsLineItem *m_lineOutline = nullptr;
};

}  // namespace tiz::templates
