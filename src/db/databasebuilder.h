#pragma once

#include "db/viewtexts.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// Builds a company database on an open, empty connection from the schema
// description: tables and indexes, then the views in creation order, then
// the fixed rows. Each step runs in one transaction, so a failed step leaves
// nothing of itself behind.
class DatabaseBuilder
{
public:
    explicit DatabaseBuilder(tiz::db::Connection &connection);
    // Views other than the program's own (tests build databases without them).
    DatabaseBuilder(tiz::db::Connection &connection, const QList<ModuleSQL::ViewText> &views);

    bool createTables();
    // The tables alone, then their indexes: a restore makes the indexes
    // once the rows are in.
    bool createTablesWithoutIndexes();
    bool createIndexes();
    bool createViews();
    // The statements of the last two, for a caller that runs them itself.
    QStringList indexStatements() const;
    QStringList viewStatements() const;
    // Asked before each statement of run() (`done` of `total` run so far):
    // false ends the run there, nothing of it kept.
    using Gate = std::function<bool(int done, int total)>;
    // Runs `statements` in one transaction.
    bool run(const QStringList &statements, const Gate &gate = {});
    bool addDefaultRows();
    // All three steps.
    bool build();

    const QString &lastError() const { return m_lastError; }

private:
    bool fail(const QString &what);

    tiz::db::Connection &m_connection;
    QList<ModuleSQL::ViewText> m_views;
    QString m_lastError;
};

} // namespace tiz::schema
