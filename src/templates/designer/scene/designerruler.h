#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace tiz::templates {

// One ruler beside the designer's page. Its strip starts at the page's
// edge and reaches 3500 (horizontal) or 3000 (vertical) twips past the page;
// it carries the numbers 1 to n at every unit and a mark at every half unit.
// The unit is an inch (1440 twips) or a centimetre (567 twips).
class DesignerRuler : public QWidget
{
    Q_OBJECT
public:
    enum class Direction { Horizontal, Vertical };
    struct Mark
    {
        double at = 0;  // twips from the page's edge
        QString text;   // a number, "|" or "-"
    };

    static constexpr double inch = 1440;
    static constexpr double centimetre = 567;

    DesignerRuler(Direction direction, QWidget *parent = nullptr);

    // The page's length along the ruler, its edge's place in the widget
    // (pixels, negative when scrolled away), the unit and the scale.
    void setPage(double pageLength, int edgeOffset);
    void setUnit(double unit);
    void setPixelsPerTwip(double pixelsPerTwip);
    double unit() const { return m_unit; }

    QList<Mark> marks() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Direction m_direction;
    double m_pageLength = 0;
    int m_edgeOffset = 0;
    double m_unit = inch;
    double m_pixelsPerTwip = 96.0 / 1440.0;
};

}  // namespace tiz::templates
