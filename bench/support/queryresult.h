#pragma once

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <QString>
#include <vector>

namespace tiz::bench {

// Every row of a query, read as a list reads them, for a row-for-row check
// of the program's result against a yardstick's.
struct QueryResult
{
    std::vector<std::vector<Value>> rows;
    QString problem;  // the failed statement's error; empty when it ran

    static QueryResult read(db::Connection &connection, const QString &sql, const QList<Value> &values = {});
    // The rows in the order of their first column, then the second.
    void sortByLeadingColumns();
};

// Empty when both hold the same rows in the same order with the same values
// (numbers to 1e-9 relative, Null only against Null); otherwise the first
// difference.
QString differenceBetween(const QueryResult &program, const QueryResult &yardstick);

} // namespace tiz::bench
