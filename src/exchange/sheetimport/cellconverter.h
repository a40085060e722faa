#pragma once

#include "platform/db/columninfo.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::sheetimport {

// What a source cell becomes in a target column, by the column's type:
// numbers and flags take a value that reads wholly as a number (point as
// the decimal separator), an empty cell giving 0; dates take a date; text
// takes the cell's text cut to the column's defined size. A cell that does
// not fit is refused with the reason, never stored as 0.
struct ConvertedCell
{
    Value value;
    bool fits = true;
    bool cut = false;
    QString problem;  // why it does not fit
};

ConvertedCell convertCell(const Value &source, const db::ColumnInfo &column);

}  // namespace tiz::sheetimport
