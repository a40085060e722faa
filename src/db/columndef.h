#pragma once

#include "db/columntype.h"

#include <QString>
#include <optional>

namespace tiz::schema {

// One column of a base table.
struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    int size = 0;                         // characters of a Text column; 0 otherwise
    std::optional<double> defaultNumber;  // numeric default; text and dates default to Null
    bool required = false;                // NOT NULL

    bool isPrimaryKey() const { return type == ColumnType::Key || type == ColumnType::Code; }
    bool isNumeric() const;
};

}  // namespace tiz::schema
