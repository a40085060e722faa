// The watch on a server's answer: a wait that runs past its limit shuts the
// socket down, a wait that ended does not, and the exchanges of ordinary
// work (armed and disarmed by the thousand) do not wake its helper.

#include "platform/db/statements/answerwatch_p.h"

#include <QElapsedTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using tiz::db::AnswerWatch;
using namespace std::chrono_literals;

namespace {

// Both ends of a local connection, closed at the end.
struct SocketPair
{
    SocketPair() { ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends); }
    ~SocketPair()
    {
        ::close(ends[0]);
        ::close(ends[1]);
    }
    // Whether `ends[0]` was shut down, waiting for it at most `limit`.
    bool shutDownWithin(std::chrono::milliseconds limit) const
    {
        pollfd watched { ends[0], POLLIN, 0 };
        return ::poll(&watched, 1, int(limit.count())) == 1 && (watched.revents & (POLLIN | POLLHUP)) != 0;
    }
    int ends[2] = { -1, -1 };
};

// `exchanges` exchanges of ordinary work on `link`, each answered at once.
void answerInTime(AnswerWatch &watch, const SocketPair &link, int exchanges)
{
    for (int exchange = 0; exchange < exchanges; ++exchange) {
        watch.arm(link.ends[0], 60s);
        watch.disarm();
    }
}

TEST(AnswerWatchTest, ExchangesAnsweredInTimeDoNotWakeTheHelper)
{
    SocketPair link;
    AnswerWatch watch;
    answerInTime(watch, link, 1000);
    // The first starts it; none wakes it.
    EXPECT_EQ(watch.wakeups(), 0);
    EXPECT_FALSE(watch.ranOut());
    EXPECT_FALSE(link.shutDownWithin(0ms));
}

TEST(AnswerWatchTest, AWaitShorterThanTheOnesBeforeRunsOutAtItsOwnLimit)
{
    SocketPair link;
    AnswerWatch watch;
    answerInTime(watch, link, 100);
    QElapsedTimer timer;
    timer.start();
    watch.arm(link.ends[0], 200ms);
    EXPECT_EQ(watch.wakeups(), 1) << "the helper sleeps past this deadline unless woken";
    ASSERT_TRUE(link.shutDownWithin(60s)) << "the wait was never given up";
    EXPECT_GE(timer.elapsed(), 200 - 5) << "given up before its limit";
    EXPECT_TRUE(watch.ranOut());

    // The next wait starts clean.
    SocketPair next;
    watch.arm(next.ends[0], 60s);
    EXPECT_FALSE(watch.ranOut());
    watch.disarm();
}

// The helper asleep until an hour's limit: a wait of 200 ms wakes it, and
// the socket is shut long before the hour (half a minute is the machine's
// slowest pace, not a bound of the program's time).
TEST(AnswerWatchTest, AHelperAsleepToALongLimitIsWokenForAShorterOne)
{
    SocketPair link;
    AnswerWatch watch;
    watch.arm(link.ends[0], 1h);
    watch.disarm();
    // The helper reads the deadline when it starts: it is looked at until
    // it sleeps.
    while (!watch.sleepsToLatestDeadline())
        std::this_thread::sleep_for(1ms);
    watch.arm(link.ends[0], 200ms);
    EXPECT_TRUE(link.shutDownWithin(30s)) << "the helper slept on to the hour's limit";
    EXPECT_TRUE(watch.ranOut());
}

TEST(AnswerWatchTest, AWaitThatEndedIsNotShutDownWhenItsLimitPasses)
{
    SocketPair answered, silent;
    AnswerWatch watch;
    watch.arm(answered.ends[0], 100ms);
    watch.disarm();
    // The second wait's limit passes after the first's: by the time it is
    // given up, the first one's moment is past too.
    watch.arm(silent.ends[0], 150ms);
    ASSERT_TRUE(silent.shutDownWithin(60s));
    EXPECT_FALSE(answered.shutDownWithin(0ms));
    EXPECT_TRUE(watch.ranOut());
}

}  // namespace
