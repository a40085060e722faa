#pragma once

namespace tiz::documents::totals {

// `amount` rounded to `decimals` places, half away from zero, on its exact
// binary value: the number an amount box shows for it.
double roundAmount(double amount, int decimals);

}  // namespace tiz::documents::totals
