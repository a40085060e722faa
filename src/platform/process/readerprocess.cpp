#include "platform/process/readerprocess.h"

#include "platform/process/childlifetime.h"
#include "platform/process/processortime.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QFile>
#include <sys/resource.h>
#include <unistd.h>

namespace tiz {

namespace {

enum class RunEnd { Ended, PastProcessorTime, TooLarge, NotKept, Stopped };

// Where the answer goes as it arrives: into memory, or into a device of the
// caller's; either way counted against the bound.
class AnswerTaker
{
public:
    AnswerTaker(qint64 maxOutputBytes, QByteArray *output, QIODevice *sink)
        : m_max(maxOutputBytes), m_output(output), m_sink(sink)
    {
    }

    // Moves what the program wrote so far on; false once it passes the
    // bound or cannot be kept.
    bool take(QProcess &process)
    {
        const QByteArray chunk = process.readAllStandardOutput();
        m_taken += chunk.size();
        if (m_taken > m_max) {
            m_end = RunEnd::TooLarge;
            return false;
        }
        if (!m_sink) {
            *m_output += chunk;
        } else if (!chunk.isEmpty() && m_sink->write(chunk) != chunk.size()) {
            m_end = RunEnd::NotKept;
            m_keepError = m_sink->errorString();
            return false;
        }
        return true;
    }
    // Why taking stopped.
    RunEnd refusal() const { return m_end; }
    const QString &keepError() const { return m_keepError; }
    qint64 taken() const { return m_taken; }

private:
    qint64 m_max;
    QByteArray *m_output;
    QIODevice *m_sink;
    qint64 m_taken = 0;
    RunEnd m_end = RunEnd::Ended;
    QString m_keepError;
};

// How often the reading's processor time and a caller's `goOn` are asked
// while the program runs (never from inside the taking of an answer, which
// its serving of events would nest).
constexpr int kAskEveryMilliseconds = 100;

// Whether the program has taken more of the processor than it is given: its
// own work, which a busy machine does not lengthen.
bool pastProcessorTime(const QProcess &process, int processorMilliseconds)
{
    const std::optional<qint64> taken = ProcessorTime::ofProcess(process.processId());
    return taken && *taken > processorMilliseconds;
}

// Waits for the end of the run, its processor time past the bound, an
// answer past its bound or the caller's stop while serving this program's
// other events. Without a caller to ask, user input waits until the reading
// ends; with one, the caller's window (modal) takes it.
RunEnd awaitServingEvents(QProcess &process, int processorMilliseconds, AnswerTaker &taker,
                          const ReaderProcess::GoOn &goOn)
{
    QEventLoop loop;
    QTimer ask;
    bool ended = false;
    RunEnd end = RunEnd::Ended;
    const auto finish = [&](RunEnd why) {
        if (ended)
            return;
        ended = true;
        end = why;
        loop.quit();
    };
    const auto askCaller = [&] {
        if (!ended && pastProcessorTime(process, processorMilliseconds))
            finish(RunEnd::PastProcessorTime);
        if (!ended && goOn && !goOn(taker.taken()))
            finish(RunEnd::Stopped);
    };
    QObject::connect(&process, &QProcess::finished, &loop, [&] { finish(RunEnd::Ended); });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (ended)
            return;
        if (!taker.take(process))
            finish(taker.refusal());
    });
    QObject::connect(&ask, &QTimer::timeout, &loop, askCaller);
    ask.start(kAskEveryMilliseconds);
    if (process.state() != QProcess::NotRunning)
        loop.exec(goOn ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    if (!ended && process.state() != QProcess::NotRunning)
        return RunEnd::Stopped;
    return end;
}

// The same without an event loop: the answer is taken as it arrives.
RunEnd awaitBlocking(QProcess &process, int processorMilliseconds, AnswerTaker &taker)
{
    while (process.state() != QProcess::NotRunning) {
        if (pastProcessorTime(process, processorMilliseconds))
            return RunEnd::PastProcessorTime;
        process.waitForReadyRead(kAskEveryMilliseconds);
        if (!taker.take(process))
            return taker.refusal();
    }
    return RunEnd::Ended;
}

ReaderProcess::Result runTaking(const QString &program, const QStringList &arguments, int processorMilliseconds,
                                qint64 maxOutputBytes, QIODevice *sink, const ReaderProcess::GoOn &goOn)
{
    ReaderProcess::Result result;
    if (!QFileInfo(program).isExecutable()) {
        result.startError = QStringLiteral("The program %1 is missing.").arg(program);
        return result;
    }
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    tiz::ChildLifetime::bindToThisProgram(process);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.startError = process.errorString();
        return result;
    }
    QByteArray output;
    AnswerTaker taker(maxOutputBytes, &output, sink);
    RunEnd end = QCoreApplication::instance() ? awaitServingEvents(process, processorMilliseconds, taker, goOn)
                                              : awaitBlocking(process, processorMilliseconds, taker);
    // What the program wrote just before it ended.
    if (end == RunEnd::Ended && !taker.take(process))
        end = taker.refusal();
    if (end != RunEnd::Ended) {
        process.kill();
        process.waitForFinished();
        using Outcome = ReaderProcess::Outcome;
        result.outcome = end == RunEnd::TooLarge  ? Outcome::TooLarge
                         : end == RunEnd::NotKept ? Outcome::NotKept
                         : end == RunEnd::Stopped ? Outcome::Stopped
                                                  : Outcome::PastProcessorTime;
        result.keepError = taker.keepError();
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.outcome = ReaderProcess::Outcome::Failed;
        return result;
    }
    result.outcome = ReaderProcess::Outcome::Answered;
    result.output = std::move(output);
    return result;
}

}  // namespace

ReaderProcess::Result ReaderProcess::run(const QString &program, const QStringList &arguments,
                                         int processorMilliseconds, qint64 maxOutputBytes)
{
    return runTaking(program, arguments, processorMilliseconds, maxOutputBytes, nullptr, {});
}

ReaderProcess::Result ReaderProcess::run(const QString &program, const QStringList &arguments,
                                         int processorMilliseconds, qint64 maxOutputBytes, QIODevice &sink,
                                         const GoOn &goOn)
{
    return runTaking(program, arguments, processorMilliseconds, maxOutputBytes, &sink, goOn);
}

ReaderProcess::Result ReaderProcess::run(const QString &program, const QStringList &arguments,
                                         int processorMilliseconds, qint64 maxOutputBytes, const GoOn &goOn)
{
    return runTaking(program, arguments, processorMilliseconds, maxOutputBytes, nullptr, goOn);
}

namespace {

// The address space this program holds now: its code and libraries, before
// it reads anything.
rlim_t addressSpaceInUse()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.isEmpty() ? 0 : rlim_t(fields.first().toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
}

void limit(int resource, rlim_t amount)
{
    const rlimit bound { amount, amount };
    setrlimit(resource, &bound);
}

} // namespace

void ReaderProcess::limitReader(long long memoryMegabytes, long long seconds)
{
    if (seconds > 0)
        limit(RLIMIT_CPU, rlim_t(seconds) * 2);
    if (memoryMegabytes > 0)
        limit(RLIMIT_AS, addressSpaceInUse() + rlim_t(memoryMegabytes) * 1024 * 1024);
}

bool ReaderProcess::writeAnswer(int descriptor, const QByteArray &answer)
{
    qsizetype written = 0;
    while (written < answer.size()) {
        const ssize_t step
            = ::write(descriptor, answer.constData() + written, static_cast<size_t>(answer.size() - written));
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

}  // namespace tiz
