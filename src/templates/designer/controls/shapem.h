#pragma once

#include "templates/designer/controls/designercontrol.h"

#include <QRectF>
#include <cstdint>

namespace tiz::templates {

// A shape element on its band: a rectangle or rounded rectangle that always
// fills the control (`Shape1`), a hidden line (`Line1`, the L properties)
// and a hidden picture surface (`Picture1`) kept at the control's size.
// Every property is a plain pass-through without checks, starting at the
// values a control loaded without saved settings has. The shape is drawn
// as it prints: its outline in the border colour and width; the back and
// fill settings are kept, not drawn. The hidden line and picture are never
// drawn.
class ShapeM : public DesignerControl
{
    Q_OBJECT
public:
    ShapeM(int elementId, DesignerControlEvents *events, QGraphicsItem *parent = nullptr);

    std::int16_t Shape() const { return m_shape; }
    void setShape(std::int16_t value) { m_shape = value; update(); }
    std::int32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(std::int32_t value) { m_borderColor = value; update(); }
    std::int32_t BackColor() const { return m_backColor; }
    void setBackColor(std::int32_t value) { m_backColor = value; }
    std::int16_t Backstyle() const { return m_backStyle; }
    void setBackstyle(std::int16_t value) { m_backStyle = value; }
    std::int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(std::int16_t value) { m_borderStyle = value; update(); }
    std::int16_t BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(std::int16_t value);
    std::int16_t DrawMode() const { return m_drawMode; }
    void setDrawMode(std::int16_t value) { m_drawMode = value; }
    std::int32_t FillColor() const { return m_fillColor; }
    void setFillColor(std::int32_t value) { m_fillColor = value; }
    std::int16_t FillStyle() const { return m_fillStyle; }
    void setFillStyle(std::int16_t value) { m_fillStyle = value; }
    bool ShapeVisible() const { return m_shapeVisible; }
    void setShapeVisible(bool value) { m_shapeVisible = value; update(); }

    std::int32_t LBorderColor() const { return m_lBorderColor; }
    void setLBorderColor(std::int32_t value) { m_lBorderColor = value; }
    std::int16_t LBorderStyle() const { return m_lBorderStyle; }
    void setLBorderStyle(std::int16_t value) { m_lBorderStyle = value; }
    std::int16_t LBorderWidth() const { return m_lBorderWidth; }
    void setLBorderWidth(std::int16_t value) { m_lBorderWidth = value; }
    std::int16_t LDrawMode() const { return m_lDrawMode; }
    void setLDrawMode(std::int16_t value) { m_lDrawMode = value; }
    float LX1() const { return m_lx1; }
    void setLX1(float value) { m_lx1 = value; }
    float LX2() const { return m_lx2; }
    void setLX2(float value) { m_lx2 = value; }
    float LY1() const { return m_ly1; }
    void setLY1(float value) { m_ly1 = value; }
    float LY2() const { return m_ly2; }
    void setLY2(float value) { m_ly2 = value; }
    bool LineVisible() const { return m_lineVisible; }
    void setLineVisible(bool value) { m_lineVisible = value; }

    // Where the parts stand, in twips from the control's corner.
    QRectF shapeBounds() const { return m_shapeRect; }
    QRectF pictureBounds() const { return m_pictureRect; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void refit() override;

private:
    std::int16_t m_shape = 0;
    std::int32_t m_borderColor = 0;
    std::int32_t m_backColor = 0xFFFFFF;
    std::int16_t m_backStyle = 1;
    std::int16_t m_borderStyle = 1;
    std::int16_t m_borderWidth = 1;
    std::int16_t m_drawMode = 13;
    std::int32_t m_fillColor = 0xFFC0C0;
    std::int16_t m_fillStyle = 0;
    bool m_shapeVisible = true;
    // The hidden line as the control creates it.
    std::int32_t m_lBorderColor = 0;
    std::int16_t m_lBorderStyle = 1;
    std::int16_t m_lBorderWidth = 1;
    std::int16_t m_lDrawMode = 13;
    float m_lx1 = 0, m_ly1 = 0, m_lx2 = 100, m_ly2 = 100;
    bool m_lineVisible = false;
    QRectF m_shapeRect;
    QRectF m_pictureRect;
};

}  // namespace tiz::templates
