/*
 * Reads an .xlsx package into WorkbookCells by following its relationship parts. readXlsxCells
 * finds the workbook part through the root relations, reads the workbook's relations, and loads
 * shared strings and styles from them. It then walks the workbook XML for the 1904 date flag and
 * each sheet element, whose relation id names the part xlsxReadSheet parses. Cells are keyed by
 * 0-based (row, column); shared-string and format indexes are kept as numbers, not resolved here.
 */
#include "exchange/sheetimport/xlsxcells.h"

#include "exchange/sheetimport/workbookpackage.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace tiz::sheetimport {

namespace {

// A relationship target as a part name: absolute ("/xl/sheet1.xml") or
// relative to the folder of the part that names it.
QString xlsxPartName(const QString &folder, const QString &target)
{
    QStringList parts;
    // Relative targets start from the naming part's folder, and a leading slash drops it: from
    // xl/worksheets, ../media/a.png gives xl/media/a.png, and /xl/sheet1.xml gives xl/sheet1.xml.
    if (!target.startsWith(QLatin1Char('/')) && !folder.isEmpty())
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String(".."))
            parts.removeLast();
        else if (piece != QLatin1String("."))
            parts << piece;
    }
    return parts.join(QLatin1Char('/'));
}

QString xlsxFolderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // xl/worksheets/sheet1.xml gives xl/worksheets; a name without a slash gives an empty folder.
    return slash < 0 ? QString() : part.left(slash);
}

QString xlsxRelsOf(const QString &part)
{
    const QString folder = xlsxFolderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    // xl/workbook.xml gives xl/_rels/workbook.xml.rels; the empty part name gives _rels/.rels, the
    // package's root relations.
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + name
           + QStringLiteral(".rels");
}

struct XlsxRelation
{
    QString type;    // its last word: "worksheet", "sharedStrings", "styles", "officeDocument"
    QString target;  // as a part name
};

// Relations are keyed by Id; a missing .rels part gives an empty hash, and a later duplicate Id
// replaces the earlier one.
QHash<QString, XlsxRelation> xlsxRelations(const WorkbookPackage &package, const QString &part)
{
    QHash<QString, XlsxRelation> relations;
    QByteArray bytes;
    if (!package.read(xlsxRelsOf(part), &bytes))
        return relations;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("Type")).toString();
            // Type URIs are cut to the text after their last slash.
            relations.insert(attributes.value(QLatin1String("Id")).toString(),
                             { type.mid(type.lastIndexOf(QLatin1Char('/')) + 1),
                               xlsxPartName(xlsxFolderOf(part), attributes.value(QLatin1String("Target")).toString()) });
        }
    }
    return relations;
}

// The text of an <si> or <is> element: its <t> runs, phonetic hints left out.
QString xlsxRichText(QXmlStreamReader &xml)
{
    QString text;
    // Called with the reader on the start of an <si> or <is>, it reads up to that element's end;
    // text inside <rPh> is skipped by counting its depth.
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (xml.isEndElement() && xml.name() == QLatin1String("rPh"))
            --phonetic;
        else if (xml.isStartElement() && xml.name() == QLatin1String("t") && phonetic == 0)
            text += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

void xlsxReadStrings(const QByteArray &bytes, WorkbookCells &cells)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Shared strings are appended in document order, so a cell's index into them is the
        // position of its <si>.
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            cells.sharedStrings << xlsxRichText(xml);
    }
}

void xlsxReadStyles(const QByteArray &bytes, WorkbookCells &cells)
{
    QXmlStreamReader xml(bytes);
    // Only <xf> inside <cellXfs> are taken, so a cell's s attribute indexes cellFormatNumberFormat
    // by position; each <numFmt> pairs its id with its format code.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
            cells.numberFormats.emplace_back(xml.attributes().value(QLatin1String("numFmtId")).toULongLong(),
                                             xml.attributes().value(QLatin1String("formatCode")).toString());
        else if (xml.isStartElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
            cells.cellFormatNumberFormat.push_back(xml.attributes().value(QLatin1String("numFmtId")).toULongLong());
    }
}

// "BC12" as (row 11, column 54); false for anything else.
bool xlsxCellAddress(QStringView reference, int *row, int *column)
{
    // Letters build a base-26 number with A as 1, so BC is 2*26+3 = 55. Columns past 16384, rows
    // past 1048576, a leftover character or a missing part fail, and nothing is written then.
    long c = 0, r = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference[i].isLetter(); ++i) {
        c = c * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        if (c > 16384)
            return false;
    }
    for (; i < reference.size() && reference[i].isDigit(); ++i) {
        r = r * 10 + reference[i].digitValue();
        if (r > 1048576)
            return false;
    }
    if (i != reference.size() || c == 0 || r == 0)
        return false;
    *row = int(r - 1);
    *column = int(c - 1);
    return true;
}

