#pragma once

#include "platform/db/value.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tiz::db {
class Connection;
class Recordset;
}

namespace tiz::documents {

// What the clerk typed into a window's header row and lines, taken while a
// stored document or payment is open and put back once the window holds a
// new one: a record another clerk deleted meanwhile stays as typed, to be
// stored as new. The columns that named the stored rows are left behind.
class TypedRecord
{
public:
    // `headerLeft`, `lineLeft`: columns not taken (case-insensitive).
    TypedRecord(const db::Recordset &header, const db::Recordset &lines, const QStringList &headerLeft,
                const QStringList &lineLeft);

    // The header's values through `setHeader` (a column the new row does
    // not take, read from a join, is left); the lines into `lines`, rows
    // added past the ones it has.
    void putBack(const std::function<bool(const QString &, const tiz::Value &)> &setHeader,
                 db::Recordset &lines) const;

    // After a save refused as a write conflict: whether row `key` of
    // `table` is gone (not merely changed by another clerk). False for any
    // other failure, or when the row is there or the lookup failed: the
    // connection's error is then the conflict, to be told as it stands.
    static bool isGone(db::Connection &connection, const QString &table, const QString &keyColumn, std::int64_t key);
    // Whether row `key` of `table` is there; nullopt when the lookup
    // failed (the connection's errors tell why).
    static std::optional<bool> isThere(db::Connection &connection, const QString &table, const QString &keyColumn,
                                       std::int64_t key);
    // What the clerk is told when `noun` ("document", "payment") was found
    // gone and kept as new.
    static QString keptMessage(const QString &noun);

private:
    using Row = std::vector<std::pair<QString, tiz::Value>>;
    static Row valuesOf(const db::Recordset &rows, int row, const QStringList &left);

    Row m_header;
    std::vector<Row> m_lines;
};

}  // namespace tiz::documents
