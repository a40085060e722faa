#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// Brings a company database's indexes to this build's schema at open: drops
// the schema's indexes (IX_…) it no longer describes, creates the missing
// ones, and keeps the planner's statistics current (gathered when none exist
// or the indexes changed; on a database file refreshed by PRAGMA optimize
// otherwise). Without statistics the planners take any index for selective.
class IndexUpdater
{
public:
    explicit IndexUpdater(tiz::db::Connection &connection);
    // The query update() starts with, for reading it ahead with others.
    static tiz::db::BatchStep presentIndexesRead(tiz::db::Engine engine);

    // Whether update() goes over whole tables: an index to build or drop,
    // and then the statistics of all (also true when the indexes cannot be
    // read, so that update() tells why). Otherwise it only refreshes the
    // statistics a database file keeps, from a sample of each index.
    bool pending();
    // False when a statement failed (the reason in lastError()); what ran
    // before stays done, and the next open tries the rest again.
    bool update();
    // How many indexes the last update dropped and created.
    int changes() const { return m_changes; }
    const QString &lastError() const { return m_lastError; }

private:
    bool refreshStatistics(bool indexesChanged);
    bool statisticsGathered();
    // The indexes to create (their statements) and to drop (their names).
    struct Changes
    {
        QStringList creates, drops;
    };
    std::optional<Changes> changesNeeded();
    enum class Step { Indexes, Statistics };
    bool run(const QString &sql, Step step);

    tiz::db::Connection &m_connection;
    std::optional<Changes> m_planned;  // as pending() found them
    int m_changes = 0;
    QString m_lastError;
};

} // namespace tiz::schema
