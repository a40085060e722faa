#pragma once

#include <cstdint>

// The whole-number arithmetic that template positions are computed with.
namespace tiz::templates {

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2,
// 3.5 -> 4, -2.5 -> -2).
std::int64_t cLng(double value);
// The whole part: the fraction dropped towards zero (-2.7 -> -2).
std::int64_t fix(double value);
// Whole-number division: both operands rounded by cLng first, the quotient's
// fraction dropped towards zero. A divisor that rounds to 0 gives 0 (callers
// guard against it; no caller divides by an empty size).
std::int64_t intDiv(double dividend, double divisor);
// The remainder of intDiv; it takes the dividend's sign.
std::int64_t mod(double dividend, double divisor);

}  // namespace tiz::templates
