/*
 * Every Money constructor and operation funnels through fromScaled. fromScaled takes an exact wide
 * value at some scale, rounds it once to the places asked for, widens it back to four places and
 * narrows it to int64 through saturated. Requested places are first clamped to 0..4 by
 * placesWithin. toText rounds the same way before dividing down to the digits it writes.
 */
#include "core/values/decimals/money.h"

#include "core/values/decimals/widedecimal.h"

#include <cstdlib>

namespace tiz::core {

using widedecimal::Wide;

namespace {

    // Out-of-range places are clamped, so 6 acts as 4 and -1 acts as 0.
    int placesWithin(int decimals) { return decimals < 0 ? 0 : (decimals > Money::kDecimals ? Money::kDecimals : decimals); }

    // `value` × 10^-scale rounded once to `decimals` places, as money.
    Money fromScaled(Wide value, int scale, int decimals)
    {
        const int places = placesWithin(decimals);
        // For example, 12.345 (12345 at scale 3) kept to 2 places is 1235; times 10^2 that gives
        // 123500 units, which is 12.3500.
        const Wide kept = widedecimal::roundedToPlaces(value, scale, places);
        return Money::fromUnits(widedecimal::saturated(kept * widedecimal::powerOfTen(Money::kDecimals - places)));
    }

}  // namespace

Money Money::fromInteger(std::int64_t whole)
{
    // The product is formed in Wide, so a large whole number cannot overflow int64 before
    // saturation.
    return Money(widedecimal::saturated(Wide(whole) * kUnitsPerWhole));
}

Money Money::fromDouble(double stored)
{
    return fromDecimal(DecimalNumber::fromDouble(stored));
}

Money Money::fromDecimal(const DecimalNumber &value)
{
    return fromScaled(value.mantissa(), value.scale(), kDecimals);
}

std::optional<Money> Money::fromText(QStringView text)
{
    // Parsing already rounds to four places, so the second rounding in fromDecimal changes
    // nothing.
    const auto value = DecimalNumber::fromText(text, kDecimals);
    if (!value)
        return std::nullopt;
    return fromDecimal(*value);
}

Money Money::product(const DecimalNumber &a, const DecimalNumber &b, int decimals)
{
    // The scales add: 2.5 × 1.25 is 25 × 125 = 3125 at scale 3, which is 3.125 and becomes 3.13 at
    // 2 places.
    return fromScaled(Wide(a.mantissa()) * b.mantissa(), a.scale() + b.scale(), decimals);
}

Money Money::times(const DecimalNumber &factor, int decimals) const
{
    return product(toDecimal(), factor, decimals);
}

Money Money::percent(const DecimalNumber &percent, int decimals) const
{
    // The extra 2 in the scale divides by 100. For example, 10% (mantissa 10, scale 0) of 12.3400
    // (123400 units) is 1234000 at scale 6, which is 1.234 before rounding.
    return fromScaled(Wide(m_units) * percent.mantissa(), kDecimals + percent.scale() + 2, decimals);
}

Money Money::proportion(Money part, Money whole, int decimals) const
{
    if (whole.isZero())
        return {};
    const int places = placesWithin(decimals);
    const Wide step = widedecimal::powerOfTen(kDecimals - places);
    // Multiplying the divisor by the step folds the rounding to `places` into the one division. At
    // 2 places the step is 100, so the quotient counts cents.
    const Wide kept = widedecimal::divideRounded(Wide(m_units) * part.m_units, Wide(whole.m_units) * step);
    return Money(widedecimal::saturated(kept * step));
}

Money Money::rounded(int decimals) const
{
    if (decimals >= kDecimals)
        return *this;
    return fromScaled(m_units, kDecimals, decimals);
}

double Money::toDouble() const
{
    return toDecimal().toDouble();
}

QString Money::toText(int decimals) const
{
    const int places = placesWithin(decimals);
    // Rounding comes first, so the division below is exact. The sign is taken from the rounded
    // units, so a value that rounds to zero is written without one.
    const std::int64_t units = rounded(places).m_units;
    const Wide magnitude = units < 0 ? -Wide(units) : Wide(units);
    const Wide kept = magnitude / widedecimal::powerOfTen(kDecimals - places);
    const QString text = DecimalNumber(std::int64_t(kept), places).toText();
    return units < 0 ? u'-' + text : text;
}

}  // namespace tiz::core
