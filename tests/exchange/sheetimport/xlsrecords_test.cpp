// .xls workbooks written by the test from their own BIFF records: formula
// results read as plain cells of the same format read, texts read exactly,
// and damaged records and structures refused with their reason.
#include "biffworkbook.h"
#include "exchange/sheetimport/sources/biff/biffcellformats.h"
#include "exchange/sheetimport/sources/sheetsource.h"

#include <QTemporaryDir>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::BiffCellFormats;
using tiz::sheetimport::SheetSource;
using tiz::sheetimport::SheetTable;
using tiz::test::BiffWorkbook;

class XlsRecords : public ::testing::Test
{
protected:
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("items%1.xls").arg(++written));
        EXPECT_TRUE(BiffWorkbook::write(path, bytes));
        return path;
    }
    // The sheet "Items" read in this process.
    SheetTable read(const QByteArray &bytes)
    {
        const QString path = write(bytes);
        QString error;
        const std::unique_ptr<SheetSource> source = SheetSource::open(path, &error);
        EXPECT_NE(source, nullptr) << error.toStdString();
        SheetTable table;
        if (source) {
            EXPECT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
        }
        return table;
    }

    QTemporaryDir dir;
    int written = 0;
};

// Row 2 holds the same date three ways: typed, and computed by formulas in a
// built-in and in the file's own date format.
TEST_F(XlsRecords, ADateComputedByAFormulaReadsAsADate)
{
    BiffWorkbook book;
    book.addNumberFormat(164, "yyyy-mm-dd hh:mm");
    book.addNumberFormat(165, "h:mm:ss");
    book.addNumberFormat(166, "#,##0.00 \"days\"");
    const int date = book.addCellFormat(14);
    const int dateTime = book.addCellFormat(164);
    const int time = book.addCellFormat(165);
    const int plain = book.addCellFormat(166);
    const char *headings[] = { "Typed", "Formula", "Stamp", "Time", "Plain" };
    for (int c = 0; c < 5; ++c)
        book.text(0, c, headings[c]);
    book.number(1, 0, 46082, date);
    book.numberFormula(1, 1, 46082, date);
    book.numberFormula(1, 2, 46082.4375, dateTime);
    book.numberFormula(1, 3, 0.4375, time);
    book.numberFormula(1, 4, 46082, plain);
    const SheetTable table = read(book.file());
    ASSERT_EQ(table.rows.size(), 1u);
    const std::vector<Value> expected { Value(QDate(2026, 3, 1)), Value(QDate(2026, 3, 1)),
                                        Value(QDateTime(QDate(2026, 3, 1), QTime(10, 30))), Value("10:30:00"),
                                        Value(46082.0) };
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(table.rows[0][c], expected[c]) << "column " << c << ": " << table.rows[0][c].toText().toStdString();
    EXPECT_TRUE(table.unreadable.empty());
}

TEST_F(XlsRecords, ADateFormulaOfAWorkbookCountingFrom1904)
{
    BiffWorkbook book;
    book.setDatesFrom1904();
    const int date = book.addCellFormat(14);
    book.text(0, 0, "When");
    book.numberFormula(1, 0, 44620, date); // 2026-03-01 counted from 1904-01-01
    const SheetTable table = read(book.file());
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], Value(QDate(2026, 3, 1))) << table.rows[0][0].toText().toStdString();
}

TEST(BiffCellFormatsTest, AFormatCodeShowsADateATimeOrANumber)
{
    using Shown = BiffCellFormats::Shown;
    const std::pair<const char *, Shown> cases[] = {
        { "General", Shown::Number },           { "0.00", Shown::Number },
        { "#,##0 \"days\"", Shown::Number },    { "[Red]0.00", Shown::Number },
        { "dd/mm/yyyy", Shown::Date },          { "mmm-yy", Shown::Date },
        { "[$-409]d mmmm yyyy", Shown::Date },  { "yyyy-mm-dd hh:mm", Shown::DateTime },
        { "h:mm AM/PM", Shown::Time },          { "[h]:mm", Shown::Time },
        { "mm:ss", Shown::Time },               { "\\d0", Shown::Number },
    };
    for (const auto &[code, shown] : cases)
        EXPECT_EQ(BiffCellFormats::shownBy(QString::fromLatin1(code)), shown) << code;
}

