/*
 * Fills a sales line's drop-downs and a grid with an item's stock. The location list and grid run
 * the per-location query with the item key bound three times. The vendor list reads open receipts
 * and per-vendor sales totals, lets VendorStockAllocation use up receipts with the sales, and
 * lists the vendors with stock left. Each function returns false at the first query that fails to
 * open.
 */
#include "core/values/stocklists.h"

#include "core/fillers/combofillers.h"
#include "core/values/fieldvalues.h"
#include "core/values/vendorstockallocation.h"
#include "db/views/locationstocksql.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"

namespace Module1 {

namespace {

using tiz::core::VendorStockAllocation;

// The item's stock at every location, by the location rule of every stock
// figure (PKey, FullName, On_Hand), in the order of the locations' names.
QString perLocationSql(tiz::db::Engine engine)
{
    // Wraps the engine's per-location query as a derived table so its rows can be sorted by name.
    return QStringLiteral("SELECT * FROM (%1) ItemLocations ORDER BY FullName")
        .arg(tiz::LocationStockSql(engine).itemPerLocation());
}

// The per-location query has three placeholders, all for the item key.
QList<tiz::Value> keyThreeTimes(std::int32_t productKey)
{
    return {productKey, productKey, productKey};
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

// Vendors that received the item, grouped by name and key; a row without a vendor name sorts last.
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
    // On failure the box is left untouched, since clearing comes after the open.
    if (!rows.open(connection, perLocationSql(connection.engine()), keyThreeTimes(productKey)))
        return false;
    box.clear();
    box.add(stockedOnly ? kItemOnLocations : kAddNew);
    box.add(kSeparator);
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext()) {
        const double onHand = number(rows.value(2));
        // Each entry reads as quantity, four spaces, then the location name, with the location key
        // from column 0 as item data.
        if (!stockedOnly || onHand != 0)
            box.add(quantityText(onHand) + QStringLiteral("    ") + FieldText(rows.value(1)).toText(),
                    std::int32_t(number(rows.value(0))));
    }
    return true;
}

bool FillOnHandGrid(tiz::db::Connection &connection, tiz::grid::RecordsetModel &model, tiz::db::Recordset &rows,
                    std::int32_t productKey)
{
    // The model is detached before `rows` is reopened; if the open fails it stays detached.
    model.setRecordset(nullptr);
    if (!rows.open(connection, perLocationSql(connection.engine()), keyThreeTimes(productKey)))
        return false;
    model.setRecordset(&rows);
    return true;
}

bool FillVendorStockList(tiz::db::Connection &connection, tiz::core::EntryBox box, std::int32_t productKey)
{
    QList<VendorStockAllocation::Receipt> receipts;
    tiz::db::Recordset rows;
    // Receipts come in kReceiptsSql order, undated first and then by date. This is the
    // oldest-first order the allocation expects.
    if (!rows.open(connection, kReceiptsSql, {productKey}))
        return false;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        receipts.append({std::int32_t(number(rows.value(0))), number(rows.value(1))});
    VendorStockAllocation allocation(receipts);

    // The same recordset is reopened for each query; the receipts are already copied out.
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
    // The empty first entry comes before any vendor, even when no vendor has stock left.
    box.add(QString());
    for (const auto &stock : allocation.perVendor(vendors))
        box.add(quantityText(stock.quantity) + QStringLiteral("    ") + stock.name, stock.vendor);
    return true;
}

}  // namespace Module1
