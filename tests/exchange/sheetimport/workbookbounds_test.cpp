// Small workbooks that claim huge sheets, unpack to gigabytes or name parts
// outside their package: each is read in what it holds or refused with its
// reason, never laid out cell by cell or followed out of the file.
#include "exchange/sheetimport/sources/sheetsource.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;
using tiz::sheetimport::SheetSource;
using tiz::sheetimport::SheetTable;

// Zips the parts given as name/text pairs after the path, the first stored
// uncompressed. "@FILL@" in a text stands for the filler repeated that
// many times, written as it is made; a declared size other than -1 is
// written into the last part's headers in place of its real one.
const char *kBombWriter = R"~(
import struct, sys, zipfile
path, declared, count, filler, parts = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4].encode(), sys.argv[5:]
with zipfile.ZipFile(path, 'w') as book:
    for i in range(0, len(parts), 2):
        info = zipfile.ZipInfo(parts[i])
        info.compress_type = zipfile.ZIP_STORED if i == 0 else zipfile.ZIP_DEFLATED
        with book.open(info, 'w') as part:
            head, marker, tail = parts[i + 1].partition('@FILL@')
            part.write(head.encode())
            step = max(1, (1 << 20) // len(filler))
            left = count if marker else 0
            while left > 0:
                part.write(filler * min(left, step))
                left -= step
            part.write(tail.encode())
if declared >= 0:
    data = bytearray(open(path, 'rb').read())
    name = parts[-2].encode()
    at = data.find(b'PK\x01\x02')
    while data[at + 46:at + 46 + struct.unpack_from('<H', data, at + 28)[0]] != name:
        at = data.find(b'PK\x01\x02', at + 4)
    struct.pack_into('<I', data, at + 24, declared)
    struct.pack_into('<I', data, struct.unpack_from('<I', data, at + 42)[0] + 22, declared)
    open(path, 'wb').write(data)
)~";

// One workbook to write: its file name, its parts, a declared size (-1 keeps the real one), how
// many times the filler replaces @FILL@, and the filler, one space unless given.
struct Bomb
{
    const char *file;
    QStringList parts;   // name, text, name, text …
    qint64 declared = -1;
    qint64 fills = 0;
    QString filler = QStringLiteral(" ");
};

// Passes the arguments in the order the script reads them: path, declared, count, filler, then the
// parts; two minutes are allowed because some cases write hundreds of MiB.
bool writeBomb(const QString &path, const Bomb &bomb, QString *output)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList { QStringLiteral("-c"), QString::fromUtf8(kBombWriter), path,
                                QString::number(bomb.declared), QString::number(bomb.fills), bomb.filler }
                      + bomb.parts);
    if (!process.waitForFinished(120000)) {
        *output = QStringLiteral("the writer did not finish");
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Starts an .ods content part with one sheet, Items, whose first row is the header Code; the rows
// a case gives go after it.
const QString kOdsHead = QStringLiteral(
    R"~(<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"><office:body><office:spreadsheet><table:table table:name="Items">)~"
    R"~(<table:table-row><table:table-cell office:value-type="string"><text:p>Code</text:p></table:table-cell></table:table-row>)~");
const QString kOdsTail = QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>");

// mimetype comes first so the writer stores it uncompressed, as the ODF package rule asks.
QStringList ods(const QString &rows)
{
    return { QStringLiteral("mimetype"), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
             QStringLiteral("content.xml"), kOdsHead + rows + kOdsTail };
}

const QString kXlsxTypes = QStringLiteral(
    R"~(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>)~");
const QString kXlsxWorkbook = QStringLiteral(
    R"~(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Items" sheetId="1" r:id="rId1"/></sheets></workbook>)~");

// One relationship, rId1, of the given type pointing at target, which some cases aim outside the
// package.
QString xlsxRels(const QString &type, const QString &target)
{
    return QStringLiteral(
               R"~(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/%1" Target="%2"/></Relationships>)~")
        .arg(type, target);
}

