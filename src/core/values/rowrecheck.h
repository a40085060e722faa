#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
class Recordset;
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

private:
    QString m_table;
    QString m_keyColumn;
};

}  // namespace tiz::core
