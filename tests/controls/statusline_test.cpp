/*
 * These tests check that StatusLine's Stext reads back unchanged and that Ftext toggles Label1's
 * bold. Label2 shows the date from a ManualClock in MM/dd/yy form, and Picture1 and Picture2 share
 * the width without going negative.
 */
#include "controls/statusline.h"

#include "support/manualclock.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

TEST(StatusLine, StextReadsBackExactlyWhatWasWritten)
{
    StatusLine line;
    for (const QString &text : {QString("Customers"), QString("  two  blanks "), QString()}) {
        line.setStext(text);
        EXPECT_EQ(line.Stext(), text);
    }
    line.setFtext(true);
    EXPECT_TRUE(line.Label1->font().bold());
    line.setFtext(false);
    EXPECT_FALSE(line.Label1->font().bold());
}

TEST(StatusLine, TheDateFollowsTheClockPastMidnight)
{
    tiz::test::ManualClock clock(QDateTime(QDate(2005, 12, 31), QTime(23, 59, 30)));
    StatusLine line;
    line.resize(400, 24);
    EXPECT_EQ(line.Label2->text(), "12/31/05");
    clock.setNow(QDateTime(QDate(2006, 1, 1), QTime(0, 0, 30)));
    // The clock is moved past midnight and refreshDate is called directly, so the test need not
    // wait for the timer.
    line.refreshDate();  // what the minute timer does
    EXPECT_EQ(line.Label2->text(), "01/01/06");
}

TEST(StatusLine, FieldsShareTheWidthAndNeverGetNegativeSizes)
{
    StatusLine line;
    line.resize(400, 24);
    line.show();
    EXPECT_EQ(line.Picture1->width(), 300);
    EXPECT_EQ(line.Picture2->x(), 304);
    // At width 400 Picture1 takes 300 and Picture2 starts 4 pixels later, leaving 24 at the right:
    // 400 - 304 - 24 = 72.
    EXPECT_EQ(line.Picture2->width(), 400 - 304 - 24);
    line.setMinimumHeight(0);
    // Dropping the minimum height and shrinking to 20×2 checks that the layout clamps every size
    // at zero.
    line.resize(20, 2);
    QApplication::processEvents();
    EXPECT_GE(line.Picture1->height(), 0);
    EXPECT_GE(line.Picture2->width(), 0);
    EXPECT_GE(line.Label2->height(), 0);
}
