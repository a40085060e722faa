#include "documents/pos/amounts/posnetrate.h"

#include "core/values/decimals/widedecimal.h"

#include <algorithm>

namespace tiz::documents {

using core::DecimalNumber;
using core::Money;
using core::widedecimal::divideRounded;
using core::widedecimal::powerOfTen;
using core::widedecimal::Wide;

namespace {

    constexpr int kRatePlaces = 5;

    // `value` as a count of 10^-places, rounded half away from zero.
    Wide countOf(const DecimalNumber &value, int places)
    {
        return core::widedecimal::roundedToPlaces(value.mantissa(), value.scale(), places);
    }

    // The smallest integer not below numerator / denominator (denominator > 0).
    Wide ceilingOf(Wide numerator, Wide denominator)
    {
        const Wide quotient = numerator / denominator;
        return numerator % denominator > 0 ? quotient + 1 : quotient;
    }

}  // namespace

DecimalNumber PosNetRate::netOf(const DecimalNumber &price, Money ratePercent)
{
    const Wide hundred = Wide(100) * Money::kUnitsPerWhole;
    const Wide gross = countOf(price, kRatePlaces);
    return DecimalNumber(std::int64_t(divideRounded(gross * hundred, hundred + ratePercent.units())), kRatePlaces);
}

PosNetRate PosNetRate::of(const DecimalNumber &quantity, Money wanted, const DecimalNumber &netPrice, int decimals)
{
    // Rounding half away from zero is symmetric: a line of a negative
    // quantity or amount takes the rate its mirror takes, mirrored.
    Wide count = quantity.mantissa();
    Wide target = wanted.units();
    Wide preferred = countOf(netPrice, kRatePlaces);
    if (count < 0) {
        count = -count;
        target = -target;
    }
    const bool negative = target < 0;
    if (negative) {
        target = -target;
        preferred = -preferred;
    }
    PosNetRate result;
    if (count == 0) {
        result.rate = netPrice;
        return result;
    }
    // quantity x rate is count x r x 10^-(scale + 1) money units (r the
    // rate in 10^-5); it rounds to the amount where it lies in
    // [amount - half a unit, amount + half a unit). Counted in halves to stay whole.
    const Wide unit = powerOfTen(Money::kDecimals - std::clamp(decimals, 0, Money::kDecimals));
    const Wide places = powerOfTen(quantity.scale() + kRatePlaces - Money::kDecimals);
    const Wide low = ceilingOf((2 * target - unit) * places, 2 * count);
    const Wide high = ceilingOf((2 * target + unit) * places, 2 * count) - 1;
    const Wide rate = low <= high ? std::clamp(preferred, low, high) : high;
    result.rate = DecimalNumber(std::int64_t(negative ? -rate : rate), kRatePlaces);
    result.amount = Money::product(quantity, result.rate, decimals);
    return result;
}

}  // namespace tiz::documents
