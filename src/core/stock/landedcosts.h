#pragma once

#include "core/stock/receiptrecalc.h"
#include "core/values/decimals/money.h"
#include "core/values/decimals/widedecimal.h"

#include <optional>
#include <vector>

namespace tiz::core {

// Each unit's landed cost on a receipt, from exact figures, in the order
// the vendor bills: its quantity x price as bought, less its share of the
// discount lines that discount it (NetGoods); then, on that net amount, its
// share of the header's discount and shipping and, on a taxed line, of the
// tax (on all goods when no line carries it). A cost is rounded once to
// five places; the rounding the costs leave in the receipt's value is then
// taken up by the lines whose rounding lost the most, one unit of the fifth
// place each, so that no cost is further from its share than a unit and
// none takes the others'.
class LandedCosts
{
public:
    using Wide = widedecimal::Wide;
    static constexpr int kPlaces = 5;

    struct Charges
    {
        Money header;               // discount and shipping, on all goods
        Money tax;                  // on the taxed goods, else on all
        std::vector<Money> bought;  // each line's amount as shown (a per cent discount's charge)
    };

    struct Result
    {
        // Five-place units; nullopt where the cost is unknown (a taxed line
        // without a price).
        std::vector<std::optional<Wide>> costs;
        // Each line's share of the receipt's value, exact to money's four
        // places: what its amount shows but for the amount decimals.
        std::vector<Money> landed;
        double spread = 0;    // what a unit of the goods' net amounts lands at
        double taxShare = 0;  // what the tax adds to a unit of the taxed goods' net amounts
    };

    static Result of(const std::vector<ReceiptLine> &lines, const Charges &charges);

    // A quantity or price as a count of 10^-5, from the decimal the double
    // stands for, rounded half away from zero past the fifth place.
    static Wide fivePlaceUnits(double value);
};

}  // namespace tiz::core
