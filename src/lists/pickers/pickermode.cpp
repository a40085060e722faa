/*
 * Holds the fixed rows of the master-data picker's modes and what depends on them: lookup by name,
 * the docked list mode, the SELECT for the rows and the field behind each sort popup entry.
 * findPickerMode returns a row, and the other functions are members of that row.
 */
#include "lists/pickers/pickermode.h"

#include "db/views/locationstocksql.h"
#include "lists/engine/listmode.h"

namespace tiz::lists {

namespace {

    // Both item modes read the Stock view and use the docked Product list; only their names differ
    // here, and their captions are empty.
    const PickerMode kPickerModes[] = {
        { "Customer", "CustomerList", "Customers", 1010, "Customer", "CustomerBalance3", false },
        { "Vendor", "VendorList", "Vendors", 1005, "Vendor", "VendorBalance3", false },
        { "Product", "ProductList", "", 1021, "Product", "Stock", true },
        { "ProductW", "ProductWList", "", 1021, "Product", "Stock", true },
    };

    // The sort popup's numbered entries, per kind of mode.
    const char *const kPartySorts[] = { "FullName", "CompanyName", "Phone1", "Sum_Total",
        "Sum_PaidAmount", "BalanceDue", "KeyCode", "Email", "Sum_Quantity", "Sum_Paid", "Sum_Sale",
        "KeyCode" };
    // Sort entry n uses index n-1 of the array for the mode's kind; entry 3 sorts parties by
    // Phone1 and items by SalesPrice.
    const char *const kItemSorts[] = { "FullName", "CompanyName", "SalesPrice", "On_Hand", "IType",
        "YourCost", "ListPrice", "Sum_ToDayReceiv", "Sum_Quantity", "Sum_Paid", "Sum_Sale",
        "KeyCode" };

} // namespace

const ListMode &PickerMode::listMode() const
{
    // The docked mode must exist, since findListMode's result is dereferenced without a check.
    return *findListMode(QString::fromLatin1(listRegim));
}

QString PickerMode::select(db::Engine engine, std::int32_t location) const
{
    // Parties, and items with location 0, read the plain view with no location column.
    if (!items || location == 0)
        return QStringLiteral("SELECT * FROM ") + QLatin1String(view);
    // Wrapped, so the filter, the location condition and the sort can name
    // On_Location like any other column. The location is a key, a number.
    const LocationStockSql stock(engine);
    const QString here = QStringLiteral("Warehouse = %1").arg(location);
    // Left joins keep every Stock item even when it has no receipts or shipments at the location.
    // On_Location is computed from the two joined sums by LocationStockSql's onHand rule.
    return QStringLiteral("SELECT * FROM (SELECT Stock.CustomerKey, Stock.FullName, Stock.CompanyName, "
                          "%1 AS On_Location, Stock.ListPrice, Stock.YourCost, Stock.SalesPrice, Stock.On_Hand, "
                          "Stock.KeyCode FROM Stock JOIN Product ON Product.ProductKey = Stock.CustomerKey "
                          "LEFT JOIN (%2) LocReceiv ON Stock.CustomerKey = LocReceiv.ProductKey "
                          "LEFT JOIN (%3) LocOut ON Stock.CustomerKey = LocOut.ProductKey) LocationStock")
        .arg(stock.onHand(QStringLiteral("Product"), QStringLiteral("LocReceiv"), QStringLiteral("LocOut")),
             stock.receivedSums(QStringLiteral("ProductKey"), here),
             stock.shippedSums(QStringLiteral("ProductKey"), here));
}

QString PickerMode::sortField(int number) const
{
    // Entries 1 to 12 come from the arrays. Entry 17 exists only for items, so sortField(17) in
    // Customer mode returns empty, as does any other number.
    if (number >= 1 && number <= 12)
        return QString::fromLatin1(items ? kItemSorts[number - 1] : kPartySorts[number - 1]);
    if (number == 17 && items)
        return QStringLiteral("On_Location");
    return {};
}

const PickerMode *findPickerMode(const QString &regim)
{
    // The names are compared exactly and case-sensitively, so "product" finds no row.
    for (const PickerMode &mode : kPickerModes) {
        if (regim == QLatin1String(mode.regim))
            return &mode;
    }
    return nullptr;
}

} // namespace tiz::lists
