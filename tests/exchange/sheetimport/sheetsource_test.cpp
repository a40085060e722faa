// Workbooks written by other programs' writers, read back cell by cell.
#include "exchange/sheetimport/sources/sheetsource.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::SheetSource;
using tiz::sheetimport::SheetTable;

// Runs a writer script; the tests fail (never skip) when the writer is missing.
bool runWriter(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(program, arguments);
    // The program is started directly, with no shell; one that does not finish within 60 seconds
    // is reported as not run.
    if (!process.waitForFinished(60000)) {
        *output = QStringLiteral("%1 did not run").arg(program);
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardError());
    // A crash or a nonzero exit both count as failure; only standard error is kept, so the
    // script's complaint shows in the assertion.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Writes a two-sheet .xls whose fourth header cell is empty and whose Price heading appears twice,
// so the reader must make names up; only the first data row gets a date and a second price.
const char *kPerlWriter = R"(
use strict; use utf8;
use Spreadsheet::WriteExcel;
my $book = Spreadsheet::WriteExcel->new($ARGV[0]) or die;
my $first = $book->add_worksheet('Items');
$book->add_worksheet('Second');
my $date = $book->add_format(num_format => 'yyyy-mm-dd');
$first->write_string(0, 0, 'Code'); $first->write_string(0, 1, 'Name');
$first->write_string(0, 2, 'Price'); $first->write_string(0, 4, 'When');
$first->write_string(0, 5, 'Price');
$first->write_string(1, 0, 'A1'); $first->write_string(1, 1, "\x{c4}pfel");
$first->write_number(1, 2, 12.5); $first->write_date_time(1, 4, '2024-03-15T', $date);
$first->write_number(1, 5, 7);
$first->write_string(2, 0, 'B2'); $first->write_string(2, 1, "\x{20ac} price");
$first->write_number(2, 2, 3);
$book->close();
)";

// Builds the same sheet as .xlsx, adding a boolean Active column and putting a date with a time of
// day in the third row's When.
const char *kPythonWriter = R"(
import sys, datetime, openpyxl
book = openpyxl.Workbook()
first = book.active
first.title = 'Items'
book.create_sheet('Second')
first.append(['Code', 'Name', 'Price', None, 'When', 'Price', 'Active'])
first.append(['A1', '\u00c4pfel', 12.5, None, datetime.date(2024, 3, 15), 7, True])
first.append(['B2', '\u20ac price', 3, None, datetime.datetime(2024, 3, 15, 10, 30), None, False])
book.save(sys.argv[1])
)";

// Compares only the first expected.size() cells of the row; the ASSERT ends this helper when the
// row is missing, and each mismatch prints the cell's text.
void expectRow(const SheetTable &table, std::size_t row, const std::vector<Value> &expected)
{
    ASSERT_LT(row, table.rows.size());
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(table.rows[row][c], expected[c]) << "row " << row << " column " << c << ": "
                                                    << table.rows[row][c].toText().toStdString();
}

TEST(SheetSource, ReadsAnXlsWorkbookCellByCell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xls"));
    QString output;
    // The test fails rather than skips when Perl or the module is absent; the message names the
    // package to install.
    ASSERT_TRUE(runWriter(QStringLiteral("/usr/bin/perl"), { QStringLiteral("-e"), QString::fromUtf8(kPerlWriter), path }, &output))
        << "Spreadsheet::WriteExcel (libspreadsheet-writeexcel-perl): " << output.toStdString();
    QString error;
    const std::unique_ptr<SheetSource> source = SheetSource::open(path, &error);
    ASSERT_NE(source, nullptr) << error.toStdString();
    EXPECT_EQ(source->sheetNames(), QStringList({ QStringLiteral("Items"), QStringLiteral("Second") }));
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    // An empty heading becomes F plus its 1-based column number (F4), and a repeated heading gets
    // a number appended (Price1).
    EXPECT_EQ(table.columns, QStringList({ QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price"),
                                            QStringLiteral("F4"), QStringLiteral("When"), QStringLiteral("Price1") }));
    ASSERT_EQ(table.rows.size(), 2u);
    // Non-ASCII text must come back as Unicode, the blank fourth column as an empty Value and the
    // date-formatted number as a QDate.
    expectRow(table, 0, { Value("A1"), Value(QStringLiteral(u"Äpfel")), Value(12.5), Value(),
                          Value(QDate(2024, 3, 15)), Value(7) });
    // The third sheet row has no date and no second price, so its last three cells read as empty.
    expectRow(table, 1, { Value("B2"), Value(QStringLiteral(u"€ price")), Value(3), Value(), Value(), Value() });
    // Row numbers are the sheet's own, with the header on row 1.
    EXPECT_EQ(table.rowNumbers, std::vector<int>({ 2, 3 }));
}

