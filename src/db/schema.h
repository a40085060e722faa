#pragma once

#include "db/tabledef.h"

#include <QList>
#include <QString>

namespace tiz::schema {

// The one description of the base tables of a company database, from which
// the database files, the server table script and new databases are built.
class Schema
{
public:
    static const Schema &instance();

    const QList<TableDef> &tables() const { return m_tables; }
    // The table of that name, compared without regard to case; nullptr when none.
    const TableDef *table(const QString &name) const;

private:
    explicit Schema(const QList<TableDef> &tables);
    QList<TableDef> m_tables;
};

}  // namespace tiz::schema
