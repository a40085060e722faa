#include "db/tabledef.h"

namespace tiz::schema {

TableDef::TableDef(
    const QString &name, const QList<ColumnDef> &columns, const QList<QStringList> &indexes)
    : m_name(name)
    , m_columns(columns)
    , m_indexes(indexes)
{
}

const ColumnDef *TableDef::column(const QString &name) const
{
    for (const ColumnDef &column : m_columns)
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    return nullptr;
}

QString TableDef::keyColumn() const
{
    for (const ColumnDef &column : m_columns)
        if (column.isPrimaryKey())
            return column.name;
    return {};
}

bool TableDef::hasIdentityKey() const
{
    for (const ColumnDef &column : m_columns)
        if (column.type == ColumnType::Key)
            return true;
    return false;
}

QString TableDef::indexCondition(const QStringList &columns) const
{
    return m_indexConditions.value(columns.join(QLatin1Char(',')));
}

void TableDef::setIndexCondition(const QStringList &columns, const QString &condition)
{
    m_indexConditions.insert(columns.join(QLatin1Char(',')), condition);
}

} // namespace tiz::schema
