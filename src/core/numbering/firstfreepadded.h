#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <optional>

namespace tiz::db {
class Connection;
class Dialect;
}

namespace tiz::numbering {

// The lowest whole number from a start whose padded form (paddedNumber) no
// row of a column holds, in one query however many numbers after the start
// are taken: the query reads the used numbers of the start's width from it
// upward in order, from the column's index, up to the first gap. A start
// whose numbers run out of their width (every one from it to 9999999
// taken) takes one query more a width.
class FirstFreePadded
{
public:
    FirstFreePadded(tiz::db::Connection &connection, const QString &table, const QString &column);

    // Whether a search can start there: from 0, up to 18 digits.
    static bool searchable(long long start);
    // The query find() runs first for `start`, to be read ahead with others.
    tiz::db::BatchStep read(long long start) const;
    // The query of read() with its start and first padded number given
    // as SQL expressions of the caller's (an integer, and its padded text);
    // the numbers of the width run up to `highest` (text) and have `width`
    // digits, both SQL expressions too. Its one value is the lowest free
    // number within that width, or NULL.
    static QString query(const tiz::db::Dialect &dialect, const QString &table, const QString &column,
                         const QString &start, const QString &lowest, const QString &highest, const QString &width);
    // The number as paddedNumber writes it; none when a query failed (the
    // connection's errors tell why) or every number up to 18 digits is taken.
    std::optional<QString> find(long long start);

private:
    tiz::db::Connection &m_connection;
    QString m_sql;
};

}  // namespace tiz::numbering
