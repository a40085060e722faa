/*
 * Turns a written two-digit year into a full one around a fixed window and parses month/day/year
 * texts with it.
 */
#include "core/values/twodigityear.h"

#include <QRegularExpression>

namespace tiz::core {

int TwoDigitYear::expand(int writtenYear)
{
    if (writtenYear < 0 || writtenYear > 99)
        return writtenYear;
    // With the window starting in 1930 the pivot is 30, so 29 gives 2029 and 30 gives 1930. Years
    // outside 0 to 99 come back unchanged.
    const int inCentury = kFirstYearOfWindow % 100;
    return writtenYear < inCentury ? 2000 + writtenYear : 1900 + writtenYear;
}

std::optional<QDate> TwoDigitYear::parseMonthDayYear(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString year = match.captured(4);
    const int fullYear = year.size() == 2 ? expand(year.toInt()) : year.toInt();
    // QDate rejects impossible dates such as month 13 or February 30.
    const QDate day(fullYear, match.captured(1).toInt(), match.captured(3).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

}  // namespace tiz::core
