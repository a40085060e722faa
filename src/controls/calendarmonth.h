#pragma once

#include <QDate>

// The arithmetic of the date picker's month grid: six rows of seven days,
// Sunday first.
namespace CalendarMonth {

// The day kept when the month or the year changes: a day past the end of the
// new month becomes its last day (Gregorian leap years: 2000 has 29 February,
// 2100 has not).
QDate clamped(int year, int month, int day);

// Cell 0..41 of a day of its month; the first day stands under its weekday.
int cellOfDay(const QDate &day);
// The day in a cell of the grid of (year, month); invalid for a blank cell.
QDate dayInCell(int year, int month, int cell);

// The lowest and highest year the picker moves to.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

}  // namespace CalendarMonth
