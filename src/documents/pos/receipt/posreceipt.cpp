#include "documents/pos/receipt/posreceipt.h"

#include "documents/pos/positemlist.h"
#include "documents/pos/amounts/posquantity.h"
#include "core/values/discountitem.h"
#include "platform/db/connection.h"

namespace tiz::documents {

db::BatchStep PosReceipt::emptyRead()
{
    return { QStringLiteral("SELECT ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, "
                            "ProductKey, InvNomer, Warehouse, ItemType FROM InvoiceDetail WHERE 1 = 0"),
             {} };
}

bool PosReceipt::open(db::Connection &connection)
{
    // The lines are never written back through the rowset: dropping them
    // leaves an empty receipt of the same columns, without asking the
    // database again.
    if (m_rows.isOpen() && m_rows.connection() == &connection) {
        m_rows.cancelBatch();
        if (m_rows.recordCount() == 0)
            return true;
    }
    m_rows.close();
    return m_rows.open(connection, emptyRead().sql, {}, db::LockType::BatchOptimistic);
}

bool PosReceipt::add(const PosItem &item, double quantity)
{
    const int kind = DiscountItem::lineKind(item.prodType, item.methodSales);
    if (kind == DiscountItem::kItemKind) {
        addPercent(item, quantity);
        return true;
    }
    int row = -1;
    double before = 0;
    // A fixed discount is never merged: each scan of it is a line of its
    // own, as it is taken once a line.
    const bool ownLine = DiscountItem::scannedAsOwnLine(item.prodType, item.methodSales);
    for (int i = 0; i < m_rows.recordCount() && !ownLine; ++i)
        if (m_rows.valueAt(i, ProductKey).toInteger() == item.key) {
            row = i;
            before = m_rows.valueAt(i, Quantity).toDouble();
            break;
        }
    const double now = PosQuantity::kept(before + quantity);
    if (!PosQuantity::fits(now))
        return false;
    if (row < 0) {
        m_rows.addNew();
        row = m_rows.currentRow();
    } else {
        m_rows.setCurrentRow(row);
    }
    write(row, item, kind, now);
    return true;
}

void PosReceipt::addPercent(const PosItem &item, double quantity)
{
    const auto ofItem = [this, &item](int row) {
        return row >= 0 && row < m_rows.recordCount() && m_rows.valueAt(row, ProductKey).toInteger() == item.key;
    };
    if (quantity > 0) {
        // Given again to the line it already takes off (the line last
        // scanned, which it sits right under, or itself scanned twice): the
        // line takes it once, at quantity 1.
        const int current = m_rows.currentRow();
        int row = ofItem(current) ? current : ofItem(current + 1) ? current + 1 : -1;
        if (row < 0) {
            m_rows.addNew();
            row = m_rows.currentRow();
        } else {
            m_rows.setCurrentRow(row);
        }
        write(row, item, DiscountItem::kItemKind, 1);
        return;
    }
    if (quantity == 0)
        return;
    // Taken back: the last of its lines still given.
    for (int i = m_rows.recordCount() - 1; i >= 0; --i)
        if (ofItem(i) && m_rows.valueAt(i, Quantity).toDouble() != 0) {
            m_rows.setCurrentRow(i);
            write(i, item, DiscountItem::kItemKind, 0);
            return;
        }
}

void PosReceipt::write(int row, const PosItem &item, int kind, double now)
{
    const QList<std::pair<int, tiz::Value>> values {
        { ProductKey, tiz::Value(item.key) }, { Description, tiz::Value(item.description) },
        { ProductCode, tiz::Value(item.fullName) },
        // A discount item's line is marked as the editor marks it: a fixed amount or a percent.
        { ItemType, tiz::Value(kind) },
        { Taxable, tiz::Value(item.taxable) }, { UnitPrice, tiz::Value(item.price) },
        { Quantity, tiz::Value(now) }, { Extention, tiz::Value(now * item.price) },
    };
    for (const auto &[column, value] : values)
        m_rows.setValueAt(row, column, value);
}

bool PosReceipt::isPercentLine(int row) const
{
    return row >= 0 && row < m_rows.recordCount() && m_rows.valueAt(row, ItemType).toInteger() == DiscountItem::kItemKind;
}

void PosReceipt::setQuantity(int row, double quantity)
{
    if (row < 0 || row >= m_rows.recordCount())
        return;
    quantity = PosQuantity::kept(quantity);
    m_rows.setValueAt(row, Quantity, tiz::Value(quantity));
    m_rows.setValueAt(row, Extention, tiz::Value(quantity * m_rows.valueAt(row, UnitPrice).toDouble()));
}

bool PosReceipt::returnsGoods() const
{
    for (const PosLine &line : lines(true))
        if (DiscountItem::isGoods(line.itemType) && line.quantity < 0)
            return true;
    return false;
}

std::vector<PosLine> PosReceipt::lines(bool withoutZero) const
{
    std::vector<PosLine> result;
    if (!m_rows.isOpen())
        return result;
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        PosLine line;
        line.productKey = std::int32_t(m_rows.valueAt(i, ProductKey).toInteger());
        line.fullName = m_rows.valueAt(i, ProductCode).toText();
        line.description = m_rows.valueAt(i, Description).toText();
        line.taxable = m_rows.valueAt(i, Taxable).toText();
        line.quantity = m_rows.valueAt(i, Quantity).toDouble();
        line.unitPrice = m_rows.valueAt(i, UnitPrice).toDouble();
        line.itemType = std::int32_t(m_rows.valueAt(i, ItemType).toInteger());
        line.extension = m_rows.valueAt(i, Extention).toDouble();
        if (withoutZero && line.quantity == 0)
            continue;
        result.push_back(line);
    }
    return result;
}

std::vector<PosTotalsLine> PosReceipt::totalsLines() const
{
    std::vector<PosTotalsLine> result;
    for (const PosLine &line : lines(true))
        result.push_back({ line.quantity, line.unitPrice, line.taxable, line.itemType });
    return result;
}

void PosReceipt::setExtensions(const std::vector<double> &extensions)
{
    // The extensions are those of the counted lines, in order; a line of
    // quantity 0 is not sold and shows no amount.
    if (!m_rows.isOpen())
        return;
    std::size_t counted = 0;
    for (int i = 0; i < m_rows.recordCount(); ++i) {
        double extension = 0;
        if (m_rows.valueAt(i, Quantity).toDouble() != 0 && counted < extensions.size())
            extension = extensions[counted++];
        m_rows.setValueAt(i, Extention, tiz::Value(extension));
    }
}

}  // namespace tiz::documents
