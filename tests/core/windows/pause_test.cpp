/*
 * Pause is run on a manual clock: it moves the monotonic clock on by the given seconds, not at all
 * for zero or negative seconds, and ends even across midnight.
 */
#include "core/windows/dialogs/pause.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

TEST(Pause, WaitsTheGivenSecondsOnTheMonotonicClock)
{
    tiz::test::ManualClock clock;
    Module1::Pause(2);
    EXPECT_EQ(clock.monotonicMs(), 2000);
    Module1::Pause(0);
    Module1::Pause(-3);
    EXPECT_EQ(clock.monotonicMs(), 2000);
}

TEST(Pause, EndsAcrossMidnight)
{
    tiz::test::ManualClock clock(QDateTime(QDate(2026, 1, 15), QTime(23, 59, 59, 500)));
    Module1::Pause(1);
    EXPECT_EQ(clock.monotonicMs(), 1000);
    EXPECT_EQ(clock.now().date(), QDate(2026, 1, 16));
}
