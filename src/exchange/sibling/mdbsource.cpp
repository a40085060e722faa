#include "exchange/sibling/mdbsource.h"

#include "exchange/sibling/transfer/mdbtransfer.h"
#include "platform/process/childlifetime.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace tiz::sibling {

namespace mdbsource_detail {

QString &readerOverride()
{
    static QString path;
    return path;
}

// A large table takes a few seconds; a run past this is taken for hanging.
int &readerTimeout()
{
    static int milliseconds = 120000;
    return milliseconds;
}

QString unreadable(const QString &path)
{
    return QStringLiteral("The file %1 cannot be read.").arg(QDir::toNativeSeparators(path));
}

// Waits for the reader to end, at most `limit` ms: while it reads (a large
// table takes seconds), the window's thread goes on repainting and running
// its timers. What the user types or clicks waits until the reader ended,
// so no command starts in the middle of this one. True when it ended.
bool awaitEnd(QProcess &reader, int limit)
{
    if (!QCoreApplication::instance())
        return reader.waitForFinished(limit);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(limit);
    if (reader.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return reader.state() == QProcess::NotRunning;
}

} // namespace mdbsource_detail

using namespace mdbsource_detail;

MdbSource::MdbSource(QString path, QStringList tables)
    : m_path(std::move(path)), m_tables(std::move(tables))
{
}

QString MdbSource::readerProgram()
{
    if (!readerOverride().isEmpty())
        return readerOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("izeziv-mdbread"));
}

void MdbSource::setReaderProgram(const QString &path)
{
    readerOverride() = path;
}

void MdbSource::setReaderTimeout(int milliseconds)
{
    readerTimeout() = milliseconds;
}

std::optional<QByteArray> MdbSource::runReader(const QString &path, const QStringList &arguments, QString *error)
{
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable()) {
        *error = unreadable(path) + QStringLiteral("\nThe program that reads Access files (%1) is missing.")
                                        .arg(QDir::toNativeSeparators(program));
        return std::nullopt;
    }
    QProcess reader;
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.setStandardInputFile(QProcess::nullDevice());
    tiz::ChildLifetime::bindToThisProgram(reader);
    reader.start(program, arguments, QIODevice::ReadOnly);
    if (!reader.waitForStarted()) {
        *error = unreadable(path) + QLatin1Char('\n') + reader.errorString();
        return std::nullopt;
    }
    if (!awaitEnd(reader, readerTimeout())) {
        reader.kill();
        reader.waitForFinished();
        *error = unreadable(path) + QStringLiteral("\nReading it did not end.");
        return std::nullopt;
    }
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        *error = unreadable(path) + QStringLiteral("\nIt may be damaged.");
        return std::nullopt;
    }
    return reader.readAllStandardOutput();
}

std::optional<QByteArray> MdbSource::run(const QStringList &arguments, QString *error) const
{
    return runReader(m_path, arguments, error);
}

std::unique_ptr<MdbSource> MdbSource::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file %1 does not exist.").arg(path);
        return nullptr;
    }
    const std::optional<QByteArray> bytes = runReader(path, { QStringLiteral("--tables"), path }, error);
    if (!bytes)
        return nullptr;
    const std::optional<MdbTransfer::Answer> answer = MdbTransfer::readTableNames(*bytes);
    if (!answer) {
        *error = unreadable(path) + QStringLiteral("\nIt may be damaged.");
        return nullptr;
    }
    if (!answer->succeeded) {
        *error = answer->reason;
        return nullptr;
    }
    return std::unique_ptr<MdbSource>(new MdbSource(path, answer->names));
}

QStringList MdbSource::tables() const
{
    return m_tables;
}

bool MdbSource::hasTable(const QString &name) const
{
    return m_tables.contains(name, Qt::CaseInsensitive);
}

bool MdbSource::read(const QString &table, MdbTableData *data, QString *error)
{
    *data = {};
    if (!hasTable(table)) {
        *error = QStringLiteral("The table %1 is missing from %2.").arg(table, m_path);
        return false;
    }
    const std::optional<QByteArray> bytes = run({ QStringLiteral("--table"), table, m_path }, error);
    if (!bytes)
        return false;
    std::optional<MdbTransfer::Answer> answer = MdbTransfer::readTable(*bytes);
    if (!answer) {
        *error = unreadable(m_path) + QStringLiteral("\nIt may be damaged.");
        return false;
    }
    if (!answer->succeeded) {
        *error = answer->reason;
        return false;
    }
    *data = std::move(answer->data);
    return true;
}

} // namespace tiz::sibling
