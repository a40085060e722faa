/*
 * Prepares values for storage and reads dates back: doubles are rounded to four decimals,
 * date-times become ISO-8601 text, and parseDateTime() reads the common ISO-8601 shapes by hand,
 * caching each day's local midnight per thread, and leaves any other text to Value::toDateTime().
 */
#include "platform/db/valuebinding_p.h"

#include <QHash>
#include <cmath>

namespace tiz::db {

// Non-finite numbers and magnitudes from 1e11 up pass unchanged; others round half away from zero
// at the fourth decimal, so 2.34567 becomes 23456.7, then 23457, then 2.3457.
double ValueBinding::roundedDouble(double number)
{
    if (!std::isfinite(number) || std::fabs(number) >= 1e11)
        return number;
    return std::round(number * 10000.0) / 10000.0;
}

QString ValueBinding::dateTimeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    const QTime time = when.time();
    if (time == QTime(0, 0))
        return when.date().toString(Qt::ISODate);
    if (time.msec() != 0)
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Local midnight asks the time-zone rules each time; columns of dates repeat
// the same days, so each day is worked out once per thread.
QDateTime startOfDay(const QDate &date)
{
    // Per thread and keyed by Julian day; once it holds more than 20000 days it is emptied whole,
    // not trimmed.
    thread_local QHash<qint64, QDateTime> days;
    const qint64 key = date.toJulianDay();
    auto found = days.constFind(key);
    if (found != days.constEnd())
        return *found;
    if (days.size() > 20000)
        days.clear();
    return *days.insert(key, date.startOfDay());
}

// Reads exactly `count` ASCII digits; any other character returns false and leaves `out`
// unchanged.
bool digits(const char *text, int count, int &out)
{
    int number = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    out = number;
    return true;
}
}  // namespace

QDateTime ValueBinding::parseDateTime(const char *text, int length)
{
    // The usual forms are read by hand: this runs once per date cell.
    int year = 0, month = 0, day = 0;
    // A well-shaped but impossible date, such as month 13, returns invalid at once without the
    // fallback.
    if (length >= 10 && text[4] == '-' && text[7] == '-' && digits(text, 4, year)
        && digits(text + 5, 2, month) && digits(text + 8, 2, day)) {
        const QDate date(year, month, day);
        if (!date.isValid())
            return {};
        if (length == 10)
            return startOfDay(date);
        int hour = 0, minute = 0, second = 0;
        if (length >= 19 && (text[10] == ' ' || text[10] == 'T') && text[13] == ':'
            && text[16] == ':' && digits(text + 11, 2, hour) && digits(text + 14, 2, minute)
            && digits(text + 17, 2, second)) {
            int msec = 0;
            // Length 19 has no fraction; a point after the seconds gives up to three digits, so
            // "5" is 500 ms, "12" is 120 and "123" is 123, further digits ignored.
            if (length == 19 || (length > 20 && text[19] == '.')) {
                if (length > 20) {
                    int fraction = 0;
                    const int places = std::min(length - 20, 3);
                    if (!digits(text + 20, places, fraction))
                        return {};
                    msec = fraction * (places == 1 ? 100 : places == 2 ? 10 : 1);
                }
                const QTime time(hour, minute, second, msec);
                if (time.isValid())
                    return QDateTime(date, time);
            }
        }
    }
    // Every other shape, an impossible time of day included, goes through Value::toDateTime().
    return Value(QString::fromUtf8(text, length)).toDateTime();
}

}  // namespace tiz::db