void xlsxReadCell(QXmlStreamReader &xml, WorkbookCells::Sheet &sheet, int row, int *nextColumn)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    // Without a usable r attribute, the cell takes the current row and the column after the
    // previous cell, so three unaddressed cells in a row get columns 0, 1 and 2.
    int r = row, c = *nextColumn;
    if (attributes.hasAttribute(QLatin1String("r")))
        xlsxCellAddress(attributes.value(QLatin1String("r")), &r, &c);
    *nextColumn = c + 1;
    const QString type = attributes.value(QLatin1String("t")).toString();
    WorkbookCells::Cell cell;
    // s holds the index into the cellXfs list.
    if (attributes.hasAttribute(QLatin1String("s"))) {
        cell.format = attributes.value(QLatin1String("s")).toULongLong();
        cell.hasFormat = true;
    }
    QString value;
    QString formula;
    bool hasValue = false;
    bool hasFormula = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("f")) {
            hasFormula = true;
            formula = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("v")) {
            value = xml.readElementText();
            hasValue = true;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("is")) {
            value = xlsxRichText(xml);
            hasValue = true;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            break;
        }
    }
    if (hasFormula && !hasValue) { // a formula saved without its result
        cell.hasValue = true;
        cell.kind = WorkbookCells::Cell::Kind::NoResult;
        // Stored as text with a leading '=': <f>SUM(A1:A2)</f> gives =SUM(A1:A2).
        cell.text = QLatin1Char('=') + formula;
        sheet.cells[{ r, c }] = cell;
        return;
    }
    // Error cells and cells with no value are left out of the sheet.
    if (!hasValue || type == QLatin1String("e"))
        return;
    cell.hasValue = true;
    if (type == QLatin1String("s")) {
        cell.kind = WorkbookCells::Cell::Kind::SharedString;
        cell.stringIndex = value.toULongLong();
    } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
        cell.kind = WorkbookCells::Cell::Kind::Text;
        cell.text = value;
    } else if (type == QLatin1String("b")) {
        cell.kind = WorkbookCells::Cell::Kind::Bool;
        // Only the text 1, ignoring surrounding space, is true.
        cell.flag = value.trimmed() == QLatin1String("1");
    } else {
        bool ok = false;
        cell.number = value.toDouble(&ok);
        // A value that does not parse as a number leaves the cell out.
        if (!ok)
            return;
        cell.kind = WorkbookCells::Cell::Kind::Number;
    }
    sheet.cells[{ r, c }] = cell;
}

void xlsxReadSheet(const QByteArray &bytes, WorkbookCells::Sheet &sheet)
{
    QXmlStreamReader xml(bytes);
    int row = -1, column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const auto number = xml.attributes().value(QLatin1String("r"));
            // The row's r is 1-based, so <row r="5"> gives row 4, and a row without r follows the
            // previous one; the column count restarts for each row.
            row = number.isEmpty() ? row + 1 : number.toInt() - 1;
            column = 0;
        } else if (xml.name() == QLatin1String("c") && row >= 0) {
            xlsxReadCell(xml, sheet, row, &column);
        }
    }
}

}  // namespace

bool readXlsxCells(const QString &path, WorkbookCells &cells, QString *error)
{
    // Reset first, so nothing of an earlier workbook stays in cells.
    cells = WorkbookCells();
    const auto unreadable = [&]() {
        *error = QStringLiteral("The workbook '%1' cannot be read as an Excel file.").arg(path);
        return false;
    };
    WorkbookPackage package(path);
    if (!package.isOpen())
        return unreadable();
    // Used unless the root relations name an officeDocument part.
    QString workbook = QStringLiteral("xl/workbook.xml");
    for (const XlsxRelation &relation : xlsxRelations(package, QString()))
        if (relation.type == QLatin1String("officeDocument"))
            workbook = relation.target;
    QByteArray bytes;
    if (!package.read(workbook, &bytes))
        return unreadable();
    const QHash<QString, XlsxRelation> relations = xlsxRelations(package, workbook);
    for (const XlsxRelation &relation : relations) {
        QByteArray part;
        if (relation.type == QLatin1String("sharedStrings") && package.read(relation.target, &part))
            xlsxReadStrings(part, cells);
        else if (relation.type == QLatin1String("styles") && package.read(relation.target, &part))
            xlsxReadStyles(part, cells);
    }
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QString date1904 = xml.attributes().value(QLatin1String("date1904")).toString();
            if (date1904 == QLatin1String("1") || date1904 == QLatin1String("true"))
                cells.origin = QDate(1904, 1, 1);
        } else if (xml.name() == QLatin1String("sheet")) {
            WorkbookCells::Sheet sheet;
            sheet.name = xml.attributes().value(QLatin1String("name")).toString();
            QString id;
            // The relation id is matched by local name, whatever namespace prefix the writer used.
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            QByteArray part;
            // A sheet part that cannot be read fails the whole import, not just that sheet.
            if (!package.read(relations.value(id).target, &part))
                return unreadable();
            xlsxReadSheet(part, sheet);
            cells.sheets.push_back(std::move(sheet));
        }
    }
    // Malformed workbook XML fails the import even after sheets were read.
    if (xml.hasError())
        return unreadable();
    return true;
}

}  // namespace tiz::sheetimport
