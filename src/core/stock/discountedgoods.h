#pragma once

#include "core/stock/receiptrecalc.h"

#include <optional>
#include <vector>

namespace tiz::core {

// The goods a receipt's discount lines take their amounts off: a line's
// cost carries the discount lines of its goods as it carries the header's
// discount, so that each discount lands on what it discounts.
class DiscountedGoods
{
public:
    // A line that is neither computed (subtotal, closing) nor a discount.
    static bool isGoods(const ReceiptLine &line) { return !line.isComputed() && !line.isDiscountLine(); }

    // For each line: empty unless it is a discount line; for one, the goods
    // lines it discounts, or nullopt for all goods of the receipt. A
    // discount under a subtotal or closing line discounts the goods that
    // line sums; a per cent under a goods line that line; a discount under
    // another discount the same goods as it; a fixed amount under a goods
    // line the goods since the last subtotal line, or all goods of the
    // receipt when no subtotal line stands above it.
    using Goods = std::optional<std::vector<size_t>>;
    static std::vector<Goods> of(const std::vector<ReceiptLine> &lines);
};

}  // namespace tiz::core
