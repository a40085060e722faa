#include "exchange/sheetimport/sources/xlsxcells.h"

#include "exchange/sheetimport/sources/workbookpackage.h"

#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

namespace tiz::sheetimport {

namespace {


// A relationship target as a part name: absolute ("/xl/sheet1.xml") or
// relative to the folder of the part that names it. Nothing for a target
// whose ".." climbs above the package.
std::optional<QString> xlsxPartName(const QString &folder, const QString &target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')) && !folder.isEmpty())
        parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &piece : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (piece == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
        } else if (piece != QLatin1String(".")) {
            parts << piece;
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString xlsxFolderOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString xlsxRelsOf(const QString &part)
{
    const QString folder = xlsxFolderOf(part);
    const QString name = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + name
           + QStringLiteral(".rels");
}

struct XlsxRelation
{
    QString type;    // its last word: "worksheet", "sharedStrings", "styles", "officeDocument"
    QString target;  // as a part name; "" when it points outside the package
    QString written; // as the relationship gives it
    QString from;    // the relationships part that gives it
    bool outside = false;

    // Why the part it names cannot be read from the package; "" when it can.
    QString outsideReason() const
    {
        return outside ? QStringLiteral("its part '%1' names '%2', outside the file.").arg(from, written) : QString();
    }
};

// The relations a part names, by their identifiers; none when it names
// none. False with the reason in *why when its relationships part is there
// but cannot be read.
bool xlsxRelations(const WorkbookPackage &package, const QString &part, QHash<QString, XlsxRelation> *relations,
                   QString *why)
{
    QByteArray bytes;
    const QString relsPart = xlsxRelsOf(part);
    if (!package.has(relsPart))
        return true;
    if (!package.read(relsPart, &bytes, why))
        return false;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString type = attributes.value(QLatin1String("Type")).toString();
            const QString written = attributes.value(QLatin1String("Target")).toString();
            const std::optional<QString> target = xlsxPartName(xlsxFolderOf(part), written);
            relations->insert(attributes.value(QLatin1String("Id")).toString(),
                             { type.mid(type.lastIndexOf(QLatin1Char('/')) + 1), target.value_or(QString()), written,
                               relsPart, !target });
        }
    }
    return true;
}

// The text of an <si> or <is> element: its <t> runs, phonetic hints left out.
QString xlsxRichText(QXmlStreamReader &xml)
{
    QString text;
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
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            cells.sharedStrings << xlsxRichText(xml);
    }
}

void xlsxReadStyles(const QByteArray &bytes, WorkbookCells &cells)
{
    QXmlStreamReader xml(bytes);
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

// A value typed "d": ISO 8601 text, a date with or without its time as
// written (any zone left as it stands), or a time alone, read as its text
// the way a time cell of an .ods is. Marked NoDate when it is none of these.
void xlsxDateCell(const QString &value, WorkbookCells::Cell &cell)
{
    const QString text = value.trimmed();
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDate day = QDate::fromString(text, Qt::ISODate);
    const QTime time = QTime::fromString(text, Qt::ISODateWithMs);
    if (text.contains(QLatin1Char('T')) && moment.isValid()) {
        cell.kind = WorkbookCells::Cell::Kind::DateTime;
        cell.when = QDateTime(moment.date(), moment.time());
    } else if (day.isValid()) {
        cell.kind = WorkbookCells::Cell::Kind::DateTime;
        cell.when = QDateTime(day, QTime(0, 0));
    } else if (time.isValid()) {
        cell.kind = WorkbookCells::Cell::Kind::Text;
        cell.text = time.toString(QStringLiteral("HH:mm:ss"));
    } else {
        cell.kind = WorkbookCells::Cell::Kind::NoDate;
        cell.text = value;
    }
}

// The cell as its type and stored value give it. A formula holds a result
// only where its value does: openpyxl writes every formula with an empty
// <v>, which is no result, while an empty text result is typed "str".
WorkbookCells::Cell xlsxCell(const QString &type, const QString &value, bool hasValue, const QString &formula,
                             bool hasFormula)
{
    WorkbookCells::Cell cell;
    cell.hasValue = true;
    const bool textResult = type == QLatin1String("str") || type == QLatin1String("inlineStr");
    if (hasFormula && (!hasValue || (!textResult && value.trimmed().isEmpty()))) {
        cell.kind = WorkbookCells::Cell::Kind::NoResult;
        cell.text = QLatin1Char('=') + formula;
    } else if (!hasValue || (!textResult && type != QLatin1String("e") && value.trimmed().isEmpty())) {
        // An empty <v/> of a number, date, flag or shared text holds nothing
        // to read: a blank cell, as one without <v>.
        cell.hasValue = false;
    } else if (type == QLatin1String("e")) {
        cell.kind = hasFormula ? WorkbookCells::Cell::Kind::ErrorResult : WorkbookCells::Cell::Kind::ErrorValue;
        cell.text = value;
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        cell.stringIndex = value.toULongLong(&ok);
        cell.kind = ok ? WorkbookCells::Cell::Kind::SharedString : WorkbookCells::Cell::Kind::NoTextIndex;
        cell.text = ok ? QString() : value;
    } else if (textResult) {
        cell.kind = WorkbookCells::Cell::Kind::Text;
        cell.text = value;
    } else if (type == QLatin1String("b")) {
        cell.kind = WorkbookCells::Cell::Kind::Bool;
        cell.flag = value.trimmed() == QLatin1String("1");
    } else if (type == QLatin1String("d")) {
        xlsxDateCell(value, cell);
    } else {
        bool ok = false;
        cell.number = value.toDouble(&ok);
        cell.kind = ok ? WorkbookCells::Cell::Kind::Number : WorkbookCells::Cell::Kind::NoNumber;
        cell.text = ok ? QString() : value;
    }
    return cell;
}

// One <c>: false when it stands outside the rows and columns a sheet has.
bool xlsxReadCell(QXmlStreamReader &xml, WorkbookCells::Sheet &sheet, int row, int *nextColumn)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    int r = row, c = *nextColumn;
    if (attributes.hasAttribute(QLatin1String("r")))
        xlsxCellAddress(attributes.value(QLatin1String("r")), &r, &c);
    if (r < 0 || r >= kMaxRows || c < 0 || c >= kMaxColumns)
        return false;
    *nextColumn = c + 1;
    const QString type = attributes.value(QLatin1String("t")).toString();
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
    WorkbookCells::Cell cell = xlsxCell(type, value, hasValue, formula, hasFormula);
    if (!cell.hasValue)
        return true;
    if (attributes.hasAttribute(QLatin1String("s"))) {
        cell.format = attributes.value(QLatin1String("s")).toULongLong();
        cell.hasFormat = true;
    }
    sheet.cells[{ r, c }] = std::move(cell);
    return true;
}

// The 0-based row a <row> stands for: the one after the last when it gives
// no number. False with the reason in *why for a number that does not read
// or is below 1; one past the sheet's rows stands for any beyond them, so
// that a cell of it is refused as one outside the sheet.
bool xlsxRowIndex(QStringView number, const QString &sheet, int *row, QString *why)
{
    if (number.isEmpty()) {
        ++*row;
        return true;
    }
    bool ok = false;
    const qlonglong written = number.toLongLong(&ok);
    if (!ok || written < 1) {
        const qsizetype kShown = 32;
        const QString shown = number.size() > kShown ? number.left(kShown).toString() + QChar(0x2026)
                                                     : number.toString();
        *why = QStringLiteral("its sheet '%1' has a row numbered '%2', where rows are numbered from 1.")
                   .arg(sheet, shown);
        return false;
    }
    *row = int(std::min<qlonglong>(written, kMaxRows + 1)) - 1;
    return true;
}

// A worksheet's cells, read as the part unpacks; false with the reason in
// *why for a row not numbered from 1, a cell outside the sheet or past the
// most cells a sheet may hold.
bool xlsxReadSheet(QXmlStreamReader &xml, WorkbookCells &cells, WorkbookCells::Sheet &sheet, QString *why)
{
    const QLocale english(QLocale::English);
    int row = -1, column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            if (!xlsxRowIndex(xml.attributes().value(QLatin1String("r")), sheet.name, &row, why))
                return false;
            column = 0;
        } else if (xml.name() == QLatin1String("c") && row >= 0) {
            const std::size_t before = sheet.cells.size();
            if (!xlsxReadCell(xml, sheet, row, &column)) {
                *why = QStringLiteral("its sheet '%1' has a cell outside the %2 rows and %3 columns a sheet has.")
                           .arg(sheet.name, english.toString(kMaxRows), english.toString(kMaxColumns));
                return false;
            }
            if (!cells.countCells(sheet.name, sheet.cells.size(), sheet.cells.size() - before, why))
                return false;
        }
    }
    return true;
}

