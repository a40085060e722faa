#include "exchange/sheetimport/sources/odscells.h"

#include "exchange/sheetimport/sources/workbookpackage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <utility>
#include <vector>

namespace tiz::sheetimport {

namespace {

const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
// LibreOffice marks a formula's error result here; its office value type
// then says "string" and its paragraph shows the error ("#DIV/0!").
const QString kCalcExt = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

// The most blanks <text:s text:c="n"/> may spell out in one file: a few
// bytes each make a thousand, so that without a bound a part of a few
// hundred megabytes would become texts of many gigabytes.
constexpr qint64 kMaxSpelledBlanks = qint64(16) * 1024 * 1024;

// The text of a <text:p>: spans flattened, <text:s text:c="n"/> as n
// blanks, tabs and line breaks as themselves. The blanks spelled out are
// counted in *spelled.
QString odsParagraph(QXmlStreamReader &xml, qint64 *spelled)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("s")) {
                const auto count = xml.attributes().value(kText, QLatin1String("c"));
                const int blanks = count.isEmpty() ? 1 : qBound(1, count.toInt(), 1000);
                *spelled += blanks;
                if (*spelled <= kMaxSpelledBlanks)
                    text += QString(blanks, QLatin1Char(' '));
            } else if (xml.name() == QLatin1String("tab")) {
                text += QLatin1Char('\t');
            } else if (xml.name() == QLatin1String("line-break")) {
                text += QLatin1Char('\n');
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// "PT10H30M05S" as "10:30:05", as the .xls reader gives times.
QString odsTime(const QString &duration)
{
    static const QRegularExpression form(QStringLiteral("^-?P(?:\\d+D)?T(\\d+)H(\\d+)M(\\d+(?:\\.\\d+)?)S$"));
    const QRegularExpressionMatch match = form.match(duration);
    if (!match.hasMatch())
        return duration;
    return QStringLiteral("%1:%2:%3")
        .arg(match.captured(1).toInt(), 2, 10, QLatin1Char('0'))
        .arg(match.captured(2).toInt(), 2, 10, QLatin1Char('0'))
        .arg(int(match.captured(3).toDouble()), 2, 10, QLatin1Char('0'));
}

// One <table:table-cell>: its value by its type; false for a cell that holds nothing.
bool odsCell(QXmlStreamReader &xml, WorkbookCells::Cell *cell, qint64 *spelled)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString type = attributes.value(kOffice, QLatin1String("value-type")).toString();
    const QString formula = attributes.value(kTable, QLatin1String("formula")).toString();
    QStringList paragraphs;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("p"))
            paragraphs << odsParagraph(xml, spelled);
        else if (xml.isStartElement())
            xml.skipCurrentElement(); // annotations and drawings
        else if (xml.isEndElement())
            break;
    }
    const auto stored = [&](const char *name, QString *value) {
        const QLatin1String attribute(name);
        if (!attributes.hasAttribute(kOffice, attribute))
            return false;
        *value = attributes.value(kOffice, attribute).toString();
        return true;
    };
    if (attributes.value(kCalcExt, QLatin1String("value-type")) == QLatin1String("error")) {
        cell->kind = formula.isEmpty() ? WorkbookCells::Cell::Kind::ErrorValue : WorkbookCells::Cell::Kind::ErrorResult;
        cell->text = paragraphs.join(QLatin1Char('\n'));
        cell->hasValue = true;
        return true;
    }
    QString value;
    bool read = false;
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool number = false;
        read = stored("value", &value);
        cell->number = value.toDouble(&number);
        read = read && number;
        cell->kind = WorkbookCells::Cell::Kind::Number;
    } else if (type == QLatin1String("boolean")) {
        read = stored("boolean-value", &value);
        cell->flag = value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        cell->kind = WorkbookCells::Cell::Kind::Bool;
    } else if (type == QLatin1String("date")) {
        read = stored("date-value", &value);
        cell->when = value.contains(QLatin1Char('T')) ? QDateTime::fromString(value.left(19), Qt::ISODate)
                                                       : QDateTime(QDate::fromString(value, Qt::ISODate), QTime(0, 0));
        read = read && cell->when.isValid();
        cell->kind = WorkbookCells::Cell::Kind::DateTime;
    } else if (type == QLatin1String("time")) {
        read = stored("time-value", &value);
        cell->text = odsTime(value);
        cell->kind = WorkbookCells::Cell::Kind::Text;
    } else if (type == QLatin1String("string")) {
        // A formula's text result is its string-value; a typed text is its paragraphs.
        read = stored("string-value", &cell->text);
        if (!read && (!paragraphs.isEmpty() || formula.isEmpty())) {
            cell->text = paragraphs.join(QLatin1Char('\n'));
            read = true;
        }
        cell->kind = WorkbookCells::Cell::Kind::Text;
    } else if (!paragraphs.isEmpty()) {
        // Typed text; after a formula, an empty paragraph alone is its
        // empty text result (="" or IF(…;"";…)).
        cell->text = paragraphs.join(QLatin1Char('\n'));
        cell->kind = WorkbookCells::Cell::Kind::Text;
        read = formula.isEmpty() ? !cell->text.isEmpty() : cell->text.isEmpty();
    }
    if (!read && !formula.isEmpty()) {
        cell->kind = WorkbookCells::Cell::Kind::NoResult;
        cell->text = formula.startsWith(QLatin1String("of:")) ? formula.mid(3) : formula;
        read = true;
    }
    cell->hasValue = read;
    return read;
}

