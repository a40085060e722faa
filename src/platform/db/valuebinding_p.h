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
};

}  // namespace tiz::db
