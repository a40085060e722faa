#include "core/values/decimals/moneyspread.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace tiz::core {

std::vector<Money> MoneySpread::spread(const std::vector<Money> &exact, Money total, int decimals)
{
    const int places = std::clamp(decimals, 0, Money::kDecimals);
    std::int64_t unit = 1;
    for (int i = places; i < Money::kDecimals; ++i)
        unit *= 10;
    std::vector<Money> amounts;
    amounts.reserve(exact.size());
    // What each amount lost when cut down to the unit, in [0, unit).
    std::vector<std::int64_t> lost;
    lost.reserve(exact.size());
    std::int64_t left = total.rounded(places).units();
    for (const Money &amount : exact) {
        const std::int64_t units = amount.units();
        std::int64_t cut = units / unit * unit;
        if (cut > units)
            cut -= unit;
        amounts.push_back(Money::fromUnits(cut));
        lost.push_back(units - cut);
        left -= cut;
    }
    if (amounts.empty())
        return amounts;
    // The largest losses first; among equals the earlier amount.
    std::vector<size_t> order(amounts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&lost](size_t a, size_t b) { return lost[a] > lost[b]; });
    // The units left over are fewer than the amounts, but for an exact sum
    // far from the total: then every amount takes its even part of them
    // first.
    const std::int64_t count = std::int64_t(amounts.size());
    const std::int64_t units = left / unit;
    const std::int64_t each = units / count;
    for (Money &amount : amounts)
        amount += Money::fromUnits(each * unit);
    const std::int64_t rest = units - each * count;
    for (std::int64_t i = 0; i < (rest < 0 ? -rest : rest); ++i) {
        // A unit too many is taken from the amounts that lost the least.
        const size_t index = rest > 0 ? order[size_t(i)] : order[size_t(count - 1 - i)];
        amounts[index] += Money::fromUnits(rest > 0 ? unit : -unit);
    }
    return amounts;
}

}  // namespace tiz::core
