/*
 * Turns one wizard row into a ReportCondition according to the field's type. Text uses the
 * dialect's case-blind Like and equals, or a BETWEEN range. Numbers compare or range on their
 * parsed value, and dates compare by whole days through half-open ranges. Each typed value is
 * bound to a '?' mark, and the readable filter entry is built alongside from the same values.
 */
#include "reports/wizard/reportcondition.h"

#include "core/values/fieldvalues.h"
#include "platform/db/dialect.h"
#include "platform/text/centurywindow.h"

#include <QLocale>

namespace tiz::reports {

namespace reportcondition_detail {

bool isCompareOperator(const QString &op)
{
    return op == QLatin1String(">") || op == QLatin1String("=") || op == QLatin1String("<")
           || op == QLatin1String("<>");
}

// A typed number as the condition uses it: the text itself when it reads as
// a number, else "0".
QString numberText(const QString &typed)
{
    // Used only for the filter line; the bound value comes separately from numberValue.
    return Module1::IsNumeric(Value(typed)) ? typed : QStringLiteral("0");
}

double numberValue(const QString &typed)
{
    return Module1::NumOrZero(Value(typed));
}

}  // namespace reportcondition_detail

QDate ReportConditionBuilder::readDate(const QString &text)
{
    // Blank or whitespace-only text gives an invalid date. date() treats that as no condition for
    // a comparison and as an open bound for From.
    if (text.trimmed().isEmpty())
        return {};
    return CenturyWindow::readDate(text.trimmed(), QLocale());
}

QString ReportConditionBuilder::filterDate(const QDate &day)
{
    if (!day.isValid())
        return {};
    // Slashes whatever the system's date separator.
    return day.toString(QStringLiteral("MM/dd/yy"));
}

ReportCondition ReportConditionBuilder::build(const ReportField &field, const QString &expression,
                                              const QString &op, const QString &first,
                                              const QString &second) const
{
    // A field of type None, or an operator its type does not handle, yields an empty condition.
    if (field.isText())
        return text(field, expression, op, first, second);
    if (field.isNumber())
        return number(field, expression, op, first, second);
    if (field.isDate())
        return date(field, expression, op, first, second);
    return {};
}

ReportCondition ReportConditionBuilder::text(const ReportField &field, const QString &column,
                                             const QString &op, const QString &first,
                                             const QString &second) const
{
    ReportCondition result;
    if (op == QLatin1String("Like")) {
        result.sql = m_dialect.likeIgnoringCase(column, QStringLiteral("?"));
        // The wildcards go into the bound value, not the SQL, so "ab" matches any text containing
        // "ab".
        result.values = {Value(QLatin1Char('%') + first + QLatin1Char('%'))};
        result.filterEntry = field.caption + " Like " + first + "; ";
    } else if (op == QLatin1String("=")) {
        result.sql = m_dialect.equalsIgnoringCase(column, QStringLiteral("?"));
        result.values = {Value(first)};
        result.filterEntry = field.caption + " = '" + first + "'; ";
    } else if (op == QLatin1String("From")) {
        // Blank bounds open the range: with both empty the SQL binds ' ' and 'Z', and the filter
        // line shows those same bounds.
        const QString from = first.trimmed().isEmpty() ? QStringLiteral(" ") : first;
        const QString to = second.trimmed().isEmpty() ? QStringLiteral("Z") : second;
        result.sql = column + QStringLiteral(" BETWEEN ? AND ?");
        result.values = {Value(from), Value(to)};
        result.filterEntry = field.caption + " Between '" + from + "' And '" + to + "'; ";
    }
    return result;
}

ReportCondition ReportConditionBuilder::number(const ReportField &field, const QString &column,
                                               const QString &op, const QString &first,
                                               const QString &second) const
{
    using namespace reportcondition_detail;
    ReportCondition result;
    if (isCompareOperator(op)) {
        // The operator has passed isCompareOperator, so it is one of four fixed strings joined
        // into the SQL; only the number is bound.
        result.sql = column + QLatin1Char(' ') + op + QStringLiteral(" ?");
        result.values = {Value(numberValue(first))};
        result.filterEntry = field.caption + ' ' + op + ' ' + numberText(first) + "; ";
    } else if (op == QLatin1String("From")) {
        // An empty second value is 0, as the filter line says.
        result.sql = column + QStringLiteral(" BETWEEN ? AND ?");
        result.values = {Value(numberValue(first)), Value(numberValue(second))};
        result.filterEntry = field.caption + " Between " + numberText(first) + " And "
                             + numberText(second) + "; ";
    }
    return result;
}

// Dates are compared by whole days, so that a column that also keeps a time
// still matches its day.
ReportCondition ReportConditionBuilder::date(const ReportField &field, const QString &column,
                                             const QString &op, const QString &first,
                                             const QString &second) const
{
    using namespace reportcondition_detail;
    ReportCondition result;
    if (isCompareOperator(op)) {
        const QDate day = readDate(first);
        // An unreadable or blank date drops the whole condition rather than binding a null.
        if (!day.isValid())
            return {};
        const Value start(day);
        const Value next(day.addDays(1));
        // For 5 March, > binds >= 6 March, < binds < 5 March, = is the half-open day from 5 to 6
        // March, and <> is its complement, so a row stamped 5 March 14:00 counts as 5 March.
        if (op == QLatin1String(">")) {
            result.sql = column + QStringLiteral(" >= ?");
            result.values = {next};
        } else if (op == QLatin1String("<")) {
            result.sql = column + QStringLiteral(" < ?");
            result.values = {start};
        } else if (op == QLatin1String("=")) {
            result.sql = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
            result.values = {start, next};
        } else {
            result.sql = QStringLiteral("(%1 < ? OR %1 >= ?)").arg(column);
            result.values = {start, next};
        }
        result.filterEntry = field.caption + ' ' + op + ' ' + filterDate(day) + "; ";
    } else if (op == QLatin1String("From")) {
        QDate from = readDate(first);
        QDate to = readDate(second);
        // A missing bound falls back to a fixed far day; the upper bound gets one day added so
        // that its whole last day is included.
        if (!from.isValid())
            from = QDate(1961, 1, 1);
        if (!to.isValid())
            to = QDate(2161, 1, 1);
        result.sql = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column);
        result.values = {Value(from), Value(to.addDays(1))};
        // The open bounds are written with four-digit years.
        const QString fromText = readDate(first).isValid() ? filterDate(from) : QStringLiteral("01/01/1961");
        const QString toText = readDate(second).isValid() ? filterDate(to) : QStringLiteral("01/01/2161");
        result.filterEntry = field.caption + " Between " + fromText + " And " + toText + "; ";
    }
    return result;
}

}  // namespace tiz::reports
