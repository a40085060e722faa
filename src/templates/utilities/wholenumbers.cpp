/*
 * Implements the declared rounding, truncation, and rounded division and remainder, each giving a
 * 64-bit whole number.
 */
#include "templates/utilities/wholenumbers.h"

#include <cmath>

namespace tiz::templates {

std::int64_t cLng(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value));  // default mode: halves to even
}

std::int64_t fix(double value)
{
    return static_cast<std::int64_t>(std::trunc(value));
}

std::int64_t intDiv(double dividend, double divisor)
{
    const std::int64_t d = cLng(divisor);
    // The / operator truncates towards zero, so intDiv(7.4, -2.6) becomes 7 / -3 = -2.
    return d == 0 ? 0 : cLng(dividend) / d;
}

std::int64_t mod(double dividend, double divisor)
{
    const std::int64_t d = cLng(divisor);
    return d == 0 ? 0 : cLng(dividend) % d;
}

}  // namespace tiz::templates
