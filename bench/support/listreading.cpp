/*
 * Turns a rowset into a QueryResult for row-for-row checks, and times how long a query takes to
 * hand back its first rows, the way a list fills its first screen.
 */
#include "support/listreading.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/benchtiming.h"

namespace tiz::bench {

QueryResult rowsOf(db::Recordset &rows)
{
    QueryResult result;
    const int count = rows.recordCount();
    result.rows.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row) {
        std::vector<Value> values;
        values.reserve(std::size_t(rows.fieldCount()));
        for (int column = 0; column < rows.fieldCount(); ++column)
            values.push_back(rows.valueAt(row, column));
        result.rows.push_back(std::move(values));
    }
    return result;
}

double readFirstRows(db::Connection &connection, const QString &sql, int count)
{
    const auto start = Clock::now();
    // Timing starts before prepare, so preparing counts; the loop stops early when the query has
    // fewer than count rows, and readRow reuses one vector.
    db::Statement statement = connection.prepare(sql, db::Connection::StatementUse::Once);
    statement.exec();
    std::vector<Value> row;
    for (int i = 0; i < count && statement.next(); ++i)
        statement.readRow(row);
    return secondsSince(start);
}

} // namespace tiz::bench
