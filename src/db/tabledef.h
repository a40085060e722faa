#pragma once

#include "db/columndef.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::schema {

// One base table: its columns in creation order and its (non-unique) indexes.
class TableDef
{
public:
    TableDef() = default;
    TableDef(const QString &name, const QList<ColumnDef> &columns,
             const QList<QStringList> &indexes = {});

    const QString &name() const { return m_name; }
    const QList<ColumnDef> &columns() const { return m_columns; }
    const QList<QStringList> &indexes() const { return m_indexes; }

    // The column of that name, compared without regard to case; nullptr when none.
    const ColumnDef *column(const QString &name) const;
    // The primary-key column's name; empty when the table has none.
    QString keyColumn() const;
    // True when the key is numbered by the database.
    bool hasIdentityKey() const;

private:
    QString m_name;
    QList<ColumnDef> m_columns;
    QList<QStringList> m_indexes;
};

}  // namespace tiz::schema
