#pragma once

#include "platform/db/statements/datatype.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::db {

// What a result column is: its label, the base table and column it comes
// from (empty for computed columns, where the engine can tell), its type code,
// the kind of value it holds and its defined size (characters for text with
// a declared length, 0 when there is no limit).
struct ColumnInfo
{
    QString name;
    QString baseTable;
    QString baseColumn;
    DataType type = DataType::VarWChar;
    Value::Kind kind = Value::Kind::Text;
    int definedSize = 0;
};

}  // namespace tiz::db
