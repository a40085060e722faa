#include "platform/db/value.h"

#include <QLocale>
#include <cmath>

namespace tiz {

Value Value::null()
{
    return Value(NullTag{});
}

QString Value::toText() const
{
    switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
        return {};
    case Kind::Text:
        return std::get<QString>(m_data);
    case Kind::Integer:
        return QString::number(std::get<std::int64_t>(m_data));
    case Kind::Double:
        // Gives the shortest text that reads back as the same double: 0.1 gives "0.1".
        return QString::number(std::get<double>(m_data), 'g', QLocale::FloatingPointShortest);
    case Kind::DateTime: {
        const QDateTime &when = std::get<QDateTime>(m_data);
        if (!when.isValid())
            return {};
        // Midnight gives the date alone. Other times are written to the second, without
        // milliseconds.
        if (when.time() == QTime(0, 0))
            return when.date().toString(Qt::ISODate);
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Kind::Bool:
        return std::get<bool>(m_data) ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Bytes:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    }
    return {};
}

double Value::toDouble(bool *ok) const
{
    bool good = true;
    double result = 0;
    switch (kind()) {
    // Empty gives 0 with `ok` true. Null, DateTime and Bytes reach the default, giving 0 with `ok`
    // false.
    case Kind::Empty:
        break;
    case Kind::Integer:
        result = static_cast<double>(std::get<std::int64_t>(m_data));
        break;
    case Kind::Double:
        result = std::get<double>(m_data);
        break;
    case Kind::Bool:
        // true converts to -1 and false to 0.
        result = std::get<bool>(m_data) ? -1 : 0;
        break;
    case Kind::Text:
        // Text is read in the C locale after trimming: " 1.5 " gives 1.5. "1,5" fails, giving 0
        // with `ok` false.
        result = QLocale::c().toDouble(std::get<QString>(m_data).trimmed(), &good);
        if (!good)
            result = 0;
        break;
    default:
        good = false;
        break;
    }
    if (ok)
        *ok = good;
    return result;
}

std::int64_t Value::toInteger(bool *ok) const
{
    // An Integer is returned as it is, with no trip through double, so values beyond 2^53 keep
    // every digit.
    if (kind() == Kind::Integer) {
        if (ok)
            *ok = true;
        return std::get<std::int64_t>(m_data);
    }
    bool good = false;
    const double number = toDouble(&good);
    if (ok)
        *ok = good;
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return good ? static_cast<std::int64_t>(std::llround(number)) : 0;
}

bool Value::toBool() const
{
    switch (kind()) {
    case Kind::Bool:
        return std::get<bool>(m_data);
    case Kind::Integer:
        return std::get<std::int64_t>(m_data) != 0;
    case Kind::Double:
        return std::get<double>(m_data) != 0;
    case Kind::Text: {
        const QString text = std::get<QString>(m_data).trimmed();
        // Text is true when it is "true" in any case, or a number other than 0. "1" and "0.5" are
        // true; "false" and "yes" are false.
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double number = QLocale::c().toDouble(text, &ok);
        return ok && number != 0;
    }
    default:
        return false;
    }
}

QDateTime Value::toDateTime() const
{
    switch (kind()) {
    case Kind::DateTime:
        return std::get<QDateTime>(m_data);
    case Kind::Text: {
        const QString text = std::get<QString>(m_data).trimmed();
        // The ISO form is tried first, then "yyyy-MM-dd HH:mm:ss", then a date alone at the start
        // of its local day. Text matching none of these gives an invalid date-time.
        QDateTime when = QDateTime::fromString(text, Qt::ISODate);
        if (!when.isValid())
            when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid()) {
            const QDate day = QDate::fromString(text, Qt::ISODate);
            if (day.isValid())
                when = day.startOfDay();
        }
        return when;
    }
    default:
        return {};
    }
}

QByteArray Value::toBytes() const
{
    if (kind() == Kind::Bytes)
        return std::get<QByteArray>(m_data);
    // Empty and Null give empty bytes. Other kinds give the UTF-8 of their text, so Bool true
    // gives "True".
    if (isEmptyOrNull())
        return {};
    return toText().toUtf8();
}

bool Value::operator==(const Value &other) const
{
    // Integer 2 equals Double 2.0. Kinds that are not both numbers compare through the variant, so
    // Text "2" and Integer 2 are not equal.
    if (isNumber() && other.isNumber()) {
        if (kind() == Kind::Integer && other.kind() == Kind::Integer)
            return std::get<std::int64_t>(m_data) == std::get<std::int64_t>(other.m_data);
        return toDouble() == other.toDouble();
    }
    return m_data == other.m_data;
}

QString kindName(Value::Kind kind)
{
    switch (kind) {
    case Value::Kind::Empty: return QStringLiteral("Empty");
    case Value::Kind::Null: return QStringLiteral("Null");
    case Value::Kind::Text: return QStringLiteral("Text");
    case Value::Kind::Integer: return QStringLiteral("Integer");
    case Value::Kind::Double: return QStringLiteral("Double");
    case Value::Kind::DateTime: return QStringLiteral("DateTime");
    case Value::Kind::Bool: return QStringLiteral("Bool");
    case Value::Kind::Bytes: return QStringLiteral("Bytes");
    }
    return {};
}

}  // namespace tiz
