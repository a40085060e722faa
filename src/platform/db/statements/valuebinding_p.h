#pragma once

#include "platform/db/value.h"

#include <QString>

namespace tiz::db {

// How values are written: money and other doubles keep four decimals, dates
// are ISO-8601 text (the date alone at midnight), booleans 0/1.
class ValueBinding
{
public:
    static double roundedDouble(double number);
    static QString dateTimeText(const QDateTime &when);
    // A date or time read back from ISO-8601 text; invalid when it is none.
    static QDateTime parseDateTime(const char *text, int length);
    // QDateTime(day, time) in local time, the same value, without asking the
    // time-zone rules for every cell: the system library re-reads the zone
    // file's status for each local time it converts, and columns of dates
    // repeat the same days. A zone changed while the program runs is seen
    // within a second.
    static QDateTime localDateTime(const QDate &day, const QTime &time);
    // The first moment of the local day (QDate::startOfDay), kept the same way.
    static QDateTime localStartOfDay(const QDate &day);
};

}  // namespace tiz::db
