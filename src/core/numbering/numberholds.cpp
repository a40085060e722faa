/*
 * Builds PostgreSQL transaction-scoped advisory locks as batch steps, keyed by the lower-cased
 * table name's hash and the trimmed number's hash. ofDocument and ofTables return nothing on other
 * engines; ofNumberIfFree does not check the engine.
 */
#include "core/numbering/numberholds.h"

#include <algorithm>

namespace tiz::numbering {

namespace {

    // Table names compare without their case, as the server's do.
    QString keyName(const QString &table) { return table.toLower(); }

    tiz::db::BatchStep tableKey(const QString &table, bool alone)
    {
        // The single-argument form takes a bigint, so the integer hash is cast; `alone` picks the
        // exclusive lock, otherwise the shared one.
        return { alone ? QStringLiteral("SELECT pg_advisory_xact_lock(CAST(hashtext(?) AS bigint))")
                       : QStringLiteral("SELECT pg_advisory_xact_lock_shared(CAST(hashtext(?) AS bigint))"),
                 { keyName(table) } };
    }

}  // namespace

std::vector<tiz::db::BatchStep> NumberHolds::ofDocument(tiz::db::Engine engine, const QString &table,
                                                        const QString &number)
{
    if (engine != tiz::db::Engine::Postgres)
        return {};
    // The two-key form lives apart from the one-key table locks, so a number's lock never collides
    // with a table key.
    return { tableKey(table, false),
             { QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?), hashtext(?))"),
               { keyName(table), number.trimmed() } } };
}

tiz::db::BatchStep NumberHolds::ofNumberIfFree(const QString &table, const QString &number)
{
    return { QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext(?), hashtext(?))"),
             { keyName(table), number.trimmed() } };
}

std::vector<tiz::db::BatchStep> NumberHolds::ofTables(tiz::db::Engine engine, QStringList tables)
{
    if (engine != tiz::db::Engine::Postgres)
        return {};
    for (QString &table : tables)
        table = keyName(table);
    // Sorting the lower-cased names gives every writer the same order, so two importers cannot
    // deadlock, and dropping duplicates keeps any key from being requested twice.
    tables.sort();
    tables.removeDuplicates();
    std::vector<tiz::db::BatchStep> steps;
    for (const QString &table : tables)
        steps.push_back(tableKey(table, true));
    return steps;
}

}  // namespace tiz::numbering
