// A reading program run while this program keeps serving its events: its
// whole answer arrives, however long; a failure, a hang and a missing
// program each come back as what they are.
#include "platform/process/readerprocess.h"
#include "support/processwatch.h"

#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using tiz::ReaderProcess;

struct ShellRun
{
    ReaderProcess::Result result;
    int ticks = 0;
};

ShellRun runShell(const char *script, int processorMilliseconds = 60000, qint64 maxOutputBytes = 64 << 20)
{
    ShellRun run;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&run] { ++run.ticks; });
    tick.start(0);
    run.result = ReaderProcess::run(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QString::fromLatin1(script) },
                                    processorMilliseconds, maxOutputBytes);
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
    const ShellRun working = runShell("printf part; while :; do :; done", 300);
    EXPECT_EQ(working.result.outcome, ReaderProcess::Outcome::PastProcessorTime);
    EXPECT_TRUE(working.result.output.isEmpty());
    EXPECT_GT(working.ticks, 0);
    const ReaderProcess::Result missing = ReaderProcess::run(QStringLiteral("/nonexistent/reader"), {}, 1000, 1024);
    EXPECT_EQ(missing.outcome, ReaderProcess::Outcome::NotStarted);
    EXPECT_FALSE(missing.startError.isEmpty());
}

// The bound is the reading's own processor time, not the hours of the
// clock: a reader that waits (as one does on a busy machine, for the
// processor or the disk) for longer than the processor time it is given
// answers whole; its processor time was never near the bound.
TEST(ReaderProcess, AReaderThatWaitsLongerThanItsProcessorTimeAnswers)
{
    const ShellRun waiting = runShell("sleep 1; printf answer", 200);
    ASSERT_EQ(waiting.result.outcome, ReaderProcess::Outcome::Answered);
    EXPECT_EQ(waiting.result.output, QByteArray("answer"));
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

// A program killed while a reader reads for it takes the reader with it:
// the reader does not read on to its time limit on its own. The reader
// tells its number through a pipe once it runs.
TEST(ReaderProcess, TheReaderEndsWithTheProgramThatStartedIt)
{
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(told[0]);
        // bash: the pipe's number may take two digits.
        ReaderProcess::run(QStringLiteral("/bin/bash"),
                           { QStringLiteral("-c"), QStringLiteral("echo $$ >&%1; exec sleep 600").arg(told[1]) },
                           600000, 1024);
        ::_exit(1);
    }
    ::close(told[1]);
    pollfd reading { told[0], POLLIN, 0 };
    ASSERT_EQ(::poll(&reading, 1, 60000), 1);
    char number[32] = {};
    ASSERT_GT(::read(told[0], number, sizeof number - 1), 0);
    ::close(told[0]);
    const pid_t reader = pid_t(std::atoi(number));
    ASSERT_EQ(tiz::test::ProcessWatch::childrenOf(program), QList<pid_t> { reader });

    ASSERT_EQ(::kill(program, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    const bool ended = tiz::test::ProcessWatch::endsWithin(reader, 20000);
    EXPECT_TRUE(ended);
    if (!ended)
        ::kill(reader, SIGKILL);
}

}  // namespace
