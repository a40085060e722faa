#pragma once

#include "core/values/decimals/money.h"

#include <optional>
#include <vector>

namespace tiz::core {

// Rounds a set of amounts to a number of places so that they add up to a
// sum given at those places: each amount is taken down to the place, and
// the units the sum still lacks go one smallest unit at a time to the
// amounts with the largest remainders (of equal ones, the first). No unit
// goes to an amount already at the places.
class RoundingToSum
{
public:
    // nullopt when no such rounding reaches `sum` (it lies below the amounts
    // taken down, or above what their remainders can give).
    static std::optional<std::vector<Money>> of(const std::vector<Money> &amounts, Money sum, int decimals);

    // Amounts already rounded to the places one by one (`rounded`, from
    // `original`) that miss `sum` by no more than a unit each: the units
    // go one at a time, or are taken one at a time, first from the amounts
    // their rounding moved most the other way, then from the largest (of
    // equal ones, the first takes a unit and the last gives one). An amount
    // of nothing neither takes nor gives. nullopt when the units missing
    // are more than the amounts that can move.
    static std::optional<std::vector<Money>> moved(const std::vector<Money> &rounded,
                                                   const std::vector<Money> &original, Money sum, int decimals);
};

}  // namespace tiz::core
