/*
 * Reads a query's rows into a QueryResult, orders them by their first two columns, and reports the
 * first place where two results differ. One value comparison, sameValue, serves both the ordering
 * and the check: Null equals only Null, numbers match within a relative tolerance, and anything
 * else is compared as text. differenceBetween compares row by row, so two results that hold the
 * same rows in different orders differ unless both are sorted first.
 */
#include "support/queryresult.h"

#include "platform/db/statement.h"

#include <algorithm>
#include <cmath>

namespace tiz::bench {

namespace {

bool sameValue(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (a.isNumber() && b.isNumber()) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // The tolerance is relative, with a floor of 1. For 1e12 against 1e12 + 500 the allowance
        // is 1e3, so they match; near zero it becomes an absolute 1e-9.
        return std::abs(x - y) <= 1e-9 * std::max({ 1.0, std::abs(x), std::abs(y) });
    }
    return a.toText() == b.toText();
}

bool lessThan(const std::vector<Value> &a, const std::vector<Value> &b)
{
    // Only the first two columns count, and no more than the shorter row has; rows that are equal
    // there keep their order because the sort is stable.
    for (std::size_t column = 0; column < std::min<std::size_t>(2, std::min(a.size(), b.size())); ++column) {
        const Value &x = a[column];
        const Value &y = b[column];
        if (sameValue(x, y))
            continue;
        // Null sorts before any value.
        if (x.isNull() || y.isNull())
            return x.isNull();
        if (x.isNumber() && y.isNumber())
            return x.toDouble() < y.toDouble();
        return x.toText() < y.toText();
    }
    return false;
}

} // namespace

QueryResult QueryResult::read(db::Connection &connection, const QString &sql, const QList<Value> &values)
{
    QueryResult result;
    db::Statement statement = connection.prepare(sql);
    // A failed prepare or exec keeps no rows; the connection's first error becomes the problem.
    if (!statement.isValid() || !statement.exec(values)) {
        result.problem = connection.errors().value(0).description;
        return result;
    }
    // Each row read in place: one allocation per row, none copied.
    while (statement.next()) {
        result.rows.emplace_back();
        statement.readRow(result.rows.back());
    }
    // A failure while stepping keeps the rows read so far alongside the problem.
    if (statement.failed())
        result.problem = connection.errors().value(0).description;
    return result;
}

void QueryResult::sortByLeadingColumns()
{
    std::stable_sort(rows.begin(), rows.end(), lessThan);
}

QString differenceBetween(const QueryResult &program, const QueryResult &yardstick)
{
    if (!program.problem.isEmpty())
        return QStringLiteral("program failed: ") + program.problem;
    if (!yardstick.problem.isEmpty())
        return QStringLiteral("yardstick failed: ") + yardstick.problem;
    // Counts are compared before any value, so a missing row shows up as a count rather than as
    // the first shifted value.
    if (program.rows.size() != yardstick.rows.size())
        return QStringLiteral("%1 rows against %2").arg(program.rows.size()).arg(yardstick.rows.size());
    for (std::size_t row = 0; row < program.rows.size(); ++row) {
        const auto &a = program.rows[row];
        const auto &b = yardstick.rows[row];
        if (a.size() != b.size())
            return QStringLiteral("%1 columns against %2").arg(a.size()).arg(b.size());
        for (std::size_t column = 0; column < a.size(); ++column) {
            if (!sameValue(a[column], b[column]))
                return QStringLiteral("row %1 column %2: %3 against %4")
                    .arg(row)
                    .arg(column)
                    .arg(a[column].isNull() ? QStringLiteral("Null") : a[column].toText(),
                        b[column].isNull() ? QStringLiteral("Null") : b[column].toText());
        }
    }
    return {};
}

} // namespace tiz::bench
