// Workbooks whose cells hold formulas and booleans, written by the test from
// each format's own XML or BIFF records: a formula reads as the result the
// file stores with it, and one stored without a result is an unreadable cell,
// never an empty one.
#include "exchange/sheetimport/sources/sheetsource.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::SheetSource;
using tiz::sheetimport::SheetTable;

bool runFormulaWriter(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        *output = QStringLiteral("%1 did not run").arg(program);
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Zips the parts given as name=text pairs, the first one stored uncompressed.
const char *kZipWriter = R"~(
import sys, zipfile
parts = sys.argv[2:]
with zipfile.ZipFile(sys.argv[1], 'w') as book:
    for i in range(0, len(parts), 2):
        book.writestr(parts[i], parts[i + 1], zipfile.ZIP_STORED if i == 0 else zipfile.ZIP_DEFLATED)
)~";

const char *kOdsContent = R"~(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet><table:table table:name="Items"><table:table-column table:number-columns-repeated="5"/>
<table:table-row><table:table-cell office:value-type="string"><text:p>Code</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Price</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>List Price</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Active</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>Cost</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>A<text:s text:c="2"/>1</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="6.5"><text:p>6.5</text:p></table:table-cell><table:table-cell table:formula="of:=[.B2]*2" office:value-type="float" office:value="13"><text:p>13</text:p></table:table-cell><table:table-cell table:formula="of:=TRUE()" office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell><table:table-cell office:value-type="currency" office:currency="EUR" office:value="4.25"><text:p>4,25 EUR</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell table:formula="of:=&quot;B&quot;&amp;&quot;2&quot;" office:value-type="string" office:string-value="B2"><text:p>B2</text:p></table:table-cell><table:table-cell office:value-type="percentage" office:value="0.375"><text:p>37.5%</text:p></table:table-cell><table:table-cell table:formula="of:=[.B3]*2"/><table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell><table:table-cell office:value-type="date" office:date-value="2024-03-15"><text:p>15.03.24</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="string"><text:p>C</text:p></table:table-cell><table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type="time" office:time-value="PT10H30M00S"><text:p>10:30</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="1024"/></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>)~";

const char *kXlsxSheet = R"~(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>Code</t></is></c><c r="B1" t="inlineStr"><is><t>Price</t></is></c><c r="C1" t="inlineStr"><is><t>List Price</t></is></c><c r="D1" t="inlineStr"><is><t>Active</t></is></c></row>
<row r="2"><c r="A2" t="str"><f>"A"&amp;"1"</f><v>A1</v></c><c r="B2"><v>10</v></c><c r="C2"><f>B2*2</f><v>20</v></c><c r="D2" t="b"><f>TRUE()</f><v>1</v></c></row>
<row r="3"><c r="A3" t="inlineStr"><is><t>B2</t></is></c><c r="B3"><v>3.75</v></c><c r="C3"><f>B3*2</f></c><c r="D3" t="b"><v>0</v></c></row>
</sheetData></worksheet>)~";

const char *kXlsxParts[] = {
    "[Content_Types].xml",
    R"~(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/></Types>)~",
    "_rels/.rels",
    R"~(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)~",
    "xl/workbook.xml",
    R"~(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>)~",
    "xl/_rels/workbook.xml.rels",
    R"~(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)~",
};

// A BIFF8 workbook with formulas and their results; the results of two of
// them are then made a boolean and an error in the FORMULA records themselves.
const char *kBiffWriter = R"~(
use strict;
use Spreadsheet::WriteExcel;
my $book = Spreadsheet::WriteExcel->new($ARGV[0]) or die;
my $sheet = $book->add_worksheet('Items');
$sheet->write_string(0, 0, 'Code'); $sheet->write_string(0, 1, 'Price');
$sheet->write_string(0, 2, 'List Price'); $sheet->write_string(0, 3, 'Active');
$sheet->write_string(1, 0, 'A1'); $sheet->write_number(1, 1, 6.5);
$sheet->write_formula(1, 2, '=B2*2', undef, 13); $sheet->write_formula(1, 3, '=1=1', undef, 0);
$sheet->write_string(2, 0, 'B2'); $sheet->write_number(2, 1, 3.75);
$sheet->write_formula(2, 2, '=B3*2', undef, 7.5); $sheet->write_formula(2, 3, '=1/0', undef, 0);
$book->close();
open(my $file, '+<', $ARGV[0]) or die; binmode $file; local $/; my $bytes = <$file>;
$bytes =~ s/(\x06\x00..\x01\x00\x03\x00..).{8}/$1\x01\x00\x01\x00\x00\x00\xFF\xFF/s or die "no formula at D2";
$bytes =~ s/(\x06\x00..\x02\x00\x03\x00..).{8}/$1\x02\x00\x07\x00\x00\x00\xFF\xFF/s or die "no formula at D3";
seek($file, 0, 0); print $file $bytes; close($file);
)~";

