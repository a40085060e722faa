#pragma once

#include "core/values/money.h"
#include "documents/totals/totalsinput.h"

#include <optional>
#include <vector>

namespace tiz::documents {

struct PosTotalsLine;

// A sale priced with its tax included, as a peer that adds the tax on top
// of its lines' rates (QuickBooks) can hold it: the taxed lines at prices
// net of the tax, the tax the tax item takes on them, and the total the
// prices made. The net sum of the taxed lines is the greatest whose total
// does not pass what the prices make (where no net sum makes it to the cent,
// a cent less); it is shared over the taxed lines in proportion to their
// amounts, each share rounded and the remainder spread one cent at a time
// over the shares with the largest remainders; each line's net price is its
// share over its quantity at the stored places, so that quantity times price
// gives the share again (the share follows the price where no price of the
// places does).
struct PosNetPrices
{
    std::vector<double> prices;      // per line; an untaxed line keeps its own
    std::vector<double> extensions;  // per line, as stored

    // nullopt where the sale is kept as priced: nothing taxed, or a percent
    // line (its amount follows the line above it). `gross`: each line's
    // amount at its own price; `header`: the sale's header with the tax
    // computed (calcTax).
    static std::optional<PosNetPrices> of(const std::vector<PosTotalsLine> &lines, const std::vector<core::Money> &gross,
                                          const totals::TotalsHeaderInput &header);
};

}  // namespace tiz::documents
