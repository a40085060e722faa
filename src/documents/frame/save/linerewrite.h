#pragma once

#include "documents/frame/save/linesasread.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace tiz::db {
struct BatchStep;
class Connection;
class Recordset;
}

namespace tiz::documents {

// What the lines take from the header when they are saved.
struct LineHeader
{
    tiz::Value number;         // InvNomer
    tiz::Value warehouse;      // Warehouse
    bool itemLocation = false; // lines keep their own locations
    tiz::Value status;         // Status
};

// The line columns a save writes: the key column and the written columns,
// which begin with the columns every line table has in the order of
// LineRewrite::Column up to its number column (InvNomer's place).
struct LineColumns
{
    const char *keyColumn;
    QList<const char *> columns;
};

// The sales tables' columns (InvoiceDetail, EstimateDetail, OrderDetail).
const LineColumns &salesLineColumns();
// The invoice lines': the sales columns, the line's id in QuickBooks
// (TxnLineID) and its role (schema::LineRole). The save writes lines by
// position, so both are written with their line: a line inserted, deleted
// or pasted before another leaves that line its own id (and with it what
// the invoice's copy of QuickBooks' lines says of it) and its role.
const LineColumns &invoiceLineColumns();

// The stored lines of a document rewritten from the grid's lines, position
// by position: the n-th stored row (in key order) takes the n-th line, rows
// are added for lines beyond them and rows left over are deleted, so line
// order follows line keys and kept rows keep their keys. The line values
// are taken apart from the grid so that a save that fails changes nothing
// in the open document.
class LineRewrite
{
public:
    enum Column {
        ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey, InvNomer, Serial,
        OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, Warranty, Status, ColumnCount
    };
    using Line = std::vector<tiz::Value>;  // by Column

    // The grid's lines as they will be stored: the header's number and
    // status, the header's location on inventory lines when the document
    // has no line locations, location 1 for none, and a last line that is
    // entirely blank left out.
    static LineRewrite fromGrid(const db::Recordset &lines, const LineHeader &header,
                                const LineColumns &columns = salesLineColumns());

    // No lines: one empty line, so that a stored document always has a
    // line row (the header's number, location 1, its status).
    void ensureOneLine(const LineHeader &header);

    // The lines take `number`, drawn for their document after they were
    // taken from the grid.
    void renumber(const QString &number);

    // Every line that holds nothing (no item, code, description, quantity
    // or price) left out, wherever it stands: a line added and never typed
    // in bills nothing and is not stored.
    void dropBlankLines();

    // The key of the stored row line `index` was taken from in the grid;
    // 0 for a line new here (or added after the grid's were taken).
    std::int64_t loadedKey(size_t index) const
    {
        return index < m_loadedKeys.size() && index < m_lines.size() ? m_loadedKeys[index] : 0;
    }

    std::vector<Line> &lines() { return m_lines; }
    const std::vector<Line> &lines() const { return m_lines; }

    // Rewrites the rows of `table` stored under `storedNumber` (none for a
    // document never stored) with the lines; they take the lines' number.
    // With `asRead` known, rows that are no longer the ones read are not
    // written over: false with the write-conflict error, nothing written.
    // `alongside`: writes of the caller's sent in the same exchange after
    // the lines' (each step then holds its outcome).
    bool write(db::Connection &connection, const QString &table, const std::optional<QString> &storedNumber,
               const LinesAsRead &asRead = LinesAsRead(), std::vector<db::BatchStep> *alongside = nullptr) const;

    // The rows of `table` stored under `number` now, in key order, each with
    // the values of `columns` (LineColumns::columns); none after a failure.
    static std::optional<std::vector<LinesAsRead::Row>> storedRows(db::Connection &connection, const QString &table,
                                                                   const QString &number, const LineColumns &columns);

    // Whether writing `next` over `stored` would leave the row as it is. In
    // doubt the values count as different: a needless write stores the same.
    static bool storesAs(const tiz::Value &stored, const tiz::Value &next);

    // A sales column's name.
    static const char *columnName(int column);
    // The column of a line by name; -1 when the table has none.
    int columnOf(const char *name) const;
    const LineColumns &columns() const { return *m_columns; }
    // The keys of the rows stored under the number before the latest write().
    const std::vector<std::int64_t> &previousKeys() const { return m_previousKeys; }
    // The numbers above 0 that column `column` (of LineColumns::columns)
    // held in those rows: the items of rows a write replaced or deleted.
    std::set<std::int64_t> previousKeysIn(int column) const;
    // Lines the latest write() inserted or updated (unchanged ones are left).
    int linesWritten() const { return m_linesWritten; }
    // Whether the latest write() inserted or updated line `index`.
    bool lineWritten(size_t index) const { return index < m_written.size() && m_written[index]; }

private:
    using StoredLine = LinesAsRead::Row;
    std::optional<std::vector<StoredLine>> readStored(db::Connection &connection, const QString &table,
                                                      const QString &number, bool forUpdate) const;
    std::vector<db::BatchStep> stepsOver(const QString &table, const std::vector<StoredLine> &stored) const;

    const LineColumns *m_columns = &salesLineColumns();
    std::vector<Line> m_lines;
    std::vector<std::int64_t> m_loadedKeys; // per line of fromGrid, as left by dropBlankLines
    mutable int m_linesWritten = 0;
    mutable std::vector<bool> m_written;  // per line
    mutable std::vector<std::int64_t> m_previousKeys;
    mutable std::vector<StoredLine> m_previousRows;
};

}  // namespace tiz::documents
