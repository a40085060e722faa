#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tiz::core {

// One century window for every two-digit year the program reads (the date
// filter, the statement period, grids and imports): 00 to 29 are 2000 to
// 2029, 30 to 99 are 1930 to 1999, as the database engines of the older
// installations read "mm/dd/yy" texts. Years of three or four digits stand.
class TwoDigitYear
{
public:
    static constexpr int kFirstYearOfWindow = 1930;

    // The full year of a year as written.
    static int expand(int writtenYear);
    // A "mm/dd/yy" or "mm/dd/yyyy" text (one or two digits for month and
    // day; "/", "-" or "." between the parts) as a date; nullopt when the
    // text is not such a date (also 02/30/24).
    static std::optional<QDate> parseMonthDayYear(const QString &text);
};

}  // namespace tiz::core
