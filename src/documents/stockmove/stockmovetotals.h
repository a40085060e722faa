#pragma once

#include "documents/totals/totalsinput.h"

namespace tiz {
class Value;
}

namespace tiz::documents {

// The totals of work orders and transfers: the sales recalculation, but the
// second tax follows the order's own columns (the editor has no switches
// for it) and nothing is ever paid on them, so the balance is the total.
namespace StockMoveTotals {

    // `boxes` as the sales totals read the header boxes, with the second
    // tax's switches taken from the order's CalcTax2 and TaxShipping2 (Null
    // counts as off).
    totals::TotalsHeaderInput input(totals::TotalsHeaderInput boxes, const tiz::Value &calcTax2,
                                    const tiz::Value &taxShipping2);

}  // namespace StockMoveTotals

}  // namespace tiz::documents
