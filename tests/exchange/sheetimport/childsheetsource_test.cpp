// Workbooks read by the reading program under a memory bound the test sets:
// what it reads arrives whole, a damaged or oversized workbook is refused
// with its reason, and this program keeps serving its events meanwhile.
#include "biffworkbook.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "support/builtsheetreader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::ChildSheetSource;
using tiz::sheetimport::SheetTable;
using tiz::test::BiffWorkbook;

constexpr int kMemoryBound = 64;

class ChildReading : public ::testing::Test
{
protected:
    void SetUp() override
    {
        program = ChildSheetSource::readerProgram();
        ChildSheetSource::setMemoryLimitMegabytes(kMemoryBound);
    }
    void TearDown() override
    {
        ChildSheetSource::setReaderProgram(program);
        ChildSheetSource::setMemoryLimitMegabytes(1536);
        ChildSheetSource::setTimeLimitSeconds(120);
        ChildSheetSource::setSheetCellLimit(cellLimit);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(BiffWorkbook::write(path, bytes));
        return path;
    }
    // Opens through the reading program while a timer of this program
    // ticks: the ticks show it kept answering.
    std::unique_ptr<ChildSheetSource> open(const QString &path)
    {
        QTimer tick;
        ticks = 0;
        QObject::connect(&tick, &QTimer::timeout, [this] { ++ticks; });
        tick.start(0);
        error.clear();
        return ChildSheetSource::open(path, &error);
    }
    static QByteArray loopingDifat()
    {
        BiffWorkbook book;
        book.text(0, 0, "Code");
        QByteArray file = book.file();
        const quint32 loop = quint32(file.size() / 512 - 1);
        for (int i = 0; i < 127; ++i)
            file += BiffWorkbook::le32(BiffWorkbook::kFree);
        file += BiffWorkbook::le32(loop);
        file.replace(0x44, 8, BiffWorkbook::le32(loop) + BiffWorkbook::le32(0x00FFFFFF));
        return file;
    }

    // An .ods of one sheet "Items" whose rows are `rows`.
    QString writeOds(const QString &name, const QString &rows)
    {
        static const char *writer = "import sys, zipfile\n"
                                    "with zipfile.ZipFile(sys.argv[1], 'w') as book:\n"
                                    "    book.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')\n"
                                    "    book.writestr('content.xml', sys.argv[2], zipfile.ZIP_DEFLATED)\n";
        const QString content = QStringLiteral(
            R"~(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet><table:table table:name="Items">%1</table:table></office:spreadsheet></office:body></office:document-content>)~")
                                    .arg(rows);
        const QString path = dir.filePath(name);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromLatin1(writer), path, content });
        EXPECT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0) << python.readAllStandardError().toStdString();
        return path;
    }

    QTemporaryDir dir;
    const std::size_t cellLimit = ChildSheetSource::sheetCellLimit();
    QString program;
    QString error;
    int ticks = 0;
};

