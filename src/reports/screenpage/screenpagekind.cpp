#include "reports/screenpage/screenpagekind.h"

#include "db/views/documentpaidquery.h"
#include "db/views/locationname.h"

namespace tiz::reports {

namespace screenpagekind_detail {

// A sales receipt is an invoice row of transaction type 1 laid out as an
// invoice; the invoice page reads every invoice row, as its editor does.
const ScreenPageKind kScreenPageKinds[] = {
    {"Order", "SOrder", "InvKey", "InvNomer", nullptr, "OrderDetail", "InvDetKey", "Customer", "CustomerKey",
     "Customer", "OrderSale", false},
    {"Invoice", "Invoice", "InvKey", "InvNomer", nullptr, "InvoiceDetail", "InvDetKey", "Customer", "CustomerKey",
     "Customer", "InvPay", false},
    {"SaleReceipt", "Invoice", "InvKey", "InvNomer", "Invoice.TxnType = 1", "InvoiceDetail", "InvDetKey",
     "Customer", "CustomerKey", "Customer", "InvPay", false},
    {"Estimate", "Estimate", "InvKey", "InvNomer", nullptr, "EstimateDetail", "InvDetKey", "Customer",
     "CustomerKey", "Customer", nullptr, false},
    {"POrder", "POrder", "POrdKey", "POrdNomer", nullptr, "POrderDetail", "POrdDetKey", "Vendor", "VendorKey",
     "Vendor", "POrderPay", true},
};

}  // namespace screenpagekind_detail

const ScreenPageKind *ScreenPageKind::find(const QString &kind)
{
    for (const ScreenPageKind &row : screenpagekind_detail::kScreenPageKinds) {
        if (kind == QLatin1String(row.kind))
            return &row;
    }
    return nullptr;
}

QString ScreenPageKind::headerSql() const
{
    QString sql = QStringLiteral("SELECT %1.*, PaymentTerms.PaymentTerm, ShipMethod.ShippingMethod AS ShipVia "
                                 "FROM %1 LEFT JOIN PaymentTerms ON %1.TermPkey = PaymentTerms.PKey "
                                 "LEFT JOIN ShipMethod ON %1.ShipMethod = ShipMethod.PKey WHERE %1.%2 = ?")
                      .arg(QLatin1String(headerTable), QLatin1String(keyColumn));
    if (onlyRows)
        sql += QStringLiteral(" AND ") + QLatin1String(onlyRows);
    return sql;
}

QString ScreenPageKind::linesSql() const
{
    // Only what the page shows: the line's own columns and its location.
    return QStringLiteral("SELECT %1.ProductCode, %1.Description, %1.Serial, %1.Warranty, %1.Taxable, %1.Quantity, "
                          "%1.UnitPrice, %1.Extention, %4 AS StorageLoc FROM %1 "
                          "LEFT JOIN Warehouse ON %1.Warehouse = Warehouse.PKey WHERE %1.%2 = ? ORDER BY %1.%3")
        .arg(QLatin1String(linesTable), QLatin1String(numberColumn), QLatin1String(lineKeyColumn),
             LocationName::shownSql());
}

QString ScreenPageKind::partySql() const
{
    return QStringLiteral("SELECT CompanyName FROM %1 WHERE %2 = ?")
        .arg(QLatin1String(partyTable), QLatin1String(partyKeyColumn));
}

QString ScreenPageKind::paidSql(db::Engine engine) const
{
    // The view's Paid column for this one document, read through its own
    // payment applications rather than the view over every document.
    return paidView ? ModuleSQL::DocumentPaidQuery(engine, QLatin1String(paidView)) : QString();
}

}  // namespace tiz::reports