// An .xlsx of one sheet "Items" whose cells are `rows`; the workbook and
// the sheet are named by the targets given.
QStringList xlsx(const QString &rows, const QString &workbookTarget = QStringLiteral("xl/workbook.xml"),
                 const QString &sheetTarget = QStringLiteral("worksheets/sheet1.xml"))
{
    // The workbook part is always written at xl/workbook.xml and the sheet at
    // xl/worksheets/sheet1.xml whatever targets the relationships give, so a bad target is the
    // only fault; the sheet is the last part, so a declared size lands on it.
    return { QStringLiteral("[Content_Types].xml"), kXlsxTypes,
             QStringLiteral("_rels/.rels"), xlsxRels(QStringLiteral("officeDocument"), workbookTarget),
             QStringLiteral("xl/workbook.xml"), kXlsxWorkbook,
             QStringLiteral("xl/_rels/workbook.xml.rels"), xlsxRels(QStringLiteral("worksheet"), sheetTarget),
             QStringLiteral("xl/worksheets/sheet1.xml"),
             QStringLiteral(R"~(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)~")
                 + rows + QStringLiteral("</sheetData></worksheet>") };
}

// A cell holding 1 repeated over every column of every row of a sheet.
const QString kEveryCellFilled = QStringLiteral(
    R"~(<table:table-row table:number-rows-repeated="1048575"><table:table-cell table:number-columns-repeated="16384" office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell></table:table-row>)~");

TEST(WorkbookBounds, AFileThatClaimsTooMuchOrPointsOutsideIsRefusedWithItsReason)
{
    // Each reason below is appended to the prefix checked at the end.
    const QString tooLarge(QStringLiteral("its part '%1' unpacks to more than 256 MiB, the most the import reads of one part."));
    const QString outside(QStringLiteral("its part '%1' names '%2', outside the file."));
    struct Case
    {
        Bomb bomb;
        // For the .xlsx cases the reasons show that a target is resolved from the folder of the
        // part naming it (../ from the root, ../../ from xl/), that XFD1 followed by a cell with
        // no reference falls on column 16,385, and that a long row number is quoted as its first
        // 32 characters and an ellipsis.
        QString reason;
    };
    // For .ods: repeat attributes claim 1048575 rows of 16384 cells of 1 in a few hundred bytes;
    // content.xml declares 2,000,000,000 bytes while holding almost nothing; 257 MiB of real
    // spaces carry their true size, over the 256 MiB cap; 1 MiB declared as 1000 bytes overruns
    // what it declares; and 16778 copies of a thousand-blank element spell 16,778,000 blanks, 784
    // over 16,777,216.
    const QList<Case> cases {
        { { "repeated.ods", ods(kEveryCellFilled) },
          "its sheet 'Items' holds more than 4,000,000 filled cells, the most the import reads of one sheet." },
        { { "declared.ods", ods(QString()), 2000000000 }, tooLarge.arg("content.xml") },
        { { "blanks.ods", ods(QStringLiteral("@FILL@")), -1, 257LL << 20 }, tooLarge.arg("content.xml") },
        { { "understated.ods", ods(QStringLiteral("@FILL@")), 1000, 1LL << 20 },
          "its part 'content.xml' unpacks to more than the 1000 bytes it declares." },
        { { "spelled.ods",
            ods(QStringLiteral(R"~(<table:table-row><table:table-cell office:value-type="string"><text:p>@FILL@</text:p></table:table-cell></table:table-row>)~")),
            -1, 16778, QStringLiteral(R"~(<text:s text:c="1000"/>)~") },
          "its cells spell out more than 16,777,216 blanks, the most the import makes of one file." },
        { { "declared.xlsx", xlsx(QString()), 2000000000 }, tooLarge.arg("xl/worksheets/sheet1.xml") },
        { { "above.xlsx", xlsx(QString(), QStringLiteral("../xl/workbook.xml")) },
          outside.arg("_rels/.rels", "../xl/workbook.xml") },
        { { "sheetabove.xlsx", xlsx(QString(), QStringLiteral("xl/workbook.xml"), QStringLiteral("../../worksheets/sheet1.xml")) },
          outside.arg("xl/_rels/workbook.xml.rels", "../../worksheets/sheet1.xml") },
        { { "farrow.xlsx", xlsx(QStringLiteral(R"~(<row r="2000000000"><c><v>1</v></c></row>)~")) },
          "its sheet 'Items' has a cell outside the 1,048,576 rows and 16,384 columns a sheet has." },
        { { "farcolumn.xlsx", xlsx(QStringLiteral(R"~(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)~")) },
          "its sheet 'Items' has a cell outside the 1,048,576 rows and 16,384 columns a sheet has." },
        { { "rowword.xlsx", xlsx(QStringLiteral(R"~(<row r="abc"><c><v>1</v></c></row>)~")) },
          "its sheet 'Items' has a row numbered 'abc', where rows are numbered from 1." },
        { { "rowzero.xlsx", xlsx(QStringLiteral(R"~(<row r="1"><c><v>1</v></c></row><row r="0"><c><v>2</v></c></row>)~")) },
          "its sheet 'Items' has a row numbered '0', where rows are numbered from 1." },
        { { "rowbelow.xlsx", xlsx(QStringLiteral(R"~(<row r="-3"><c r="A1"><v>1</v></c></row>)~")) },
          "its sheet 'Items' has a row numbered '-3', where rows are numbered from 1." },
        { { "rowlong.xlsx", xlsx(QStringLiteral(R"~(<row r="%1"><c><v>1</v></c></row>)~").arg(QString(40, u'9'))) },
          QStringLiteral(u"its sheet 'Items' has a row numbered '%1…', where rows are numbered from 1.").arg(QString(32, u'9')) },
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bomb.file);
        // Each case gets its own file, named as in the trace.
        const QString path = QDir(dir.path()).filePath(QString::fromLatin1(c.bomb.file));
        QString output;
        ASSERT_TRUE(writeBomb(path, c.bomb, &output)) << output.toStdString();
        QString error;
        // open must refuse, and the message is the shared prefix with the path, then the case's
        // reason.
        EXPECT_EQ(SheetSource::open(path, &error), nullptr);
        EXPECT_EQ(error, QStringLiteral("The workbook '%1' cannot be read: %2").arg(path, c.reason));
    }
}

