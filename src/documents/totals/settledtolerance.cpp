#include "documents/totals/settledtolerance.h"

#include <algorithm>

namespace tiz::documents::totals {

core::Money settledTolerance(core::Money stored, int decimals)
{
    using core::Money;
    std::int64_t unit = 1;
    for (int place = std::clamp(decimals, 0, Money::kDecimals); place < Money::kDecimals; ++place)
        unit *= 10;
    if (stored.units() == 0)
        return Money::fromUnits(unit);
    // The coarsest places that hold the amount exactly, down to whole units.
    std::int64_t coarser = unit;
    while (coarser < Money::fromDouble(1).units() && stored.units() % (coarser * 10) == 0)
        coarser *= 10;
    return Money::fromUnits(coarser);
}

}  // namespace tiz::documents::totals
