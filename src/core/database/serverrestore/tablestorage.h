#pragma once

#include "db/tabledef.h"

#include <QList>
#include <QStringList>
#include <QVector>

namespace Module1 {

// What one table's rows take on a PostgreSQL server, worked out row by row
// as the server lays them out: each row's header, its values at their
// stored width and alignment in the table's column order, the rows packed
// on pages in the order they come (as a load appends them), long values
// moved out of their row uncompressed, and each of the program's indexes
// built from the rows with its pages filled as an index build fills them
// (each key whole in its entry, wherever the row's value went).
// Every figure is the most the server can take: the server compresses long
// values and merges equal index keys, which only takes less.
class TableStorage
{
public:
    // The table, and the columns the rows' fields fill, in their order.
    TableStorage(const tiz::schema::TableDef &table, const QStringList &fields);

    // One row: the length of each field's value in bytes as the backup's
    // text gives it once its escapes are read (binary as "\x" and its
    // hexadecimal digits), -1 for a null.
    void addRow(const QVector<qint64> &fieldBytes);

    qint64 tableBytes() const;
    // The bytes of each index (the key's first).
    QList<qint64> indexBytes() const;

private:
    struct Column
    {
        int field = -1;   // the field that fills it; -1: none (its default)
        int width = 0;    // a fixed width; 0 for a value of its own length
        int align = 1;
        bool defaulted = false; // holds a value when no field fills it
        bool binary = false;    // its field is the hexadecimal text of its bytes
    };
    struct Pages
    {
        qint64 pages = 0;
        qint64 used = 0;
        // Puts an item of `bytes` (with its line pointer) on the page being
        // filled, or on a new one when it does not fit within `room`.
        void put(qint64 bytes, qint64 room);
        // As put, for an index's leaves: a full page keeps a high key as
        // large as an entry, its last entry going on to the next page.
        void putCarrying(qint64 bytes, qint64 room);
        qint64 last = 0;
    };

    qint64 valuesWidth(const QList<int> &columns, const QVector<qint64> &fieldBytes, bool *hasNull) const;

    QList<Column> m_columns;
    QList<QList<int>> m_indexColumns;
    Pages m_heap;
    qint64 m_toastChunks = 0;
    QList<Pages> m_indexLeaves;
    QList<qint64> m_largestEntry;
    qint64 m_rows = 0;
};

} // namespace Module1
