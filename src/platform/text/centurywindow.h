#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tiz {

// How a year written with two digits is read, everywhere the program reads
// dates as text (boxes, grid cells, filters, imports): 00-29 are 2000-2029
// and 30-99 are 1930-1999. This is the rule under which the filter dialog's
// "mm/dd/yy" dates were read by the databases, so a date written with two
// digits reads back as the same day.
class CenturyWindow
{
public:
    static constexpr int FirstYear = 1930;
    static constexpr int LastYear = FirstYear + 99;

    // A year below 100 placed in the window; any other year as it is.
    static int fullYear(int year);
    // Whether the year survives being written with two digits.
    static bool holds(int year) { return year >= FirstYear && year <= LastYear; }

    // Reads a date written in `format` (Qt's letters). Where the format has a
    // two-digit year, the window decides its century, and a four-digit year
    // is taken as well. Numeric formats accept any non-digit separator and
    // leading zeros or none ("3/3/24" and "03/03/2024" in "MM/dd/yy").
    // Invalid (QDate()) when the text is no such date.
    static QDate readDate(const QString &text, const QString &format);
    // Reads a date typed under `locale`: its short format, its long format,
    // ISO (yyyy-mm-dd) and month/day/year.
    static QDate readDate(const QString &text, const QLocale &locale);
    // As readDate(), with a time: the locale's short and long date-time
    // formats, ISO, month/day/year with a time, or a date alone (midnight).
    static QDateTime readDateTime(const QString &text, const QLocale &locale);

    // The date format to show `date` with under `locale`: its short format,
    // with the year in four digits when two would read back in another
    // century.
    static QString shortDateFormat(const QDate &date, const QLocale &locale);
    static QString shortDateTimeFormat(const QDate &date, const QLocale &locale);
};

}  // namespace tiz
