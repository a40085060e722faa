#pragma once

#include <vector>

namespace tiz::documents {

// What one assembly a work order makes costs: what its components cost,
// each line's quantity times its cost at the places a cost keeps, added
// exactly and divided by the quantity made (0 counts as 1), kept at those
// places. Never the order's subtotal as shown: at whole units a component
// of 2.40 would make an assembly of 2. The lines count as they count in
// the subtotal: a group line at its own quantity and cost, subtotal and
// closing lines (which show a sum of lines) not at all, a percent line as
// its percent of the line above it, and the header's discount (its percent
// of the lines, or the discount typed) as well.
class AssemblyCost
{
public:
    struct Line
    {
        double quantity = 0;
        double unitCost = 0;
        int itemType = 0;
    };
    struct Discount
    {
        double percent = 0;
        double typed = 0;  // counts where no percent is given
    };

    static double perUnit(const std::vector<Line> &lines, Discount discount, double quantityMade, int costPlaces);
};

}  // namespace tiz::documents
