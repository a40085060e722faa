#include "core/values/stocklists.h"

#include "core/fillers/combofillers.h"
#include "core/fillers/locationname.h"
#include "core/values/fieldvalues.h"
#include "core/values/vendorstockallocation.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"

namespace Module1 {

namespace {

using tiz::core::VendorStockAllocation;

// A line counts while its status is below 2 or empty, as in the stock totals.
const QString kCounted = QStringLiteral("(%1.Status < 2 OR %1.Status IS NULL)");

// Received and sold per location, with the item's flags applied as the stock
// totals apply them: a non-stock item receives nothing, a non-depleting one
// is never used up. Transfers (arrivals with Transfer above 0, departures
// with a negative InvKey that are no work-order lines) count at both ends
// whatever the flags, so they cancel out in the sum over the locations.
// Parameters: the item key four times.
QString perLocationSql(const QString &onHandColumns)
{
    return QStringLiteral(
               "SELECT Warehouse.PKey, %4 AS FullName, %1 FROM Warehouse "
               "LEFT JOIN (SELECT ReceiverDetail.Warehouse, SUM(ReceiverDetail.ToDayReceiv) AS SumToDayReceiv "
               "FROM ReceiverDetail WHERE ReceiverDetail.ProductKey = ? AND %2 AND (ReceiverDetail.Transfer > 0 OR "
               "EXISTS (SELECT 1 FROM Product WHERE Product.ProductKey = ? AND Product.NonStock = 0)) "
               "GROUP BY ReceiverDetail.Warehouse) LocReceiv "
               "ON Warehouse.PKey = LocReceiv.Warehouse "
               "LEFT JOIN (SELECT InvoiceDetail.Warehouse, SUM(InvoiceDetail.Quantity) AS SumQuantity "
               "FROM InvoiceDetail WHERE InvoiceDetail.ProductKey = ? AND %3 AND ((InvoiceDetail.InvKey < 0 AND NOT "
               "EXISTS (SELECT 1 FROM Invoice WHERE Invoice.InvNomer = InvoiceDetail.InvNomer AND Invoice.TxnType = 2)) "
               "OR EXISTS (SELECT 1 FROM Product WHERE Product.ProductKey = ? AND Product.NonDepleting = 0)) "
               "GROUP BY InvoiceDetail.Warehouse) LocOut "
               "ON Warehouse.PKey = LocOut.Warehouse "
               "ORDER BY %4")
        .arg(onHandColumns, kCounted.arg(QStringLiteral("ReceiverDetail")),
             kCounted.arg(QStringLiteral("InvoiceDetail")), tiz::core::LocationName::shownSql());
}

QList<tiz::Value> keyFourTimes(std::int32_t productKey)
{
    return {productKey, productKey, productKey, productKey};
}

double number(const tiz::Value &value)
{
    return NumOrZero(FieldNum(value));
}

QString quantityText(double quantity)
{
    return tiz::Value(quantity).toText();
}

// Null dates (lines without a receipt header) first on both engines.
const QString kReceiptsSql = QStringLiteral(
    "SELECT Receiver.Vendor, ReceiverDetail.ToDayReceiv FROM ReceiverDetail "
    "LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer "
    "WHERE (ReceiverDetail.Status < 2 OR ReceiverDetail.Status IS NULL) AND ReceiverDetail.ProductKey = ? "
    "ORDER BY CASE WHEN Receiver.Date IS NULL THEN 0 ELSE 1 END, Receiver.Date, ReceiverDetail.RecDetKey");

// Sales without a vendor (Null as 0) first on both engines, then per vendor.
const QString kSalesSql = QStringLiteral(
    "SELECT SUM(InvoiceDetail.Quantity) AS SQuantity, InvoiceDetail.VendorK FROM InvoiceDetail "
    "WHERE (InvoiceDetail.Status < 2 OR InvoiceDetail.Status IS NULL) AND InvoiceDetail.ProductKey = ? "
    "GROUP BY InvoiceDetail.VendorK "
    "ORDER BY CASE WHEN InvoiceDetail.VendorK IS NULL THEN 0 ELSE 1 END, InvoiceDetail.VendorK");

const QString kVendorsSql = QStringLiteral(
    "SELECT Vendor.FullName, Vendor.VendorKey FROM (ReceiverDetail "
    "LEFT JOIN Receiver ON ReceiverDetail.ReceiverNomer = Receiver.ReceiverNomer) "
    "LEFT JOIN Vendor ON Receiver.Vendor = Vendor.VendorKey "
    "WHERE (ReceiverDetail.Status < 2 OR ReceiverDetail.Status IS NULL) AND ReceiverDetail.ProductKey = ? "
    "GROUP BY Vendor.FullName, Vendor.VendorKey "
    "ORDER BY CASE WHEN Vendor.FullName IS NULL THEN 1 ELSE 0 END, Vendor.FullName");

}  // namespace

bool FillOnHandList(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t productKey,
                    bool stockedOnly)
{
    tiz::db::Recordset rows;
    if (!rows.open(connection, perLocationSql(QStringLiteral("LocReceiv.SumToDayReceiv, LocOut.SumQuantity")),
                   keyFourTimes(productKey)))
        return false;
    box.clear();
    box.add(stockedOnly ? kItemOnLocations : kAddNew);
    box.add(kSeparator);
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
        const double onHand = number(rows.value(2)) - number(rows.value(3));
        if (!stockedOnly || onHand != 0)
            box.add(quantityText(onHand) + QStringLiteral("    ") + FieldText(rows.value(1)).toText(),
                    std::int32_t(number(rows.value(0))));
    }
    return true;
}

bool FillOnHandGrid(tiz::db::Connection &connection, tiz::grid::RecordsetModel &model, tiz::db::Recordset &rows,
                    std::int32_t productKey)
{
    const tiz::db::Dialect &dialect = connection.dialect();
    const QString onHand = QStringLiteral("%1 - %2 AS On_Hand")
                               .arg(dialect.nullDefault(QStringLiteral("LocReceiv.SumToDayReceiv"), QStringLiteral("0")),
                                    dialect.nullDefault(QStringLiteral("LocOut.SumQuantity"), QStringLiteral("0")));
    model.setRecordset(nullptr);
    if (!rows.open(connection, perLocationSql(onHand), keyFourTimes(productKey)))
        return false;
    model.setRecordset(&rows);
    return true;
}

bool FillVendorStockList(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t productKey)
{
    QList<VendorStockAllocation::Receipt> receipts;
    tiz::db::Recordset rows;
    if (!rows.open(connection, kReceiptsSql, {productKey}))
        return false;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        receipts.append({std::int32_t(number(rows.value(0))), number(rows.value(1))});
    VendorStockAllocation allocation(receipts);

    if (!rows.open(connection, kSalesSql, {productKey}))
        return false;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        allocation.sell({std::int32_t(number(rows.value(1))), number(rows.value(0))});

    QList<VendorStockAllocation::VendorStock> vendors;
    if (!rows.open(connection, kVendorsSql, {productKey}))
        return false;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        vendors.append({FieldText(rows.value(0)).toText(), std::int32_t(number(rows.value(1))), 0});

    box.clear();
    box.add(QString());
    for (const auto &stock : allocation.perVendor(vendors))
        box.add(quantityText(stock.quantity) + QStringLiteral("    ") + stock.name, stock.vendor);
    return true;
}

}  // namespace Module1
