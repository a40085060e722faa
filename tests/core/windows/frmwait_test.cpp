#include "core/windows/frmwait.h"
#include "core/windows/frmwait2.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(frmWait, WithAPeriodFillsOneStepASecondThenClosesItself)
{
    frmWait wait;
    wait.period = 60;
    wait.show();
    EXPECT_EQ(wait.windowTitle(), "Wait");
    EXPECT_TRUE(wait.isTicking());
    EXPECT_EQ(wait.Shape1->value(), 0);
    for (int second = 1; second < 60; ++second)
        wait.tick();
    EXPECT_TRUE(wait.isVisible());
    EXPECT_EQ(wait.Shape1->value(), 59);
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
    EXPECT_EQ(wait.ProgressBar1->maximum(), 0);
    wait.close();
}
