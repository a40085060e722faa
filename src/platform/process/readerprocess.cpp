#include "platform/process/readerprocess.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

namespace tiz {

namespace {

// Waits for the end of the run or the time limit while serving this
// program's other events; true when the program ended in time.
bool waitServingEvents(QProcess &process, int timeoutMilliseconds)
{
    if (!QCoreApplication::instance())
        return process.waitForFinished(timeoutMilliseconds);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    limit.start(timeoutMilliseconds);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return process.state() == QProcess::NotRunning;
}

}  // namespace

ReaderProcess::Result ReaderProcess::run(const QString &program, const QStringList &arguments,
                                         int timeoutMilliseconds)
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
    if (!waitServingEvents(process, timeoutMilliseconds)) {
        process.kill();
        process.waitForFinished();
        result.outcome = Outcome::TimedOut;
        return result;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.outcome = Outcome::Failed;
        return result;
    }
    result.outcome = Outcome::Answered;
    result.output = process.readAllStandardOutput();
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
