#pragma once

#include "db/columndef.h"

#include <QHash>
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
    // A condition that makes the index of `columns` partial: it holds only
    // the rows that meet it, and serves a query only when that query states
    // the same condition. Empty for a whole index.
    QString indexCondition(const QStringList &columns) const;
    void setIndexCondition(const QStringList &columns, const QString &condition);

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
    QHash<QString, QString> m_indexConditions;
};

} // namespace tiz::schema
