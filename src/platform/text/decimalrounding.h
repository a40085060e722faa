#pragma once

namespace tiz::text {

// The number as the decimal it was written as (the shortest decimal that
// reads back as the same double), rounded half away from zero to `places`
// decimals and given back as the double nearest that decimal: 1.015 is 1.02
// at two places, though its double lies just below 1.015. Infinities and
// NaN come back unchanged.
double roundedOnDecimalValue(double number, int places);

}  // namespace tiz::text
