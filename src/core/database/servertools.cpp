#include "core/database/servertools.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace Module1 {

namespace {

QStringList addressArguments(const tiz::db::ConnectionParameters &server)
{
    return { QStringLiteral("--host"), server.host, QStringLiteral("--port"),
        QString::number(server.port), QStringLiteral("--username"), server.user,
        QStringLiteral("--no-password") };
}

} // namespace

bool ServerTools::dump(const tiz::db::ConnectionParameters &server, const QString &file)
{
    QStringList arguments = addressArguments(server);
    arguments << QStringLiteral("--format=custom") << QStringLiteral("--file") << file
              << QStringLiteral("--dbname") << server.database;
    return run(QStringLiteral("pg_dump"), arguments, server);
}

QString ServerTools::findTool(const QString &tool)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        m_lastError = QStringLiteral("%1 is not installed (package postgresql-client).").arg(tool);
    return program;
}

bool ServerTools::run(const QString &tool, const QStringList &arguments,
    const tiz::db::ConnectionParameters &server)
{
    m_lastError.clear();
    const QString program = findTool(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!server.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), server.password);
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("15"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        m_lastError = QStringLiteral("%1 cannot be started: %2").arg(tool, process.errorString());
        return false;
    }
    process.closeWriteChannel();
    process.waitForFinished(-1);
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
