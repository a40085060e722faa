#pragma once

#include "platform/print/pageitems.h"
#include "platform/print/paintscale.h"

#include <QFont>
#include <QRectF>
#include <array>

class QPainter;

namespace tiz::print {

// Draws one bar-code element from its modules: a white box, black bars of
// whole twips of the box per module, the guard bars of EAN and
// UPC drawn longer, and the human-readable characters placed one by one
// under the bars (vertical bars) or beside them, turned (horizontal bars).
class BarCodePainter
{
public:
    BarCodePainter(QPainter &painter, const PageBarCodeItem &item, const PaintScale &scale);
    void paint();

private:
    enum Family { Other, Ean13, Ean8, UpcA, UpcE, Postnet };

    bool vertical() const { return m_item.orientation != 51; }
    void paintModules();
    void paintPostnet();
    void paintText();
    // Where character i (from 1) starts along the code, in device units
    // from the start edge, for the families with digit groups; the text's
    // pitch q for the others.
    double characterOffset(int i, qsizetype count) const;
    void drawCharacter(QChar c, double along);
    void bar(double from, double width, double barStart, double barLength);
    double moduleAcross(qsizetype count) const;

    QPainter &m_painter;
    const PageBarCodeItem &m_item;
    PaintScale m_scale;
    Family m_family = Other;
    bool m_textPrinted = false;
    QRectF m_box;             // device units
    double m_barLength = 0;   // L, device units
    double m_module = 0;      // device units of whole twips
    std::array<double, 40> m_pos{};  // end of the gap after bar n, from the start edge
    double m_p1 = 0, m_p2 = 0;
    QFont m_font;
};

}  // namespace tiz::print