SheetTable readItems(const QString &path)
{
    QString error;
    const std::unique_ptr<SheetSource> source = SheetSource::open(path, &error);
    EXPECT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    if (source) {
        EXPECT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    }
    return table;
}

void expectFormulaRow(const SheetTable &table, std::size_t row, const std::vector<Value> &expected)
{
    ASSERT_LT(row, table.rows.size());
    for (std::size_t c = 0; c < expected.size(); ++c)
        EXPECT_EQ(table.rows[row][c], expected[c]) << "row " << row << " column " << c << ": "
                                                    << table.rows[row][c].toText().toStdString();
}

TEST(FormulaCells, OdsFormulasReadAsTheirStoredResults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.ods"));
    QString output;
    ASSERT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(kZipWriter), path, QStringLiteral("mimetype"),
            QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), QStringLiteral("content.xml"), QString::fromUtf8(kOdsContent) },
        &output))
        << output.toStdString();
    const SheetTable table = readItems(path);
    EXPECT_EQ(table.columns, QStringList({ "Code", "Price", "List Price", "Active", "Cost" }));
    ASSERT_EQ(table.rows.size(), 4u);
    expectFormulaRow(table, 0, { Value("A  1"), Value(6.5), Value(13.0), Value(true), Value(4.25) });
    expectFormulaRow(table, 1, { Value("B2"), Value(0.375), Value("=[.B3]*2"), Value(false), Value(QDate(2024, 3, 15)) });
    expectFormulaRow(table, 2, { Value("C"), Value(1.0), Value(1.0), Value(), Value("10:30:00") });
    expectFormulaRow(table, 3, { Value("C"), Value(1.0), Value(1.0), Value(), Value("10:30:00") });
    EXPECT_EQ(table.unreadable.size(), 1u);
    EXPECT_FALSE(table.unreadableReason(1, 2).isEmpty());
    EXPECT_TRUE(table.unreadableReason(0, 2).isEmpty());
}

TEST(FormulaCells, XlsxFormulasReadAsTheirStoredResults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xlsx"));
    QStringList arguments { QStringLiteral("-c"), QString::fromUtf8(kZipWriter), path };
    for (const char *part : kXlsxParts)
        arguments << QString::fromUtf8(part);
    arguments << QStringLiteral("xl/worksheets/sheet1.xml") << QString::fromUtf8(kXlsxSheet);
    QString output;
    ASSERT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/python3"), arguments, &output)) << output.toStdString();
    const SheetTable table = readItems(path);
    ASSERT_EQ(table.rows.size(), 2u);
    expectFormulaRow(table, 0, { Value("A1"), Value(10.0), Value(20.0), Value(true) });
    expectFormulaRow(table, 1, { Value("B2"), Value(3.75), Value("=B3*2"), Value(false) });
    EXPECT_EQ(table.unreadable.size(), 1u);
    EXPECT_FALSE(table.unreadableReason(1, 2).isEmpty());
}

// LibreOffice's own cells: formulas whose results are errors (the value type
// says "string", LibreOffice's extension says "error") and one whose result
// is the empty text (an empty paragraph and no value type).
const char *kOdsResultsContent = R"~(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.3"><office:body><office:spreadsheet><table:table table:name="Items">
<table:table-row><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>Code</text:p></table:table-cell><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>Weight</text:p></table:table-cell><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>KeyCode</text:p></table:table-cell><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>Email</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>E1</text:p></table:table-cell><table:table-cell table:formula="of:=1/0" office:value-type="string" office:string-value="" calcext:value-type="error"><text:p>#DIV/0!</text:p></table:table-cell><table:table-cell table:formula="of:=&quot;&quot;"><text:p/></table:table-cell><table:table-cell table:formula="of:=IF([.A2]=&quot;&quot;;&quot;x&quot;;&quot;&quot;)"><text:p/></table:table-cell></table:table-row>
<table:table-row><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>E2</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="2.5" calcext:value-type="float"><text:p>2.5</text:p></table:table-cell><table:table-cell table:formula="of:=NA()" office:value-type="string" office:string-value="" calcext:value-type="error"><text:p>#N/A</text:p></table:table-cell><table:table-cell office:value-type="string" calcext:value-type="string"><text:p>e2@example.com</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>)~";

