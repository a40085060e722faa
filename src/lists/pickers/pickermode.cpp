#include "lists/pickers/pickermode.h"

#include "lists/engine/listmode.h"

namespace tiz::lists {

namespace {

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
    const char *const kItemSorts[] = { "FullName", "CompanyName", "SalesPrice", "On_Hand", "IType",
        "YourCost", "ListPrice", "Sum_ToDayReceiv", "Sum_Quantity", "Sum_Paid", "Sum_Sale",
        "KeyCode" };

    // Sums of one location's rows that count (status below 2 or none).
    QString locationSum(const char *table, const char *quantity, const char *alias,
        const char *sumName, std::int32_t location)
    {
        return QStringLiteral("LEFT JOIN (SELECT ProductKey, SUM(%2) AS %4 FROM %1 WHERE (Status "
                              "< 2 OR Status IS NULL) AND Warehouse = %5 GROUP BY ProductKey) %3 "
                              "ON Stock.CustomerKey = %3.ProductKey")
            .arg(QLatin1String(table), QLatin1String(quantity), QLatin1String(alias),
                QLatin1String(sumName), QString::number(location));
    }

} // namespace

const ListMode &PickerMode::listMode() const
{
    return *findListMode(QString::fromLatin1(listRegim));
}

QString PickerMode::select(std::int32_t location) const
{
    if (!items || location == 0)
        return QStringLiteral("SELECT * FROM ") + QLatin1String(view);
    // Wrapped, so the filter, the location condition and the sort can name
    // On_Location like any other column.
    return QStringLiteral("SELECT * FROM (SELECT Stock.CustomerKey, Stock.FullName, "
                          "Stock.CompanyName, COALESCE(LocReceiv.SumReceiv, 0) - "
                          "COALESCE(LocInvoice.SumInvoice, 0) AS On_Location, Stock.ListPrice, "
                          "Stock.YourCost, Stock.SalesPrice, Stock.On_Hand, Stock.KeyCode FROM "
                          "Stock %1 %2) LocationStock")
        .arg(locationSum("ReceiverDetail", "ToDayReceiv", "LocReceiv", "SumReceiv", location),
            locationSum("InvoiceDetail", "Quantity", "LocInvoice", "SumInvoice", location));
}

QString PickerMode::sortField(int number) const
{
    if (number >= 1 && number <= 12)
        return QString::fromLatin1(items ? kItemSorts[number - 1] : kPartySorts[number - 1]);
    if (number == 17 && items)
        return QStringLiteral("On_Location");
    return {};
}

const PickerMode *findPickerMode(const QString &regim)
{
    for (const PickerMode &mode : kPickerModes) {
        if (regim == QLatin1String(mode.regim))
            return &mode;
    }
    return nullptr;
}

} // namespace tiz::lists
