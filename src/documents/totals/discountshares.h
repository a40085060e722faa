#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

namespace tiz::documents::totals {

// A header discount as lines of a discount item bill it: the share it took
// off the taxed lines, exactly as the totals rounded it (a taxed line), and
// the rest (an untaxed line). With those two lines in its place the document
// keeps its tax and its total to the cent.
struct DiscountShares
{
    core::Money taxed;
    core::Money untaxed;

    static DiscountShares of(const HeaderTotals &figures);
};

}  // namespace tiz::documents::totals
