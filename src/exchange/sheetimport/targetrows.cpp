/*
 * Loads the rows of a target table into memory and keeps a lookup from the lower-cased key field
 * to the first row that holds it. open() reads the rows and builds the lookup. replaceRow() keeps
 * the lookup in step as stored changes are applied in place. markStale() followed by
 * reopenIfStale() reads everything again.
 */
#include "exchange/sheetimport/targetrows.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::sheetimport {

bool TargetRows::open(db::Connection &connection, const QString &select, const QString &table,
                      const QString &rowKey, const QString &keyField, QString *error)
{
    // Everything is reset before any check, so a failed open leaves no rows or lookup from an
    // earlier read, and isOpen() stays false.
    m_open = false;
    m_stale = false;
    m_select = select;
    m_rows.clear();
    m_byKey.clear();
    m_columns.clear();
    m_table = table;
    m_rowKey = rowKey;
    m_keyField = keyField;
    const QString head = QStringLiteral("SELECT ");
    if (!select.startsWith(head, Qt::CaseInsensitive)) {
        *error = QStringLiteral("The target rows must be read with a SELECT.");
        return false;
    }
    // The table's own key goes in as the first column. With rowKey "id", "SELECT name, code FROM
    // t" becomes "SELECT id, name, code FROM t", so the columns and values below start at index 1.
    const QString sql = head + rowKey + QStringLiteral(", ") + select.mid(head.size());
    db::Statement query = connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec()) {
        *error = connection.errors().value(0).description;
        return false;
    }
    for (int c = 1; c < query.columnCount(); ++c)
        m_columns.push_back(query.column(c));
    // This is resolved only once the columns are known. It is -1 when the key field names no
    // column, and then indexRow() adds nothing.
    m_keyColumn = columnIndex(keyField);
    std::vector<Value> read;
    while (query.next()) {
        query.readRow(read);
        Row row;
        row.key = read.front();
        row.values.assign(read.begin() + 1, read.end());
        m_rows.push_back(std::move(row));
        indexRow(int(m_rows.size()) - 1);
    }
    // A failure while stepping through the rows discards whatever was read.
    if (query.failed()) {
        *error = connection.errors().value(0).description;
        m_rows.clear();
        m_byKey.clear();
        return false;
    }
    m_open = true;
    return true;
}

bool TargetRows::reopenIfStale(db::Connection &connection, QString *error)
{
    if (!m_stale)
        return true;
    // These are copied first because open() takes its arguments by reference and overwrites these
    // very members.
    const QString select = m_select, table = m_table, rowKey = m_rowKey, keyField = m_keyField;
    return open(connection, select, table, rowKey, keyField, error);
}

QStringList TargetRows::columnNames() const
{
    QStringList names;
    for (const db::ColumnInfo &column : m_columns)
        names << column.name;
    return names;
}

int TargetRows::columnIndex(const QString &name) const
{
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.trimmed() == wanted)
            return int(i);
    return -1;
}

int TargetRows::findKey(const QString &key) const
{
    return m_byKey.value(keyForm(key), -1);
}

void TargetRows::indexRow(int index)
{
    if (m_keyColumn < 0)
        return;
    const Value &key = m_rows[std::size_t(index)].values[std::size_t(m_keyColumn)];
    // Rows with an empty or null key stay out of the lookup.
    if (key.isEmptyOrNull())
        return;
    const QString form = keyForm(key.toText());
    // When rows share a key regardless of case, such as "AB" and "ab", the first one indexed keeps
    // the entry.
    if (!m_byKey.contains(form))
        m_byKey.insert(form, index);
}

void TargetRows::replaceRow(int index, std::vector<Value> values)
{
    Row &row = m_rows[std::size_t(index)];
    if (m_keyColumn >= 0) {
        const Value &old = row.values[std::size_t(m_keyColumn)];
        // The old key's entry is dropped only when it points at this row; an entry held by another
        // row with the same key is left alone.
        if (!old.isEmptyOrNull() && m_byKey.value(keyForm(old.toText()), -1) == index)
            m_byKey.remove(keyForm(old.toText()));
    }
    row.values = std::move(values);
    indexRow(index);
}

}  // namespace tiz::sheetimport
