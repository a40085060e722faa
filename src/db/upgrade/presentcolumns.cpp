#include "db/upgrade/presentcolumns.h"

#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/columncatalogue.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::schema {

namespace {

    // The tables as quoted literals of the query, lower-cased: the server
    // folds the unquoted names the schema makes its tables with, and a file
    // compares names without regard to case. No table matches none.
    QString tableList(const QStringList &tables)
    {
        if (tables.isEmpty())
            return QStringLiteral("NULL");
        QStringList quoted;
        for (const QString &table : tables)
            quoted << QLatin1Char('\'') + table.toLower().replace(QLatin1Char('\''), QLatin1String("''"))
                    + QLatin1Char('\'');
        return quoted.join(QLatin1Char(','));
    }

    // The label a query on the table gives a column whose name the server
    // reports: a folded name is given the schema's spelling.
    QString serverLabel(const QString &table, const QString &column)
    {
        for (const QChar c : column)
            if (c.isUpper())
                return column; // quoted in its own spelling
        if (const std::optional<tiz::db::CataloguedColumn> entry = tiz::db::ColumnCatalogue::column(table, column))
            return entry->spelling;
        return tiz::db::ColumnCatalogue::canonical(column);
    }

    QString columnKey(const QString &table, const QString &column)
    {
        return table.toLower() + QLatin1Char('.') + column.toLower();
    }

} // namespace

// The names come as plain text: the catalogue's own columns are no table
// of the schema whose names the session would have to look up. A file's
// hidden columns (hidden = 1, a virtual table's) are left out as `SELECT *`
// leaves them out; its generated columns (2, 3) are in.
tiz::db::BatchStep PresentColumns::read(tiz::db::Engine engine, const QStringList &tables)
{
    if (engine == tiz::db::Engine::Postgres)
        return { QStringLiteral("SELECT CAST(table_name AS text), CAST(column_name AS text) FROM "
                                "information_schema.columns WHERE table_schema = current_schema() "
                                "AND table_name IN (%1) ORDER BY 1, ordinal_position")
                     .arg(tableList(tables)),
            {} };
    return { QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_xinfo(m.name) p "
                            "WHERE m.type = 'table' AND lower(m.name) IN (%1) AND p.hidden <> 1 "
                            "ORDER BY m.name, p.cid")
                 .arg(tableList(tables)),
        {} };
}

std::optional<PresentColumns> PresentColumns::of(tiz::db::Connection &connection, const QStringList &tables)
{
    const bool server = connection.engine() == tiz::db::Engine::Postgres;
    tiz::db::Statement query
        = connection.prepare(read(connection.engine(), tables).sql, tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec())
        return std::nullopt;
    PresentColumns present;
    while (query.next()) {
        const QString table = query.value(0).toText();
        const QString column = query.value(1).toText();
        present.m_columns[table.toLower()] << (server ? serverLabel(table, column) : column);
        present.m_folded.insert(columnKey(table, column));
    }
    if (query.failed())
        return std::nullopt;
    return present;
}

std::optional<PresentColumns> PresentColumns::ofSchemaTables(tiz::db::Connection &connection)
{
    QStringList tables;
    for (const TableDef &table : Schema::instance().tables())
        tables << table.name();
    return of(connection, tables);
}

void PresentColumns::add(const QString &table, const QString &column)
{
    m_columns[table.toLower()] << column;
    m_folded.insert(columnKey(table, column));
}

QStringList PresentColumns::columns(const QString &table) const
{
    return m_columns.value(table.toLower());
}

bool PresentColumns::has(const QString &table, const QString &column) const
{
    return m_folded.contains(columnKey(table, column));
}

} // namespace tiz::schema
