#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
class Recordset;
class Statement;
struct ColumnInfo;
}

namespace tiz::core {

// A stored record's header row read once more after the rows that hang
// from it (a document's lines, a payment's applications). The header and
// its lines are two reads: another clerk's delete or save between them
// would show the header with lines it never had, a deleted document as one
// without lines. The header found as it was read the first time, the lines
// read between belong to it (each read sees every commit made before it).
class RowRecheck
{
public:
    enum class Outcome { Same, Gone, Changed, Failed };

    // How many times in all a reader reads a record whose header changed
    // at every read before it says so.
    static constexpr int kMostReads = 3;

    // Row `keyColumn` = key of `table`; the caller names its own table and
    // key column, never outside text.
    RowRecheck(QString table, QString keyColumn);

    // The read again, to be sent ahead right after the lines' read. Its
    // text is not the first read's, so that on a server the two travel in
    // one exchange, each with an answer of its own.
    db::BatchStep read(std::int64_t key) const;
    // Runs read(key) and compares its row with the first row of `header`
    // as it was read. Failed: the connection's errors tell why.
    Outcome check(db::Connection &connection, const db::Recordset &header, std::int64_t key) const;
    // The same, the first read given as ownValues() took it from a row the
    // header was read with other tables' columns.
    Outcome check(db::Connection &connection, const std::vector<tiz::Value> &before, std::int64_t key) const;

    // The table's own columns in a row read with others ("SELECT T.*"
    // joined with the names it points to), in their order: those the engine
    // tells come from the table. Of a rowset its first row as read, of a
    // statement its current row.
    std::vector<tiz::Value> ownValues(const std::vector<db::ColumnInfo> &columns,
                                      const std::vector<tiz::Value> &row) const;
    std::vector<tiz::Value> ownValues(const db::Recordset &rows) const;
    std::vector<tiz::Value> ownValues(const db::Statement &row) const;

private:
    bool isOwn(const db::ColumnInfo &column) const;

    QString m_table;
    QString m_keyColumn;
};

}  // namespace tiz::core
