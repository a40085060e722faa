#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

namespace tiz::documents::totals {

// The first tax of a document on its taxable base (and the shipping, when
// it is taxed): none for an exempt customer; a tax group's as the sum of its
// components' taxes, each rounded once to `decimals`; else the one rate's,
// rounded once; the typed tax when it is not computed.
core::Money firstTaxOf(const TotalsHeaderInput &input, core::Money base, core::Money shipping, int decimals);

}  // namespace tiz::documents::totals
