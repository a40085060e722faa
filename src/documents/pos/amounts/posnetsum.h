#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

namespace tiz::documents {

// The taxed lines' sum net of the tax for a sale priced with its tax
// included, computed directly: the greatest net sum whose total (by the
// header's rule: its discount, the share of it the taxed lines take, each
// tax rounded) does not pass what the prices make; for a return, mirrored,
// the one that gives back no more than the prices do. An exempt customer's
// net sum is the prices' own.
class PosNetSum
{
public:
    // `pricesTotal`: what the prices make with the header's discount;
    // `untaxed`: the untaxed lines' sum, which stays as priced. `unit`: the
    // smallest amount of the header's decimals.
    static core::Money of(core::Money pricesTotal, core::Money untaxed, const totals::TotalsHeaderInput &header,
                          core::Money unit);

    // The taxes' rates added: what a taxed amount grows by (0 for an exempt customer).
    static core::Money ratesOf(const totals::TotalsHeaderInput &header);
};

}  // namespace tiz::documents
