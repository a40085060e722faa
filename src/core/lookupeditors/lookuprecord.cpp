/*
 * Reads, checks and writes the one row a lookup editor edits, as its descriptor directs. open()
 * loads or prepares the row in a recordset that the other methods read. nameInUse() checks
 * uniqueness against the other rows. save() writes the pending values in one transaction and, for
 * lists with parents, carries a changed full name down through renameChildren to every row below.
 * save() works on the recordset open() leaves behind.
 */
#include "core/lookupeditors/lookuprecord.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::core {

LookupRecord::LookupRecord(db::Connection &connection, const LookupEditorDescriptor &descriptor)
    : m_connection(connection), m_descriptor(descriptor)
{
}

// For the type editors this gives the column named like the table, and for locations
// WarehouseName. When no field has the name control, it falls back to the unique name column.
QString LookupRecord::ownNameColumn() const
{
    for (const LookupField &field : m_descriptor.fields) {
        if (field.control == m_descriptor.nameControl)
            return field.column;
    }
    return m_descriptor.nameColumn;
}

bool LookupRecord::open(bool isNew, std::int32_t key, bool &found)
{
    found = false;
    // A new row asks for key -1 instead of the caller's key; the open recordset still gives the
    // column list that the defaults below walk.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE PKey = ?").arg(m_descriptor.table);
    if (!m_row.open(m_connection, sql, {Value(isNew ? -1 : key)}, db::LockType::Optimistic))
        return false;
    m_row.setUpdateTarget(m_descriptor.table, QStringLiteral("PKey"));
    // When an existing key no longer has a row, found stays false but open still succeeds. The row
    // stays not new unless the descriptor opens new rows for missing keys (customer types).
    found = !isNew && !m_row.isEOF();
    m_new = isNew || (!found && m_descriptor.newRowForMissingKey);
    if (!m_new)
        return true;
    if (!m_row.addNew())
        return false;
    // Column 0 is skipped. Yes/no columns get false and the others 0. zeroColumns matches
    // case-insensitively, so Inactive also matches an InActive column.
    for (int i = 1; i < m_row.fieldCount(); ++i) {
        const db::ColumnInfo &column = m_row.column(i);
        const bool zero = (m_descriptor.zeroAllNumbers && db::isNumberOrFlag(column.type))
                          || m_descriptor.zeroColumns.contains(column.name, Qt::CaseInsensitive);
        if (zero)
            m_row.setValue(i, column.type == db::DataType::Boolean ? Value(false) : Value(0));
    }
    return true;
}

Value LookupRecord::value(const QString &column) const
{
    if (!m_row.isOpen() || m_row.isEOF() || m_row.fieldIndex(column) < 0)
        return Value::null();
    return m_row.value(column);
}

Value LookupRecord::storedValue(const QString &column) const
{
    // originalValue gives the value as read, so values a failed save left pending in the row do
    // not show here.
    const int index = m_row.fieldIndex(column);
    if (!m_row.isOpen() || m_row.isEOF() || index < 0)
        return Value::null();
    return m_row.originalValue(index);
}

int LookupRecord::definedSize(const QString &column) const
{
    const int index = m_row.fieldIndex(column);
    return index < 0 ? 0 : m_row.column(index).definedSize;
}

db::DataType LookupRecord::type(const QString &column) const
{
    const int index = m_row.fieldIndex(column);
    // An unknown column reads as VarWChar, and definedSize gives 0 for it, as for an unlimited
    // column.
    return index < 0 ? db::DataType::VarWChar : m_row.column(index).type;
}

