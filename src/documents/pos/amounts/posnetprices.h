#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tiz::documents {

struct PosTotalsLine;

// A sale priced with its tax included, as a peer that adds the tax on top
// of its lines' rates (QuickBooks) holds it: the taxed lines at rates net of
// the tax, the tax the tax item takes on them, and a total that never passes
// what the prices make. The taxed lines' net sum is computed directly
// (PosNetSum); it is shared over the taxed lines, each with the percent
// lines right under it, in proportion to their amounts as priced, the
// remainder spread one unit at a time over the largest remainders; each
// taxed line then takes the rate of five places nearest its price net of
// the tax that gives its share (PosNetRate), and each percent line its
// percent of the line above, as QuickBooks computes it.
struct PosNetPrices
{
    std::vector<double> prices;      // per line; an untaxed line keeps its own
    std::vector<double> extensions;  // per line, as stored
    double pricesTotal = 0;          // what the prices make

    // nullopt where the sale is kept as priced: nothing taxed, an untaxed
    // percent line under a taxed line (netting that line would change an
    // untaxed amount), or a discount of everything. `gross`: each line's
    // amount at its own price; `header`: the sale's header with the tax
    // computed (calcTax).
    // The first untaxed percent line right under a taxed line (or under
    // the percent lines that follow one): such a sale cannot be netted, and
    // kept as priced it would bill nowhere the tax its prices hold.
    static std::optional<std::size_t> untaxedPercentUnderTaxed(const std::vector<PosTotalsLine> &lines);

    static std::optional<PosNetPrices> of(const std::vector<PosTotalsLine> &lines, const std::vector<core::Money> &gross,
                                          const totals::TotalsHeaderInput &header);
};

}  // namespace tiz::documents
