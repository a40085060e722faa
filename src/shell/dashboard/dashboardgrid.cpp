/*
 * Describes the dashboard's four read-only grids as data: for each, its object names, heading,
 * parameterised SQL with its bound values, column settings and the editor a row opens. The helpers
 * build locked column settings, either visible with caption, twip width and alignment, or hidden.
 * The list is rebuilt on every call, so the amount format and decimals are read at that moment.
 */
#include "shell/dashboard/dashboardgrid.h"

#include "core/balances/owedbalance.h"
#include "core/connection/companysettings.h"

namespace tiz::shell {

namespace {

    using tiz::grid::GridColumn;

    constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
    constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
    constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

    // Every column built here is locked. Left alignment is the default.
    GridColumn column(const char *caption, int width, Qt::Alignment alignment = kLeft)
    {
        GridColumn settings;
        settings.caption = QString::fromLatin1(caption);
        settings.widthTwips = width;
        settings.alignment = alignment;
        settings.locked = true;
        return settings;
    }

    // A hidden column still takes a position, which keeps each column list aligned with its SELECT
    // list. Here that column holds InvKey or PODescription.
    GridColumn hiddenColumn()
    {
        GridColumn settings;
        settings.hidden = true;
        settings.locked = true;
        return settings;
    }

} // namespace

QList<DashboardGrid> dashboardGrids()
{
    // Only the unpaid-invoices grid uses this column with the amount number format. The bills grid
    // builds its own "Balance Due" column without one.
    GridColumn unpaid = column("Balance Due", 1100, kRight);
    unpaid.numberFormat = Module1::gAmountFormat;
    // A balance shown as nothing at the amount decimals is paid.
    const tiz::Value owed(tiz::core::leastOwedBalance(Module1::gAmountDecimals));
    // Column lists are applied by position, so each must follow its SELECT order, and the values
    // bind to the ? marks in order. In grid 1, Reorder 5 gives 5, while Reorder -1 with
    // MinQuantity 10, OnHand 3 and OnOrdered 2 gives 10 - 3 - 2 = 5. In grid 3, Total 100 with no
    // Sold gives Allocated 100.
    return {
        { "DataGrid1", "Label6", "Inventory to Reorder",
            QStringLiteral("SELECT ItemName, ListPrice, "
                           "CASE WHEN Reorder >= ? THEN Reorder "
                           "ELSE (MinQuantity - OnHand - OnOrdered) END AS Reord, "
                           "PrefVendor, PODescription FROM ReorderReport "
                           "WHERE (OnHand + OnOrdered) < MinQuantity ORDER BY PrefVendor"),
            { tiz::Value(0) },
            { column("Item", 1500), column("Price", 800, kRight), column("Reorder", 800, kRight),
                column("Vendor", 1500), hiddenColumn() },
            "ProduDet", "Product", "The item editor" },
        { "DataGrid2", "Label7", "Bills to Pay",
            QStringLiteral("SELECT InvKey, InvNomer, Date, FullName, BalanceDue FROM ReceivPay "
                           "WHERE BalanceDue >= ? AND Status < ? AND TxnType = ? ORDER BY Date"),
            { owed, tiz::Value(2), tiz::Value(0) },
            { hiddenColumn(), column("Receipt #", 950), column("Date", 800, kCentre),
                column("Vendor", 1500), column("Balance Due", 1100, kRight) },
            "Receiver", "Receiver", "The item receipt editor" },
        { "DataGrid3", "Label8", "Unclosed Sales Orders",
            QStringLiteral("SELECT InvKey, InvNomer, Date, FullName, "
                           "Total - COALESCE(Sold, 0) AS Allocated FROM SOrderReport "
                           "WHERE Status = ? AND Total - COALESCE(Sold, 0) > ? ORDER BY Date"),
            { tiz::Value(0), tiz::Value(0) },
            { hiddenColumn(), column("Order #", 950), column("Date", 800, kCentre),
                column("Customer", 1500), column("Allocated", 1100, kRight) },
            "Invoice", "Order", "The sales order editor" },
        { "DataGrid4", "Label9", "Unpaid invoices",
            QStringLiteral("SELECT InvKey, InvNomer, Date, CustomerName, BalanceDue FROM InvPay "
                           "WHERE BalanceDue >= ? ORDER BY Date"),
            { owed },
            { hiddenColumn(), column("Invoice #", 950), column("Date", 800, kCentre),
                column("Customer", 1500), unpaid },
            "Invoice", "Invoice", "The invoice editor" },
    };
}

} // namespace tiz::shell
