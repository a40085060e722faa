/*
 * Lists what a database holds beyond what the program itself makes, as readable phrases. On a
 * Postgres connection two catalogue queries are run: the relations are filtered against the
 * schema's tables and the engine's view texts, collected by OwnMaking, and every row of the actors
 * query counts as foreign. Other engines are handed to FileCatalogueCheck. In both cases the
 * undescribed columns of the schema's tables are appended last. A catalogue that cannot be read
 * gives no value rather than a partial list.
 */
#include "core/database/foreignobjects.h"

#include "core/database/backupcheck/filecataloguecheck.h"

#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QSet>

namespace Module1 {

namespace {

    // Every relation outside the server's own schemas that no extension
    // brought: kind, name, whether it is in the company's schema, the table
    // of an index, and whether an index backs a key or unique constraint.
    const char *const kServerRelations
        = "SELECT CAST(c.relkind AS text), CAST(c.relname AS text), "
          "CASE WHEN n.nspname = current_schema() THEN 1 ELSE 0 END, CAST(COALESCE(t.relname, '') AS text), "
          "CASE WHEN EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = c.oid) THEN 1 ELSE 0 END "
          "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
          "LEFT JOIN pg_index x ON x.indexrelid = c.oid LEFT JOIN pg_class t ON t.oid = x.indrelid "
          "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_toast%' "
          "AND n.nspname NOT LIKE 'pg\\_temp%' AND c.relkind IN ('r', 'p', 'f', 'v', 'm', 'i', 'I') "
          "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass "
          "AND d.objid = c.oid AND d.deptype = 'e') "
          "ORDER BY 2";

    // What acts on its own or runs code: none of it is the program's.
    const char *const kServerActors
        = "SELECT 'trigger', CAST(t.tgname AS text), CAST(c.relname AS text) FROM pg_trigger t "
          "JOIN pg_class c ON c.oid = t.tgrelid WHERE NOT t.tgisinternal "
          "UNION ALL SELECT 'rule', CAST(rulename AS text), CAST(tablename AS text) FROM pg_rules "
          "WHERE schemaname NOT IN ('pg_catalog', 'information_schema') "
          "UNION ALL SELECT 'policy', CAST(policyname AS text), CAST(tablename AS text) FROM pg_policies "
          "UNION ALL SELECT 'function', CAST(p.proname AS text), '' FROM pg_proc p "
          "JOIN pg_namespace n ON n.oid = p.pronamespace "
          "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
          "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
          "AND d.objid = p.oid AND d.deptype = 'e') "
          // What changes how the program's own statements read: an operator
          // or a type of the database's own, a cast, a stored setting.
          "UNION ALL SELECT 'operator', CAST(o.oprname AS text), '' FROM pg_operator o "
          "JOIN pg_namespace n ON n.oid = o.oprnamespace WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
          "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_operator'::regclass "
          "AND d.objid = o.oid AND d.deptype = 'e') "
          "UNION ALL SELECT 'cast', format_type(c.castsource, NULL) || ' AS ' || format_type(c.casttarget, NULL), '' "
          "FROM pg_cast c WHERE c.oid >= 16384 AND NOT EXISTS (SELECT 1 FROM pg_depend d "
          "WHERE d.classid = 'pg_cast'::regclass AND d.objid = c.oid AND d.deptype = 'e') "
          "UNION ALL SELECT 'type', CAST(t.typname AS text), '' FROM pg_type t "
          "JOIN pg_namespace n ON n.oid = t.typnamespace WHERE n.nspname NOT IN ('pg_catalog', 'information_schema') "
          "AND n.nspname NOT LIKE 'pg\\_toast%' AND t.typrelid = 0 AND t.typcategory <> 'A' AND t.typtype <> 'm' "
          "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass "
          "AND d.objid = t.oid AND d.deptype = 'e') "
          "UNION ALL SELECT 'database setting', s.setting, '' FROM pg_db_role_setting r "
          "CROSS JOIN LATERAL unnest(r.setconfig) AS s(setting) "
          "WHERE r.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database()) "
          "ORDER BY 1, 2";

    // Lower-cases each name so that lookups ignore case; names that differ only in case become one
    // entry.
    QSet<QString> lowered(const QStringList &names)
    {
        QSet<QString> set;
        for (const QString &name : names)
            set.insert(name.toLower());
        return set;
    }

    // What the program makes, by lower-case name.
    struct OwnMaking
    {
        // Lower-case names of the schema's tables, matched against ordinary, partitioned and
        // foreign tables and against the tables of indexes.
        QSet<QString> tables;
        // Lower-case names of the views the program makes for this engine.
        QSet<QString> views;

