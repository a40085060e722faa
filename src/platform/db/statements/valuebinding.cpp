/*
 * Turns values into the forms written to a database and reads date-times back. Doubles are rounded
 * to four decimals, and date-times become ISO text without the time at midnight. parseDateTime
 * reads the fixed "yyyy-MM-dd[ HH:mm:ss[.fff]]" forms by hand before falling back on Value's
 * parsing. Local date-times are made through per-thread caches keyed by day and time, which are
 * emptied after a second.
 */
#include "platform/db/statements/valuebinding_p.h"

#include "platform/text/decimalrounding.h"

#include <QHash>
#include <chrono>
#include <cmath>

namespace tiz::db {

double ValueBinding::roundedDouble(double number)
{
    // Numbers that are not finite, or whose magnitude is 1e11 or more, are given back unrounded.
    if (!std::isfinite(number) || std::fabs(number) >= 1e11)
        return number;
    // Rounded on the decimal the number stands for, as money is everywhere.
    return text::roundedOnDecimalValue(number, 4);
}

QString ValueBinding::dateTimeText(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    const QTime time = when.time();
    // Midnight gives the date alone. A time of 09:30:00.250 keeps its milliseconds, while 09:30:00
    // is written without a fraction.
    if (time == QTime(0, 0))
        return when.date().toString(Qt::ISODate);
    if (time.msec() != 0)
        return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Local date-times made recently, by wall-clock day and time. A value a
// second old is made again, so a change of the system's zone is seen.
class valuebinding_LocalTimes
{
public:
    template<typename Make>
    QDateTime find(qint64 key, Make make)
    {
        const auto now = std::chrono::steady_clock::now();
        // The whole cache is emptied once more than a second has passed since the last emptying,
        // or once it holds over 20000 entries. This is checked before the look-up, so no answer is
        // older than about a second.
        if (now - m_since > std::chrono::seconds(1) || m_made.size() > 20000) {
            m_made.clear();
            m_since = now;
        }
        auto found = m_made.constFind(key);
        if (found != m_made.constEnd())
            return *found;
        // insert gives back the entry it stored, so the made value is returned from the cache.
        return *m_made.insert(key, make());
    }

private:
    QHash<qint64, QDateTime> m_made;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
};

// Milliseconds in a day. Julian day times this, plus the milliseconds since midnight, gives each
// day and time its own key.
constexpr qint64 kValueBindingMsecsPerDay = 86400000;

// Reads exactly `count` characters as decimal digits: "09" gives 9. `out` is left untouched when
// any character is not a digit.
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
    // Dashes must stand at positions 4 and 7. A date that does not exist, such as month 13, gives
    // an invalid result at once, without the fallback.
    if (length >= 10 && text[4] == '-' && text[7] == '-' && digits(text, 4, year)
        && digits(text + 5, 2, month) && digits(text + 8, 2, day)) {
        const QDate date(year, month, day);
        if (!date.isValid())
            return {};
        if (length == 10)
            return localStartOfDay(date);
        int hour = 0, minute = 0, second = 0;
        // The date and time may be separated by a space or a 'T', and colons must stand at
        // positions 13 and 16.
        if (length >= 19 && (text[10] == ' ' || text[10] == 'T') && text[13] == ':'
            && text[16] == ':' && digits(text + 11, 2, hour) && digits(text + 14, 2, minute)
            && digits(text + 17, 2, second)) {
            int msec = 0;
            // Accepted are exactly 19 characters, or a dot at position 19 followed by digits; only
            // the first three places are read. Examples: ".5" gives 500 ms, ".25" gives 250 ms and
            // ".123456" gives 123 ms. A bare dot, or any other suffix after the seconds, goes to
            // the fallback.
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
                    return localDateTime(date, time);
            }
        }
    }
    // Every other form, including an impossible time, is left to Value::toDateTime.
    return Value(QString::fromUtf8(text, length)).toDateTime();
}

QDateTime ValueBinding::localDateTime(const QDate &day, const QTime &time)
{
    // Invalid parts are never cached.
    if (!day.isValid() || !time.isValid())
        return QDateTime(day, time);
    // Each thread has its own cache, so no lock is taken.
    thread_local valuebinding_LocalTimes made;
    return made.find(day.toJulianDay() * kValueBindingMsecsPerDay + time.msecsSinceStartOfDay(),
        [&] { return QDateTime(day, time); });
}

QDateTime ValueBinding::localStartOfDay(const QDate &day)
{
    if (!day.isValid())
        return day.startOfDay();
    thread_local valuebinding_LocalTimes days;
    // This cache is separate from the one for date-times, since a day's key alone would collide
    // with the keys used there.
    return days.find(day.toJulianDay(), [&] { return day.startOfDay(); });
}

}  // namespace tiz::db
