/*
 * Checks modFunctions::UniqueNomer under a ManualClock: its fixed 15-character shape, and that it
 * does not repeat when many calls fall in one second or when the clock is set back.
 */
#include "core/values/uniquenomer.h"

#include "support/manualclock.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

TEST(UniqueNomer, HasTheLetterADigitTheStampAndTheBar)
{
    tiz::test::ManualClock clock(QDateTime(QDate(2005, 5, 3), QTime(14, 5, 9)));
    const QString nomer = modFunctions::UniqueNomer();
    EXPECT_EQ(nomer.size(), 15);
    // The value is 'm', one digit from 0 to 6, then the clock's two-digit year, month, day, hour,
    // minute and second, then a closing bar.
    EXPECT_TRUE(QRegularExpression("^m[0-6]050503140509\\|$").match(nomer).hasMatch()) << nomer.toStdString();
}

TEST(UniqueNomer, NeverRepeatsWithinOneSecondOrWhenTheClockGoesBack)
{
    tiz::test::ManualClock clock(QDateTime(QDate(2006, 7, 1), QTime(9, 0, 0)));
    QSet<QString> seen;
    // All thirty calls see the same frozen second, so the distinct values come from something
    // other than the time stamp.
    for (int i = 0; i < 30; ++i) {
        const QString nomer = modFunctions::UniqueNomer();
        EXPECT_EQ(nomer.size(), 15);
        EXPECT_FALSE(seen.contains(nomer)) << nomer.toStdString();
        seen.insert(nomer);
    }
    // The clock moves back one day, which must not give back any value already issued.
    clock.setNow(QDateTime(QDate(2006, 6, 30), QTime(9, 0, 0)));
    EXPECT_FALSE(seen.contains(modFunctions::UniqueNomer()));
}
