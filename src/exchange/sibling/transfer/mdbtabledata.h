#pragma once

#include "platform/db/value.h"

#include <QString>
#include <vector>

namespace tiz::sibling {

// The kinds of column an Access (Jet) file holds, as far as the takeover
// reads them.
enum class SourceColumnType { Boolean, Byte, Integer, Long, Currency, Single, Double, DateTime, Text, Memo, Other };

struct SourceColumn
{
    QString name;
    SourceColumnType type = SourceColumnType::Other;
    int size = 0; // characters for text, bytes for the fixed kinds, 0 for memos
};

// One table read whole: its columns in their order and every row, one
// value per column. Null is Null (an empty text stays ""), booleans are
// Bool, whole numbers Integer, currency Double rounded to its four decimals,
// dates DateTime (local, no zone), text and memos UTF-8 decoded.
struct MdbTableData
{
    std::vector<SourceColumn> columns;
    std::vector<std::vector<Value>> rows;
    int columnIndex(const QString &name) const; // case-insensitive; -1 when missing
};

} // namespace tiz::sibling
