#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Integer arithmetic wide enough for the exact product of two decimals
// (each mantissa below 10^19) before the one rounding.
namespace tiz::core::widedecimal {

__extension__ typedef __int128 Wide;

// 10^exponent for 0 <= exponent <= 38.
inline Wide powerOfTen(int exponent)
{
    Wide result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

// numerator / denominator rounded half away from zero (denominator != 0).
inline Wide divideRounded(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;
    const Wide twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twice >= denominator)
        return numerator < 0 ? quotient - 1 : quotient + 1;
    return quotient;
}

// The number `value` × 10^-scale rounded once to `decimals` places and given
// as a count of 10^-decimals.
inline Wide roundedToPlaces(Wide value, int scale, int decimals)
{
    if (scale <= decimals)
        return value * powerOfTen(decimals - scale);
    return divideRounded(value, powerOfTen(scale - decimals));
}

// Held within the 64-bit range.
inline std::int64_t saturated(Wide value)
{
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    if (value > Wide(top))
        return top;
    if (value < Wide(bottom))
        return bottom;
    return std::int64_t(value);
}

// `value` × 10^-scale written with a point, every place of `scale` shown:
// "-0.050" for (-50, 3).
inline std::string writtenDecimal(Wide value, int scale)
{
    Wide magnitude = value < 0 ? -value : value;
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (scale > 0) {
        if (int(digits.size()) <= scale)
            digits.insert(0, std::size_t(scale + 1 - int(digits.size())), '0');
        digits.insert(digits.size() - std::size_t(scale), 1, '.');
    }
    if (value < 0)
        digits.insert(digits.begin(), '-');
    return digits;
}

}  // namespace tiz::core::widedecimal
