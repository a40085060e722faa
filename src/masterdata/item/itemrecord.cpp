/*
 * Wraps the single Product row the item editor edits in a batch-optimistic rowset, so edits stay
 * local until ItemSaver sends them. open() must run before the accessors. For a new item it adds
 * an unsaved row with zeroed numbers and flags and manual price methods. The duplicate checks run
 * their own one-off queries on the connection and return no value when the query fails, so a
 * caller can tell "not in use" from "unknown".
 */
#include "masterdata/item/itemrecord.h"

#include "masterdata/item/pricecalculation.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::masterdata {

ItemRecord::ItemRecord(db::Connection &connection) : m_connection(connection) {}

bool ItemRecord::open(std::int32_t key, bool isNew)
{
    m_new = isNew;
    // A new item is queried with key -1 instead of a real key; the row it edits comes from addNew
    // below.
    if (!m_rows.open(m_connection, QStringLiteral("SELECT * FROM Product WHERE ProductKey = ?"),
                     {Value(isNew ? -1 : key)}, db::LockType::BatchOptimistic))
        return false;
    m_rows.setUpdateTarget(QStringLiteral("Product"), QStringLiteral("ProductKey"));
    if (!isNew)
        return true;
    m_rows.addNew();
    // Column 0 is skipped and keeps whatever addNew gives it.
    for (int i = 1; i < m_rows.fieldCount(); ++i)
        if (db::isNumberOrFlag(m_rows.column(i).type))
            m_rows.setValue(i, Value(0));
    // Manual makes CalculatePrices leave both prices as typed.
    m_rows.setValue(QStringLiteral("MethodSales"), kManual);
    m_rows.setValue(QStringLiteral("MethodList"), kManual);
    return true;
}

bool ItemRecord::isFound() const
{
    return m_rows.isOpen() && m_rows.recordCount() > 0;
}

Value ItemRecord::value(const QString &column) const
{
    return m_rows.value(column);
}

bool ItemRecord::setValue(const QString &column, const Value &value)
{
    return m_rows.setValue(column, value);
}

bool ItemRecord::isNumeric(const QString &column) const
{
    const int index = m_rows.fieldIndex(column);
    // An unknown column has index -1 and gives false; definedSize likewise gives 0.
    return index >= 0 && db::isNumberOrFlag(m_rows.column(index).type);
}

int ItemRecord::definedSize(const QString &column) const
{
    const int index = m_rows.fieldIndex(column);
    return index >= 0 ? m_rows.column(index).definedSize : 0;
}

std::optional<bool> ItemRecord::barCodeInUse(const QString &code, std::int32_t ownKey)
{
    // Returns false without a query, so any number of items may have no bar code.
    if (code.isEmpty())
        return false;
    return usedByOther(QStringLiteral("ProductCode"), code, ownKey);
}

std::optional<bool> ItemRecord::fullNameInUse(const QString &fullName, std::int32_t ownKey)
{
    return usedByOther(QStringLiteral("FullName"), fullName, ownKey);
}

std::optional<bool> ItemRecord::usedByOther(const QString &column, const QString &text, std::int32_t ownKey)
{
    // The column name is pasted into the SQL text, while the values go as parameters. Example:
    // code "A1" for key 7 finds any item other than 7 whose ProductCode is "A1".
    db::Statement query = m_connection.prepare(
        QStringLiteral("SELECT ProductKey FROM Product WHERE %1 = ? AND ProductKey <> ?").arg(column),
        db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec({Value(text), Value(ownKey)}))
        return std::nullopt;
    // One row is enough for the answer. failed() after next() tells a read error apart from an
    // empty result.
    const bool found = query.next();
    if (query.failed())
        return std::nullopt;
    return found;
}

}  // namespace tiz::masterdata
