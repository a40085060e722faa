/*
 * Maps each day of a month to a cell 0..41 of a six-row, Sunday-first grid and back, and keeps a
 * day within a month's length.
 */
#include "controls/calendarmonth.h"

#include <algorithm>

namespace CalendarMonth {

QDate clamped(int year, int month, int day)
{
    const QDate first(year, month, 1);
    return QDate(year, month, std::clamp(day, 1, first.daysInMonth()));
}

namespace {

// Sunday = 0 ... Saturday = 6.
int weekdayColumn(const QDate &day)
{
    // dayOfWeek runs from Monday 1 to Sunday 7, so % 7 moves Sunday to 0.
    return day.dayOfWeek() % 7;
}

}  // namespace

int cellOfDay(const QDate &day)
{
    return weekdayColumn(QDate(day.year(), day.month(), 1)) + day.day() - 1;
}

QDate dayInCell(int year, int month, int cell)
{
    const QDate first(year, month, 1);
    const int day = cell - weekdayColumn(first) + 1;
    if (cell < 0 || cell >= 42 || day < 1 || day > first.daysInMonth())
        return {};
    return QDate(year, month, day);
}

}  // namespace CalendarMonth