// Reads a worksheet part into the sheet; false with the reason in *why.
bool xlsxReadSheetPart(const WorkbookPackage &package, const XlsxRelation &relation, WorkbookCells &cells,
                       WorkbookCells::Sheet &sheet, QString *why)
{
    if (relation.outside) {
        *why = relation.outsideReason();
        return false;
    }
    const std::unique_ptr<ZipPartDevice> part = package.open(relation.target, why);
    if (!part)
        return false;
    QXmlStreamReader xml(part.get());
    if (!xlsxReadSheet(xml, cells, sheet, why))
        return false;
    if (!part->problem().isEmpty()) {
        *why = part->problem();
        return false;
    }
    if (xml.hasError()) {
        *why = QStringLiteral("its part '%1' is not well-formed: %2").arg(relation.target, xml.errorString());
        return false;
    }
    return true;
}

// The workbook part's relations: shared strings and styles read; false with
// the reason in *why when one of them is too large or damaged.
bool xlsxReadShared(const WorkbookPackage &package, const QHash<QString, XlsxRelation> &relations,
                    WorkbookCells &cells, QString *why)
{
    for (const XlsxRelation &relation : relations) {
        const bool strings = relation.type == QLatin1String("sharedStrings");
        if (!strings && relation.type != QLatin1String("styles"))
            continue;
        if (relation.outside) {
            *why = relation.outsideReason();
            return false;
        }
        if (!package.has(relation.target))
            continue;
        QByteArray part;
        if (!package.read(relation.target, &part, why))
            return false;
        if (strings)
            xlsxReadStrings(part, cells);
        else
            xlsxReadStyles(part, cells);
    }
    return true;
}

}  // namespace

