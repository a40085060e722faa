#include "documents/pos/positemlist.h"

#include "platform/db/connection.h"

namespace tiz::documents {

bool PosItemList::open(db::Connection &connection, const lists::SqlCondition &filter)
{
    m_filtered = !filter.isEmpty();
    const QString sql = m_filtered
        ? QStringLiteral("SELECT CustomerKey AS ProductKey, KeyCode, FullName, CompanyName AS InvDescription, "
                         "SalesPrice, ProductCode, ProdType, Taxable FROM Stock WHERE %1 ORDER BY KeyCode, FullName")
              .arg(filter.text)
        : QStringLiteral("SELECT ProductKey, KeyCode, FullName, InvDescription, SalesPrice, ProductCode, ProdType, "
                         "TaxInv FROM Product ORDER BY KeyCode, FullName");
    m_rows.close();
    m_rows.indexNumbersOf(QStringLiteral("ProductKey"));
    m_rows.readInPages(kFirstRows);
    // A server hands over the whole result of a query at once: the first
    // screen comes from a query of its own, the rest when a scan needs it.
    const bool pageApart = !m_filtered && connection.engine() == db::Engine::Postgres;
    m_rows.readFirstPageBy(pageApart ? sql + QStringLiteral(" LIMIT %1").arg(kFirstRows) : QString(),
                           QStringLiteral("ProductKey"));
    return m_rows.open(connection, sql, m_filtered ? filter.values : QList<tiz::Value> {});
}

PosItem PosItemList::current() const
{
    PosItem item;
    if (!m_rows.isOpen() || m_rows.currentRow() < 0)
        return item;
    item.key = std::int32_t(m_rows.value(0).toInteger());
    item.fullName = m_rows.value(2).toText();
    item.description = m_rows.value(3).toText();
    item.price = m_rows.value(4).toDouble();
    item.prodType = std::int32_t(m_rows.value(6).toInteger());
    const tiz::Value flag = m_rows.value(7);
    if (m_filtered)
        item.taxable = flag.toText();
    else
        item.taxable = flag.toInteger() != 0 ? QStringLiteral("Y") : QStringLiteral("N");
    return item;
}

int PosItemList::startRow()
{
    const int row = m_rows.currentRow();
    return row < 0 ? 0 : row;
}

bool PosItemList::findKey(std::int32_t key)
{
    if (isEmpty())
        return false;
    int row = m_rows.findRowWithNumber(0, key, startRow());
    if (row < 0)
        row = m_rows.findRowWithNumber(0, key, 0);
    return row >= 0 && m_rows.setCurrentRow(row);
}

bool PosItemList::findCode(const QString &code)
{
    const QString wanted = code.trimmed();
    if (isEmpty() || wanted.isEmpty())
        return false;
    int row = m_rows.findRowWithText(5, wanted, startRow());
    if (row < 0)
        row = m_rows.findRowWithText(5, wanted, 0);
    return row >= 0 && m_rows.setCurrentRow(row);
}

bool PosItemList::findDepartment(const QString &department)
{
    if (isEmpty())
        return false;
    int row = m_rows.findRowWithText(1, department, startRow());
    if (row < 0)
        row = m_rows.findRowWithText(1, department, 0);
    return row >= 0 && m_rows.setCurrentRow(row);
}

}  // namespace tiz::documents