// Each text result compared exactly: 8-bit, 16-bit and one continued in a
// CONTINUE record whose characters change width.
TEST_F(XlsRecords, AFormulasTextResultReadsExactly)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    book.text(0, 1, "Name");
    book.text(1, 0, "A1");
    book.textFormula(1, 1, BiffWorkbook::stringRecord("Pear tree"));
    book.text(2, 0, "B2");
    book.textFormula(2, 1, BiffWorkbook::record(0x0207, BiffWorkbook::le16(3) + QByteArray(1, '\1')
                                                             + BiffWorkbook::le16(0x20AC) + BiffWorkbook::le16('1')
                                                             + BiffWorkbook::le16('0')));
    book.text(3, 0, "C3");
    book.textFormula(3, 1, BiffWorkbook::record(0x0207, BiffWorkbook::le16(5) + QByteArray(1, '\0') + "Ap")
                               + BiffWorkbook::record(0x003C, QByteArray(1, '\1') + BiffWorkbook::le16(0xE4)
                                                                  + BiffWorkbook::le16('l') + BiffWorkbook::le16('e')));
    const SheetTable table = read(book.file());
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.rows[0][1], Value("Pear tree")) << table.rows[0][1].toText().toStdString();
    EXPECT_EQ(table.rows[1][1], Value(QStringLiteral(u"€10"))) << table.rows[1][1].toText().toStdString();
    EXPECT_EQ(table.rows[2][1], Value(QStringLiteral(u"Apäle"))) << table.rows[2][1].toText().toStdString();
    EXPECT_TRUE(table.unreadable.empty());
}

// A STRING record of one byte, and one holding fewer characters than it
// says: the row is listed with its reason, never read past the record or
// taken with a text cut short.
TEST_F(XlsRecords, AStringRecordCutShortLeavesItsRowOutWithTheReason)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    book.text(0, 1, "Name");
    book.text(1, 0, "A1");
    book.textFormula(1, 1, BiffWorkbook::record(0x0207, QByteArray(1, '\x7F')));
    book.text(2, 0, "B2");
    book.textFormula(2, 1, BiffWorkbook::record(0x0207, BiffWorkbook::le16(9) + QByteArray(1, '\0') + "Pear"));
    book.text(3, 0, "C3");
    book.textFormula(3, 1, BiffWorkbook::stringRecord("Plum"));
    const SheetTable table = read(book.file());
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(table.unreadableReason(0, 1), QStringLiteral("a formula whose text result is cut short in the file"));
    EXPECT_EQ(table.unreadableReason(1, 1), QStringLiteral("a formula whose text result is cut short in the file"));
    EXPECT_EQ(table.rows[2][1], Value("Plum"));
    EXPECT_EQ(table.unreadable.size(), 2u);
}

// The DIFAT chain (the sectors that list the allocation table's sectors)
// comes back to its own sector and claims millions of sectors: refused as
// damaged before FreeXL walks it, not as "protected by a password".
TEST_F(XlsRecords, ALoopingChainOfSectorsIsRefusedAsDamaged)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    QByteArray file = book.file();
    const quint32 loop = quint32(file.size() / 512 - 1);
    for (int i = 0; i < 127; ++i)
        file += BiffWorkbook::le32(BiffWorkbook::kFree);
    file += BiffWorkbook::le32(loop);
    file.replace(0x44, 8, BiffWorkbook::le32(loop) + BiffWorkbook::le32(0x00FFFFFF));
    const QString path = write(file);
    QString error;
    EXPECT_EQ(SheetSource::open(path, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: a chain of its sectors runs in a loop.").arg(path));
}

// A small workbook's allocation table fits in the 109 sectors the header
// lists, so it needs no DIFAT sector at all: a chain of one, ending as a
// chain should and listing nothing, is one sector longer than the file can
// need, and is refused as such.
TEST_F(XlsRecords, ADifatChainLongerThanTheFileCanNeedIsRefusedAsDamaged)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    book.text(1, 0, "A1");
    const QByteArray sound = book.file();
    QByteArray file = sound;
    const quint32 difat = quint32(file.size() / 512 - 1);
    for (int i = 0; i < 127; ++i)
        file += BiffWorkbook::le32(BiffWorkbook::kFree);
    file += BiffWorkbook::le32(BiffWorkbook::kEndOfChain);
    file.replace(0x44, 8, BiffWorkbook::le32(difat) + BiffWorkbook::le32(1));
    const QString path = write(file);
    QString error;
    EXPECT_EQ(SheetSource::open(path, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: its table of sectors is longer than the file can hold.")
                         .arg(path));
    // The same workbook without it reads.
    EXPECT_EQ(read(sound).rows.size(), 1u);
}

// The workbook stream's own chain in the allocation table loops.
TEST_F(XlsRecords, ALoopingStreamChainIsRefusedAsDamaged)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    QByteArray file = book.file();
    const qsizetype fatAt = file.size() - 512;
    file.replace(fatAt + 4 * 7, 4, BiffWorkbook::le32(2)); // the stream's last sector leads back
    const QString path = write(file);
    QString error;
    EXPECT_EQ(SheetSource::open(path, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("runs in a loop"))) << error.toStdString();
}

// Every sheet of a sound workbook has its own stretch of the stream; a
// workbook listing one sheet a thousand times would make the reading pass
// over it a thousand times.
TEST_F(XlsRecords, SheetsListedOverOneAnotherAreRefusedAsDamaged)
{
    BiffWorkbook book;
    book.text(0, 0, "Code");
    book.text(1, 0, "A1");
    book.listSheetTimes(1000);
    const QString path = write(book.file());
    QString error;
    EXPECT_EQ(SheetSource::open(path, &error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The workbook '%1' is damaged: its sheets overlap one another.").arg(path));
}

}  // namespace
