#include "exchange/sheetimport/child/childsheetsource.h"

#include "platform/process/readerprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tiz::sheetimport {

namespace {

QString &sheetReaderOverride()
{
    static QString path;
    return path;
}

// A workbook of a shop's items (100,000 rows) reads in a few hundred MB and
// a few seconds; more than this is a file built to exhaust the machine.
int &sheetMemoryLimit()
{
    static int megabytes = 1536;
    return megabytes;
}

int &sheetTimeLimit()
{
    static int seconds = 120;
    return seconds;
}

// What this program keeps of one workbook: a shop's item list with every
// column takes a fraction of it.
int &sheetHoldLimit()
{
    static int megabytes = 256;
    return megabytes;
}

std::size_t &cellLimitSetting()
{
    static std::size_t cells = SheetLimits().sheetCells;
    return cells;
}

qint64 holdBytes()
{
    return qint64(sheetHoldLimit()) * 1024 * 1024;
}

// Beside what its sheets cost to keep, an answer carries a few marks and
// counts, or the reason of a failure.
constexpr qint64 kAnswerFrame = 64 * 1024;

QString unreadableWorkbook(const QString &path)
{
    return QStringLiteral("The workbook '%1' cannot be read.").arg(QDir::toNativeSeparators(path));
}

QString pastHoldLimit(const QString &path)
{
    return unreadableWorkbook(path)
           + QStringLiteral("\nWhat its reading gave is more than the %1 MB the import keeps of one workbook.")
                 .arg(sheetHoldLimit());
}

// Why the reading program gave no answer, for a run that did not answer.
QString readingFailure(const QString &path, const ReaderProcess::Result &run)
{
    switch (run.outcome) {
    case ReaderProcess::Outcome::NotStarted:
        return unreadableWorkbook(path) + QStringLiteral("\nThe program that reads workbooks (%1) did not start: %2")
                                              .arg(QDir::toNativeSeparators(ChildSheetSource::readerProgram()),
                                                   run.startError);
    case ReaderProcess::Outcome::TimedOut:
        return unreadableWorkbook(path)
               + QStringLiteral("\nReading it took longer than %1 seconds.").arg(sheetTimeLimit());
    case ReaderProcess::Outcome::TooLarge:
        return pastHoldLimit(path);
    case ReaderProcess::Outcome::Failed:
    case ReaderProcess::Outcome::Answered:
        break;
    }
    return unreadableWorkbook(path) + QStringLiteral("\nIt may be damaged.");
}

}  // namespace

QString ChildSheetSource::readerProgram()
{
    if (!sheetReaderOverride().isEmpty())
        return sheetReaderOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("izeziv-sheetread"));
}

void ChildSheetSource::setReaderProgram(const QString &path)
{
    sheetReaderOverride() = path;
}

int ChildSheetSource::memoryLimitMegabytes()
{
    return sheetMemoryLimit();
}

void ChildSheetSource::setMemoryLimitMegabytes(int megabytes)
{
    sheetMemoryLimit() = megabytes;
}

int ChildSheetSource::timeLimitSeconds()
{
    return sheetTimeLimit();
}

void ChildSheetSource::setTimeLimitSeconds(int seconds)
{
    sheetTimeLimit() = seconds;
}

int ChildSheetSource::holdLimitMegabytes()
{
    return sheetHoldLimit();
}

void ChildSheetSource::setHoldLimitMegabytes(int megabytes)
{
    sheetHoldLimit() = megabytes;
}

std::size_t ChildSheetSource::sheetCellLimit()
{
    return cellLimitSetting();
}

void ChildSheetSource::setSheetCellLimit(std::size_t cells)
{
    cellLimitSetting() = cells;
}

std::unique_ptr<ChildSheetSource> ChildSheetSource::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file '%1' does not exist.").arg(path);
        return nullptr;
    }
    const QStringList arguments { QStringLiteral("--memory"), QString::number(sheetMemoryLimit()),
                                  QStringLiteral("--seconds"), QString::number(sheetTimeLimit()),
                                  QStringLiteral("--hold"), QString::number(sheetHoldLimit()),
                                  QStringLiteral("--cells"), QString::number(cellLimitSetting()),
                                  path };
    ReaderProcess::Result run
        = ReaderProcess::run(readerProgram(), arguments, sheetTimeLimit() * 1000, holdBytes() + kAnswerFrame);
    if (run.outcome != ReaderProcess::Outcome::Answered) {
        *error = readingFailure(path, run);
        return nullptr;
    }
    SheetTransfer::Reading reading = SheetTransfer::read(run.output, holdBytes());
    run.output = QByteArray();
    switch (reading.refusal) {
    case SheetTransfer::Refusal::Damaged:
        *error = readingFailure(path, run);
        return nullptr;
    case SheetTransfer::Refusal::PastBound:
        *error = pastHoldLimit(path);
        return nullptr;
    case SheetTransfer::Refusal::None:
        break;
    }
    if (!reading.answer.succeeded) {
        *error = reading.answer.reason;
        return nullptr;
    }
    std::unique_ptr<ChildSheetSource> source(new ChildSheetSource);
    source->m_path = path;
    source->m_sheets = std::move(reading.answer.sheets);
    return source;
}

QStringList ChildSheetSource::sheetNames() const
{
    QStringList names;
    for (const SheetTransfer::Sheet &sheet : m_sheets)
        names << sheet.name;
    return names;
}

bool ChildSheetSource::readSheet(const QString &sheet, SheetTable &table, QString *error) const
{
    table = SheetTable();
    for (const SheetTransfer::Sheet &read : m_sheets) {
        if (read.name != sheet)
            continue;
        if (!read.read) {
            *error = read.error;
            return false;
        }
        table = read.table;
        return true;
    }
    *error = QStringLiteral("The sheet '%1' of '%2' cannot be read.").arg(sheet, m_path);
    return false;
}

}  // namespace tiz::sheetimport
