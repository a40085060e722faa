#include "documents/totals/amountrounding.h"

#include <gtest/gtest.h>

using tiz::documents::totals::roundAmount;

namespace {

TEST(AmountRounding, HalfAwayFromZeroOnTheExactValue)
{
    struct Case
    {
        double amount;
        int decimals;
        double shown;
    };
    const Case cases[] = {
        { 0.125, 2, 0.13 },     // an exact tie goes away from zero, not to even
        { -0.125, 2, -0.13 },
        { 2.5, 0, 3 },
        { -2.5, 0, -3 },
        { 1.005, 2, 1.0 },      // stored just below the half
        { 2.675, 2, 2.67 },
        { 99.996, 2, 100.0 },   // carries into a new digit
        { -9.9999, 3, -10.0 },
        { 1234.5678, 3, 1234.568 },
        { 0.004, 2, 0.0 },
        { 27.18, 2, 27.18 },
    };
    for (const Case &c : cases)
        EXPECT_EQ(roundAmount(c.amount, c.decimals), c.shown) << c.amount << " to " << c.decimals;
}

}  // namespace
