/*
 * Checks that ExactSum keeps a running total of doubles with no rounding drift, and that remove
 * takes a value back out exactly, even an infinity, leaving the finite sum.
 */
#include "documents/totals/exactsum.h"

#include <gtest/gtest.h>
#include <limits>

using tiz::documents::totals::ExactSum;

namespace {

TEST(ExactSum, SumsWithoutDriftAndTakesValuesOutExactly)
{
    ExactSum tenths;
    for (int i = 0; i < 10; ++i)
        tenths.add(0.1);
    EXPECT_EQ(tenths.value(), 1.0);  // ten 0.1 added in doubles give 0.9999999999999999

    ExactSum sum;
    // In plain doubles 1e16 + 1.0 rounds back to 1e16, so getting 1.3 after removing 1e16 shows
    // the 1.0 was kept.
    sum.add(1e16);
    sum.add(1.0);
    sum.add(0.3);
    sum.remove(1e16);
    EXPECT_EQ(sum.value(), 1.3);
    sum.remove(1.0);
    sum.remove(0.3);
    EXPECT_EQ(sum.value(), 0.0);
}

TEST(ExactSum, AnInfinityTakenOutLeavesTheFiniteSum)
{
    ExactSum sum;
    sum.add(2.5);
    sum.add(std::numeric_limits<double>::infinity());
    EXPECT_EQ(sum.value(), std::numeric_limits<double>::infinity());
    sum.remove(std::numeric_limits<double>::infinity());
    EXPECT_EQ(sum.value(), 2.5);
}

}  // namespace