// Rows and cells after repeated runs, filled and blank: each stays at its
// place in the sheet.
const char *kOdsRepeatsContent = R"~(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet><table:table table:name="Items">
<table:table-row><table:table-cell office:value-type="string"><text:p>A</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>B</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>C</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>D</text:p></table:table-cell><table:table-cell office:value-type="string"><text:p>E</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell office:value-type="string"><text:p>R</text:p></table:table-cell><table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell></table:table-row>
<table:table-row table:number-rows-repeated="3"><table:table-cell table:number-columns-repeated="5"/></table:table-row>
<table:table-row><table:table-cell office:value-type="string"><text:p>after</text:p></table:table-cell><table:table-cell table:number-columns-repeated="2" office:value-type="float" office:value="5"><text:p>5</text:p></table:table-cell><table:table-cell/><table:table-cell office:value-type="string"><text:p>end</text:p></table:table-cell></table:table-row>
</table:table></office:spreadsheet></office:body></office:document-content>)~";

// Formulas as openpyxl writes them (an empty <v>, no result), an empty text
// result as Excel writes it, and error results and values.
const char *kXlsxResultsSheet = R"~(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>Code</t></is></c><c r="B1" t="inlineStr"><is><t>Price</t></is></c><c r="C1" t="inlineStr"><is><t>List Price</t></is></c><c r="D1" t="inlineStr"><is><t>KeyCode</t></is></c><c r="E1" t="inlineStr"><is><t>Weight</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>A1</t></is></c><c r="B2"><v>6.5</v></c><c r="C2"><f>B2*2</f><v></v></c><c r="D2" t="str"><f>""</f><v></v></c><c r="E2" t="e"><f>1/0</f><v>#DIV/0!</v></c></row>
<row r="3"><c r="A3" t="inlineStr"><is><t>B2</t></is></c><c r="B3"><v>3</v></c><c r="C3"><f>B3*2</f><v/></c><c r="D3" t="e"><v>#N/A</v></c><c r="E3" t="b"><f>TRUE()</f><v></v></c></row>
</sheetData></worksheet>)~";

SheetTable readOds(const QDir &dir, const char *content)
{
    const QString path = dir.filePath(QStringLiteral("items.ods"));
    QString output;
    EXPECT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromUtf8(kZipWriter), path, QStringLiteral("mimetype"),
            QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), QStringLiteral("content.xml"), QString::fromUtf8(content) },
        &output))
        << output.toStdString();
    return readItems(path);
}

const QString kNoResult = QStringLiteral("a formula whose result the file does not hold");
const QString kErrorResult = QStringLiteral("a formula whose result is an error");
const QString kErrorValue = QStringLiteral("an error value");

TEST(FormulaCells, OdsErrorResultsAreUnreadableAndAnEmptyTextResultIsRead)
{
    QTemporaryDir dir;
    const SheetTable table = readOds(QDir(dir.path()), kOdsResultsContent);
    EXPECT_EQ(table.columns, QStringList({ "Code", "Weight", "KeyCode", "Email" }));
    ASSERT_EQ(table.rows.size(), 2u);
    expectFormulaRow(table, 0, { Value("E1"), Value("#DIV/0!"), Value(QString()), Value(QString()) });
    expectFormulaRow(table, 1, { Value("E2"), Value(2.5), Value("#N/A"), Value("e2@example.com") });
    const std::map<std::pair<std::size_t, std::size_t>, QString> unreadable = { { { 0, 1 }, kErrorResult },
                                                                                { { 1, 2 }, kErrorResult } };
    EXPECT_EQ(table.unreadable, unreadable);
}

TEST(FormulaCells, OdsRowsAndCellsAfterRepeatedRunsStayAtTheirPlace)
{
    QTemporaryDir dir;
    const SheetTable table = readOds(QDir(dir.path()), kOdsRepeatsContent);
    EXPECT_EQ(table.columns, QStringList({ "A", "B", "C", "D", "E" }));
    ASSERT_EQ(table.rows.size(), 6u);
    EXPECT_EQ(table.rowNumbers, std::vector<int>({ 2, 3, 4, 5, 6, 7 }));
    expectFormulaRow(table, 0, { Value("R"), Value(1.0), Value(), Value(), Value() });
    expectFormulaRow(table, 1, { Value("R"), Value(1.0), Value(), Value(), Value() });
    for (std::size_t blank = 2; blank < 5; ++blank)
        EXPECT_TRUE(table.rows[blank].cells().empty()) << "row " << blank;
    expectFormulaRow(table, 5, { Value("after"), Value(5.0), Value(5.0), Value(), Value("end") });
}

