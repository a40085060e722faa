#include "exchange/sibling/mdbsource.h"

#include "exchange/sheetimport/child/childsheetsource.h"
#include "exchange/sibling/transfer/mdbtransfer.h"
#include "platform/process/readerprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tiz::sibling {

namespace mdbsource_detail {

QString &readerOverride()
{
    static QString path;
    return path;
}

// A large table takes a few seconds of the processor; a reading past the
// workbook reader's processor time is taken for one that works without end.
// A test may give it less.
int &readerSecondsSetting()
{
    static int seconds = 0;
    return seconds;
}

int readerSeconds()
{
    return readerSecondsSetting() > 0 ? readerSecondsSetting() : sheetimport::ChildSheetSource::timeLimitSeconds();
}

// Beside the rows it carries, an answer holds a few marks and counts.
constexpr qint64 kAnswerFrame = 64 * 1024;

// What this program keeps of one table's answer, held whole as it came:
// a sibling company's largest list takes a fraction of it. (A workbook's
// hold is larger: it admits every sheet within the reading's cell limit.)
constexpr int kTableHoldMegabytes = 256;

QString unreadable(const QString &path)
{
    return QStringLiteral("The file %1 cannot be read.").arg(QDir::toNativeSeparators(path));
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

void MdbSource::setReaderSeconds(int seconds)
{
    readerSecondsSetting() = seconds;
}

std::optional<QByteArray> MdbSource::runReader(const QString &path, const QStringList &arguments, QString *error,
                                               const GoOn &goOn)
{
    using sheetimport::ChildSheetSource;
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable()) {
        *error = unreadable(path) + QStringLiteral("\nThe program that reads Access files (%1) is missing.")
                                        .arg(QDir::toNativeSeparators(program));
        return std::nullopt;
    }
    // The bounds of the workbook reader: a file built to exhaust the
    // machine ends the reading program at its memory limit, and this
    // program keeps no more of an answer than kTableHoldMegabytes.
    const QStringList bounded = QStringList { QStringLiteral("--memory"),
                                              QString::number(ChildSheetSource::memoryLimitMegabytes()),
                                              QStringLiteral("--seconds"),
                                              QString::number(readerSeconds()) }
        + arguments;
    const qint64 hold = qint64(kTableHoldMegabytes) * 1024 * 1024;
    ReaderProcess::GoOn readingGoesOn;
    if (goOn)
        readingGoesOn = [&goOn](qint64) { return goOn(); };
    ReaderProcess::Result run = ReaderProcess::run(program, bounded, readerSeconds() * 1000, hold + kAnswerFrame, readingGoesOn);
    switch (run.outcome) {
    case ReaderProcess::Outcome::Answered:
        return std::move(run.output);
    case ReaderProcess::Outcome::NotStarted:
        *error = unreadable(path) + QLatin1Char('\n') + run.startError;
        break;
    case ReaderProcess::Outcome::PastProcessorTime:
        *error = unreadable(path) + QLatin1Char('\n') + ChildSheetSource::pastTimeLimitText(readerSeconds());
        break;
    case ReaderProcess::Outcome::TooLarge:
        *error = unreadable(path)
            + QStringLiteral("\nWhat its reading gave is more than the %1 MB the import keeps of one table.")
                  .arg(kTableHoldMegabytes);
        break;
    case ReaderProcess::Outcome::Stopped:
        *error = unreadable(path) + QStringLiteral("\nIts reading was stopped.");
        break;
    case ReaderProcess::Outcome::NotKept:
    case ReaderProcess::Outcome::Failed:
        *error = unreadable(path) + QStringLiteral("\nIt may be damaged.");
        break;
    }
    return std::nullopt;
}

std::optional<QByteArray> MdbSource::run(const QStringList &arguments, QString *error, const GoOn &goOn) const
{
    return runReader(m_path, arguments, error, goOn);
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

bool MdbSource::read(const QString &table, MdbTableData *data, QString *error, const GoOn &goOn)
{
    *data = {};
    if (!hasTable(table)) {
        *error = QStringLiteral("The table %1 is missing from %2.").arg(table, m_path);
        return false;
    }
    const std::optional<QByteArray> bytes = run({ QStringLiteral("--table"), table, m_path }, error, goOn);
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
