/*
 * Stacks the three given bands down from the page's top, each followed by its divider, and gives
 * the footer what is left, growing the page when nothing is left.
 */
#include "templates/designer/scene/bandlayout.h"

namespace tiz::templates {

BandPlacement BandLayout::place(const std::array<double, 3> &heights, double pageWidth, double pageHeight,
                                bool labelTemplate)
{
    BandPlacement placement;
    placement.pageWidth = pageWidth;
    double top = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        placement.bands[i] = QRectF(0, top, pageWidth, heights[i]);
        top += heights[i];
        const double divider = labelTemplate ? 0 : dividerHeights[i];
        placement.dividers[i] = QRectF(0, top, pageWidth, divider);
        top += divider;
    }
    // Example: heights 1000, 500 and 800 in a document template end at 2612; a 3000 page leaves a
    // 388 footer, and a 2000 page grows to 2712 with the least footer.
    double footer = pageHeight - top;
    if (footer <= 0) {
        pageHeight = top + minimumFooter;
        footer = minimumFooter;
    }
    placement.bands[3] = QRectF(0, top, pageWidth, footer);
    placement.pageHeight = pageHeight;
    return placement;
}

}  // namespace tiz::templates
