#pragma once

#include <QGraphicsObject>

namespace tiz::templates {

class DesignerControlEvents;

// What the shape and line controls share: a box in twips from the element's
// corner that takes the mouse and the keyboard focus, and the five events
// passed on to the designer as they came. The control does nothing else
// with its input.
class DesignerControl : public QGraphicsObject
{
    Q_OBJECT
public:
    DesignerControl(int elementId, DesignerControlEvents *events, QGraphicsItem *parent);

    int elementId() const { return m_id; }
    QSizeF size() const { return m_size; }
    // A changed size refits the control and raises Resize.
    void setSize(QSizeF size);

    // The control's box takes the mouse, whatever it draws.
    QPainterPath shape() const override;

protected:
    virtual void refit() {}
    QRectF box() const { return QRectF(QPointF(0, 0), m_size); }

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_id;
    DesignerControlEvents *m_events;
    QSizeF m_size;
};

}  // namespace tiz::templates
