/*
 * Turns field values into the text a cell or box shows, and typed text back into a value fit for a
 * column's kind, reading numbers and dates in the current locale with some C-locale retries.
 */
#include "platform/grid/cellvalue.h"

#include "platform/text/centurywindow.h"

#include <QLocale>

namespace tiz::grid {

QString CellValue::displayText(const Value &value)
{
    // Doubles take the current locale's separators in their shortest form; integers and the other
    // kinds fall through to Value::toText().
    if (value.isNumber() && value.kind() == Value::Kind::Double)
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isDateTime()) {
        // Every date the program shows is a day: a register sale stores its
        // time of day too (the order of the day's sales), never shown.
        // Two-digit years only where they read back as the same year.
        const QDate day = value.toDateTime().date();
        const QLocale locale;
        return locale.toString(day, CenturyWindow::shortDateFormat(day, locale));
    }
    return value.toText();
}

Value CellValue::fromText(const QString &text, const db::ColumnInfo &column)
{
    const QString trimmed = text.trimmed();
    switch (column.kind) {
    case Value::Kind::Text:
    case Value::Kind::Empty:
        // Text columns keep the typing untrimmed, so leading and trailing blanks reach the
        // database.
        return Value(text);
    case Value::Kind::Bytes:
        return text.isEmpty() ? Value::null() : Value(text.toUtf8());
    default:
        break;
    }
    if (trimmed.isEmpty())
        return Value::null();
    bool ok = false;
    switch (column.kind) {
    case Value::Kind::Integer: {
        const qlonglong number = QLocale().toLongLong(trimmed, &ok);
        if (ok)
            return Value(number);
        // Text that is no integer is tried as a locale double, so 2.5 typed into an integer column
        // reaches the database as a double.
        const double fraction = QLocale().toDouble(trimmed, &ok);
        return ok ? Value(fraction) : Value(text);
    }
    case Value::Kind::Double: {
        double number = QLocale().toDouble(trimmed, &ok);
        if (!ok)
            number = QLocale::c().toDouble(trimmed, &ok);
        return ok ? Value(number) : Value(text);
    }
    case Value::Kind::Bool: {
        if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return Value(true);
        if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return Value(false);
        // Besides true and false in any case, a C-locale number counts: "-1" and "1" are true, "0"
        // and "0.0" false.
        const double number = QLocale::c().toDouble(trimmed, &ok);
        return ok ? Value(number != 0) : Value(text);
    }
    case Value::Kind::DateTime: {
        // A date alone becomes the start of its day; a date with a time is tried only after that
        // fails.
        const QDate day = CenturyWindow::readDate(trimmed, QLocale());
        if (day.isValid())
            return Value(day);
        const QDateTime when = CenturyWindow::readDateTime(trimmed, QLocale());
        return when.isValid() ? Value(when) : Value(text);
    }
    default:
        return Value(text);
    }
}

}  // namespace tiz::grid
