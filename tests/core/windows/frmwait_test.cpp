/*
 * Tests two wait notices. frmWait, given a period in seconds, advances its Shape1 bar once per
 * tick and accepts itself when the period runs out; without a period it waits for its caller.
 * frmWait2 shows a busy bar while connecting to QuickBooks and records whether the user cancelled.
 */
#include "core/windows/dialogs/frmwait.h"
#include "core/windows/dialogs/frmwait2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(frmWait, WithAPeriodFillsOneStepASecondThenClosesItself)
{
    frmWait wait;
    // Set before show(), which starts ticking only when a period is given.
    wait.period = 60;
    wait.show();
    EXPECT_EQ(wait.windowTitle(), "Wait");
    EXPECT_TRUE(wait.isTicking());
    EXPECT_EQ(wait.Shape1->value(), 0);
    // tick() is called directly instead of waiting on a timer. 59 ticks fill 59 steps and the
    // notice stays open.
    for (int second = 1; second < 60; ++second)
        wait.tick();
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.Shape1->value(), 59);
    // The 60th tick reaches the period: the notice closes, stops ticking, resets the bar to 0 and
    // accepts.
    wait.tick();
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(wait.isTicking());
    EXPECT_EQ(wait.Shape1->value(), 0);
    EXPECT_EQ(wait.result(), QDialog::Accepted);
}

TEST(frmWait, WithoutAPeriodStaysUntilItsCallerClosesIt)
{
    frmWait wait;
    wait.Shape1->hide();
    wait.show();
    EXPECT_FALSE(wait.isTicking());
    // Without a period, ticks neither close the notice nor change it.
    for (int i = 0; i < 100; ++i)
        wait.tick();
    EXPECT_TRUE(wait.isVisible());
    wait.close();
    EXPECT_FALSE(wait.isVisible());
}

TEST(frmWait2, SaysItIsConnectingToQuickBooksWithABusyBar)
{
    frmWait2 wait;
    wait.show();
    EXPECT_EQ(wait.windowTitle(), "Wait");
    EXPECT_EQ(wait.Label1->text(), "Connecting to QuickBooks");
    // A maximum of 0 makes QProgressBar show a busy indicator instead of a fraction.
    EXPECT_EQ(wait.ProgressBar1->maximum(), 0);
    EXPECT_FALSE(wait.cancelled());
    wait.close();
}

// Its Cancel button and Escape both cancel the wait, and close the notice.
TEST(frmWait2, CancelAndEscapeCancelTheWait)
{
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        frmWait2 wait;
        wait.show();
        // Looked up by object name, so renaming the button breaks this test.
        auto *cancel = wait.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), "&Cancel");
        if (escape) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent delivers the key at once, so the checks below see its effect without
            // running an event loop.
            QApplication::sendEvent(&wait, &press);
        } else {
            cancel->click();
        }
        EXPECT_TRUE(wait.cancelled());
        EXPECT_FALSE(wait.isVisible());
    }
}
