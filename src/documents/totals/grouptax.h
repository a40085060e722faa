#pragma once

#include "documents/totals/totalsinput.h"

namespace tiz::documents::totals {

// The first tax of a document on its taxable base: none for an exempt
// customer; a tax group's as the sum of its components' taxes, each rounded
// to componentDecimals; else the one rate's (or the typed tax when it is not
// computed). *computed tells whether the tax was computed.
double firstTaxOf(const TotalsHeaderInput &input, double base, int componentDecimals, bool *computed);

}  // namespace tiz::documents::totals
