#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

// The rows of one base table of a previous database, read a piece at a
// time in the order of its key: the program holds one piece, never a whole
// list, however many rows the file holds, and the caller answers Stop
// between pieces. A piece whose values take more than the bound is refused
// with a sentence, never kept.
class SourcePieces
{
public:
    // Rows a piece holds at most: a moment's work on a server too.
    static constexpr int kRowsPerPiece = 500;
    // The most the values of one piece may take: a shop's rows take a
    // small part of it.
    static constexpr qint64 kPieceBytes = 64LL * 1024 * 1024;

    // `select` reads the table's columns, the key (an integer column named
    // `key`) first, and ends with its FROM (no WHERE); `values` are those of
    // its marks, before the key's.
    SourcePieces(db::Connection &source, const QString &select, const QString &key, QList<Value> values = {});

    // The next piece into *rows (empty once every row was read); false after
    // a failure or a piece past the bound, with the reason in *error.
    bool next(std::vector<std::vector<Value>> *rows, QString *error);

    // What a value takes in memory, near enough for the bound.
    static qint64 bytesOf(const Value &value);

private:
    db::Connection &m_source;
    QString m_firstSql;
    QString m_sql;
    QList<Value> m_values;
    std::optional<long long> m_after; // the last key read

    bool m_done = false;
};

} // namespace tiz::previousdb