TEST(SheetSource, ReadsAnXlsxWorkbookCellByCell)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xlsx"));
    QString output;
    // As with Perl, a missing Python module fails the test with the package to install.
    ASSERT_TRUE(runWriter(QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(kPythonWriter), path }, &output))
        << "openpyxl (python3-openpyxl): " << output.toStdString();
    QString error;
    const std::unique_ptr<SheetSource> source = SheetSource::open(path, &error);
    ASSERT_NE(source, nullptr) << error.toStdString();
    EXPECT_EQ(source->sheetNames(), QStringList({ QStringLiteral("Items"), QStringLiteral("Second") }));
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    EXPECT_EQ(table.columns, QStringList({ QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Price"),
                                            QStringLiteral("F4"), QStringLiteral("When"), QStringLiteral("Price1"),
                                            QStringLiteral("Active") }));
    ASSERT_EQ(table.rows.size(), 2u);
    expectRow(table, 0, { Value("A1"), Value(QStringLiteral(u"Äpfel")), Value(12.5), Value(),
                          Value(QDate(2024, 3, 15)), Value(7.0), Value(true) });
    expectRow(table, 1, { Value("B2"), Value(QStringLiteral(u"€ price")), Value(3.0), Value(),
                          Value(QDateTime(QDate(2024, 3, 15), QTime(10, 30))), Value(), Value(false) });
}

TEST(SheetSource, AFileThatIsNoWorkbookGetsAMessageNamingIt)
{
    QTemporaryDir dir;
    // Each file starts with its kind's signature and then holds only garbage, so open must get
    // past recognition and still fail on the body.
    for (const char *name : { "broken.xlsx", "broken.xls" }) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The .xlsx gets the four-byte zip signature PK\x03\x04 plus seven bytes of garbage,
        // eleven in all; the .xls gets the eight signature bytes given in hex.
        file.write(QByteArray(name).startsWith("broken.xlsx") ? QByteArray("PK\x03\x04garbage", 11)
                                                               : QByteArray::fromHex("d0cf11e0a1b11ae1") + "garbage");
        file.close();
        QString error;
        EXPECT_EQ(SheetSource::open(path, &error), nullptr) << name;
        // Whatever reason it gives, the message must name the file.
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
}

}  // namespace

namespace {

// A text file read once, in either mode, hands over what a reading of it
// gives, blank fields left out and a row's line kept; the rows are then
// given away.
TEST(SheetSource, ATextFileHandedOverHoldsWhatItsReadingGives)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // C1 has a blank field and a quoted note spanning two lines, an empty line follows C2, and C3
    // carries a fourth value where only three columns are named.
    file.write("no,name,note\nC1,,\"two\nlines\"\nC2,Two\n\nC3,Three,x,past the columns\n");
    file.close();
    // Both modes are checked the same way; the counts below show the text reading yields one row
    // more, ahead of C1.
    for (const bool asText : { false, true }) {
        SCOPED_TRACE(asText ? "as text" : "as a workbook");
        QString error;
        const auto open = [&] {
            return asText ? tiz::sheetimport::SheetSource::openText(path, &error)
                          : tiz::sheetimport::SheetSource::open(path, &error);
        };
        // Two sources on one file: the one read the usual way gives the expected table, the other
        // hands its rows over, so the two can be compared cell by cell.
        const std::unique_ptr<tiz::sheetimport::SheetSource> read = open();
        const std::unique_ptr<tiz::sheetimport::SheetSource> handed = open();
        ASSERT_TRUE(read && handed) << error.toStdString();
        const QString sheet = read->sheetNames().value(0);
        tiz::sheetimport::SheetTable expected;
        tiz::sheetimport::SheetTable table;
        ASSERT_TRUE(read->readSheet(sheet, expected, &error));
        ASSERT_TRUE(handed->handOverSheet(sheet, table, &error));
        EXPECT_EQ(table.columns, expected.columns);
        EXPECT_EQ(table.rowNumbers, expected.rowNumbers);
        // Four rows as a workbook (C1, C2, the empty line, C3), five as text with the extra row
        // ahead of C1.
        ASSERT_EQ(table.rows.size(), asText ? 5u : 4u);
        ASSERT_EQ(table.rows.size(), expected.rows.size());
        // Four columns are compared, one past the three named, so the dropped fourth value is
        // checked in both readings.
        for (std::size_t r = 0; r < table.rows.size(); ++r)
            for (std::size_t c = 0; c < 4; ++c)
                EXPECT_EQ(table.rows[r][c], expected.rows[r][c]) << r << "," << c;
        const std::size_t second = asText ? 1 : 0;
        EXPECT_EQ(table.rows[second][0], tiz::Value("C1"));
        EXPECT_TRUE(table.rows[second][1].isEmpty());
        EXPECT_EQ(table.rows[second][2], tiz::Value("two\nlines"));
        // Only C1 and the two-line note are stored; the blank field holds no cell.
        EXPECT_EQ(table.rows[second].cells().size(), 2u);
        EXPECT_TRUE(table.rows[second + 2].cells().empty()) << "an empty line is a row of no values";
        EXPECT_TRUE(table.rows[second + 3][3].isEmpty()) << "a value past the named columns is left";
        tiz::sheetimport::SheetTable after;
        // A second hand-over from the same source gives no rows, because the first one gave them
        // away.
        ASSERT_TRUE(handed->handOverSheet(sheet, after, &error));
        EXPECT_TRUE(after.rows.empty());
    }
}

}  // namespace
