#include "mail/smtp/eventwait.h"
#include "support/manualclock.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using tiz::mail::EventWait;

TEST(EventWait, EventsRunWhileWaitingUntilDone)
{
    bool done = false;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3)
            done = true;
    });
    ticker.start(5);
    EXPECT_TRUE(EventWait::until([&] { return done; }, [] { return false; }));
    EXPECT_EQ(ticks, 3);
}

TEST(EventWait, GivesUpWhenTheClockSaysSo)
{
    tiz::test::ManualClock clock;
    QTimer::singleShot(20, [&] { clock.advanceMs(40001); });
    EXPECT_FALSE(EventWait::until([] { return false; }, [&] { return clock.monotonicMs() > 40000; }));
}

TEST(EventWait, NestsInsideAnotherEventLoop)
{
    QEventLoop outer;
    bool innerDone = false;
    bool innerResult = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(10, [&] { innerDone = true; });
        innerResult = EventWait::until([&] { return innerDone; }, [] { return false; });
        outer.quit();
    });
    outer.exec();
    EXPECT_TRUE(innerResult);
}
