#pragma once

#include <QRectF>
#include <array>

namespace tiz::templates {

// Where the designer's page puts its four bands and the three dividers
// between them, in twips from the page's top-left corner. The bands stand
// one under the other, all as wide as the page; the footer fills the rest of
// the page. Hidden bands (label templates) keep their places, so the heights
// read from a template come back unchanged when it is saved.
struct BandPlacement
{
    std::array<QRectF, 4> bands;     // head, item head, item, footer
    std::array<QRectF, 3> dividers;  // under the head, item-head and item bands
    double pageWidth = 0;
    double pageHeight = 0;
};

class BandLayout
{
public:
    // The dividers' heights of a document template; a label template has none.
    static constexpr std::array<double, 3> dividerHeights = {96, 108, 108};
    // The least footer a page keeps.
    static constexpr double minimumFooter = 100;

    // `heights` of the head, item-head and item bands; the footer's is what
    // the page leaves, and the page grows when that is not positive.
    static BandPlacement place(const std::array<double, 3> &heights, double pageWidth, double pageHeight,
                               bool labelTemplate);
};

}  // namespace tiz::templates
