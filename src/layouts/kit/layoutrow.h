#pragma once

#include "platform/db/value.h"

#include <QString>
#include <memory>
#include <vector>

namespace tiz::db {
class Statement;
}

namespace tiz::layouts {

// One row a fixed layout reads: values by column label, whatever the letter
// case. A column the row does not have reads as Null, as a Null field prints.
class LayoutRow
{
public:
    // The labels of a statement's columns, shared by every row read from it.
    using Labels = std::shared_ptr<const std::vector<QString>>;

    LayoutRow() = default;
    LayoutRow(std::initializer_list<std::pair<QString, Value>> values);

    // The current row of an executed statement.
    static LayoutRow fromStatement(const db::Statement &statement);
    // The same for each row of a reading: `labels` starts empty and is taken
    // from the first row, for every row after it to share.
    static LayoutRow fromStatement(const db::Statement &statement, Labels &labels);

    Value value(const QString &column) const;
    void set(const QString &column, const Value &value);

private:
    // The position of the column's value; -1 when the row has none.
    int indexOf(const QString &column) const;

    // A layout reads a few columns of many rows: the labels are shared, so a
    // row costs its values only. Where a label stands twice, the last counts.
    Labels m_labels;
    std::vector<Value> m_values;  // in the order of m_labels
};

}  // namespace tiz::layouts