// The filled cells of one <table:table-row>, by column, repeats laid out
// across the row.
std::vector<std::pair<int, WorkbookCells::Cell>> odsRow(QXmlStreamReader &xml, qint64 *spelled)
{
    std::vector<std::pair<int, WorkbookCells::Cell>> cells;
    int column = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("table-row"))
            break;
        if (!xml.isStartElement())
            continue;
        const bool covered = xml.name() == QLatin1String("covered-table-cell");
        if (!covered && xml.name() != QLatin1String("table-cell")) {
            xml.skipCurrentElement();
            continue;
        }
        const int repeat = qBound(1, xml.attributes().value(kTable, QLatin1String("number-columns-repeated")).toInt(), kMaxColumns);
        WorkbookCells::Cell cell;
        if (odsCell(xml, &cell, spelled) && !covered)
            for (int i = 0; i < repeat && column + i < kMaxColumns; ++i)
                cells.emplace_back(column + i, cell);
        column += repeat;
        column = std::min(column, kMaxColumns);
    }
    return cells;
}

// A <table:table>'s rows. A repeated row is counted against the cells a
// sheet may hold before it is laid out, so that a few bytes repeated over a
// million rows are refused at once; false with the reason in *why.
bool odsTable(QXmlStreamReader &xml, WorkbookCells &cells, WorkbookCells::Sheet &sheet, qint64 *spelled,
              QString *why)
{
    int row = 0;
    std::size_t filled = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("table"))
            return true;
        if (!xml.isStartElement() || xml.name() != QLatin1String("table-row"))
            continue;
        const int rowRepeat = qBound(1, xml.attributes().value(kTable, QLatin1String("number-rows-repeated")).toInt(), kMaxRows);
        const std::vector<std::pair<int, WorkbookCells::Cell>> rowCells = odsRow(xml, spelled);
        if (*spelled > kMaxSpelledBlanks) {
            *why = QStringLiteral("its cells spell out more than %1 blanks, the most the import makes of one file.")
                       .arg(QLocale(QLocale::English).toString(kMaxSpelledBlanks));
            return false;
        }
        const int laidRows = std::min(rowRepeat, kMaxRows - row);
        const std::size_t added = rowCells.size() * std::size_t(laidRows);
        filled += added;
        if (!cells.countCells(sheet.name, filled, added, why))
            return false;
        for (int i = 0; i < laidRows; ++i)
            for (const auto &[c, cell] : rowCells)
                sheet.cells.emplace_hint(sheet.cells.end(), std::make_pair(row + i, c), cell);
        row += rowRepeat;
        row = std::min(row, kMaxRows);
    }
    return true;
}

}  // namespace

bool readOdsCells(const QString &path, WorkbookCells &cells, QString *error)
{
    cells.reset();
    const auto unreadable = [&](const QString &why) {
        *error = QStringLiteral("The workbook '%1' cannot be read: %2").arg(path, why);
        return false;
    };
    WorkbookPackage package(path);
    if (!package.has(QStringLiteral("content.xml")))
        return unreadable(QStringLiteral("it is not an OpenDocument spreadsheet."));
    QString why;
    const std::unique_ptr<ZipPartDevice> content = package.open(QStringLiteral("content.xml"), &why);
    if (!content)
        return unreadable(why);
    QXmlStreamReader xml(content.get());
    qint64 spelled = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table")
            && xml.namespaceUri() == kTable) {
            WorkbookCells::Sheet sheet;
            sheet.name = xml.attributes().value(kTable, QLatin1String("name")).toString();
            if (!odsTable(xml, cells, sheet, &spelled, &why))
                return unreadable(why);
            cells.sheets.push_back(std::move(sheet));
        }
    }
    if (!content->problem().isEmpty())
        return unreadable(content->problem());
    if (xml.hasError())
        return unreadable(xml.errorString());
    return true;
}

}  // namespace tiz::sheetimport
