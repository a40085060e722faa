#include "platform/grid/cellvalue.h"

#include <QLocale>

namespace tiz::grid {

QString CellValue::displayText(const Value &value)
{
    if (value.isNumber() && value.kind() == Value::Kind::Double)
        return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (value.isDateTime()) {
        const QDateTime when = value.toDateTime();
        if (when.time() == QTime(0, 0))
            return QLocale().toString(when.date(), QLocale::ShortFormat);
        return QLocale().toString(when, QLocale::ShortFormat);
    }
    return value.toText();
}

Value CellValue::fromText(const QString &text, const db::ColumnInfo &column)
{
    const QString trimmed = text.trimmed();
    switch (column.kind) {
    case Value::Kind::Text:
    case Value::Kind::Empty:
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
        const double number = QLocale::c().toDouble(trimmed, &ok);
        return ok ? Value(number != 0) : Value(text);
    }
    case Value::Kind::DateTime: {
        QDate day = QLocale().toDate(trimmed, QLocale::ShortFormat);
        if (day.isValid())
            return Value(day);
        const QDateTime when = QLocale().toDateTime(trimmed, QLocale::ShortFormat);
        if (when.isValid())
            return Value(when);
        const QDateTime iso = Value(trimmed).toDateTime();
        return iso.isValid() ? Value(iso) : Value(text);
    }
    default:
        return Value(text);
    }
}

}  // namespace tiz::grid