// Only its first cell and its last one: the rows between cost nothing.
void expectCornersOnly(const QString &path)
{
    QString error;
    const std::unique_ptr<SheetSource> source = SheetSource::open(path, &error);
    ASSERT_NE(source, nullptr) << error.toStdString();
    SheetTable table;
    ASSERT_TRUE(source->readSheet(QStringLiteral("Items"), table, &error)) << error.toStdString();
    ASSERT_EQ(table.columns.size(), 16384);
    EXPECT_EQ(table.columns.first(), QStringLiteral("Code"));
    EXPECT_EQ(table.columns.last(), QStringLiteral("F16384"));
    ASSERT_EQ(table.rows.size(), 1048575u);
    EXPECT_EQ(table.rowNumbers.back(), 1048576);
    // Counts stored cells, not columns, so the rows between must hold none for the total to be 1.
    std::size_t filled = 0;
    for (const auto &row : table.rows)
        filled += row.cells().size();
    EXPECT_EQ(filled, 1u);
    EXPECT_EQ(table.rows.back()[16383], Value(7.0));
    // Its neighbour reads blank though the row reaches column 16384.
    EXPECT_EQ(table.rows.back()[16382], Value());
}

TEST(WorkbookBounds, ASheetWithOnlyItsCornersFilledIsReadAsItsTwoCells)
{
    QTemporaryDir dir;
    const QString odsPath = QDir(dir.path()).filePath(QStringLiteral("corners.ods"));
    const QString xlsxPath = QDir(dir.path()).filePath(QStringLiteral("corners.xlsx"));
    QString output;
    // 1048574 repeated empty rows, then a row of 16383 empty cells before the 7, so with the
    // header the last row is sheet row 1048576.
    ASSERT_TRUE(writeBomb(odsPath,
                          { "corners.ods",
                            ods(QStringLiteral(
                                R"~(<table:table-row table:number-rows-repeated="1048574"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>)~"
                                R"~(<table:table-row><table:table-cell table:number-columns-repeated="16383"/><table:table-cell office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell></table:table-row>)~")) },
                          &output))
        << output.toStdString();
    // The .xlsx states the same with explicit references, A1 and XFD1048576, and nothing between
    // them.
    ASSERT_TRUE(writeBomb(xlsxPath,
                          { "corners.xlsx",
                            xlsx(QStringLiteral(
                                R"~(<row r="1"><c r="A1" t="inlineStr"><is><t>Code</t></is></c></row><row r="1048576"><c r="XFD1048576"><v>7</v></c></row>)~")) },
                          &output))
        << output.toStdString();
    expectCornersOnly(odsPath);
    expectCornersOnly(xlsxPath);
}

}  // namespace
