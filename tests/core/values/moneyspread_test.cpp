/*
 * Tests MoneySpread::spread, which takes exact amounts and a total and returns amounts at the
 * given places that add up to that total. Each case builds Money values from text, spreads them,
 * and compares both the written amounts and their sum.
 */
#include "core/values/decimals/moneyspread.h"

#include <gtest/gtest.h>

#include <QStringList>

using tiz::core::Money;
using tiz::core::MoneySpread;

namespace {

// Dereferences the optional from fromText, so only text that parses is passed.
Money spreadMoney(const char *text)
{
    return *Money::fromText(QString::fromLatin1(text));
}

}  // namespace

// The amounts add up to the total; each is its exact amount cut down, and
// the units left go to those that lost the most, the earlier among equals.
TEST(MoneySpread, LeftOverUnitsGoToTheLargestRemainders)
{
    const struct
    {
        const char *name;
        std::vector<const char *> exact;
        const char *total;
        int decimals;
        std::vector<const char *> expected;
    } cases[] = {
        { "even halves", { "0.495", "0.495", "0.495", "0.495" }, "1.98", 2, { "0.50", "0.50", "0.49", "0.49" } },
        { "largest first", { "10.838", "10.838", "10.84" }, "32.52", 2, { "10.84", "10.84", "10.84" } },
        { "one cent short", { "5.001", "4.998" }, "10.00", 2, { "5.00", "5.00" } },
        { "whole units", { "0.6", "0.6", "0.6", "0.6", "0.6" }, "3", 0, { "1", "1", "1", "0", "0" } },
        { "as they are", { "1.25", "2.50" }, "3.75", 2, { "1.25", "2.50" } },
        { "negative lines", { "-0.495", "-0.495", "1.00" }, "0.01", 2, { "-0.49", "-0.50", "1.00" } },
        { "nothing to spread", { "0", "7.5" }, "7.5", 2, { "0.00", "7.50" } },
        { "far from the total", { "1.00", "1.00" }, "2.05", 2, { "1.03", "1.02" } },
        { "over the total", { "1.00", "1.00", "1.00" }, "2.98", 2, { "1.00", "0.99", "0.99" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Money> exact;
        for (const char *amount : c.exact)
            exact.push_back(spreadMoney(amount));
        QStringList got, expected;
        Money sum;
        // In "even halves" each 0.495 is cut to 0.49, which leaves 1.98 - 1.96 = 0.02, so the
        // first two of the equal remainders take one cent each.
        for (const Money &amount : MoneySpread::spread(exact, spreadMoney(c.total), c.decimals)) {
            got << amount.toText(c.decimals);
            sum += amount;
        }
        for (const char *amount : c.expected)
            expected << QString::fromLatin1(amount);
        EXPECT_EQ(got, expected);
        // The sum holds even far from the exact amounts: 1.00 + 1.00 spread to 2.05 leaves five
        // cents, split three to the first and two to the second.
        EXPECT_EQ(sum, spreadMoney(c.total));
    }
}

TEST(MoneySpread, NoAmountsGiveNone)
{
    // No amounts give an empty result.
    EXPECT_TRUE(MoneySpread::spread({}, Money(), 2).empty());
}
