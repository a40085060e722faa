#pragma once

#include <QGraphicsObject>

namespace tiz::templates {

// The page (`picChild`): the bands and the dividers between them stand on
// it; its background shows where the bands leave room while a grip is dragged.
class DesignerPage : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit DesignerPage(QGraphicsItem *parent = nullptr);

    void setSize(QSizeF size);
    QSizeF size() const { return m_size; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QSizeF m_size;
};

}  // namespace tiz::templates
