#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

namespace tiz::documents::totals {

// The decimals every amount of the document is rounded to.
int amountDecimalsOf(const TotalsHeaderInput &input);

// The header's discount, subtotal, taxes, total and balance due from the
// document's line sum and its taxable part.
HeaderTotals computeHeaderTotals(core::Money lineSum, core::Money taxableSum, const TotalsHeaderInput &input);

}  // namespace tiz::documents::totals
