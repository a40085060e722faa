// Workbooks read by the reading program under a memory bound the test sets:
// what it reads arrives whole, a damaged or oversized workbook is refused
// with its reason, and this program keeps serving its events meanwhile.
#include "biffworkbook.h"
#include "exchange/sheetimport/child/childsheetsource.h"
#include "support/builtsheetreader.h"

#include <QFile>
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

    QTemporaryDir dir;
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

// A reading program that crashes or does not end: the reason is named, and
// this program went on serving its events. Only the one that sleeps runs
// under a short limit: starting a shell may take over a second on a busy
// machine, and the others must end by their own failure, not the limit's.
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
        { "#!/bin/sh\nexec sleep 60\n", 1, "\nReading it took longer than 1 seconds." },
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
