/*
 * Runs a PostgreSQL client tool as a child process: dump builds the arguments and hands them to
 * run, which finds the program, starts it with the password in its environment, polls it while
 * asking the caller's GoOn, and leaves a failure's reason in m_lastError and a stop in m_stopped;
 * run resets both, so they tell only of the latest call.
 */
#include "core/database/servertools.h"

#include "platform/process/childlifetime.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace Module1 {

namespace {

constexpr int kToolAskEveryMilliseconds = 100;

QStringList addressArguments(const tiz::db::ConnectionParameters &server)
{
    // Each value is one list element, so a host or user holding spaces reaches the tool unsplit;
    // --no-password makes the tool fail instead of prompting when no password is given.
    return { QStringLiteral("--host"), server.host, QStringLiteral("--port"),
        QString::number(server.port), QStringLiteral("--username"), server.user,
        QStringLiteral("--no-password") };
}

} // namespace

bool ServerTools::dump(const tiz::db::ConnectionParameters &server, const QString &file, const GoOn &goOn)
{
    QStringList arguments = addressArguments(server);
    arguments << QStringLiteral("--format=custom") << QStringLiteral("--file") << file
              << QStringLiteral("--dbname") << server.database;
    return run(QStringLiteral("pg_dump"), arguments, server, file, goOn);
}

QString ServerTools::findTool(const QString &tool)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        m_lastError = QStringLiteral("%1 is not installed (package postgresql-client).").arg(tool);
    return program;
}

bool ServerTools::run(const QString &tool, const QStringList &arguments,
    const tiz::db::ConnectionParameters &server, const QString &file, const GoOn &goOn)
{
    m_lastError.clear();
    m_stopped = false;
    const QString program = findTool(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!server.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    // The tool gives up connecting after 15 seconds rather than waiting on a server that does not
    // answer.
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    process.setProcessEnvironment(environment);
    // Standard error joins standard output, so the error text read after the end comes from one
    // stream.
    process.setProcessChannelMode(QProcess::MergedChannels);
    tiz::ChildLifetime::bindToThisProgram(process);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        m_lastError = QStringLiteral("%1 cannot be started: %2").arg(tool, process.errorString());
        return false;
    }
    process.closeWriteChannel();
    // The caller is asked between short waits; its false ends the tool, and
    // what it wrote is the caller's to remove.
    while (!process.waitForFinished(kToolAskEveryMilliseconds)) {
        // waitForFinished also returns false once the tool has already ended, which would
        // otherwise loop forever.
        if (process.state() == QProcess::NotRunning)
            break;
        if (goOn && !goOn(QFileInfo(file).size())) {
            m_stopped = true;
            process.kill();
            process.waitForFinished(-1);
            m_lastError = QStringLiteral("%1 was stopped.").arg(tool);
            return false;
        }
    }
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_lastError = output.isEmpty()
            ? QStringLiteral("%1 failed (exit code %2).").arg(tool).arg(process.exitCode())
            : output;
        return false;
    }
    return true;
}

} // namespace Module1
