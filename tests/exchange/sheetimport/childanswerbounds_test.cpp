// What this program keeps of a workbook's reading is bounded as the reading
// program is: a workbook whose cells share one long text arrives shared,
// one past the bound the test sets is refused with a message naming it, a
// reading program that writes without end is stopped, and an answer that
// claims more than it holds is refused before anything is laid out. The
// memory tests run in a process of their own held to an address-space
// bound, as the import window would run under it.
#include "exchange/sheetimport/child/childsheetsource.h"
#include "exchange/sheetimport/child/sheettransfer.h"
#include "exchange/sheetimport/sourcerowsmodel.h"
#include "support/builtsheetreader.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using tiz::Value;
using tiz::sheetimport::ChildSheetSource;
using tiz::sheetimport::SheetTable;

// What this program may take beyond what it holds when the reading starts:
// the workbooks below cost the program over a gigabyte when their texts or
// answers are kept whole.
constexpr rlim_t kMainBoundMegabytes = 384;
constexpr int kSharedLetters = 1'000'000;
constexpr int kSharingCells = 520;

// Ends the process (a death-test child), failing with the reason on its
// error output; the folder it wrote goes first.
[[noreturn]] void endWith(bool passed, const QString &why, QTemporaryDir *written = nullptr)
{
    if (!passed)
        std::fprintf(stderr, "%s\n", qPrintable(why));
    std::fflush(stderr);
    if (written)
        written->remove();
    std::_Exit(passed ? 0 : 1);
}

// Holds this process to its present address space and the bound beyond it;
// the hard limit stays, so that the reading program it starts can set its own.
void boundThisProcess()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        endWith(false, QStringLiteral("no /proc/self/statm"));
    const rlim_t inUse = rlim_t(status.readAll().split(' ').first().toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
    rlimit bound {};
    getrlimit(RLIMIT_AS, &bound);
    bound.rlim_cur = inUse + kMainBoundMegabytes * 1024 * 1024;
    if (setrlimit(RLIMIT_AS, &bound) != 0)
        endWith(false, QStringLiteral("the address-space bound could not be set"));
}

class ChildAnswerBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        program = ChildSheetSource::readerProgram();
    }
    void TearDown() override
    {
        ChildSheetSource::setReaderProgram(program);
        ChildSheetSource::setHoldLimitMegabytes(0);
    }
    // A workbook whose one sheet "Items" has a heading and a row of one
    // text of a million letters in 520 cells: an .ods repeating one cell
    // (1.6 KB on disk), an .xlsx whose cells name one shared text (3 KB).
    QString writeSharedTextWorkbook(const QString &name)
    {
        static const char *writer = R"~(
import sys, zipfile
letters = 'x' * int(sys.argv[2])
cells = int(sys.argv[3])
if sys.argv[1].endswith('.xlsx'):
    rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
    link = '<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/>'
    with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as book:
        book.writestr('_rels/.rels', rels % (link % ('rId1', 'officeDocument', 'xl/workbook.xml')))
        book.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>')
        book.writestr('xl/_rels/workbook.xml.rels', rels % (link % ('rId1', 'worksheet', 'worksheets/sheet1.xml') + link % ('rId2', 'sharedStrings', 'sharedStrings.xml')))
        book.writestr('xl/sharedStrings.xml', '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>Code</t></si><si><t>%s</t></si></sst>' % letters)
        book.writestr('xl/worksheets/sheet1.xml', '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c t="s"><v>0</v></c></row><row r="2">%s</row></sheetData></worksheet>' % ('<c t="s"><v>1</v></c>' * cells))
    sys.exit(0)
head = '<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet><table:table table:name="Items">'
heading = '<table:table-row><table:table-cell office:value-type="string"><text:p>Code</text:p></table:table-cell></table:table-row>'
row = '<table:table-row><table:table-cell table:number-columns-repeated="%d" office:value-type="string"><text:p>%s</text:p></table:table-cell></table:table-row>' % (cells, letters)
tail = '</table:table></office:spreadsheet></office:body></office:document-content>'
with zipfile.ZipFile(sys.argv[1], 'w') as book:
    book.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')
    book.writestr('content.xml', head + heading + row + tail, zipfile.ZIP_DEFLATED)
)~";
        const QString path = dir.filePath(name);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(writer), path,
                                                           QString::number(kSharedLetters), QString::number(kSharingCells) });
        EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
        return path;
    }
    // A reading program that answers with the bytes given.
    void answerWith(const QByteArray &answer)
    {
        const QString bytes = dir.filePath(QStringLiteral("answer.bin"));
        QFile file(bytes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(answer) == answer.size());
        file.close();
        useScript("#!/bin/sh\nexec cat '" + bytes.toLocal8Bit() + "'\n");
    }
    void useScript(const QByteArray &script)
    {
        const QString reader = dir.filePath(QStringLiteral("reader.sh"));
        QFile::remove(reader);
        QFile file(reader);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(script) == script.size());
        file.close();
        QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ChildSheetSource::setReaderProgram(reader);
    }
    QString someWorkbook()
    {
        const QString path = dir.filePath(QStringLiteral("items.ods"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
    QString program;
};

TEST_F(ChildAnswerBounds, CellsSharingOneLongTextArriveSharedWithinTheBound)
{
    for (const QString &path : { writeSharedTextWorkbook(QStringLiteral("shared.ods")),
                                 writeSharedTextWorkbook(QStringLiteral("shared.xlsx")) })
    EXPECT_EXIT(
        {
            boundThisProcess();
            QString error;
            const std::unique_ptr<ChildSheetSource> source = ChildSheetSource::open(path, &error);
            if (!source)
                endWith(false, error, &dir);
            SheetTable table;
            if (!source->readSheet(QStringLiteral("Items"), table, &error))
                endWith(false, error, &dir);
            if (table.rows.size() != 1 || table.rows[0].cells().size() != std::size_t(kSharingCells))
                endWith(false, QStringLiteral("the row holds %1 cells").arg(table.rows.empty() ? 0 : table.rows[0].cells().size()), &dir);
            const QString letters(kSharedLetters, u'x');
            for (const auto &[column, value] : table.rows[0].cells())
                if (value != Value(letters))
                    endWith(false, QStringLiteral("cell %1 differs").arg(column), &dir);
            endWith(true, {}, &dir);
        },
        ::testing::ExitedWithCode(0), "")
        << path.toStdString();
}

TEST_F(ChildAnswerBounds, AWorkbookPastTheBoundIsRefusedNamingIt)
{
    const QString path = writeSharedTextWorkbook(QStringLiteral("shared.xlsx"));
    EXPECT_EXIT(
        {
            boundThisProcess();
            ChildSheetSource::setHoldLimitMegabytes(1);
            QString error;
            const bool refused = !ChildSheetSource::open(path, &error);
            endWith(refused && error == QStringLiteral("The workbook '%1' cannot be read: its sheets hold more than the 1 MB "
                                                       "the import keeps of one workbook.").arg(path),
                    error, &dir);
        },
        ::testing::ExitedWithCode(0), "");
}

// A reading program that writes gigabytes: stopped at the bound.
TEST_F(ChildAnswerBounds, AReaderThatWritesWithoutEndIsStoppedAtTheBound)
{
    useScript("#!/bin/sh\nexec cat /dev/zero\n");
    const QString path = someWorkbook();
    EXPECT_EXIT(
        {
            boundThisProcess();
            ChildSheetSource::setHoldLimitMegabytes(8);
            QString error;
            const bool refused = !ChildSheetSource::open(path, &error);
            endWith(refused && error == QStringLiteral("The workbook '%1' cannot be read.\nWhat its reading gave is more "
                                                       "than the 8 MB the import keeps of one workbook.").arg(path),
                    error, &dir);
        },
        ::testing::ExitedWithCode(0), "");
}

// An answer as the reading program writes it, of one sheet "Items" with
// the heading "Code" and one row "A1", whose counts of names and rows claim
// what is given.
QByteArray answerClaiming(quint32 columns, quint32 rows)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << quint32(0x545a5853) << qint32(3) << true << quint32(1) << quint32(0) << QStringLiteral("Items") << true;
    out << columns << quint32(1) << QStringLiteral("Code") << rows;
    out << qint32(2) << quint32(1) << quint32(0) << quint8(Value::Kind::Text) << quint32(2) << QStringLiteral("A1");
    out << quint32(0); // no unreadable cells
    out << quint32(0x454e4421);
    return bytes;
}

// An answer whose counts claim more names or rows than its bytes hold is
// damaged: refused as such, never a list laid out at the size it claims
// (4 billion names took 103 GB), here under the bound of this process.
TEST_F(ChildAnswerBounds, AnAnswerClaimingMoreThanItHoldsIsRefusedBeforeAnythingIsReserved)
{
    const QString path = someWorkbook();
    const struct
    {
        const char *what;
        quint32 columns;
        quint32 rows;
    } cases[] = {
        { "names", 0xFFFFFFFFu, 0 },
        { "rows", 1, 0x7FFFFFFFu },
        { "rows past the bytes but within the bound", 1, 1000 },
    };
    for (const auto &c : cases) {
        answerWith(answerClaiming(c.columns, c.rows));
        EXPECT_EXIT(
            {
                boundThisProcess();
                QString error;
                const bool refused = !ChildSheetSource::open(path, &error);
                endWith(refused && error == QStringLiteral("The workbook '%1' cannot be read.\nIt may be damaged.").arg(path),
                        error, &dir);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
    // The same answer claiming the one row it holds is read.
    answerWith(answerClaiming(1, 1));
    QString error;
    const std::unique_ptr<ChildSheetSource> source = ChildSheetSource::open(path, &error);
    ASSERT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, QStringList { QStringLiteral("Code") });
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], Value("A1"));
    EXPECT_EQ(table.rowNumbers, std::vector<int> { 2 });
}

// A field of /proc/self/status in kB ("VmHWM", "VmRSS"); -1 when unread.
qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Writes an .xlsx of one sheet "Items": a heading row, then `rows` rows of
// `numbers` number cells, each row led by a text of its own of `letters`
// letters (its row number, then x's) unless `letters` is 0.
QString writeLargeWorkbook(const QString &path, int rows, int numbers, int letters)
{
    static const char *writer = R"~(
import sys, zipfile
path, rows, numbers, letters = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>'
link = '<Relationship Id="%s" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%s" Target="%s"/>'
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as book:
    book.writestr('_rels/.rels', rels % (link % ('rId1', 'officeDocument', 'xl/workbook.xml')))
    book.writestr('xl/workbook.xml', '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>')
    book.writestr('xl/_rels/workbook.xml.rels', rels % (link % ('rId1', 'worksheet', 'worksheets/sheet1.xml')))
    with book.open('xl/worksheets/sheet1.xml', 'w') as sheet:
        sheet.write(b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
        sheet.write(('<row r="1">%s</row>' % ''.join('<c t="inlineStr"><is><t>H%d</t></is></c>' % c for c in range(numbers + 1))).encode())
        numberCells = ''.join('<c><v>%d.5</v></c>' % c for c in range(numbers))
        for r in range(2, rows + 2):
            text = '<c t="inlineStr"><is><t>%07d%s</t></is></c>' % (r, 'x' * (letters - 7)) if letters else ''
            sheet.write(('<row r="%d">%s%s</row>' % (r, text, numberCells)).encode())
        sheet.write(b'</sheetData></worksheet>')
)~";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(writer), path,
                                                       QString::number(rows), QString::number(numbers),
                                                       QString::number(letters) });
    EXPECT_TRUE(python.waitForFinished(600000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
    return path;
}

// A large answer is taken in a stretch at a time, the caller's events
// served between stretches, so that the window keeps repainting.
TEST_F(ChildAnswerBounds, TakingInALargeAnswerServesEventsAsItGoes)
{
    tiz::sheetimport::SheetTransfer::Sheet sheet;
    sheet.name = QStringLiteral("Items");
    sheet.read = true;
    sheet.table.columns = QStringList { QStringLiteral("Code"), QStringLiteral("Price") };
    constexpr int kRows = 100000;
    for (int r = 0; r < kRows; ++r)
        sheet.table.addRow(std::vector<Value> { Value(QStringLiteral("C%1").arg(r)), Value(r + 0.5) }, r + 2);
    const std::optional<QByteArray> bytes = tiz::sheetimport::SheetTransfer::workbook({ sheet }, 64 << 20);
    ASSERT_TRUE(bytes);
    QBuffer answer;
    answer.setData(*bytes);
    ASSERT_TRUE(answer.open(QIODevice::ReadOnly));
    int served = 0;
    const tiz::sheetimport::SheetTransfer::Reading reading
        = tiz::sheetimport::SheetTransfer::read(answer, 64 << 20, [&] {
            ++served;
            return true;
        });
    ASSERT_EQ(reading.refusal, tiz::sheetimport::SheetTransfer::Refusal::None);
    ASSERT_EQ(reading.answer.sheets.size(), 1u);
    const SheetTable &table = reading.answer.sheets[0].table;
    ASSERT_EQ(table.rows.size(), std::size_t(kRows));
    EXPECT_EQ(table.rows[kRows - 1][0], Value(QStringLiteral("C%1").arg(kRows - 1)));
    EXPECT_EQ(table.rowNumbers[kRows - 1], kRows + 1);
    EXPECT_GE(served, 5);
}

// A text costs two bytes a letter to keep: a workbook of long texts of
// their own, each row within the bound's reach, is read a few rows under
// the bound and refused a few rows over it.
TEST_F(ChildAnswerBounds, AWorkbookJustOverTheBoundByItsTextsIsRefused)
{
    constexpr int kLetters = 1000;
    ChildSheetSource::setHoldLimitMegabytes(1);
    QString error;
    const QString under = writeLargeWorkbook(dir.filePath(QStringLiteral("under.xlsx")), 480, 0, kLetters);
    const std::unique_ptr<ChildSheetSource> source = ChildSheetSource::open(under, &error);
    ASSERT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(source->takeSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.rows.size(), 480u);
    const QString over = writeLargeWorkbook(dir.filePath(QStringLiteral("over.xlsx")), 490, 0, kLetters);
    EXPECT_EQ(ChildSheetSource::open(over, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read: its sheets hold more than the 1 MB the import "
                                    "keeps of one workbook.").arg(over));
}

// The bound named to the user is what this program holds at its peak: a
// workbook just under it (a few per cent more rows are refused) is taken
// into the grid as the import window takes it, and the peak of this
// process's resident memory, read from /proc, grows by no more than the
// bound and a margin for the reading's own buffers and the heap's slack.
TEST_F(ChildAnswerBounds, TheProgramsPeakOnAWorkbookJustUnderTheBoundStaysWithinIt)
{
    constexpr int kBoundMegabytes = 64;
    constexpr qint64 kMarginKilobytes = 8 * 1024;
    const struct
    {
        const char *what;
        int rows;
        int numbers;
        int letters;
    } cases[] = {
        { "a text of its own and a number in each row", 303000, 1, 12 },
        { "twenty numbers in each row", 77500, 20, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString under = writeLargeWorkbook(dir.filePath(QStringLiteral("under.xlsx")), c.rows, c.numbers, c.letters);
        const QString over = writeLargeWorkbook(dir.filePath(QStringLiteral("over.xlsx")), c.rows + c.rows / 33,
                                                c.numbers, c.letters);
        // The measuring process holds nothing of a reading before (a death
        // test runs this test's statements up to it again).
        EXPECT_EXIT(
            {
                ChildSheetSource::setHoldLimitMegabytes(kBoundMegabytes);
                const qint64 before = statusKilobytes("VmRSS");
                // The peak from here on: a fresh process's start counts no more.
                QFile reset(QStringLiteral("/proc/self/clear_refs"));
                if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
                    endWith(false, QStringLiteral("the peak cannot be reset"));
                reset.close();
                QString failure;
                std::unique_ptr<ChildSheetSource> source = ChildSheetSource::open(under, &failure);
                if (!source)
                    endWith(false, failure);
                SheetTable table;
                if (!source->takeSheet(QStringLiteral("Items"), table, &failure))
                    endWith(false, failure);
                const Value first = table.rows.empty() ? Value() : table.rows.front()[0];
                tiz::sheetimport::SourceRowsModel grid;
                grid.setRows(table.columns, std::move(table));
                const qint64 peak = statusKilobytes("VmHWM");
                const qint64 grown = peak - before;
                const bool whole = grid.rowCount() == c.rows && first == (c.letters ? Value("0000002xxxxx") : Value(0.5));
                endWith(whole && grown <= kBoundMegabytes * 1024 + kMarginKilobytes,
                        QStringLiteral("%1 rows, the first led by %2; the peak grew by %3 kB, the bound is %4 kB")
                            .arg(grid.rowCount()).arg(first.toText()).arg(grown).arg(kBoundMegabytes * 1024));
            },
            ::testing::ExitedWithCode(0), "");
        ChildSheetSource::setHoldLimitMegabytes(kBoundMegabytes);
        QString error;
        EXPECT_EQ(ChildSheetSource::open(over, &error), nullptr) << "a workbook a few per cent larger is refused";
        EXPECT_TRUE(error.contains(QStringLiteral("64 MB"))) << error.toStdString();
    }
}

}  // namespace
