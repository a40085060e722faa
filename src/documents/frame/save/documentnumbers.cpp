/*
 * Keeps two clerks from taking the same document number. lock serialises numbering on the LastNum
 * table; on SQLite it only checks that a transaction is open. takenByOther finds whether a number
 * belongs to another row of the header table. record writes the last number used into LastNum,
 * which also locks that row. All three use the same read of the header table by number, built by
 * takenRead.
 */
#include "documents/frame/save/documentnumbers.h"

#include "documents/frame/documentkind.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::documents {

// Takes the kind's header table and its key, number and last-number columns.
DocumentNumbers::DocumentNumbers(db::Connection &connection, const DocumentKind &kind)
    : DocumentNumbers(connection, NumberedTable { kind.headerTable, kind.keyColumn, kind.numberColumn, kind.lastNumColumn })
{
}

DocumentNumbers::DocumentNumbers(db::Connection &connection, const NumberedTable &table)
    : m_connection(connection), m_table(table)
{
}

db::BatchStep DocumentNumbers::takenRead(const QString &number) const
{
    // Table and column names are pasted into the SQL; only the number is bound.
    return { QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(QLatin1String(m_table.keyColumn), QLatin1String(m_table.table),
                      QLatin1String(m_table.numberColumn)),
             { number } };
}

bool DocumentNumbers::lock(const QString &numberToCheck)
{
    if (m_connection.engine() == db::Engine::Sqlite)
        return m_connection.transactionDepth() > 0;
    const QString lockSql = QStringLiteral("SELECT PKey FROM LastNum FOR UPDATE");
    // A null number skips the batch, but an empty, non-null one still runs the read.
    if (!numberToCheck.isNull()) {
        // Both rows wait for the queries below, which take them.
        std::vector<db::BatchStep> steps { { lockSql, {} }, takenRead(numberToCheck) };
        if (!m_connection.executeBatch(steps))
            return false;
    }
    db::Statement rows = m_connection.prepare(lockSql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return false;
    // A row was found and is now locked; when LastNum is empty nothing was locked, so the whole
    // table is locked instead.
    if (rows.next())
        return true;
    return m_connection.execute(QStringLiteral("LOCK TABLE LastNum IN EXCLUSIVE MODE"));
}

std::optional<bool> DocumentNumbers::takenByOther(const QString &number, std::int64_t ownKey)
{
    const db::BatchStep read = takenRead(number);
    db::Statement rows = m_connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(read.values))
        return std::nullopt;
    bool taken = false;
    // Any row whose key differs from ownKey counts, and with ownKey 0 or below every row does.
    // Example: number 1005 held by key 40 is taken for ownKey 41 but not for 40.
    while (rows.next())
        if (ownKey <= 0 || rows.value(0).toInteger() != ownKey)
            taken = true;
    // An error while fetching gives nullopt rather than a partial answer.
    if (rows.failed())
        return std::nullopt;
    return taken;
}

// An update of the row, which also locks it; the row is added (under the
// table's lock) when the table has none.
bool DocumentNumbers::record(const QString &number)
{
    // Kinds without a last-number column record nothing and only lock.
    if (!m_table.lastNumColumn)
        return lock(number);
    const QString column = QString::fromLatin1(m_table.lastNumColumn);
    // The UPDATE has no WHERE, so it writes every LastNum row.
    std::vector<db::BatchStep> steps { { QStringLiteral("UPDATE LastNum SET %1 = ?").arg(column), { number } },
                                       takenRead(number) };
    if (!m_connection.executeBatch(steps))
        return false;
    // rowsAffected 0 means LastNum is empty; the table is locked before the insert so that two
    // saves cannot both add a row.
    if (steps[0].rowsAffected > 0)
        return true;
    if (!lock())
        return false;
    return m_connection.execute(QStringLiteral("INSERT INTO LastNum (%1) VALUES (?)").arg(column), { number });
}

}  // namespace tiz::documents
