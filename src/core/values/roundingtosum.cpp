/*
 * Splits a target sum over amounts rounded to fewer decimals. Each amount is first rounded down to
 * a whole step, then one step at a time goes to the amounts with the largest remainders, ties kept
 * in list order. The result is nullopt when the sum cannot be reached that way.
 */
#include "core/values/roundingtosum.h"

#include <algorithm>
#include <numeric>

namespace tiz::core {

std::optional<std::vector<Money>> RoundingToSum::of(const std::vector<Money> &amounts, Money sum, int decimals)
{
    std::int64_t unit = 1;
    // One step in Money units is 10 raised to (kDecimals minus the clamped decimals). It is 1 when
    // decimals is kDecimals or more, so nothing is rounded.
    for (int place = std::clamp(decimals, 0, Money::kDecimals); place < Money::kDecimals; ++place)
        unit *= 10;
    std::vector<Money> rounded;
    std::vector<std::int64_t> remainders;
    rounded.reserve(amounts.size());
    remainders.reserve(amounts.size());
    std::int64_t takenDown = 0;
    for (const Money amount : amounts) {
        // Down towards minus infinity: a remainder is never negative.
        std::int64_t remainder = amount.units() % unit;
        if (remainder < 0)
            remainder += unit;
        rounded.push_back(Money::fromUnits(amount.units() - remainder));
        remainders.push_back(remainder);
        takenDown += amount.units() - remainder;
    }
    // Worked case with unit 10: amounts of 33, 33 and 34 units round down to 30 each with
    // remainders 3, 3 and 4. A sum of 100 lacks 10, which is one step, and that step goes to the
    // third amount.
    const std::int64_t lacking = sum.units() - takenDown;
    // A sum below the rounded-down total, or one off the step grid, has no answer.
    if (lacking < 0 || lacking % unit != 0)
        return std::nullopt;
    std::int64_t units = lacking / unit;
    std::vector<std::size_t> order(amounts.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&remainders](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    // Each amount gets at most one extra step. Reaching a zero remainder, or running out of
    // amounts with steps still left, means no answer.
    for (std::size_t at : order) {
        if (units == 0)
            break;
        if (remainders[at] == 0)
            return std::nullopt;
        rounded[at] += Money::fromUnits(unit);
        --units;
    }
    if (units != 0)
        return std::nullopt;
    return rounded;
}

}  // namespace tiz::core
