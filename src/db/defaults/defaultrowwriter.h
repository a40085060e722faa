#pragma once

#include "db/defaults/defaultrowset.h"

#include <QList>
#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::schema {

// Writes default rows through a connection, all sets in one transaction:
// they are written whole or not at all. Values are bound, never spliced.
class DefaultRowWriter
{
public:
    explicit DefaultRowWriter(tiz::db::Connection &connection)
        : m_connection(connection)
    {
    }

    bool write(const QList<DefaultRowSet> &sets);
    // The engine's message of the failure, with the table it happened on.
    const QString &lastError() const { return m_lastError; }

private:
    bool writeSet(const DefaultRowSet &set);
    bool insert(const DefaultRowSet &set, const QList<tiz::Value> &row);
    // Whether a row has that key; nothing when the engine could not tell.
    std::optional<bool> keyExists(const DefaultRowSet &set, const tiz::Value &key);
    bool rewrite(const DefaultRowSet &set, const QList<tiz::Value> &row);
    bool catchUpKeyNumbering(const QString &table, const QString &keyColumn);
    bool fail(const QString &table);

    tiz::db::Connection &m_connection;
    QString m_lastError;
};

} // namespace tiz::schema
