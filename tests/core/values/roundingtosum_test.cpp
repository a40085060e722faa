// Amounts rounded one by one and brought to a sum they miss: the units go
// to, or come from, the amounts their rounding moved most the other way,
// then the largest; nothing moves an amount of nothing, and a sum further
// off than a unit an amount is not reached.
#include "core/values/decimals/roundingtosum.h"

#include <gtest/gtest.h>

using tiz::core::Money;
using tiz::core::RoundingToSum;

namespace {

// Turns doubles into Money so the cases can be written as plain numbers.
std::vector<Money> roundedAmounts(std::initializer_list<double> values)
{
    std::vector<Money> result;
    for (double value : values)
        result.push_back(Money::fromDouble(value));
    return result;
}

TEST(RoundingToSumMoved, BringsRoundedAmountsToTheirSum)
{
    const struct
    {
        const char *what;
        std::vector<Money> rounded;
        std::vector<Money> original;
        double sum;
        int decimals;
        // std::nullopt marks a sum that cannot be reached.
        std::optional<std::vector<Money>> moved;
    } cases[] = {
        { "six of 10.00 to 59.99: the last gives", roundedAmounts({ 10, 10, 10, 10, 10, 10 }),
          roundedAmounts({ 10, 10, 10, 10, 10, 10 }), 59.99, 2, roundedAmounts({ 10, 10, 10, 10, 10, 9.99 }) },
        { "six of 10 to 57: the last three give", roundedAmounts({ 10, 10, 10, 10, 10, 10 }),
          roundedAmounts({ 10, 10, 10, 10, 10, 10 }), 57, 0, roundedAmounts({ 10, 10, 10, 9, 9, 9 }) },
        { "to more: the first of the largest takes", roundedAmounts({ 2, 5, 5 }), roundedAmounts({ 2, 5, 5 }), 13, 0,
          roundedAmounts({ 2, 6, 5 }) },
        { "the one rounded down most takes", roundedAmounts({ 1.01, 1.01, 1 }), roundedAmounts({ 1.0149, 1.0149, 1.0048 }), 3.03,
          2, roundedAmounts({ 1.02, 1.01, 1 }) },
        { "the one rounded up most gives", roundedAmounts({ 1.02, 1.02, 1.01 }), roundedAmounts({ 1.015, 1.0151, 1.0051 }), 3.04,
          2, roundedAmounts({ 1.01, 1.02, 1.01 }) },
        { "an amount of nothing never moves", roundedAmounts({ 0, 3 }), roundedAmounts({ 0, 3 }), 2, 0, roundedAmounts({ 0, 2 }) },
        { "a unit up on negative amounts: the first of equals takes it", roundedAmounts({ -4, -4 }),
          roundedAmounts({ -4, -4 }), -7, 0, roundedAmounts({ -3, -4 }) },
        { "already there", roundedAmounts({ 1.5, 2.5 }), roundedAmounts({ 1.46, 2.54 }), 4, 1, roundedAmounts({ 1.5, 2.5 }) },
        { "further off than a unit each", roundedAmounts({ 10, 10 }), roundedAmounts({ 10, 10 }), 17, 0, std::nullopt },
        { "only amounts of nothing to move", roundedAmounts({ 0, 0 }), roundedAmounts({ 0, 0 }), 1, 0, std::nullopt },
        { "a sum past the places", roundedAmounts({ 1, 1 }), roundedAmounts({ 1, 1 }), 1.5, 0, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // In "the one rounded down most takes", 1.0149, 1.0149 and 1.0048 round to a sum of 3.02;
        // the one cent more that 3.03 needs goes to the first 1.0149, which lost 0.0049. For
        // "further off than a unit each", 20 would need to lose 3 but two amounts can give one
        // unit each.
        const std::optional<std::vector<Money>> moved =
            RoundingToSum::moved(c.rounded, c.original, Money::fromDouble(c.sum), c.decimals);
        // Both must agree on whether a result exists before the amounts are compared.
        ASSERT_EQ(moved.has_value(), c.moved.has_value());
        if (moved) {
            EXPECT_EQ(*moved, *c.moved);
        }
    }
}

}  // namespace
