#include "db/tabledef.h"

namespace tiz::schema {

TableDef::TableDef(const QString &name, const QList<ColumnDef> &columns,
                   const QList<QStringList> &indexes)
    : m_name(name), m_columns(columns), m_indexes(indexes)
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

}  // namespace tiz::schema