TEST_F(ChildReading, AWorkbookArrivesAsItsReaderReadIt)
{
    BiffWorkbook book;
    const int date = book.addCellFormat(14);
    book.text(0, 0, "Code");
    book.text(0, 1, "When");
    book.text(0, 2, "Name");
    book.text(1, 0, "A1");
    book.numberFormula(1, 1, 46082, date);
    book.textFormula(1, 2, BiffWorkbook::stringRecord("Pear"));
    book.text(2, 0, "B2");
    book.number(2, 1, 7.5);
    book.textFormula(2, 2, BiffWorkbook::record(0x0207, QByteArray(1, '\x7F')));
    const QString path = write(QStringLiteral("items.xls"), book.file());
    const std::unique_ptr<ChildSheetSource> source = open(path);
    ASSERT_NE(source, nullptr) << error.toStdString();
    EXPECT_EQ(source->sheetNames(), QStringList { QStringLiteral("Items") });
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, QStringList({ "Code", "When", "Name" }));
    ASSERT_EQ(table.rows.size(), 2u);
    const std::vector<std::vector<Value>> expected { { Value("A1"), Value(QDate(2026, 3, 1)), Value("Pear") },
                                                     { Value("B2"), Value(7.5), Value() } };
    for (std::size_t r = 0; r < expected.size(); ++r)
        for (std::size_t c = 0; c < expected[r].size(); ++c) {
            EXPECT_EQ(table.rows[r][c], expected[r][c]) << r << "," << c << ": " << table.rows[r][c].toText().toStdString();
            EXPECT_EQ(table.rows[r][c].kind(), expected[r][c].kind()) << r << "," << c;
        }
    EXPECT_EQ(table.rowNumbers, std::vector<int>({ 2, 3 }));
    ASSERT_EQ(table.unreadable.size(), 1u);
    EXPECT_EQ(table.unreadableReason(1, 2), QStringLiteral("a formula whose text result is cut short in the file"));
    EXPECT_FALSE(source->readSheet(QStringLiteral("Other"), table, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Other"))) << error.toStdString();
}

// The import window takes its sheet from the workbook, so that the rows are
// held once; a sheet taken before is read again from the file as it stands.
TEST_F(ChildReading, ASheetTakenAgainIsReadAgainFromTheFile)
{
    const QString row = QStringLiteral(
        R"~(<table:table-row><table:table-cell office:value-type="string"><text:p>%1</text:p></table:table-cell></table:table-row>)~");
    const QString path = writeOds(QStringLiteral("items.ods"), row.arg(QStringLiteral("Code")) + row.arg(QStringLiteral("A1")));
    const std::unique_ptr<ChildSheetSource> source = open(path);
    ASSERT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(source->takeSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], Value("A1"));
    // Nothing of it stays behind to be copied.
    SheetTable copy;
    EXPECT_FALSE(source->readSheet(QStringLiteral("Items"), copy, &error));

    ASSERT_EQ(writeOds(QStringLiteral("items.ods"), row.arg(QStringLiteral("Code")) + row.arg(QStringLiteral("B2"))), path);
    ASSERT_TRUE(source->takeSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], Value("B2"));
    EXPECT_FALSE(source->takeSheet(QStringLiteral("Other"), table, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Other"))) << error.toStdString();
}

// Each built-in number format a formula's result may carry, at the edges
// between numbers, dates, times and dates with times.
TEST_F(ChildReading, AFormulaResultArrivesAsItsBuiltInFormatShowsIt)
{
    const struct
    {
        quint16 format;
        Value expected;
    } cases[] = {
        { 13, Value(46082.25) },                                       // # ??/??
        { 14, Value(QDate(2026, 3, 1)) },                              // m/d/yy
        { 17, Value(QDate(2026, 3, 1)) },                              // mmm-yy
        { 18, Value("06:00:00") },                                     // h:mm AM/PM
        { 22, Value(QDateTime(QDate(2026, 3, 1), QTime(6, 0))) },      // m/d/yy h:mm
        { 23, Value(46082.25) },                                       // no built-in date
    };
    BiffWorkbook book;
    book.text(0, 0, "Code");
    int column = 1;
    for (const auto &c : cases) {
        book.text(0, column, QByteArray::number(c.format));
        book.numberFormula(1, column++, 46082.25, book.addCellFormat(c.format));
    }
    book.text(1, 0, "A1");
    const std::unique_ptr<ChildSheetSource> source = open(write(QStringLiteral("formats.xls"), book.file()));
    ASSERT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    ASSERT_EQ(table.rows.size(), 1u);
    column = 1;
    for (const auto &c : cases) {
        const Value &read = table.rows[0][std::size_t(column++)];
        EXPECT_EQ(read, c.expected) << "format " << c.format << ": " << read.toText().toStdString();
        EXPECT_EQ(read.kind(), c.expected.kind()) << "format " << c.format;
    }
}

// A sheet of as many filled cells as the limit the test sets is read; one
// cell more is refused, naming the sheet and the limit.
TEST_F(ChildReading, ASheetOneCellOverTheCellLimitIsRefused)
{
    ChildSheetSource::setSheetCellLimit(10);
    const QString row = QStringLiteral(
        R"~(<table:table-row><table:table-cell office:value-type="string"><text:p>%1</text:p></table:table-cell></table:table-row>)~");
    QString rows = row.arg(QStringLiteral("Code"));
    for (int r = 1; r < 10; ++r)
        rows += row.arg(QStringLiteral("C%1").arg(r));
    const std::unique_ptr<ChildSheetSource> fits = open(writeOds(QStringLiteral("ten.ods"), rows));
    ASSERT_NE(fits, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(fits->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.rows.size(), 9u);
    EXPECT_EQ(table.rows.back()[0], Value("C9"));

    const QString over = writeOds(QStringLiteral("eleven.ods"), rows + row.arg(QStringLiteral("C10")));
    EXPECT_EQ(open(over), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read: its sheet 'Items' holds more than 10 filled "
                                    "cells, the most the import reads of one sheet.")
                         .arg(over));
}

// 2,000 sectors of a table chain that does not loop, in a file of about a
// megabyte whose sectors need one sector of table: refused at once, before
// any reader walks it.
TEST_F(ChildReading, ATableChainLongerThanTheFileCanHoldIsRefused)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    QByteArray file = book.file();
    const quint32 fatSector = quint32(file.size() / 512 - 2);
    const quint32 first = quint32(file.size() / 512 - 1);
    constexpr quint32 kChain = 2000;
    for (quint32 i = 0; i < kChain; ++i) {
        for (int e = 0; e < 127; ++e)
            file += BiffWorkbook::le32(fatSector);
        file += BiffWorkbook::le32(i + 1 < kChain ? first + i + 1 : BiffWorkbook::kEndOfChain);
    }
    file.replace(0x44, 8, BiffWorkbook::le32(first) + BiffWorkbook::le32(kChain));
    const QString path = write(QStringLiteral("longchain.xls"), file);
    EXPECT_EQ(open(path), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: its table of sectors is longer than the file can hold.")
                         .arg(path));
}

