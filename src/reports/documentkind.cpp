#include "reports/documentkind.h"

#include <QList>

namespace tiz::reports {

namespace {

QString salesLines(const QString &view)
{
    return QStringLiteral("SELECT InvKey, InvDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
                          "Extention, ProductKey, InvNomer, Serial, DescriptionS FROM %1 "
                          "WHERE InvNomer = ? ORDER BY InvDetKey")
        .arg(view);
}

const QList<DocumentKind> &kinds()
{
    static const QList<DocumentKind> table{
        {"Order", "SELECT * FROM SOrder WHERE InvKey = ?", "InvNomer", true, false, false,
         salesLines("OrderDetailq"), "SELECT Paid FROM OrderSale WHERE InvKey = ?"},
        {"Invoice", "SELECT * FROM Invoice WHERE InvKey = ?", "InvNomer", true, false, false,
         salesLines("InvoiceDetailq"), "SELECT Paid FROM InvPay WHERE InvKey = ?"},
        {"POrder", "SELECT * FROM POrder WHERE POrdKey = ?", "POrdNomer", false, true, false,
         "SELECT POrdKey AS InvKey, POrdDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
         "Extention, ProductKey, POrdNomer, '' AS DescriptionS FROM POrderDetail "
         "WHERE POrdNomer = ? ORDER BY POrdDetKey",
         "SELECT Paid FROM POrderPay WHERE InvKey = ?"},
        // Receipt lines in entry order: without the ORDER BY a server may
        // return them in any order.
        {"Receiver", "SELECT * FROM Receiver WHERE ReceiverKey = ?", "ReceiverNomer", true, true, true,
         "SELECT RecDetKey, ProductCode, Description, Taxable, ToDayReceiv AS Quantity, Costs AS UnitPrice, "
         "Extention, DescriptionS FROM ReceiverDetailq WHERE ReceiverNomer = ? ORDER BY RecDetKey",
         QString()},
    };
    return table;
}

}  // namespace

const DocumentKind *DocumentKind::find(const QString &kind)
{
    for (const DocumentKind &row : kinds()) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

}  // namespace tiz::reports
