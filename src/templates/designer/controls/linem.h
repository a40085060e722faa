#pragma once

#include "templates/designer/controls/designercontrol.h"

#include <cstdint>

namespace tiz::templates {

// A line element on its band: one straight line (`Line1`) inside the
// control's box. Every property is a plain pass-through without checks,
// starting at the values of a control loaded without saved settings;
// resizing keeps the end points (the designer sets them itself).
class LineM : public DesignerControl
{
    Q_OBJECT
public:
    // The control's own background: system colour 9.
    static constexpr std::int32_t backColor = std::int32_t(0x80000009u);

    LineM(int elementId, DesignerControlEvents *events, QGraphicsItem *parent = nullptr);

    std::int32_t BorderColor() const { return m_borderColor; }
    void setBorderColor(std::int32_t value) { m_borderColor = value; update(); }
    std::int16_t BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(std::int16_t value) { m_borderStyle = value; update(); }
    std::int16_t BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(std::int16_t value);
    std::int16_t DrawMode() const { return m_drawMode; }
    void setDrawMode(std::int16_t value) { m_drawMode = value; }
    bool LineVisible() const { return m_lineVisible; }
    void setLineVisible(bool value) { m_lineVisible = value; update(); }
    float LX1() const { return m_x1; }
    void setLX1(float value) { setEnd(m_x1, value); }
    float LX2() const { return m_x2; }
    void setLX2(float value) { setEnd(m_x2, value); }
    float LY1() const { return m_y1; }
    void setLY1(float value) { setEnd(m_y1, value); }
    float LY2() const { return m_y2; }
    void setLY2(float value) { setEnd(m_y2, value); }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    void setEnd(float &end, float value);

    std::int32_t m_borderColor = 0;
    std::int16_t m_borderStyle = 1;
    std::int16_t m_borderWidth = 1;
    std::int16_t m_drawMode = 13;
    bool m_lineVisible = true;
    float m_x1 = 180, m_y1 = 180, m_x2 = 1512, m_y2 = 180;
};

}  // namespace tiz::templates