TEST_F(ChildReading, ALoopingChainIsRefusedWithItsReasonWhileThisProgramAnswers)
{
    const QString path = write(QStringLiteral("loop.xls"), loopingDifat());
    EXPECT_EQ(open(path), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: a chain of its sectors runs in a loop.").arg(path));
    EXPECT_GT(ticks, 0);
}

// A 6 KB file declaring a sheet of 65,536 rows by 256 columns: reading it
// takes more than the bound, and the reading program says so.
TEST_F(ChildReading, AWorkbookNeedingMoreMemoryThanTheBoundIsRefusedNamingIt)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    book.number(65535, 255, 1);
    const QString path = write(QStringLiteral("wide.xls"), book.file());
    EXPECT_EQ(open(path), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read: it needs more than the %2 MB of memory a "
                                    "workbook may take.")
                         .arg(path)
                         .arg(kMemoryBound));
    EXPECT_GT(ticks, 0);
}

// A reading program that crashes or works without end: the reason is named,
// and this program went on serving its events. Only the one that works on
// runs under a short limit of processor time; a busy machine slows the
// others without bringing them nearer to it.
TEST_F(ChildReading, AReaderThatCrashesOrHangsIsReportedAndThisProgramGoesOn)
{
    const QString path = write(QStringLiteral("items.xls"), BiffWorkbook().file());
    const int usualLimit = ChildSheetSource::timeLimitSeconds();
    const struct
    {
        const char *script;
        int timeLimitSeconds;
        const char *reason;
    } cases[] = {
        { "#!/bin/sh\nkill -SEGV $$\n", usualLimit, "\nIt may be damaged." },
        { "#!/bin/sh\nprintf 'half an answer'\n", usualLimit, "\nIt may be damaged." },
        { "#!/bin/sh\nwhile :; do :; done\n", 1,
          "\nReading it took more than the 1 seconds of processor time a reading may take." },
    };
    for (const auto &c : cases) {
        ChildSheetSource::setTimeLimitSeconds(c.timeLimitSeconds);
        const QString reader = dir.filePath(QStringLiteral("reader.sh"));
        QFile::remove(reader);
        ASSERT_TRUE(BiffWorkbook::write(reader, c.script));
        QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ChildSheetSource::setReaderProgram(reader);
        EXPECT_EQ(open(path), nullptr) << c.script;
        EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read.").arg(path) + QLatin1String(c.reason));
        EXPECT_GT(ticks, 0) << c.script;
    }
    ChildSheetSource::setTimeLimitSeconds(usualLimit);
    ChildSheetSource::setReaderProgram(dir.filePath(QStringLiteral("missing")));
    EXPECT_EQ(open(path), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("The workbook '%1' cannot be read.\nThe program that reads workbooks").arg(path)))
        << error.toStdString();
}

}  // namespace
