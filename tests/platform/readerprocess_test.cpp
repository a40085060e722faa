// A reading program run while this program keeps serving its events: its
// whole answer arrives, however long; a failure, a hang and a missing
// program each come back as what they are.
#include "platform/process/readerprocess.h"

#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using tiz::ReaderProcess;

struct ShellRun
{
    ReaderProcess::Result result;
    int ticks = 0;
};

ShellRun runShell(const char *script, int timeoutMilliseconds = 60000, qint64 maxOutputBytes = 64 << 20)
{
    ShellRun run;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&run] { ++run.ticks; });
    tick.start(0);
    run.result = ReaderProcess::run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromLatin1(script) },
                                    timeoutMilliseconds, maxOutputBytes);
    return run;
}

TEST(ReaderProcess, AnAnswerLargerThanThePipeArrivesWhole)
{
    // 4 MB, far more than a pipe holds: read while the program runs.
    const ShellRun run = runShell("head -c 4194304 /dev/zero | tr '\\0' 'x'");
    ASSERT_EQ(run.result.outcome, ReaderProcess::Outcome::Answered);
    EXPECT_EQ(run.result.output, QByteArray(4194304, 'x'));
    EXPECT_GT(run.ticks, 0);
}

// A program that writes without end is stopped at the bound, long before
// its time is up, and nothing of what it wrote is handed on; an answer of
// exactly the bound arrives.
TEST(ReaderProcess, AnAnswerPastItsBoundStopsTheProgram)
{
    const ShellRun endless = runShell("exec cat /dev/zero", 600000, 1 << 20);
    EXPECT_EQ(endless.result.outcome, ReaderProcess::Outcome::TooLarge);
    EXPECT_TRUE(endless.result.output.isEmpty());
    const ShellRun ending = runShell("head -c 1048577 /dev/zero", 600000, 1 << 20);
    EXPECT_EQ(ending.result.outcome, ReaderProcess::Outcome::TooLarge);
    const ShellRun exact = runShell("head -c 1048576 /dev/zero", 600000, 1 << 20);
    ASSERT_EQ(exact.result.outcome, ReaderProcess::Outcome::Answered);
    EXPECT_EQ(exact.result.output.size(), 1 << 20);
}

TEST(ReaderProcess, EachEndThatIsNoAnswerIsToldApart)
{
    EXPECT_EQ(runShell("printf part; exit 3").result.outcome, ReaderProcess::Outcome::Failed);
    EXPECT_EQ(runShell("kill -ABRT $$").result.outcome, ReaderProcess::Outcome::Failed);
    const ShellRun hung = runShell("exec sleep 60", 300);
    EXPECT_EQ(hung.result.outcome, ReaderProcess::Outcome::TimedOut);
    EXPECT_TRUE(hung.result.output.isEmpty());
    EXPECT_GT(hung.ticks, 0);
    const ReaderProcess::Result missing = ReaderProcess::run(QStringLiteral("/nonexistent/reader"), {}, 1000, 1024);
    EXPECT_EQ(missing.outcome, ReaderProcess::Outcome::NotStarted);
    EXPECT_FALSE(missing.startError.isEmpty());
}

// Taken into a file instead of memory: the answer arrives there whole and
// nothing of it is held in the result, the bound still stops a program that
// writes without end, and a file that takes nothing is told apart.
TEST(ReaderProcess, AnAnswerTakenIntoAFileArrivesThereWholeWithinItsBound)
{
    const auto shell = [](const char *script, qint64 bound, QIODevice &sink) {
        return ReaderProcess::run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromLatin1(script) },
                                  600000, bound, sink);
    };
    QTemporaryFile answer;
    ASSERT_TRUE(answer.open());
    const ReaderProcess::Result whole = shell("head -c 4194304 /dev/zero | tr '\\0' 'x'", 64 << 20, answer);
    ASSERT_EQ(whole.outcome, ReaderProcess::Outcome::Answered);
    EXPECT_TRUE(whole.output.isEmpty());
    ASSERT_TRUE(answer.flush() && answer.seek(0));
    EXPECT_EQ(answer.readAll(), QByteArray(4194304, 'x'));

    QTemporaryFile endless;
    ASSERT_TRUE(endless.open());
    EXPECT_EQ(shell("exec cat /dev/zero", 1 << 20, endless).outcome, ReaderProcess::Outcome::TooLarge);
    EXPECT_LE(endless.size(), 1 << 20);

    QFile closed(answer.fileName());
    const ReaderProcess::Result unkept = shell("printf answer", 1 << 20, closed);
    EXPECT_EQ(unkept.outcome, ReaderProcess::Outcome::NotKept);
    EXPECT_FALSE(unkept.keepError.isEmpty());
}

// The caller's Stop ends a program that would run long: it is asked a few
// times a second, with what was taken so far; a caller that goes on gets
// the whole answer.
TEST(ReaderProcess, TheCallersStopEndsTheProgram)
{
    QTemporaryFile sink;
    ASSERT_TRUE(sink.open());
    int asked = 0;
    const ReaderProcess::Result stopped = ReaderProcess::run(
        QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("exec sleep 600") }, 600000, 1024, sink,
        [&asked](qint64) { return ++asked < 3; });
    EXPECT_EQ(stopped.outcome, ReaderProcess::Outcome::Stopped);
    EXPECT_EQ(asked, 3);

    QTemporaryFile whole;
    ASSERT_TRUE(whole.open());
    qint64 lastTaken = 0;
    const ReaderProcess::Result answered = ReaderProcess::run(
        QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("head -c 2097152 /dev/zero") }, 600000,
        4 << 20, whole, [&lastTaken](qint64 taken) {
            lastTaken = std::max(lastTaken, taken);
            return true;
        });
    ASSERT_EQ(answered.outcome, ReaderProcess::Outcome::Answered);
    EXPECT_EQ(whole.size(), 2097152);
    EXPECT_LE(lastTaken, 2097152);
}

}  // namespace
