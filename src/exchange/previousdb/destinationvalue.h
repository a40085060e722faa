#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::previousdb {

// A value of a previous database as the column it goes to here takes it:
// the spreadsheet import's rule for the column's type (numbers that read
// wholly as numbers, whole numbers in range, dates that read as dates),
// and besides that no binary data or NUL character in a text and no text
// longer than the column holds. A value that does not fit is refused with
// the reason, never stored cut or as 0.
class DestinationValue
{
public:
    // True with the stored form in *value; false with the reason in
    // *problem ("CreditLimit: 'abc' is not a number").
    static bool convert(const Value &source, const db::ColumnInfo &column, Value *value, QString *problem);

    // A value as a message shows it: quoted, long texts cut, binary data
    // by its size.
    static QString shown(const Value &value);
};

} // namespace tiz::previousdb
