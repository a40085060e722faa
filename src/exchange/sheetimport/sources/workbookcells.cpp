/*
 * Turns the cells that the .xlsx and .ods readers collect into the import's values. A number
 * counts as a date serial when its cell format's number format shows a date, and it then becomes a
 * date or date-time from the origin. `unreadableReason` names why a marked cell cannot be taken,
 * while `valueOf` still gives such a cell's text so that it can be shown. `countCells` is called
 * by a reader as it lays out rows, to refuse a sheet or workbook past its limits.
 * `readWorkbookCells` picks the reader by the `openDocument` flag.
 */
#include "exchange/sheetimport/sources/workbookcells.h"

#include "exchange/sheetimport/sources/odscells.h"
#include "exchange/sheetimport/sources/xlsxcells.h"

#include <QLocale>
#include <cmath>

namespace tiz::sheetimport {

namespace {

// Built-in number formats of the workbook formats that show dates or times.
bool isBuiltInDateFormat(std::size_t id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47);
}

// A format code shows a date when, outside quoted text, escapes and
// bracketed parts (colours, conditions), it holds a day, month, year, hour
// or second letter.
bool isDateFormatCode(const QString &code)
{
    if (code.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        return false;
    bool quoted = false;
    bool bracket = false;
    // Quoted text, bracketed parts and the character after an escape are passed over. "[Red]0" is
    // no date, though its bracket holds a d. "0.0 \"days\"" is no date either. "[h]:mm" is a date
    // by its m, and "yyyy-mm-dd" is one by its first y.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (bracket) {
            bracket = c != u']';
            continue;
        }
        if (c == u'"')
            quoted = true;
        else if (c == u'[')
            bracket = true;
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else if (QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

}  // namespace

bool WorkbookCells::isDateFormat(std::size_t cellFormat) const
{
    // A cell format index past the table reads as no date, so the number stays a number.
    if (cellFormat >= cellFormatNumberFormat.size())
        return false;
    const std::size_t id = cellFormatNumberFormat[cellFormat];
    // A number format the workbook commits decides before the built-in identifiers, and the first
    // entry with that identifier wins.
    for (const auto &format : numberFormats)
        if (format.first == id)
            return isDateFormatCode(format.second);
    return isBuiltInDateFormat(id);
}

Value WorkbookCells::valueOf(const Cell &cell) const
{
    if (!cell.hasValue)
        return Value();
    switch (cell.kind) {
    case Cell::Kind::Number:
        // A non-finite number is never a date; it stays a number.
        if (cell.hasFormat && isDateFormat(cell.format) && std::isfinite(cell.number)) {
            // 45000.5 gives the origin plus 45000 days and 43,200,000 ms, which is 12:00 that day.
            // -0.25 floors to -1 and gives 18:00 on the day before the origin. A fraction that
            // rounds up to a full day gives the next midnight as a date-time.
            const double days = std::floor(cell.number);
            const QDate day = origin.addDays(static_cast<qint64>(days));
            const qint64 ms = std::llround((cell.number - days) * 86400000.0);
            // A whole serial reads as a date without a time.
            if (ms == 0)
                return Value(day);
            return Value(QDateTime(day, QTime(0, 0)).addMSecs(ms));
        }
        return Value(cell.number);
    case Cell::Kind::SharedString:
        // An index past the shared texts gives "", but `unreadableReason` refuses the cell.
        return Value(cell.stringIndex < std::size_t(sharedStrings.size())
                         ? sharedStrings.at(qsizetype(cell.stringIndex))
                         : QString());
    case Cell::Kind::Text:
    // These kinds give the text the file holds. A report can show it, and `unreadableReason` names
    // the marked ones.
    case Cell::Kind::NoResult: // shown as its formula
    case Cell::Kind::ErrorResult:
    case Cell::Kind::ErrorValue:
    case Cell::Kind::NoNumber: // shown as the file holds it
    case Cell::Kind::NoTextIndex:
    case Cell::Kind::NoDate:
        return Value(cell.text);
    case Cell::Kind::Bool:
        return Value(cell.flag);
    case Cell::Kind::DateTime:
        // A date-time at midnight reads as a date alone, the same as a whole serial.
        if (cell.when.time() == QTime(0, 0))
            return Value(cell.when.date());
        return Value(cell.when);
    }
    return Value();
}

QString WorkbookCells::unreadableReason(const Cell &cell) const
{
    // A cell without a value is blank, never unreadable.
    if (!cell.hasValue)
        return QString();
    switch (cell.kind) {
    case Cell::Kind::SharedString:
        // An index past the shared texts names a text the file lacks: never
        // the empty text in its place.
        return cell.stringIndex < std::size_t(sharedStrings.size())
            ? QString()
            : QStringLiteral("a shared text the file does not hold");
    case Cell::Kind::NoResult:
        return QStringLiteral("a formula whose result the file does not hold");
    case Cell::Kind::ErrorResult:
        return QStringLiteral("a formula whose result is an error");
    case Cell::Kind::ErrorValue:
        return QStringLiteral("an error value");
    case Cell::Kind::NoNumber:
        return QStringLiteral("a value that is no number");
    case Cell::Kind::NoTextIndex:
        return QStringLiteral("a shared text index that is no number");
    case Cell::Kind::NoDate:
        return QStringLiteral("a value that is no date");
    // Number, Text, Bool and DateTime values are always taken.
    default:
        return QString();
    }
}

// `sheetCells` is the sheet's running total and `added` its latest increase. `filledCells` sums
// every sheet read so far.
bool WorkbookCells::countCells(const QString &sheet, std::size_t sheetCells, std::size_t added, QString *why)
{
    const QLocale english(QLocale::English);
    // This is counted before the checks, so a refused call still adds its cells.
    filledCells += added;
    // With the default 4,000,000 per sheet, the workbook allows 6,000,000. Three sheets of
    // 2,500,000 cells each pass this check, but the third brings the total to 7,500,000 and is
    // refused below. When both limits are passed, the sheet's message is the one given.
    if (sheetCells > limits.sheetCells) {
        *why = QStringLiteral("its sheet '%1' holds more than %2 filled cells, the most the import reads of one sheet.")
                   .arg(sheet, english.toString(qulonglong(limits.sheetCells)));
        return false;
    }
    if (filledCells > limits.workbookCells()) {
        *why = QStringLiteral("its sheets hold more than %1 filled cells together, the most the import reads of one "
                              "workbook.")
                   .arg(english.toString(qulonglong(limits.workbookCells())));
        return false;
    }
    return true;
}

bool readWorkbookCells(const QString &path, bool openDocument, WorkbookCells &cells, QString *error)
{
    return openDocument ? readOdsCells(path, cells, error) : readXlsxCells(path, cells, error);
}

}  // namespace tiz::sheetimport
