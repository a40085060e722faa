#pragma once

namespace tiz::db {

// Field type codes, numbered as the old data-access layer numbered them so
// that code comparing type codes keeps its numbers.
enum class DataType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    Boolean = 11,
    BigInt = 20,
    Numeric = 131,
    DateTimeStamp = 135,
    VarWChar = 202,
    LongVarWChar = 203,
    LongVarBinary = 205,
};

// Columns that hold numbers, flags included (a new record starts them at 0).
constexpr bool isNumberOrFlag(DataType type)
{
    switch (type) {
    case DataType::SmallInt:
    case DataType::Integer:
    case DataType::Single:
    case DataType::Double:
    case DataType::Currency:
    case DataType::BigInt:
    case DataType::Numeric:
    case DataType::Boolean:
        return true;
    default:
        return false;
    }
}

}  // namespace tiz::db
