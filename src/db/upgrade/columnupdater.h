#pragma once

#include "db/upgrade/presentcolumns.h"
#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>

#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// Brings a company database made by an earlier build to the columns this
// build's schema describes: the columns added to tables since databases were
// in use are added, with their type and default, when a database lacks them.
// A database made by this build has them all and is left as it is.
class ColumnUpdater
{
public:
    explicit ColumnUpdater(tiz::db::Connection &connection);

    // Whether the schema gained the column after databases were in use, so
    // that a database without it is one of an earlier build (the open adds it).
    static bool isAddedColumn(const QString &table, const QString &column);
    // The query update() starts with, for reading it ahead with others.
    static tiz::db::BatchStep presentColumnsRead(tiz::db::Engine engine);

    // Whether update() has a column to add (also when the columns cannot be
    // read, so that update() tells why).
    bool pending();
    // False when a statement failed (the reason in lastError()); what ran
    // before stays done, and the next open tries the rest again.
    bool update();
    // How many columns the last update added.
    int changes() const { return m_changes; }
    const QString &lastError() const { return m_lastError; }

private:
    tiz::db::Connection &m_connection;
    std::optional<PresentColumns> m_present;  // as pending() read them
    int m_changes = 0;
    QString m_lastError;
};

} // namespace tiz::schema
