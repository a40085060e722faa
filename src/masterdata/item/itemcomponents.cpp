/*
 * Holds the editor's component grid as a batch-optimistic rowset. load fills it from ProductSet
 * joined with Product. pick writes an item's code, name and description into a row, and lines and
 * names read back the rows that have a name. Both read-back methods skip the same unnamed rows, so
 * index i of lines() and of names() describe the same row, as cycleRefusal expects.
 */
#include "masterdata/item/itemcomponents.h"

#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "platform/db/connection.h"

namespace tiz::masterdata {

namespace {

const QString kFullName = QStringLiteral("FullName");

// A row counts only when its FullName is not blank. A row cleared by pick with a key below 1 has a
// null name and so drops out.
bool named(const db::Recordset &rows, int row)
{
    return !rows.valueAt(row, rows.fieldIndex(kFullName)).toText().trimmed().isEmpty();
}

}  // namespace

ItemComponents::ItemComponents(db::Connection &connection) : m_connection(connection) {}

bool ItemComponents::load(std::int32_t groupKey, bool isNew)
{
    // The rowset is opened even for a new item so that the grid has its columns. The key -1 then
    // replaces groupKey.
    return m_rows.open(m_connection,
                       QStringLiteral("SELECT ProductSet.Pkey, ProductSet.Component, Product.ProductCode, "
                                      "Product.FullName, Product.InvDescription, ProductSet.Quantity, "
                                      "ProductSet.ProductGroup FROM ProductSet "
                                      "LEFT JOIN Product ON ProductSet.Component = Product.ProductKey "
                                      "WHERE ProductSet.ProductGroup = ? ORDER BY ProductSet.Pkey"),
                       {Value(isNew ? -1 : groupKey)}, db::LockType::BatchOptimistic);
}

bool ItemComponents::pick(std::int32_t itemKey, std::int32_t groupKey, bool appendRow)
{
    // Clearing needs a current row; with none there is nothing to clear, and the call counts as
    // done. A cleared row keeps its place with component 0 and quantity 1.
    if (itemKey < 1) {
        if (m_rows.currentRow() < 0)
            return true;
        m_rows.setValue(QStringLiteral("Component"), Value(0));
        m_rows.setValue(QStringLiteral("ProductCode"), Value::null());
        m_rows.setValue(kFullName, Value::null());
        m_rows.setValue(QStringLiteral("InvDescription"), Value::null());
        m_rows.setValue(QStringLiteral("Quantity"), Value(1));
        return m_rows.update();
    }
    const auto code = Module1::GetProductCode(m_connection, itemKey);
    const auto name = Module1::GetProductName(m_connection, itemKey);
    const auto description = Module1::GetProductDescription(m_connection, itemKey);
    // All three lookups must succeed before any row is touched, so a failed lookup leaves the grid
    // unchanged.
    if (!code || !name || !description)
        return false;
    // Without a current row there is nothing to overwrite, so a row is added even when appendRow
    // is false.
    if (appendRow || m_rows.currentRow() < 0)
        m_rows.addNew();
    m_rows.setValue(QStringLiteral("ProductGroup"), Value(groupKey));
    m_rows.setValue(QStringLiteral("Component"), Value(itemKey));
    m_rows.setValue(QStringLiteral("ProductCode"), Value(*code));
    m_rows.setValue(kFullName, Value(*name));
    m_rows.setValue(QStringLiteral("InvDescription"), Value(*description));
    // Picking always resets the quantity to 1, also when it replaces a row's earlier item.
    m_rows.setValue(QStringLiteral("Quantity"), Value(1));
    return m_rows.update();
}

QList<ComponentLine> ItemComponents::lines() const
{
    QList<ComponentLine> result;
    const int component = m_rows.fieldIndex(QStringLiteral("Component"));
    const int quantity = m_rows.fieldIndex(QStringLiteral("Quantity"));
    for (int row = 0; row < m_rows.recordCount(); ++row)
        if (named(m_rows, row))
            result << ComponentLine{std::int32_t(Module1::NumOrZero(m_rows.valueAt(row, component))),
                                    Module1::NumOrZero(m_rows.valueAt(row, quantity))};
    return result;
}

QList<QString> ItemComponents::names() const
{
    QList<QString> result;
    const int name = m_rows.fieldIndex(kFullName);
    for (int row = 0; row < m_rows.recordCount(); ++row)
        if (named(m_rows, row))
            result << m_rows.valueAt(row, name).toText().trimmed();
    return result;
}

}  // namespace tiz::masterdata