TEST(FormulaCells, XlsxEmptyResultsAndErrorsAreUnreadableAndAnEmptyTextResultIsRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xlsx"));
    QStringList arguments { QStringLiteral("-c"), QString::fromUtf8(kZipWriter), path };
    for (const char *part : kXlsxParts)
        arguments << QString::fromUtf8(part);
    arguments << QStringLiteral("xl/worksheets/sheet1.xml") << QString::fromUtf8(kXlsxResultsSheet);
    QString output;
    ASSERT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/python3"), arguments, &output)) << output.toStdString();
    const SheetTable table = readItems(path);
    ASSERT_EQ(table.rows.size(), 2u);
    expectFormulaRow(table, 0, { Value("A1"), Value(6.5), Value("=B2*2"), Value(QString()), Value("#DIV/0!") });
    expectFormulaRow(table, 1, { Value("B2"), Value(3.0), Value("=B3*2"), Value("#N/A"), Value("=TRUE()") });
    const std::map<std::pair<std::size_t, std::size_t>, QString> unreadable = {
        { { 0, 2 }, kNoResult }, { { 0, 4 }, kErrorResult }, { { 1, 2 }, kNoResult },
        { { 1, 3 }, kErrorValue }, { { 1, 4 }, kNoResult } };
    EXPECT_EQ(table.unreadable, unreadable);
}

TEST(FormulaCells, XlsFormulasReadAsTheirStoredResults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xls"));
    QString output;
    ASSERT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/perl"), { QStringLiteral("-e"), QString::fromUtf8(kBiffWriter), path }, &output))
        << "Spreadsheet::WriteExcel (libspreadsheet-writeexcel-perl): " << output.toStdString();
    const SheetTable table = readItems(path);
    EXPECT_EQ(table.columns, QStringList({ "Code", "Price", "List Price", "Active" }));
    ASSERT_EQ(table.rows.size(), 2u);
    expectFormulaRow(table, 0, { Value("A1"), Value(6.5), Value(13.0), Value(true) });
    expectFormulaRow(table, 1, { Value("B2"), Value(3.75), Value(7.5), Value("#DIV/0!") });
    EXPECT_EQ(table.unreadable.size(), 1u);
    EXPECT_FALSE(table.unreadableReason(1, 3).isEmpty()) << "an error result";
}

}  // namespace

namespace {

const char *kXlsxSharedSheet = R"~(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>
<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2"><v>4</v></c></row>
<row r="3"><c r="A3" t="s"><v>7</v></c><c r="B3"><v>5</v></c></row>
</sheetData></worksheet>)~";

const char *kXlsxSharedStrings = R"~(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="3" uniqueCount="3"><si><t>Code</t></si><si><t>Price</t></si><si><t>A1</t></si></sst>)~";

const char *kXlsxSharedRelations = R"~(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)~";

// Writes items.xlsx in the folder: the parts above, the shared texts
// "Code", "Price", "A1", and `sheet` as its sheet "Items".
QString writeSharedXlsx(const QTemporaryDir &dir, const QString &sheet)
{
    const QString path = dir.filePath(QStringLiteral("items.xlsx"));
    QStringList arguments { QStringLiteral("-c"), QString::fromUtf8(kZipWriter), path };
    for (std::size_t i = 0; i < std::size(kXlsxParts); i += 2) {
        arguments << QString::fromUtf8(kXlsxParts[i]);
        arguments << (QLatin1String(kXlsxParts[i]) == QLatin1String("xl/_rels/workbook.xml.rels")
                          ? QString::fromUtf8(kXlsxSharedRelations)
                          : QString::fromUtf8(kXlsxParts[i + 1]));
    }
    arguments << QStringLiteral("xl/sharedStrings.xml") << QString::fromUtf8(kXlsxSharedStrings);
    arguments << QStringLiteral("xl/worksheets/sheet1.xml") << sheet;
    QString output;
    EXPECT_TRUE(runFormulaWriter(QStringLiteral("/usr/bin/python3"), arguments, &output)) << output.toStdString();
    return path;
}

}  // namespace

