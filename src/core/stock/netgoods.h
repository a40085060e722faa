#pragma once

#include "core/stock/exactfraction.h"
#include "core/stock/receiptrecalc.h"

#include <vector>

namespace tiz::core {

// What each goods line of a receipt comes to after its own discount lines,
// as the vendor bills it: a discount line's amount is shared by the goods
// it discounts (DiscountedGoods) in proportion to their amounts. The
// header's discount, the shipping and the tax are shared afterwards, on
// these net amounts. A line its discounts would take below 0 nets 0: what
// they take past its amount comes off the whole receipt, as the header's
// discount does, so that no goods bought for more than 0 cost less than 0.
class NetGoods
{
public:
    using Wide = widedecimal::Wide;

    struct Result
    {
        // Each line's net amount over its amount (1 where no discount line
        // falls on it; 0 on a line its discounts took to 0 or below).
        std::vector<ExactFraction> factor;
        ExactFraction net;       // the goods' net amounts together
        ExactFraction onAll;     // what comes off the whole receipt: discounts of no goods, and past a line's amount
        Wide discounts = 0;      // every discount line's amount
    };

    // `goods` marks the lines that carry a share; `amounts` holds each
    // goods line's amount and each discount line's, in one unit.
    static Result of(const std::vector<ReceiptLine> &lines, const std::vector<bool> &goods,
                     const std::vector<Wide> &amounts);

    // `amount` x `factor`: a line's net amount.
    static ExactFraction netOf(Wide amount, const ExactFraction &factor) { return ExactFraction(amount) * factor; }
};

}  // namespace tiz::core
