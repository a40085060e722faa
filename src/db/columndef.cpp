/*
 * Tells whether a column's type holds numbers: keys, codes, integers, booleans, money and reals
 * do, and any other type does not.
 */
#include "db/columndef.h"

namespace tiz::schema {

bool ColumnDef::isNumeric() const
{
    switch (type) {
    case ColumnType::Key:
    case ColumnType::Code:
    case ColumnType::Integer:
    case ColumnType::Boolean:
    case ColumnType::Money:
    case ColumnType::Real:
        return true;
    default:
        return false;
    }
}

}  // namespace tiz::schema
