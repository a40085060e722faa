/*
 * Makes money amounts at coarser places add up to a given sum, in two ways, each answering nullopt
 * rather than a list that misses it. `of` floors each amount to the unit and hands the shortfall
 * out one unit at a time to the largest remainders. `moved` starts from amounts already rounded
 * and shifts whole units into or out of the nonzero ones, favouring those that rounding pushed
 * furthest the other way.
 */
#include "core/values/decimals/roundingtosum.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace tiz::core {

namespace {

    // Gives one step at `decimals` places in money units: 2 places is 100, 0 places is 10000, and
    // 4 places is 1.
    std::int64_t unitOf(int decimals)
    {
        std::int64_t unit = 1;
        for (int place = std::clamp(decimals, 0, Money::kDecimals); place < Money::kDecimals; ++place)
            unit *= 10;
        return unit;
    }

}  // namespace

std::optional<std::vector<Money>> RoundingToSum::of(const std::vector<Money> &amounts, Money sum, int decimals)
{
    const std::int64_t unit = unitOf(decimals);
    std::vector<Money> rounded;
    std::vector<std::int64_t> remainders;
    rounded.reserve(amounts.size());
    remainders.reserve(amounts.size());
    std::int64_t takenDown = 0;
    for (const Money amount : amounts) {
        // Down towards minus infinity: a remainder is never negative.
        std::int64_t remainder = amount.units() % unit;
        // C++ % keeps the dividend's sign, so -12345 % 100 is -45; adding the unit gives 55 and
        // the floor -12400.
        if (remainder < 0)
            remainder += unit;
        rounded.push_back(Money::fromUnits(amount.units() - remainder));
        remainders.push_back(remainder);
        takenDown += amount.units() - remainder;
    }
    const std::int64_t lacking = sum.units() - takenDown;
    // The sum must be at least the floored total and differ from it by whole units; otherwise no
    // rounding of these amounts can reach it.
    if (lacking < 0 || lacking % unit != 0)
        return std::nullopt;
    std::int64_t units = lacking / unit;
    std::vector<std::size_t> order(amounts.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // For example, 1.234 and 2.345 at 2 places floor to 1.23 and 2.34 with remainders 40 and 50. A
    // sum of 3.58 lacks one unit, which goes to the second amount, making it 2.35.
    std::stable_sort(order.begin(), order.end(),
                     [&remainders](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
    for (std::size_t at : order) {
        if (units == 0)
            break;
        // An amount with no remainder is already exact, and giving it a unit would push it a whole
        // step past itself, so the sum counts as unreachable.
        if (remainders[at] == 0)
            return std::nullopt;
        rounded[at] += Money::fromUnits(unit);
        --units;
    }
    // Each amount takes at most one unit, so a shortfall larger than the number of amounts with a
    // remainder fails.
    if (units != 0)
        return std::nullopt;
    return rounded;
}

std::optional<std::vector<Money>> RoundingToSum::moved(const std::vector<Money> &rounded,
                                                       const std::vector<Money> &original, Money sum, int decimals)
{
    const std::int64_t unit = unitOf(decimals);
    std::int64_t missing = sum.units();
    for (const Money amount : rounded)
        missing -= amount.units();
    // `missing` is what the rounded amounts lack of the sum, negative when they exceed it, and it
    // must be whole units.
    if (missing % unit != 0)
        return std::nullopt;
    const std::int64_t step = missing < 0 ? -unit : unit;
    // The step carries the sign, so `units` is a positive count. When nothing is missing, the loop
    // below changes nothing and returns a copy.
    std::int64_t units = missing / step;
    // Taking a unit: the amounts rounded down most first; giving one: those
    // rounded up most.
    const auto movedAway = [&](std::size_t at) {
        const std::int64_t change = original[at].units() - rounded[at].units();
        // When adding, amounts rounded down the most come first; when subtracting, those rounded
        // up the most. For example, rounded 1.00 and 2.00 from 1.004 and 1.996 with a sum of 3.01
        // score 40 and -40, so the first becomes 1.01.
        return step > 0 ? change : -change;
    };
    const auto size = [&](std::size_t at) { return std::abs(rounded[at].units()); };
    std::vector<std::size_t> order;
    // Amounts rounded to zero are never changed, so a sum needing more units than there are
    // nonzero amounts fails.
    for (std::size_t at = 0; at < rounded.size(); ++at)
        if (rounded[at].units() != 0)
            order.push_back(at);
    if (std::int64_t(order.size()) < units)
        return std::nullopt;
    // Reversing before the stable sort makes later amounts win ties when units are taken away.
    if (step < 0)
        std::reverse(order.begin(), order.end());
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Ties in how far rounding moved an amount go to the larger amount by magnitude.
        return movedAway(a) != movedAway(b) ? movedAway(a) > movedAway(b) : size(a) > size(b);
    });
    std::vector<Money> result = rounded;
    for (std::size_t at : order) {
        if (units == 0)
            break;
        // Each amount moves by at most one step.
        result[at] += Money::fromUnits(step);
        --units;
    }
    return result;
}

}  // namespace tiz::core
