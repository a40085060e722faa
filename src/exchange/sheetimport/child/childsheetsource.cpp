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

QString unreadableWorkbook(const QString &path)
{
    return QStringLiteral("The workbook '%1' cannot be read.").arg(QDir::toNativeSeparators(path));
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

std::unique_ptr<ChildSheetSource> ChildSheetSource::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file '%1' does not exist.").arg(path);
        return nullptr;
    }
    const QStringList arguments { QStringLiteral("--memory"), QString::number(sheetMemoryLimit()),
                                  QStringLiteral("--seconds"), QString::number(sheetTimeLimit()), path };
    const ReaderProcess::Result run = ReaderProcess::run(readerProgram(), arguments, sheetTimeLimit() * 1000);
    if (run.outcome != ReaderProcess::Outcome::Answered) {
        *error = readingFailure(path, run);
        return nullptr;
    }
    std::optional<SheetTransfer::Answer> answer = SheetTransfer::read(run.output);
    if (!answer) {
        *error = readingFailure(path, run);
        return nullptr;
    }
    if (!answer->succeeded) {
        *error = answer->reason;
        return nullptr;
    }
    std::unique_ptr<ChildSheetSource> source(new ChildSheetSource);
    source->m_path = path;
    source->m_sheets = std::move(answer->sheets);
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
