/*
 * Tells the balance watch which balance tables a write through a view or a rule-rewritten table
 * reaches. It reads the catalog in a ServerWatchSession of its own: each view or rewritten table
 * with the relations it depends on, and the columns of the schema's tables. Each view is then
 * walked down to the balance tables under it, and their columns are joined. through() reads a
 * database on its first question and keeps the answer. forget() drops every database's answer, so
 * the next question reads the catalog again.
 */
#include "support/serverviewtables.h"

#include "support/keptdocuments.h"
#include "support/serverwatchsession.h"

#include <gtest/gtest.h>

#include <set>

namespace tiz::test {

namespace {

    // Every view of the session's schema, and every table a rule rewrites a
    // write of, with each relation the view's query or the rule reads or
    // writes. A session's temporary views stand in a schema of their own,
    // which the catalog shows every session.
    const QString kViewSources = QStringLiteral(
        "SELECT DISTINCT lower(v.relname), lower(t.relname) FROM pg_class v "
        "JOIN pg_rewrite r ON r.ev_class = v.oid "
        "JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid "
        "AND d.refclassid = 'pg_class'::regclass AND d.refobjid <> v.oid "
        "JOIN pg_class t ON t.oid = d.refobjid "
        "WHERE v.relkind IN ('v', 'r') AND v.relnamespace IN (SELECT oid FROM pg_namespace "
        "WHERE nspname = current_schema() OR nspname LIKE 'pg\\_temp\\_%')");

    // Only ordinary and partitioned tables of the current schema, without system columns (attnum 0
    // or less) and dropped ones; a temporary table has no rows here.
    const QString kTableColumns = QStringLiteral(
        "SELECT lower(c.relname), lower(a.attname) FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
        "WHERE c.relkind IN ('r', 'p') AND a.attnum > 0 AND NOT a.attisdropped "
        "AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())");

    using Sources = std::map<QString, QStringList>; // a view's relations

    // The balance tables `view` reaches through its relations and theirs.
    QStringList balanceTablesUnder(const QString &view, const Sources &sources, std::set<QString> &seen)
    {
        QStringList tables;
        // `seen` stops a loop of views and walks each relation once per view; a relation reached a
        // second time adds nothing new, since its tables came in on the first visit.
        if (!seen.insert(view).second)
            return tables;
        const auto found = sources.find(view);
        if (found == sources.end())
            return tables;
        for (const QString &relation : found->second) {
            // A balance table is listed and still walked, as it may itself be a table a rule
            // rewrites. Example: view a reads view b and b reads balance table t; b is no balance
            // table, but walking it gives [t], so a gives [t].
            const QString kept = keptTableNamed(relation);
            // The list keeps each table once, in the order it was first reached.
            if (!kept.isEmpty() && !tables.contains(kept))
                tables << kept;
            for (const QString &under : balanceTablesUnder(relation, sources, seen))
                if (!tables.contains(under))
                    tables << under;
        }
        return tables;
    }

}  // namespace

std::optional<ServerViewTables::Views> ServerViewTables::read(const db::ConnectionParameters &parameters)
{
    ServerWatchSession session(parameters);
    QString problem;
    const auto sourceRows = session.rows(kViewSources, {}, &problem);
    // The columns are read only after the sources were, so `problem` holds the first failure.
    const auto columnRows = sourceRows ? session.rows(kTableColumns, {}, &problem) : std::nullopt;
    if (!sourceRows || !columnRows) {
        // The running test fails but goes on; nothing is kept, so the next question reads the
        // catalog again.
        ADD_FAILURE() << "The balance watch could not read the views of database " << parameters.database.toStdString()
                      << ": " << problem.toStdString();
        return std::nullopt;
    }
    Sources sources;
    // Each row is one pair of a relation and one thing it depends on; a relation's list gathers
    // its rows.
    for (const std::vector<Value> &row : *sourceRows)
        sources[row.at(0).toText()] << row.at(1).toText();
    std::map<QString, QSet<QString>> columns;
    for (const std::vector<Value> &row : *columnRows) {
        // Columns are keyed by the keptTableNamed() spelling, the same spelling the walk puts in
        // `tables`.
        const QString kept = keptTableNamed(row.at(0).toText());
        if (!kept.isEmpty())
            columns[kept].insert(row.at(1).toText());
    }
    Views views;
    for (const auto &[view, relations] : sources) {
        // A fresh `seen` for each view, so one view's walk cannot hide a relation from another's.
        std::set<QString> seen;
        Written written;
        written.tables = balanceTablesUnder(view, sources, seen);
        // A view that reaches no balance table is left out, so through() answers none for it.
        if (written.tables.isEmpty())
            continue;
        for (const QString &table : written.tables)
            written.columns.unite(columns[table]);
        views[view] = written;
    }
    return views;
}

std::optional<ServerViewTables::Written> ServerViewTables::through(const db::ConnectionParameters &parameters,
                                                                   const QString &name)
{
    // The lock is held through the catalog read, so callers wait for a single read rather than
    // each reading.
    const std::lock_guard<std::mutex> lock(m_mutex);
    auto database = m_databases.find(parameters.database);
    if (database == m_databases.end()) {
        std::optional<Views> views = read(parameters);
        if (!views)
            return std::nullopt;
        database = m_databases.emplace(parameters.database, std::move(*views)).first;
    }
    // The map's names are lower case, as the catalog query gives them.
    const auto view = database->second.find(name.toLower());
    if (view == database->second.end())
        return std::nullopt;
    return view->second;
}

void ServerViewTables::forget()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_databases.clear();
}

}  // namespace tiz::test
