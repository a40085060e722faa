#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::previousdb {

// The rows of one base table of a previous database, read a piece at a
// time in the order of its key: the program holds one piece, never a whole
// list, however many rows the file holds, and the caller answers Stop
// between pieces. What the values of a piece take is asked of the database
// before they are read: a piece holds rows only while they stay within the
// bound, and a row, or one value, that alone takes more is refused, named,
// before any of it is read.
class SourcePieces
{
public:
    // Rows a piece holds at most: a moment's work on a server too.
    static constexpr int kRowsPerPiece = 500;
    // The most the values of one piece may take: a shop's rows take a
    // small part of it.
    static constexpr qint64 kPieceBytes = 64LL * 1024 * 1024;

    // What is read: `columns` (the key, an integer column, first; marks
    // take `values`) from `table` in the order of `key`. `long` names the
    // table's columns whose values may be long, each as the user is told
    // of it and as the table names it; their sizes are asked before the
    // values are read.
    struct LongColumn
    {
        QString name;
        QString column;
    };
    struct Read
    {
        QString columns;
        QString table;
        QString key;
        QList<Value> values;
        QList<LongColumn> longColumns;
    };

    SourcePieces(db::Connection &source, Read read);

    // The next piece into *rows (empty once every row was read); false after
    // a failure or a row past the bound, with the reason in *error.
    bool next(std::vector<std::vector<Value>> *rows, QString *error);
    // Runs a statement of the pieces (given as work) so that Stop is
    // answered while it runs; false when Stop was chosen.
    using Runner = std::function<bool(const std::function<void()> &statement)>;
    void setRunner(Runner run) { m_run = std::move(run); }
    // Whether next() failed as Stop was chosen while it read.
    bool stopped() const { return m_stopped; }
    // The rows read so far.
    qint64 rowsRead() const { return m_rowsRead; }

    // What a value takes in memory, near enough for the bound.
    static qint64 bytesOf(const Value &value);

    // The bound in force: the shipped one unless a test set a smaller one.
    static qint64 pieceBytes();
    static void setPieceBytes(qint64 bytes);

private:
    // The keys of the rows of the next piece (the last of them in *last),
    // within the bound; false after a failure or a row past the bound.
    bool nextKeys(std::optional<long long> *last, QString *error);
    bool sizesOfNext(std::optional<long long> *last, QString *error);
    bool readRows(long long last, std::vector<std::vector<Value>> *rows, QString *error);
    // Runs `statement` through the runner; false (with the reason) when stopped.
    bool runs(const std::function<void()> &statement, QString *error);
    QString refusal(long long key, const QString &what, qint64 bytes) const;

    db::Connection &m_source;
    Read m_read;
    std::optional<long long> m_after; // the last key read
    qint64 m_rowsRead = 0;
    bool m_done = false;
    Runner m_run;
    bool m_stopped = false;
};

} // namespace tiz::previousdb