        explicit OwnMaking(tiz::db::Engine engine)
        {
            for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables())
                tables.insert(table.name().toLower());
            for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(engine))
                views.insert(view.name.toLower());
        }
        // The schema's indexes are named IX_…; the index updater drops those
        // the schema no longer describes when the company is opened.
        bool ownIndex(const QString &name, const QString &table) const
        {
            // The prefix is tested without regard to case and the table must be one of the
            // schema's. IX_Invoice_Date on Invoice is own when Invoice is a schema table; ix_tmp
            // on a table the schema lacks is not.
            return name.startsWith(QLatin1String("ix_"), Qt::CaseInsensitive) && tables.contains(table.toLower());
        }
    };

    // Runs `sql` and gives each row's first `columns` values as text.
    std::optional<QList<QStringList>> rowsOf(tiz::db::Connection &connection, const char *sql, int columns)
    {
        // Prepared for one use, since each query runs once per call.
        tiz::db::Statement query
            = connection.prepare(QString::fromLatin1(sql), tiz::db::Connection::StatementUse::Once);
        // A statement that cannot be prepared or run makes the whole read fail.
        if (!query.isValid() || !query.exec())
            return std::nullopt;
        QList<QStringList> rows;
        while (query.next()) {
            QStringList row;
            // `columns` must not exceed the query's select list: 5 for the relations query and 3
            // for the actors query.
            for (int i = 0; i < columns; ++i)
                row << query.value(i).toText();
            rows << row;
        }
        // An error while stepping discards the rows already read, so callers never judge a cut-off
        // catalogue.
        if (query.failed())
            return std::nullopt;
        return rows;
    }

    std::optional<QStringList> serverObjects(tiz::db::Connection &connection, const OwnMaking &own)
    {
        // Relations are judged first, so they come before the actors in the list, each query in
        // its own ORDER BY order.
        const std::optional<QList<QStringList>> relations = rowsOf(connection, kServerRelations, 5);
        if (!relations)
            return std::nullopt;
        QStringList foreign;
        for (const QStringList &row : *relations) {
            // The columns are kind, name, company-schema flag, table of an index (empty otherwise)
            // and constraint flag. Both flags arrive as the text "1" or "0".
            const QString &kind = row[0], &name = row[1], &table = row[3];
            const bool inCompanySchema = row[2] == QLatin1String("1");
            const bool backsConstraint = row[4] == QLatin1String("1");
            // Kinds r, p and f are tables: foreign when outside the company's schema or not named
            // in the schema.
            if (kind == QLatin1String("r") || kind == QLatin1String("p") || kind == QLatin1String("f")) {
                if (!inCompanySchema || !own.tables.contains(name.toLower()))
                    foreign << QStringLiteral("the table %1").arg(name);
            } else if (kind == QLatin1String("v") || kind == QLatin1String("m")) {
                // A materialized view is always foreign, even when it has the name of one of the
                // program's views.
                if (!inCompanySchema || kind == QLatin1String("m") || !own.views.contains(name.toLower()))
                    foreign << QStringLiteral("the view %1").arg(name);
            } else if (!inCompanySchema
                       || (!backsConstraint && !own.ownIndex(name, table))) {
                foreign << QStringLiteral("the index %1 on %2").arg(name, table);
            }
        }
        // Every actor row is foreign; none is compared with the schema.
        const std::optional<QList<QStringList>> actors = rowsOf(connection, kServerActors, 3);
        if (!actors)
            return std::nullopt;
        // The third column is empty for functions, operators, casts, types and settings. A trigger
        // row gives "the trigger t on Invoice" and a function row gives "the function f".
        for (const QStringList &row : *actors)
            foreign << (row[2].isEmpty() ? QStringLiteral("the %1 %2").arg(row[0], row[1])
                                         : QStringLiteral("the %1 %2 on %3").arg(row[0], row[1], row[2]));
        return foreign;
    }

    // The columns of the schema's tables that the schema does not describe.
    QStringList foreignColumns(const tiz::schema::PresentColumns &present)
    {
        // Only the schema's tables are examined; columns of tables the schema does not name are
        // not listed here.
        QStringList foreign;
        for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
            QStringList described;
            for (const tiz::schema::ColumnDef &column : table.columns())
                described << column.name;
            // Compared without case. For example, if Invoice describes Id and Date and holds id,
            // date and Note, the result is "the column Invoice.Note".
            const QSet<QString> own = lowered(described);
            for (const QString &column : present.columns(table.name()))
                if (!own.contains(column.toLower()))
                    foreign << QStringLiteral("the column %1.%2").arg(table.name(), column);
        }
        return foreign;
    }

}  // namespace

std::optional<QStringList> ForeignObjects::of(tiz::db::Connection &connection,
                                              const tiz::schema::PresentColumns &schemaColumns)
{
    // OwnMaking is built from the connection's engine on each call, and only on the Postgres path.
    std::optional<QStringList> foreign = connection.engine() == tiz::db::Engine::Postgres
                                             ? serverObjects(connection, OwnMaking(connection.engine()))
                                             : FileCatalogueCheck::foreignEntries(connection);
    // When the catalogue read fails, no column phrases are added and the caller gets no value.
    if (!foreign)
        return std::nullopt;
    *foreign << foreignColumns(schemaColumns);
    return foreign;
}

} // namespace Module1
