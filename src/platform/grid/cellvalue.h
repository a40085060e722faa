#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::grid {

// Text of a field value for a cell or a text box, and the value typed text
// stands for in a column of a given kind.
class CellValue
{
public:
    static QString displayText(const Value &value);
    // Empty text is Null for every kind but text. Text that is not a number
    // (or a date) for such a column is kept as text for the database to judge.
    static Value fromText(const QString &text, const db::ColumnInfo &column);
};

}  // namespace tiz::grid
