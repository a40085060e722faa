/*
 * Tells whether a keyed row exists by selecting only its key column. The lock clause is added only
 * on Postgres.
 */
#include "core/values/rowpresence.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::core {

std::optional<bool> RowPresence::of(db::Connection &connection, const QString &table, const QString &keyColumn,
                                    std::int64_t key, Lock lock)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?").arg(keyColumn, table);
    if (lock == Lock::ForUpdate && connection.engine() == db::Engine::Postgres)
        sql += QStringLiteral(" FOR UPDATE");
    db::Statement row = connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(key)) }))
        return std::nullopt;
    const bool found = row.next();
    // Reads any further rows to the end before failed() is checked, so a fetch failure is not
    // taken as an answer.
    while (row.next()) {
    }
    if (row.failed())
        return std::nullopt;
    return found;
}

}  // namespace tiz::core
