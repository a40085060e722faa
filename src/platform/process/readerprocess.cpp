#include "platform/process/readerprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

namespace tiz {

namespace {

enum class RunEnd { Ended, TimedOut, TooLarge };

// Moves what the program wrote so far into *output; false once it holds
// more than the bound.
bool takeOutput(QProcess &process, QByteArray *output, qint64 maxOutputBytes)
{
    *output += process.readAllStandardOutput();
    return output->size() <= maxOutputBytes;
}

// Waits for the end of the run, the time limit or an answer past its bound
// while serving this program's other events.
RunEnd awaitServingEvents(QProcess &process, int timeoutMilliseconds, qint64 maxOutputBytes, QByteArray *output)
{
    QEventLoop loop;
    QTimer limit;
    bool tooLarge = false;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        if (!takeOutput(process, output, maxOutputBytes)) {
            tooLarge = true;
            loop.quit();
        }
    });
    limit.start(timeoutMilliseconds);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLarge)
        return RunEnd::TooLarge;
    return process.state() == QProcess::NotRunning ? RunEnd::Ended : RunEnd::TimedOut;
}

// The same without an event loop: the answer is taken as it arrives.
RunEnd awaitBlocking(QProcess &process, int timeoutMilliseconds, qint64 maxOutputBytes, QByteArray *output)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired())
            return RunEnd::TimedOut;
        process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        if (!takeOutput(process, output, maxOutputBytes))
            return RunEnd::TooLarge;
    }
    return RunEnd::Ended;
}

}  // namespace

ReaderProcess::Result ReaderProcess::run(const QString &program, const QStringList &arguments,
                                         int timeoutMilliseconds, qint64 maxOutputBytes)
{
    Result result;
    if (!QFileInfo(program).isExecutable()) {
        result.startError = QStringLiteral("The program %1 is missing.").arg(program);
        return result;
    }
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        result.startError = process.errorString();
        return result;
    }
    QByteArray output;
    RunEnd end = QCoreApplication::instance()
                     ? awaitServingEvents(process, timeoutMilliseconds, maxOutputBytes, &output)
                     : awaitBlocking(process, timeoutMilliseconds, maxOutputBytes, &output);
    // What the program wrote just before it ended.
    if (end == RunEnd::Ended && !takeOutput(process, &output, maxOutputBytes))
        end = RunEnd::TooLarge;
    if (end != RunEnd::Ended) {
        process.kill();
        process.waitForFinished();
        result.outcome = end == RunEnd::TooLarge ? Outcome::TooLarge : Outcome::TimedOut;
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.outcome = Outcome::Failed;
        return result;
    }
    result.outcome = Outcome::Answered;
    result.output = std::move(output);
    return result;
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
