#pragma once

#include "core/values/decimals/money.h"

#include <vector>

namespace tiz::core {

// Amounts at a number of places that add up to a given total: each is its
// exact amount cut down to those places, and the smallest units the cuts
// leave over go one at a time to the amounts that lost the most (earlier
// ones first among equals), so no single amount takes every other one's
// rounding.
class MoneySpread
{
public:
    // `exact` the amounts as computed (money's own four places); `total`
    // what they must add up to, taken at `decimals` places (0 to 4).
    static std::vector<Money> spread(const std::vector<Money> &exact, Money total, int decimals);
};

}  // namespace tiz::core
