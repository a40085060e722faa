#pragma once

#include "core/values/money.h"

namespace tiz::documents::totals {

// How far a stored amount may lie from what the rule gives and still be
// what a settling left (a remainder spread a unit at a time): one unit of
// the amount decimals, or, for an amount held at fewer places (settled when
// the company took fewer; the places raised since), one unit of those. An
// amount of nothing was never computed: a unit of the amount decimals.
core::Money settledTolerance(core::Money stored, int decimals);

}  // namespace tiz::documents::totals
