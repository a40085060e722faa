#include "exchange/sheetimport/child/childsheetsource.h"

#include "core/work/privatetemporaryfolder.h"
#include "core/work/runfolder.h"
#include "exchange/sheetimport/child/sheetfootprint.h"
#include "platform/process/readerprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <optional>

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

// What this program keeps of one workbook when a test has set it; 0 for
// the program's own.
int &sheetHoldSetting()
{
    static int megabytes = 0;
    return megabytes;
}

std::size_t &cellLimitSetting()
{
    static std::size_t cells = SheetLimits().sheetCells;
    return cells;
}

// The letters of a workbook's texts kept beside its cells: a shop's item
// list with every column takes a fraction of it.
constexpr qint64 kTextHoldMegabytes = 256;

// A file within the cells the reading reads must fit what this program
// keeps of it: the cells those limits admit, each at its largest, and the
// letters of their texts.
int defaultHoldMegabytes()
{
    constexpr quint64 kMegabyte = 1024 * 1024;
    SheetLimits limits;
    limits.sheetCells = cellLimitSetting();
    return int(kTextHoldMegabytes + (SheetFootprint::cellsRoom(limits.workbookCells()) + kMegabyte - 1) / kMegabyte);
}

qint64 holdBytes()
{
    return qint64(ChildSheetSource::holdLimitMegabytes()) * 1024 * 1024;
}

// Beside what its sheets cost to keep, an answer carries a few marks and
// counts, or the reason of a failure.
constexpr qint64 kAnswerFrame = 64 * 1024;

// `kind`: what the file is called (SheetSource::kindName).
QString unreadableFile(const QString &path, const QString &kind)
{
    return QStringLiteral("The %1 '%2' cannot be read.").arg(kind, QDir::toNativeSeparators(path));
}

QString pastHoldLimit(const QString &path, const QString &kind)
{
    return unreadableFile(path, kind)
           + QStringLiteral("\nWhat its reading gave is more than the %1 MB the import keeps of one %2.")
                 .arg(ChildSheetSource::holdLimitMegabytes())
                 .arg(kind);
}

// Why the reading program gave no answer, for a run that did not answer.
QString readingFailure(const QString &path, const QString &kind, const ReaderProcess::Result &run)
{
    switch (run.outcome) {
    case ReaderProcess::Outcome::NotStarted:
        return unreadableFile(path, kind) + QStringLiteral("\nThe program that reads workbooks (%1) did not start: %2")
                                              .arg(QDir::toNativeSeparators(ChildSheetSource::readerProgram()),
                                                   run.startError);
    case ReaderProcess::Outcome::PastProcessorTime:
        return unreadableFile(path, kind) + QLatin1Char('\n') + ChildSheetSource::pastTimeLimitText(sheetTimeLimit());
    case ReaderProcess::Outcome::TooLarge:
        return pastHoldLimit(path, kind);
    case ReaderProcess::Outcome::NotKept:
        return unreadableFile(path, kind) + QStringLiteral("\nWhat its reading gave could not be kept: %1").arg(run.keepError);
    case ReaderProcess::Outcome::Stopped:
        return ChildSheetSource::stoppedText();
    case ReaderProcess::Outcome::Failed:
    case ReaderProcess::Outcome::Answered:
        break;
    }
    return unreadableFile(path, kind) + QStringLiteral("\nIt may be damaged.");
}

// While an answer is taken in, the window repaints and its timers run (user
// input waits, as it does while the reading program runs).
bool serveEventsWhileReading()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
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

QString ChildSheetSource::pastTimeLimitText(int seconds)
{
    return QStringLiteral("Reading it took more than the %1 seconds of processor time a reading may take.").arg(seconds);
}

int ChildSheetSource::holdLimitMegabytes()
{
    return sheetHoldSetting() > 0 ? sheetHoldSetting() : defaultHoldMegabytes();
}

void ChildSheetSource::setHoldLimitMegabytes(int megabytes)
{
    sheetHoldSetting() = qMax(0, megabytes);
}

std::size_t ChildSheetSource::sheetCellLimit()
{
    return cellLimitSetting();
}

void ChildSheetSource::setSheetCellLimit(std::size_t cells)
{
    cellLimitSetting() = cells;
}

std::unique_ptr<ChildSheetSource> ChildSheetSource::open(const QString &path, QString *error, Kind kind,
                                                         const Progress &progress)
{
    std::unique_ptr<ChildSheetSource> source(new ChildSheetSource);
    source->m_path = path;
    source->m_kind = kind;
    if (!source->readAll(error, progress))
        return nullptr;
    return source;
}

QString ChildSheetSource::stoppedText()
{
    return QStringLiteral("The reading of the file was stopped: nothing of it is imported.");
}

