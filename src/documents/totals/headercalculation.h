#pragma once

#include "documents/totals/totalsinput.h"

namespace tiz::documents::totals {

// The header's discount, subtotal, taxes, total and balance due from the
// document's line sum and its taxable part.
HeaderTotals computeHeaderTotals(double lineSum, double taxableSum, const TotalsHeaderInput &input);

}  // namespace tiz::documents::totals
