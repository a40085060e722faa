#include "platform/db/rows/firstuserow.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace tiz::db {

bool FirstUseRow::insertIfMissing(Connection &connection, const QString &table, const QString &existsSql,
                                  const QList<Value> &existsValues, const QString &insertSql,
                                  const QList<Value> &insertValues, bool *inserted, const QStringList &afterInsert)
{
    if (inserted)
        *inserted = false;
    Transaction transaction(connection);
    if (!transaction.isActive())
        return false;
    // The file's write lock is held from the transaction's start. On the
    // server the table is locked against other writers only (readers go
    // on): a second clerk's check waits until the first one's row is there.
    if (connection.engine() == Engine::Postgres
        && !connection.execute(QStringLiteral("LOCK TABLE ") + table + QStringLiteral(" IN SHARE ROW EXCLUSIVE MODE")))
        return false;
    Statement check = connection.prepare(existsSql, Connection::StatementUse::Once);
    if (!check.isValid() || !check.exec(existsValues))
        return false;
    const bool found = check.next();
    if (check.failed())
        return false;
    check = Statement();
    if (found)
        return transaction.commit();
    if (!connection.execute(insertSql, insertValues))
        return false;
    for (const QString &sql : afterInsert)
        if (!connection.execute(sql))
            return false;
    if (!transaction.commit())
        return false;
    if (inserted)
        *inserted = true;
    return true;
}

}  // namespace tiz::db