// A cell naming a shared text past the file's list holds no text the file
// has: its row is refused, never imported with an empty code.
TEST(FormulaCells, XlsxSharedTextPastTheListIsUnreadable)
{
    QTemporaryDir dir;
    const SheetTable table = readItems(writeSharedXlsx(dir, QString::fromUtf8(kXlsxSharedSheet)));
    EXPECT_EQ(table.columns, QStringList({ QStringLiteral("Code"), QStringLiteral("Price") }));
    ASSERT_EQ(table.rows.size(), 2u);
    expectFormulaRow(table, 0, { Value("A1"), Value(4.0) });
    EXPECT_TRUE(table.unreadableReason(0, 0).isEmpty());
    EXPECT_EQ(table.unreadableReason(1, 0), QStringLiteral("a shared text the file does not hold"));
    EXPECT_EQ(table.unreadable.size(), 1u);
}

// A value that does not read as the type its cell gives is kept as the file
// holds it and marked unreadable, so its row is refused naming it: never a
// shared text 0, a number 0 or a blank. ISO dates read as dates.
TEST(FormulaCells, XlsxValuesThatDoNotReadAsTheirTypeAreUnreadable)
{
    const QString noNumber = QStringLiteral("a value that is no number");
    const QString noIndex = QStringLiteral("a shared text index that is no number");
    const QString noDate = QStringLiteral("a value that is no date");
    const struct
    {
        const char *cell; // B's <c> of its row, without its place
        Value value;
        QString reason;   // "" for a value that reads
    } cases[] = {
        { R"~(t="s"><v/>)~", Value(), QString() },
        { R"~(t="s"><v>abc</v>)~", Value("abc"), noIndex },
        { R"~(t="s"><v>-1</v>)~", Value("-1"), noIndex },
        { R"~(t="s"><v>1.5</v>)~", Value("1.5"), noIndex },
        { R"~(t="s"><v>1</v>)~", Value("Price"), QString() },
        { R"~(><v>abc</v>)~", Value("abc"), noNumber },
        { R"~(t="n"><v>1,5</v>)~", Value("1,5"), noNumber },
        { R"~(><v/>)~", Value(), QString() },
        { R"~(><f>B2*2</f><v>abc</v>)~", Value("abc"), noNumber },
        { R"~(t="n"><v>2.5</v>)~", Value(2.5), QString() },
        { R"~(t="d"><v>2024-13-40</v>)~", Value("2024-13-40"), noDate },
        { R"~(t="d"><v>soon</v>)~", Value("soon"), noDate },
        { R"~(t="d"><v/>)~", Value(), QString() },
        { R"~(t="d"><v>2024-03-15</v>)~", Value(QDate(2024, 3, 15)), QString() },
        { R"~(t="d"><v>2024-03-15T00:00:00</v>)~", Value(QDate(2024, 3, 15)), QString() },
        { R"~(t="d"><v>2024-03-15T10:30:15.500</v>)~",
          Value(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 15, 500))), QString() },
        { R"~(t="d"><v>2024-03-15T10:30:00Z</v>)~", Value(QDateTime(QDate(2024, 3, 15), QTime(10, 30))), QString() },
        { R"~(t="d"><v>10:30:00</v>)~", Value("10:30:00"), QString() },
    };
    QString sheet = QStringLiteral(R"~(<?xml version="1.0" encoding="UTF-8"?>)~"
                                   R"~(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)~"
                                   R"~(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)~");
    int row = 2;
    for (const auto &c : cases) {
        sheet += QStringLiteral(R"~(<row r="%1"><c r="A%1" t="inlineStr"><is><t>R%1</t></is></c><c r="B%1" %2</c></row>)~")
                     .arg(row)
                     .arg(QString::fromUtf8(c.cell));
        ++row;
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    QTemporaryDir dir;
    const SheetTable table = readItems(writeSharedXlsx(dir, sheet));
    EXPECT_EQ(table.columns, QStringList({ QStringLiteral("Code"), QStringLiteral("Price") }));
    ASSERT_EQ(table.rows.size(), std::size(cases));
    std::size_t unreadable = 0;
    for (std::size_t r = 0; r < std::size(cases); ++r) {
        SCOPED_TRACE(cases[r].cell);
        EXPECT_EQ(table.rows[r][0], Value(QStringLiteral("R%1").arg(r + 2)));
        EXPECT_EQ(table.rows[r][1], cases[r].value) << table.rows[r][1].toText().toStdString();
        EXPECT_EQ(table.rows[r][1].kind(), cases[r].value.kind());
        EXPECT_EQ(table.unreadableReason(r, 1), cases[r].reason);
        unreadable += cases[r].reason.isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(table.unreadable.size(), unreadable);
}
