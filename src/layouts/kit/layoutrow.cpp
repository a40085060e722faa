#include "layouts/kit/layoutrow.h"

#include "platform/db/statement.h"

namespace tiz::layouts {

LayoutRow::LayoutRow(std::initializer_list<std::pair<QString, Value>> values)
{
    for (const auto &[column, value] : values)
        set(column, value);
}

LayoutRow LayoutRow::fromStatement(const db::Statement &statement)
{
    LayoutRow row;
    for (int i = 0; i < statement.columnCount(); ++i)
        row.set(statement.column(i).name, statement.value(i));
    return row;
}

Value LayoutRow::value(const QString &column) const
{
    const auto found = m_values.constFind(column.toLower());
    return found == m_values.constEnd() ? Value::null() : found.value();
}

void LayoutRow::set(const QString &column, const Value &value)
{
    m_values.insert(column.toLower(), value);
}

}  // namespace tiz::layouts
