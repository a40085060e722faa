/*
 * Gives the least stored balance that still shows as owed at a given number of places: one unit at
 * full precision, else half of the last shown place.
 */
#include "core/balances/owedbalance.h"

#include "core/values/decimals/money.h"

#include <algorithm>

namespace tiz::core {

double leastOwedBalance(int amountDecimals)
{
    const int places = std::clamp(amountDecimals, 0, Money::kDecimals);
    if (places == Money::kDecimals)
        return Money::fromUnits(1).toDouble();
    std::int64_t half = Money::kUnitsPerWhole / 2;
    for (int place = 0; place < places; ++place)
        half /= 10;
    return Money::fromUnits(half).toDouble();
}

}  // namespace tiz::core
