/*
 * Reads a header row again by key and compares it field by field with the values first read,
 * giving Same, Gone, Changed or Failed. read() builds the query text and bound key that both
 * check() overloads run. The Recordset overload first collects the original values of the first
 * row. ownValues() picks from a joined row only the columns whose base table is this table, ready
 * to pass as `before`.
 */
#include "core/values/rowrecheck.h"

#include "platform/db/columninfo.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <utility>

namespace tiz::core {

RowRecheck::RowRecheck(QString table, QString keyColumn) : m_table(std::move(table)), m_keyColumn(std::move(keyColumn))
{
}

db::BatchStep RowRecheck::read(std::int64_t key) const
{
    // Table and column names go into the text as given and are qualified with the table name; only
    // the key is bound.
    return { QStringLiteral("SELECT %1.* FROM %1 WHERE %1.%2 = ?").arg(m_table, m_keyColumn),
             { tiz::Value(static_cast<long long>(key)) } };
}

RowRecheck::Outcome RowRecheck::check(db::Connection &connection, const db::Recordset &header,
                                      std::int64_t key) const
{
    std::vector<tiz::Value> before;
    // A closed or empty header leaves `before` empty, which the other check() reports as Changed
    // when the row still exists.
    if (header.isOpen() && header.recordCount() > 0) {
        before.reserve(std::size_t(header.fieldCount()));
        for (int field = 0; field < header.fieldCount(); ++field)
            before.push_back(header.originalValueAt(0, field));
    }
    return check(connection, before, key);
}

RowRecheck::Outcome RowRecheck::check(db::Connection &connection, const std::vector<tiz::Value> &before,
                                      std::int64_t key) const
{
    const db::BatchStep again = read(key);
    db::Recordset row;
    if (!row.open(connection, again.sql, again.values))
        return Outcome::Failed;
    if (row.recordCount() == 0)
        return Outcome::Gone;
    // Nothing to compare, or a different column count, counts as Changed and never as Same.
    if (before.empty() || std::size_t(row.fieldCount()) != before.size())
        return Outcome::Changed;
    for (int field = 0; field < row.fieldCount(); ++field) {
        const tiz::Value now = row.valueAt(0, field);
        const tiz::Value &then = before[std::size_t(field)];
        // A field is unchanged only when both its kind and its value match.
        if (now.kind() != then.kind() || !(now == then))
            return Outcome::Changed;
    }
    return Outcome::Same;
}

bool RowRecheck::isOwn(const db::ColumnInfo &column) const
{
    // A column is the table's own only when the engine reports a base column and a base table
    // equal to m_table, ignoring case.
    return !column.baseColumn.isEmpty() && column.baseTable.compare(m_table, Qt::CaseInsensitive) == 0;
}

std::vector<tiz::Value> RowRecheck::ownValues(const std::vector<db::ColumnInfo> &columns,
                                              const std::vector<tiz::Value> &row) const
{
    std::vector<tiz::Value> own;
    // Stops at the shorter of the two lists.
    for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
        if (isOwn(columns[i]))
            own.push_back(row[i]);
    return own;
}

std::vector<tiz::Value> RowRecheck::ownValues(const db::Recordset &rows) const
{
    std::vector<tiz::Value> own;
    if (!rows.isOpen() || rows.recordCount() == 0)
        return own;
    // Takes the values as first read, not any edits made to the rowset since.
    for (int field = 0; field < rows.fieldCount(); ++field)
        if (isOwn(rows.column(field)))
            own.push_back(rows.originalValueAt(0, field));
    return own;
}

std::vector<tiz::Value> RowRecheck::ownValues(const db::Statement &row) const
{
    std::vector<tiz::Value> own;
    for (int field = 0; field < row.columnCount(); ++field)
        if (isOwn(row.column(field)))
            own.push_back(row.value(field));
    return own;
}

}  // namespace tiz::core
