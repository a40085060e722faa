/*
 * Holds a fixed table of four document kinds and finds a kind by name. Each row gives the header
 * table, the key and number columns, three flags, and the line and payment SQL. headerSql builds
 * the document-row query from the header table and key column.
 */
#include "reports/documentkind.h"

#include <QList>

namespace tiz::reports {

namespace {

// Orders and invoices share this column list, so item rows read the same names from either view.
QString salesLines(const QString &view)
{
    return QStringLiteral("SELECT InvKey, InvDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
                          "Extention, ProductKey, InvNomer, Serial, DescriptionS FROM %1 "
                          "WHERE InvNomer = ? ORDER BY InvDetKey")
        .arg(view);
}

const QList<DocumentKind> &kinds()
{
    // Built on first use and never changed, so pointers returned by find stay valid for the rest
    // of the program.
    static const QList<DocumentKind> table{
        {"Order", "SOrder", "InvKey", "InvNomer", true, false, false,
         salesLines("OrderDetailq"), "SELECT Paid FROM OrderSale WHERE InvKey = ?"},
        {"Invoice", "Invoice", "InvKey", "InvNomer", true, false, false,
         salesLines("InvoiceDetailq"), "SELECT Paid FROM InvPay WHERE InvKey = ?"},
        {"POrder", "POrder", "POrdKey", "POrdNomer", false, true, false,
         "SELECT POrdKey AS InvKey, POrdDetKey, ProductCode, Description, Taxable, Quantity, UnitPrice, "
         "Extention, ProductKey, POrdNomer, '' AS DescriptionS FROM POrderDetail "
         "WHERE POrdNomer = ? ORDER BY POrdDetKey",
         "SELECT Paid FROM POrderPay WHERE InvKey = ?"},
        // Receipt lines in entry order: without the ORDER BY a server may
        // return them in any order.
        {"Receiver", "Receiver", "ReceiverKey", "ReceiverNomer", true, true, true,
         "SELECT RecDetKey, ProductCode, Description, Taxable, ToDayReceiv AS Quantity, Costs AS UnitPrice, "
         "Extention, DescriptionS FROM ReceiverDetailq WHERE ReceiverNomer = ? ORDER BY RecDetKey",
         QString()},
    };
    return table;
}

}  // namespace

// For example the POrder row gives SELECT * FROM POrder WHERE POrdKey = ?.
QString DocumentKind::headerSql() const
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(headerTable, keyColumn);
}

// Linear search with an exact, case-sensitive match on the kind name.
const DocumentKind *DocumentKind::find(const QString &kind)
{
    for (const DocumentKind &row : kinds()) {
        if (row.kind == kind)
            return &row;
    }
    return nullptr;
}

}  // namespace tiz::reports
