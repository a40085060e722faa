#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QString>

namespace tiz::db {
class Statement;
}

namespace tiz::layouts {

// One row a fixed layout reads: values by column label, whatever the letter
// case. A column the row does not have reads as Null, as a Null field prints.
class LayoutRow
{
public:
    LayoutRow() = default;
    LayoutRow(std::initializer_list<std::pair<QString, Value>> values);

    // The current row of an executed statement.
    static LayoutRow fromStatement(const db::Statement &statement);

    Value value(const QString &column) const;
    void set(const QString &column, const Value &value);

private:
    QHash<QString, Value> m_values;  // by lower-case label
};

}  // namespace tiz::layouts
