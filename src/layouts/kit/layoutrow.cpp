#include "layouts/kit/layoutrow.h"

#include "platform/db/statement.h"

namespace tiz::layouts {

LayoutRow::LayoutRow(std::initializer_list<std::pair<QString, Value>> values)
{
    for (const auto &[column, value] : values)
        set(column, value);
}

LayoutRow LayoutRow::fromStatement(const db::Statement &statement, Labels &labels)
{
    if (!labels) {
        auto taken = std::make_shared<std::vector<QString>>();
        taken->reserve(std::size_t(statement.columnCount()));
        for (int i = 0; i < statement.columnCount(); ++i)
            taken->push_back(statement.column(i).name);
        labels = std::move(taken);
    }
    LayoutRow row;
    row.m_labels = labels;
    row.m_values.reserve(labels->size());
    for (int i = 0; i < int(labels->size()); ++i)
        row.m_values.push_back(statement.value(i));
    return row;
}

LayoutRow LayoutRow::fromStatement(const db::Statement &statement)
{
    Labels labels;
    return fromStatement(statement, labels);
}

int LayoutRow::indexOf(const QString &column) const
{
    if (!m_labels)
        return -1;
    // From the end: of a label that stands twice, the last value counts.
    for (int i = int(m_labels->size()) - 1; i >= 0; --i) {
        const QString &label = (*m_labels)[std::size_t(i)];
        if (label.size() == column.size() && label.compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value LayoutRow::value(const QString &column) const
{
    const int index = indexOf(column);
    return index < 0 ? Value::null() : m_values[std::size_t(index)];
}

void LayoutRow::set(const QString &column, const Value &value)
{
    const int index = indexOf(column);
    if (index >= 0) {
        m_values[std::size_t(index)] = value;
        return;
    }
    // A new label: this row's own copy of the labels, the others keep theirs.
    auto labels = m_labels ? std::make_shared<std::vector<QString>>(*m_labels)
                           : std::make_shared<std::vector<QString>>();
    labels->push_back(column);
    m_labels = std::move(labels);
    m_values.push_back(value);
}

}  // namespace tiz::layouts