std::optional<bool> LookupRecord::nameInUse(const QString &name, std::int32_t ownKey)
{
    const QString table = m_descriptor.table;
    const QString column = m_descriptor.nameColumn;
    if (m_descriptor.compare == NameCompare::InCode) {
        // A long text column cannot be compared in SQL on every engine.
        db::Statement others =
            m_connection.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE PKey <> ?").arg(column, table));
        // Every other row is read, and each stored text is trimmed and compared with name exactly,
        // case included. A failure while stepping gives std::nullopt rather than a wrong false.
        if (!others.isValid() || !others.exec({Value(ownKey)}))
            return std::nullopt;
        while (others.next()) {
            if (others.value(0).toText().trimmed() == name)
                return true;
        }
        return others.failed() ? std::nullopt : std::optional<bool>(false);
    }
    // Here the database does the comparison under its own collation. An empty Value from scalar
    // means the query failed.
    const Value count = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PKey <> ? AND %2 = ?").arg(table, column),
        {Value(ownKey), Value(name)});
    if (count.isEmpty())
        return std::nullopt;
    return count.toInteger() > 0;
}

bool LookupRecord::save(const Values &values, std::int32_t &key)
{
    db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return false;
    // The stored name, not the row's: a failed save leaves the typed values
    // pending in the row, and its retry must still rename the rows below.
    const QString fullNameBefore = m_new ? QString() : storedValue(QStringLiteral("FullName")).toText();
    // Any failed setValue or update returns before commit, so nothing of this save is committed;
    // the values set so far stay pending in the row.
    for (const auto &[column, newValue] : values) {
        if (!m_row.setValue(column, newValue))
            return false;
    }
    if (!m_row.update())
        return false;
    // Read after update, so a new row reports the key it was stored under.
    key = std::int32_t(m_row.value(QStringLiteral("PKey")).toInteger());
    if (m_descriptor.hasParent && !m_new) {
        const QString fullName = m_row.value(QStringLiteral("FullName")).toText();
        // visited starts with the saved row, so a parent loop that leads back to it stops there.
        QList<std::int32_t> visited{key};
        if (fullName != fullNameBefore && !renameChildren(key, fullName, visited))
            return false;
    }
    if (!transaction.commit())
        return false;
    // From here the row counts as existing, so a later save compares full names and renames the
    // rows below.
    m_new = false;
    return true;
}

bool LookupRecord::renameChildren(std::int32_t parent, const QString &fullName, QList<std::int32_t> &visited)
{
    db::Statement children = m_connection.prepare(
        QStringLiteral("SELECT PKey, %1 FROM %2 WHERE Parent = ?").arg(ownNameColumn(), m_descriptor.table));
    if (!children.isValid() || !children.exec({Value(parent)}))
        return false;
    // All children are gathered, and the statement is read to its end, before any UPDATE or nested
    // query runs on the connection.
    QList<QPair<std::int32_t, QString>> rows;
    while (children.next())
        rows << qMakePair(std::int32_t(children.value(0).toInteger()), children.value(1).toText());
    if (children.failed())
        return false;
    for (const auto &[child, name] : rows) {
        if (visited.contains(child))  // a parent loop typed in by hand elsewhere
            continue;
        visited << child;
        // For example, renaming Retail to Shops gives a child named Online the full name
        // Shops:Online, and the recursion gives its own children Shops:Online followed by a colon
        // and their names.
        const QString childFullName = fullName + QLatin1Char(':') + name;
        const int limit = definedSize(QStringLiteral("FullName"));
        // A full name longer than the FullName column's size stops the whole save and leaves a
        // message in the connection's errors; a size of 0 means no limit.
        if (limit > 0 && childFullName.size() > limit) {
            m_connection.setError(0, QStringLiteral("The full name \"%1\" would be longer than %2 characters.")
                                         .arg(childFullName)
                                         .arg(limit));
            return false;
        }
        if (!m_connection.execute(QStringLiteral("UPDATE %1 SET FullName = ? WHERE PKey = ?").arg(m_descriptor.table),
                                  {Value(childFullName), Value(child)})
            || !renameChildren(child, childFullName, visited))
            return false;
    }
    return true;
}

}  // namespace tiz::core
