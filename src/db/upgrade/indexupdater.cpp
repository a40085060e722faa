#include "db/upgrade/indexupdater.h"

#include "db/ddlwriter.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QSet>

#include <utility>

namespace tiz::schema {

namespace {

// The schema's indexes present in the database, by lower-case name (the
// server folds the unquoted names), with their table.
QHash<QString, QString> presentIndexes(tiz::db::Connection &connection, bool *ok)
{
    const QString sql = IndexUpdater::presentIndexesRead(connection.engine()).sql;
    QHash<QString, QString> indexes;
    tiz::db::Statement query = connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
    *ok = query.isValid() && query.exec();
    while (*ok && query.next())
        indexes.insert(query.value(0).toText().toLower(), query.value(1).toText().toLower());
    *ok = *ok && !query.failed();
    return indexes;
}

} // namespace

// The names come as plain text: the catalogue's own columns are no table
// of the schema whose names the session would have to look up.
tiz::db::BatchStep IndexUpdater::presentIndexesRead(tiz::db::Engine engine)
{
    if (engine == tiz::db::Engine::Postgres)
        return { QStringLiteral("SELECT CAST(indexname AS text), CAST(tablename AS text) FROM pg_indexes "
                                "WHERE schemaname = current_schema() AND lower(indexname) LIKE 'ix\\_%'"),
                 {} };
    return { QStringLiteral("SELECT name, tbl_name FROM sqlite_master "
                            "WHERE type = 'index' AND name LIKE 'IX\\_%' ESCAPE '\\'"),
             {} };
}

IndexUpdater::IndexUpdater(tiz::db::Connection &connection)
    : m_connection(connection)
{
}

// The user reads what could not be done, then the engine's words; the
// statement itself means nothing to a clerk.
bool IndexUpdater::run(const QString &sql, Step step)
{
    if (m_connection.execute(sql))
        return true;
    const QString sentence
        = step == Step::Indexes
              ? QStringLiteral("The indexes of the company database could not be brought up to date; "
                               "the next start tries again.")
              : QStringLiteral("The statistics the company database keeps for finding rows quickly could not "
                               "be refreshed; the next start tries again.");
    const QString engineText = tiz::db::FailureMessages::oneLine(m_connection.errors().value(0).description);
    m_lastError = engineText.isEmpty() ? sentence : sentence + QLatin1Char(' ') + engineText;
    return false;
}

std::optional<IndexUpdater::Changes> IndexUpdater::changesNeeded()
{
    bool ok = false;
    QHash<QString, QString> present = presentIndexes(m_connection, &ok);
    if (!ok) {
        m_lastError = m_connection.errors().value(0).description;
        return std::nullopt;
    }
    Changes changes;
    const DdlWriter writer(m_connection.engine());
    QSet<QString> described;
    for (const TableDef &table : Schema::instance().tables()) {
        for (const QStringList &columns : table.indexes()) {
            const QString name = writer.indexName(table, columns);
            described.insert(name.toLower());
            if (!present.contains(name.toLower()))
                changes.creates << writer.createIndex(table, columns);
        }
    }
    QSet<QString> tables;
    for (const TableDef &table : Schema::instance().tables())
        tables.insert(table.name().toLower());
    for (auto index = present.cbegin(); index != present.cend(); ++index)
        if (!described.contains(index.key()) && tables.contains(index.value()))
            changes.drops << index.key();
    return changes;
}

bool IndexUpdater::pending()
{
    m_planned = changesNeeded();
    return !m_planned || !m_planned->creates.isEmpty() || !m_planned->drops.isEmpty();
}

bool IndexUpdater::update()
{
    m_changes = 0;
    m_lastError.clear();
    // What pending() read is not read again.
    const std::optional<Changes> changes = m_planned ? std::exchange(m_planned, std::nullopt) : changesNeeded();
    if (!changes)
        return false;
    for (const QString &create : changes->creates) {
        if (!run(create, Step::Indexes))
            return false;
        ++m_changes;
    }
    for (const QString &drop : changes->drops) {
        if (!run(QStringLiteral("DROP INDEX %1").arg(drop), Step::Indexes))
            return false;
        ++m_changes;
    }
    return refreshStatistics(m_changes > 0);
}

bool IndexUpdater::statisticsGathered()
{
    return m_connection.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"))
               .toInteger()
        > 0;
}

bool IndexUpdater::refreshStatistics(bool indexesChanged)
{
    if (m_connection.engine() == tiz::db::Engine::Postgres)
        return !indexesChanged || run(QStringLiteral("ANALYZE"), Step::Statistics);
    const bool gathered = statisticsGathered();
    // A sample of each index is enough for the planner and keeps the pass
    // short on a large file.
    if (!run(QStringLiteral("PRAGMA analysis_limit = 1000"), Step::Statistics))
        return false;
    if (!gathered || indexesChanged)
        return run(QStringLiteral("ANALYZE"), Step::Statistics);
    return run(QStringLiteral("PRAGMA optimize"), Step::Statistics);
}

} // namespace tiz::schema
