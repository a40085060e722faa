#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// The columns some tables of a database have, read from the engine's
// catalogue in one query however many tables are asked for: on a server a
// query on each table would cost a round trip a table.
class PresentColumns
{
public:
    // The query of(`tables`) runs, for reading it ahead with others.
    static tiz::db::BatchStep read(tiz::db::Engine engine, const QStringList &tables);
    // No value when the catalogue cannot be read (the reason in the
    // connection's errors()).
    static std::optional<PresentColumns> of(tiz::db::Connection &connection, const QStringList &tables);
    // Those of every table of the schema.
    static std::optional<PresentColumns> ofSchemaTables(tiz::db::Connection &connection);

    // Adds a column read from elsewhere (the text of a dump), after the
    // table's others.
    void add(const QString &table, const QString &column);

    // The columns of `table` in the table's order, named as a query on the
    // table labels them; none for a table the database lacks.
    QStringList columns(const QString &table) const;
    // Compared without regard to case.
    bool has(const QString &table, const QString &column) const;

private:
    // By lower-case table name.
    QHash<QString, QStringList> m_columns;
    // "table.column", lower-cased.
    QSet<QString> m_folded;
};

} // namespace tiz::schema
