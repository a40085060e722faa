/*
 * Builds CSV in memory. valueText turns each Value into fixed text, field quotes that text when
 * needed, and addRecord joins a row and appends it as UTF-8 to the bytes that bytes() returns.
 */
#include "platform/text/csvwriter.h"

#include <QLocale>

namespace tiz {

QString CsvWriter::field(const QString &text)
{
    // An empty text is left unquoted, so nothing is written between its commas.
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))
        || (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace()));
    if (!quoted)
        return text;
    QString doubled = text;
    // Inner quotes are doubled, so a"b is written as "a""b".
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString CsvWriter::valueText(const Value &value)
{
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return {};
    case Value::Kind::Integer:
        return QString::number(value.toInteger());
    case Value::Kind::Double:
        // The shortest text that reads back as the same double, always with a point: 0.1 gives
        // 0.1.
        return QLocale::c().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case Value::Kind::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::DateTime: {
        const QDateTime when = value.toDateTime();
        // A time of exactly midnight writes the date alone, so a real time of 00:00:00 is not
        // shown.
        return when.time() == QTime(0, 0) ? when.date().toString(Qt::ISODate)
                                          : when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case Value::Kind::Bytes:
        return QString::fromLatin1(value.toBytes().toBase64());
    case Value::Kind::Text:
        return value.toText();
    }
    return {};
}

void CsvWriter::addRecord(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(',');
        line += field(fields[i]);
    }
    line += QStringLiteral("\r\n");
    m_bytes += line.toUtf8();
}

void CsvWriter::addValues(const QList<Value> &values)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const Value &value : values)
        fields << valueText(value);
    addRecord(fields);
}

} // namespace tiz