bool readXlsxCells(const QString &path, WorkbookCells &cells, QString *error)
{
    cells.reset();
    const auto unreadable = [&](const QString &why = QString()) {
        *error = why.isEmpty() ? QStringLiteral("The workbook '%1' cannot be read as an Excel file.").arg(path)
                               : QStringLiteral("The workbook '%1' cannot be read: %2").arg(path, why);
        return false;
    };
    WorkbookPackage package(path);
    if (!package.isOpen())
        return unreadable();
    QString workbook = QStringLiteral("xl/workbook.xml");
    QString why;
    QHash<QString, XlsxRelation> packageRelations;
    if (!xlsxRelations(package, QString(), &packageRelations, &why))
        return unreadable(why);
    for (const XlsxRelation &relation : std::as_const(packageRelations))
        if (relation.type == QLatin1String("officeDocument")) {
            if (relation.outside)
                return unreadable(relation.outsideReason());
            workbook = relation.target;
        }
    QByteArray bytes;
    if (!package.has(workbook))
        return unreadable();
    if (!package.read(workbook, &bytes, &why))
        return unreadable(why);
    QHash<QString, XlsxRelation> relations;
    if (!xlsxRelations(package, workbook, &relations, &why))
        return unreadable(why);
    if (!xlsxReadShared(package, relations, cells, &why))
        return unreadable(why);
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
            for (const QXmlStreamAttribute &attribute : xml.attributes())
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            const XlsxRelation relation = relations.value(id);
            if (!relation.outside && !package.has(relation.target))
                return unreadable();
            if (!xlsxReadSheetPart(package, relation, cells, sheet, &why))
                return unreadable(why);
            cells.sheets.push_back(std::move(sheet));
        }
    }
    if (xml.hasError())
        return unreadable();
    return true;
}

}  // namespace tiz::sheetimport