// The answer goes to a file as it comes and is read from there, so that
// this program holds what the answer becomes and never the answer beside it.
bool ChildSheetSource::readAll(QString *error, const Progress &progress)
{
    m_sheets.clear();
    m_sheets.shrink_to_fit();
    const QString &path = m_path;
    const QString kind = SheetSource::kindName(path, m_kind == Kind::PlainText);
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file '%1' does not exist.").arg(path);
        return false;
    }
    // The answer is kept in a run folder of the program's own, so that what
    // a killed program leaves is removed at its next start.
    // That folder sits in the temporary folder every account shares: only
    // a private one of this user's is taken.
    // It is held open and worked in through its handle: the folder used is
    // the folder judged private.
    QString unkeptWhy;
    const tiz::ini::FolderHandle parent = PrivateTemporaryFolder::open(&unkeptWhy);
    std::optional<RunFolder> work;
    if (parent.isValid())
        work.emplace(parent.path(), &unkeptWhy);
    QTemporaryFile answer(work ? work->filePath(QStringLiteral("sheet-XXXXXX")) : QString());
    if (!work || !work->isValid() || !answer.open()) {
        ReaderProcess::Result unkept;
        unkept.outcome = ReaderProcess::Outcome::NotKept;
        unkept.keepError = work && work->isValid() ? answer.errorString() : unkeptWhy;
        *error = readingFailure(path, kind, unkept);
        return false;
    }
    if (progress && !progress(0, 0)) {
        *error = stoppedText();
        return false;
    }
    QStringList arguments { QStringLiteral("--memory"), QString::number(sheetMemoryLimit()),
                            QStringLiteral("--seconds"), QString::number(sheetTimeLimit()),
                            QStringLiteral("--hold"), QString::number(holdLimitMegabytes()),
                            QStringLiteral("--cells"), QString::number(cellLimitSetting()) };
    if (m_kind == Kind::PlainText)
        arguments << QStringLiteral("--text");
    arguments << path;
    ReaderProcess::GoOn readingGoesOn;
    if (progress)
        readingGoesOn = [&progress](qint64) { return progress(0, 0); };
    ReaderProcess::Result run = ReaderProcess::run(readerProgram(), arguments, sheetTimeLimit() * 1000,
                                                   holdBytes() + kAnswerFrame, answer, readingGoesOn);
    if (run.outcome == ReaderProcess::Outcome::Answered && !answer.flush()) {
        run.outcome = ReaderProcess::Outcome::NotKept;
        run.keepError = answer.errorString();
    }
    if (run.outcome != ReaderProcess::Outcome::Answered || !answer.seek(0)) {
        *error = readingFailure(path, kind, run);
        return false;
    }
    const qint64 answerSize = answer.size();
    const std::function<bool()> takingGoesOn
        = progress ? std::function<bool()>([&] { return progress(answer.pos(), answerSize); })
                   : std::function<bool()>(serveEventsWhileReading);
    SheetTransfer::Reading reading = SheetTransfer::read(answer, holdBytes(), takingGoesOn);
    switch (reading.refusal) {
    case SheetTransfer::Refusal::Stopped:
        *error = stoppedText();
        return false;
    case SheetTransfer::Refusal::Damaged:
        *error = readingFailure(path, kind, run);
        return false;
    case SheetTransfer::Refusal::PastBound:
        *error = pastHoldLimit(path, kind);
        return false;
    case SheetTransfer::Refusal::None:
        break;
    }
    if (!reading.answer.succeeded) {
        *error = reading.answer.reason;
        return false;
    }
    m_sheets = std::move(reading.answer.sheets);
    m_taken.assign(m_sheets.size(), false);
    return true;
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
        if (read.name != sheet || m_taken[indexOf(sheet)])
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

std::size_t ChildSheetSource::indexOf(const QString &sheet) const
{
    std::size_t at = 0;
    while (at < m_sheets.size() && m_sheets[at].name != sheet)
        ++at;
    return at;
}

bool ChildSheetSource::takeSheet(const QString &sheet, SheetTable &table, QString *error, const Progress &progress)
{
    table = SheetTable();
    std::size_t at = indexOf(sheet);
    if (at < m_sheets.size() && m_taken[at]) {
        // Given away before: the workbook is read again, as it stands now.
        if (!readAll(error, progress))
            return false;
        at = indexOf(sheet);
    }
    if (at >= m_sheets.size()) {
        *error = QStringLiteral("The sheet '%1' of '%2' cannot be read.").arg(sheet, m_path);
        return false;
    }
    if (!m_sheets[at].read) {
        *error = m_sheets[at].error;
        return false;
    }
    table = std::move(m_sheets[at].table);
    m_sheets[at].table = SheetTable();
    m_taken[at] = true;
    return true;
}

}  // namespace tiz::sheetimport
