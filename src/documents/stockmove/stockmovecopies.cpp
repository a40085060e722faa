/*
 * Describes the three copies a work order or transfer offers as static DocumentCopySource tables.
 * It also routes the editor's paste button and the "mnuCorrespondingOrder" menu action to
 * DocumentCopy runs over them. The two sales order copies share one header query, header rules,
 * line query and line mapping; they differ only in the fifth argument, "OrdKey" for a transfer and
 * none for a work order. The transfer copy reads only the source's InvNomer, copies no header
 * field, and takes lines with their location, vendor and warranty.
 */
#include "documents/stockmove/stockmovecopies.h"

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/documentcopy.h"

#include <QAction>
#include <QPushButton>

namespace tiz::documents {

namespace stockmovecopies_detail {

    using R = HeaderCopyRule;
    using L = LineCopyRule;

    // The customer's company name and number come in the same row as the order's header values,
    // through the LEFT JOIN on the order's Customer key.
    const char *const kOrderHeaderSql
        = "SELECT SOrder.InvNomer, SOrder.Customer, SOrder.ShipTo1, SOrder.ShipTo2, SOrder.ShipTo3, SOrder.ShipTo4,"
          " SOrder.Terms, SOrder.Comments, SOrder.Salesperson, SOrder.Notes, SOrder.KeyCode, SOrder.Statement,"
          " SOrder.Shipping, SOrder.Discount, Customer.CompanyName, Customer.CustomNomer FROM SOrder"
          " LEFT JOIN Customer ON SOrder.Customer = Customer.CustomerKey WHERE SOrder.InvKey = ?";

    // Customer is always overwritten. The address, terms, notes and similar text fields are filled
    // only where the target's text is empty. Shipping and Discount are added to what the target
    // already holds.
    const QList<HeaderCopy> kOrderHeader = {
        { "Customer", R::Always },          { "ShipTo1", R::WhenEmptyText },  { "ShipTo2", R::WhenEmptyText },
        { "ShipTo3", R::WhenEmptyText },    { "ShipTo4", R::WhenEmptyText },  { "Terms", R::WhenEmptyText },
        { "Comments", R::WhenEmptyText },   { "Salesperson", R::WhenEmptyText }, { "Notes", R::WhenEmptyText },
        { "KeyCode", R::WhenEmptyText },    { "Statement", R::WhenEmptyText }, { "Shipping", R::Sum },
        { "Discount", R::Sum },
    };

    // The parameter is the order's InvNomer, and InvDetKey order keeps the lines as the order
    // lists them.
    const char *const kOrderLinesSql
        = "SELECT InvDetKey, ProductKey, ProductCode, Description, Taxable, Quantity, UnitPrice, InvNomer"
          " FROM OrderDetail WHERE InvNomer = ? ORDER BY InvDetKey";

    // The order line's InvDetKey lands in the target's OrdDetKey, so each copied line records the
    // order line it came from.
    const QList<LineCopy> kOrderLines = {
        { "OrdDetKey", "InvDetKey", L::AsIs },   { "ProductCode", "ProductCode", L::Text },
        { "Description", "Description", L::Text }, { "Taxable", "Taxable", L::AsIs },
        { "Quantity", "Quantity", L::Number },   { "UnitPrice", "UnitPrice", L::Number },
        { "ProductKey", "ProductKey", L::AsIs },
    };

    const char *const kOrderQuestion = "Are you sure you want to add records from Sale Order?";

    // The vendor's name goes with his key, as the grid shows a stored line's.
    const char *const kTransferLinesSql
        = "SELECT InvoiceDetail.*, Vendor.FullName AS Vendor FROM InvoiceDetail"
          " LEFT JOIN Vendor ON InvoiceDetail.VendorK = Vendor.VendorKey"
          " WHERE InvoiceDetail.InvNomer = ? ORDER BY InvoiceDetail.InvDetKey";

    const QList<LineCopy> kTransferLines = {
        { "ProductCode", "ProductCode", L::Text }, { "Description", "Description", L::Text },
        { "Quantity", "Quantity", L::Number },     { "UnitPrice", "UnitPrice", L::Number },
        { "Taxable", "Taxable", L::AsIs },         { "ProductKey", "ProductKey", L::AsIs },
        { "Serial", "Serial", L::AsIs },           { "Warehouse", "Warehouse", L::AsIs },
        { "VendorK", "VendorK", L::AsIs },         { "Vendor", "Vendor", L::Text },
        { "ItemType", "ItemType", L::AsIs },       { "Warranty", "Warranty", L::AsIs },
    };

}  // namespace stockmovecopies_detail

const DocumentCopySource &StockMoveCopies::salesOrderIntoWorkOrder()
{
    using namespace stockmovecopies_detail;
    // Built once on first use and shared by every editor; the work order passes no column where
    // the transfer passes "OrdKey".
    static const DocumentCopySource source { "Order", kOrderQuestion, kOrderHeaderSql, true, nullptr,
                                             kOrderHeader, kOrderLinesSql, kOrderLines };
    return source;
}

const DocumentCopySource &StockMoveCopies::salesOrderIntoTransfer()
{
    using namespace stockmovecopies_detail;
    static const DocumentCopySource source { "Order", kOrderQuestion, kOrderHeaderSql, true, "OrdKey",
                                             kOrderHeader, kOrderLinesSql, kOrderLines };
    return source;
}

const DocumentCopySource &StockMoveCopies::transferLines()
{
    using namespace stockmovecopies_detail;
    // The header query yields only the source transfer's InvNomer. With an empty header list,
    // nothing of the source's header is copied; the number just selects its lines.
    static const DocumentCopySource source {
        "Transfer", "Are you sure you want to add records from Transfer Order?",
        "SELECT InvNomer FROM Invoice WHERE InvKey = ?", false, nullptr, {}, kTransferLinesSql, kTransferLines,
    };
    return source;
}

StockMoveCopies::StockMoveCopies(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    // Every connection from cmdPaste to the editor is cut first, so the editor's own paste no
    // longer runs on a click. The click then goes only to the transfer copy.
    disconnect(editor.cmdPaste, nullptr, &editor, nullptr);
    connect(editor.cmdPaste, &QPushButton::clicked, this, &StockMoveCopies::cmdEstimate_Click);
    // The action is matched by object name among all the editor's actions. If none matches, the
    // menu does nothing here; if several match, each one is connected.
    for (QAction *action : editor.findChildren<QAction *>())
        if (action->objectName() == QLatin1String("mnuCorrespondingOrder"))
            connect(action, &QAction::triggered, this, &StockMoveCopies::cmdSOrder_Click);
}

void StockMoveCopies::cmdSOrder_Click()
{
    // pbManufacture is read at click time, so a kind change made by reconcileKind after
    // construction picks the right source.
    DocumentCopy(m_editor, m_editor.pbManufacture ? salesOrderIntoWorkOrder() : salesOrderIntoTransfer()).run();
}

void StockMoveCopies::cmdEstimate_Click()
{
    DocumentCopy(m_editor, transferLines()).run();
}

}  // namespace tiz::documents
