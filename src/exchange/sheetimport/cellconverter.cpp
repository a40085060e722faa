#include "exchange/sheetimport/cellconverter.h"

#include "db/columnbounds.h"

#include <QDateTime>
#include <cmath>

namespace tiz::sheetimport {

namespace {

bool isWholeNumberColumn(db::DataType type)
{
    return type == db::DataType::SmallInt || type == db::DataType::Integer || type == db::DataType::BigInt;
}

bool isDateColumn(db::DataType type)
{
    return type == db::DataType::Date || type == db::DataType::DateTimeStamp;
}

bool isBlankCell(const Value &source)
{
    return source.isEmptyOrNull() || (source.isText() && source.toText().trimmed().isEmpty());
}

// A number as a whole: the source's own number, or a text that is one
// number with a point as the decimal separator and nothing else (no group
// separators, no trailing letters), blanks around it allowed.
bool readWholeNumber(const Value &source, double *number)
{
    if (source.isNumber()) {
        *number = source.toDouble();
        return std::isfinite(*number);
    }
    if (!source.isText())
        return false;
    const QString text = source.toText();
    const QStringView trimmed = QStringView(text).trimmed();
    // sign, digits with at most one point (at least one digit), exponent
    qsizetype i = 0;
    const qsizetype size = trimmed.size();
    if (i < size && (trimmed[i] == u'+' || trimmed[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    for (; i < size; ++i) {
        if (trimmed[i] >= u'0' && trimmed[i] <= u'9')
            ++digits;
        else if (trimmed[i] == u'.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < size && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        ++i;
        if (i < size && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            ++i;
        const qsizetype exponent = i;
        while (i < size && trimmed[i] >= u'0' && trimmed[i] <= u'9')
            ++i;
        if (i == exponent)
            return false;
    }
    if (i != size)
        return false;
    bool ok = false;
    *number = trimmed.toDouble(&ok);
    return ok && std::isfinite(*number);
}

ConvertedCell refusedCell(const QString &problem)
{
    ConvertedCell cell;
    cell.fits = false;
    cell.problem = problem;
    return cell;
}

ConvertedCell flagCell(const Value &source)
{
    ConvertedCell cell;
    if (isBlankCell(source)) {
        cell.value = Value(0);
        return cell;
    }
    if (source.isBool()) {
        cell.value = Value(source.toBool() ? 1 : 0);
        return cell;
    }
    if (source.isText()) {
        const QString text = source.toText().trimmed();
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) {
            cell.value = Value(1);
            return cell;
        }
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) {
            cell.value = Value(0);
            return cell;
        }
    }
    double number = 0;
    if (!readWholeNumber(source, &number))
        return refusedCell(QStringLiteral("not a yes/no value"));
    cell.value = Value(number != 0 ? 1 : 0);
    return cell;
}

ConvertedCell numberCell(const Value &source, db::DataType type)
{
    ConvertedCell cell;
    if (isBlankCell(source)) {
        cell.value = Value(0);
        return cell;
    }
    if (source.isBool()) {
        // Flags are stored as 0 and 1.
        cell.value = Value(source.toBool() ? 1 : 0);
        return cell;
    }
    double number = 0;
    if (!readWholeNumber(source, &number))
        return refusedCell(QStringLiteral("not a number"));
    if (!isWholeNumberColumn(type)) {
        cell.value = Value(number);
        return cell;
    }
    constexpr double kLimit = 2147483648.0;
    if (!(number > -kLimit && number < kLimit) || number != std::trunc(number))
        return refusedCell(QStringLiteral("not a whole number"));
    cell.value = Value(static_cast<long long>(number));
    return cell;
}

ConvertedCell dateCell(const Value &source)
{
    ConvertedCell cell;
    if (isBlankCell(source)) {
        cell.value = Value::null();
        return cell;
    }
    const QDateTime when = source.isText() ? Value(source.toText().trimmed()).toDateTime() : source.toDateTime();
    if (!when.isValid() || source.isNumber() || source.isBool())
        return refusedCell(QStringLiteral("not a date"));
    cell.value = Value(when);
    return cell;
}

ConvertedCell textCell(const Value &source, int definedSize)
{
    ConvertedCell cell;
    QString text = isBlankCell(source) ? QString() : source.toText();
    // Neither engine stores such a text: the row is refused by its place
    // here rather than the whole import by the statement.
    if (text.contains(QChar(u'\0')))
        return refusedCell(QStringLiteral("a text holding a NUL character (code 0), which cannot be stored"));
    if (definedSize > 0 && text.size() > definedSize) {
        text.truncate(definedSize);
        cell.cut = true;
    }
    // A long text (a memo) is stored only when the company's server backup
    // can hold it: otherwise that backup would be written and never restore.
    if (schema::backupTextBytes(text) > schema::kLongestBackupValue)
        return refusedCell(QStringLiteral("longer than the %1 MB a company's backup holds of one value")
                               .arg(schema::kLongestBackupValue / (1024 * 1024)));
    cell.value = Value(text);
    return cell;
}

}  // namespace

ConvertedCell convertCell(const Value &source, const db::ColumnInfo &column)
{
    if (column.type == db::DataType::Boolean)
        return flagCell(source);
    if (db::isNumberOrFlag(column.type))
        return numberCell(source, column.type);
    if (isDateColumn(column.type))
        return dateCell(source);
    return textCell(source, column.definedSize);
}

}  // namespace tiz::sheetimport
