#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::db {

class Connection;

// A row the program makes on first use (the company row, a built-in
// template): checked for and written in one write transaction under the
// table's write lock, so clerks who start together make it once.
class FirstUseRow
{
public:
    // Runs `insertSql` unless `existsSql` finds a row, then `afterInsert`
    // (a numbering caught up with a key written) in the same transaction.
    // False after a failure (reason in the connection's errors()); *inserted
    // says whether the row was written by this call.
    static bool insertIfMissing(Connection &connection, const QString &table, const QString &existsSql,
                                const QList<Value> &existsValues, const QString &insertSql,
                                const QList<Value> &insertValues, bool *inserted = nullptr,
                                const QStringList &afterInsert = {});
};

}  // namespace tiz::db
