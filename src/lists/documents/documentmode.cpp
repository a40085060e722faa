/*
 * Holds one DocumentMode row for each of the eleven document-list modes, each with its select, its
 * TxnType condition, its key column and its button rules. findDocumentMode and documentModeNames
 * read the rows in table order. Each row turns a grid column into what the query can order by
 * (sortField) and into the Sorting menu entry that column checks (sortMenuEntry). The four column
 * aliases the selects introduce are registered with the column catalogue when this file's statics
 * are initialized, and sortField refers to that flag.
 */
#include "lists/documents/documentmode.h"

#include "db/views/locationname.h"
#include "platform/db/columncatalogue.h"

namespace tiz::lists {

namespace {

// Appends a left join of Status on the given table's Status column, which supplies
// Status.StatusName; it is undefined right after the table.
#define TIZ_STATUS_JOIN(table) " LEFT JOIN Status ON " table ".Status = Status.StatusCode"

    // Field order is regim, listName, caption, partyWord, helpContext, select, kindCondition,
    // keyColumn, hiddenButtons, customerDataToolTip, newManufacture, pointOfSale. Invoice,
    // SaleReceipt, WorkOrder and Transfer all read the Invoice table and are told apart by TxnType
    // 0 to 3. Adjustment reads Receiver rows with TxnType = 4, and the Receiver row excludes them
    // with TxnType <> 4. The rows that select from a view carry no kind condition, and their key
    // is the bare InvKey.
    const DocumentMode kDocumentModes[] = {
        { "Invoice", "InvoiceList", "Invoices", "Customer", 1018,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.DateRequired, "
            "Invoice.Customer, Customer.FullName, Invoice.Total, Invoice.KeyCode, "
            "Status.StatusName FROM (Invoice LEFT JOIN Customer ON Invoice.Customer = "
            "Customer.CustomerKey)" TIZ_STATUS_JOIN("Invoice"),
            "TxnType = 0", "Invoice.InvKey", "cmdCustomerData", nullptr, false, true },
        { "SaleReceipt", "SaleReceiptList", "Sales Receipts", "Customer", 1500,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            "Customer.FullName, Invoice.Total, Invoice.KeyCode, Status.StatusName FROM (Invoice "
            "LEFT JOIN Customer ON Invoice.Customer = Customer.CustomerKey)" TIZ_STATUS_JOIN(
                "Invoice"),
            "TxnType = 1", "Invoice.InvKey", "", nullptr, false, false },
        { "WorkOrder", "WorkOrderList", "Work Orders", "", 1100,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, ReceiverDetail.ProductCode, "
            "ReceiverDetail.Description, ReceiverDetail.ToDayReceiv, (ReceiverDetail.UnitPrice * "
            "ReceiverDetail.ToDayReceiv) AS BalanceDue, Invoice.KeyCode, Status.StatusName, "
            "Invoice.OrdKey FROM (((Invoice LEFT JOIN ReceiverDetail ON Invoice.OrdKey = "
            "ReceiverDetail.RecDetKey) LEFT JOIN Customer ON Invoice.Customer = "
            "Customer.CustomerKey) LEFT JOIN Warehouse ON Invoice.TermPKey = Warehouse.PKey)"
            TIZ_STATUS_JOIN("Invoice"),
            "TxnType = 2", "Invoice.InvKey", "", nullptr, true, false },
        { "Transfer", "TransferList", "Transfers", "", 1024,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS Source, "
            TIZ_LOCATION_SHOWN_SQL("WarehouseN") " AS Destination, Invoice.Total, "
            "Invoice.KeyCode, Invoice.DateRequired, Invoice.Salesperson, Status.StatusName FROM "
            "((Invoice LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) LEFT JOIN "
            "Warehouse WarehouseN ON Invoice.TermPKey = WarehouseN.PKey)" TIZ_STATUS_JOIN(
                "Invoice"),
            "TxnType = 3", "Invoice.InvKey", "cmdCustomerData", nullptr, true, false },
        { "Order", "OrderList", "Sale Orders", "Customer", 1015, "SELECT * FROM OrderSale0",
            nullptr, "InvKey", "", nullptr, false, false },
        { "Estimate", "EstimateList", "Estimates", "Customer", 1700,
            "SELECT Estimate.InvKey, Estimate.InvNomer, Estimate.Date, Estimate.Customer, "
            "Customer.FullName, Estimate.Total, Estimate.KeyCode, Status.StatusName FROM "
            "(Estimate LEFT JOIN Customer ON Estimate.Customer = Customer.CustomerKey)"
            TIZ_STATUS_JOIN("Estimate"),
            nullptr, "Estimate.InvKey", "", nullptr, false, false },
        { "POrder", "POrderList", "Purchase Orders", "Vendor", 1007, "SELECT * FROM POrderPay",
            nullptr, "InvKey", "", "Vendor Balance", false, false },
        { "Receiver", "ReceiverList", "Item Receipts", "Vendor", 1012,
            "SELECT * FROM ReceivPay1", "TxnType <> 4", "InvKey", "", "Vendor Balance", false,
            false },
        { "Adjustment", "AdjustmentList", "Adjustments", "", 1012,
            "SELECT Receiver.ReceiverKey AS InvKey, Receiver.ReceiverNomer AS InvNomer, "
            "Receiver.Date, " TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS Location, Receiver.Total, Receiver.KeyCode "
            "FROM Receiver LEFT JOIN Warehouse ON Receiver.Warehouse = Warehouse.PKey",
            "TxnType = 4", "Receiver.ReceiverKey", "cmdSelect cmdBatchPrint cmdCustomerData",
            nullptr, false, false },
        { "Payment", "PaymentList", "Payments", "Customer", 1034, "SELECT * FROM PaymentApply0",
            nullptr, "InvKey", "", nullptr, false, false },
        { "PaymentVen", "PaymentVenList", "Payments to Vendors", "Vendor", 1034,
            "SELECT * FROM PaymentAppVen0", nullptr, "InvKey", "", "Vendor Balance", false,
            false },
    };

#undef TIZ_STATUS_JOIN

    // The server folds the aliases to lower case; the lists name them as written.
    const bool kAliasesRegistered = [] {
        // These are the aliases the selects above introduce: Source and Destination in Transfer,
        // Location in Adjustment, BalanceDue in WorkOrder.
        for (const char *alias : { "Source", "Destination", "Location", "BalanceDue" })
            db::ColumnCatalogue::registerName(QString::fromLatin1(alias));
        // The value only marks that the registration ran.
        return true;
    }();

} // namespace

// Splits on blanks and skips empty parts, so "" hides nothing; the match is exact. For example,
// Adjustment hides cmdSelect, cmdBatchPrint and cmdCustomerData.
bool DocumentMode::hides(const QString &button) const
{
    return QString::fromLatin1(hiddenButtons)
        .split(QLatin1Char(' '), Qt::SkipEmptyParts)
        .contains(button);
}

// The first replacement whose field equals the name and whose modes include this mode wins; any
// other name comes back unchanged. For example, in Adjustment "Date" becomes "Receiver.Date" and
// "InvKey" becomes "Receiver.ReceiverKey", while in Invoice "Date" stays "Date" and "KeyCode"
// becomes "Invoice.KeyCode".
QString DocumentMode::sortField(const QString &fieldName) const
{
    struct Replacement
    {
        const char *modes;
        const char *field;
        const char *orderBy;
    };
    // Names an alias or a column of two joined tables: ordered by their
    // source. The locations are ordered by their own aliases, by the names
    // they are shown by.
    static const Replacement kReplacements[] = {
        { "Adjustment", "InvKey", "Receiver.ReceiverKey" },
        { "Adjustment", "InvNomer", "Receiver.ReceiverNomer" },
        { "Adjustment", "Date", "Receiver.Date" },
        { "Adjustment", "KeyCode", "Receiver.KeyCode" },
        { "Invoice SaleReceipt WorkOrder Transfer", "KeyCode", "Invoice.KeyCode" },
        { "Estimate", "KeyCode", "Estimate.KeyCode" },
    };
    // Converted once, outside the loop.
    const QString mode = QString::fromLatin1(regim);
    (void)kAliasesRegistered;
    for (const Replacement &r : kReplacements) {
        // The field is compared case-sensitively, as the grid names it.
        if (fieldName == QLatin1String(r.field)
            && QString::fromLatin1(r.modes).split(QLatin1Char(' ')).contains(mode))
            return QString::fromLatin1(r.orderBy);
    }
    return fieldName;
}

// Column is 1-based and indexes row[column - 1]. In POrder, column 10 gives mnuBySumBuying. In
// Receiver, columns 6 and 7 both give mnuByPaid. In the modes not named, column 3 gives "", so no
// entry is checked.
QString DocumentMode::sortMenuEntry(int column) const
{
    // Column 1 .. 10 by mode; the modes not named share the last row.
    static const char *const kPOrder[] = { "mnuByNumber", "mnuByDate", "mnuByCustomer",
        "mnuByBalance", "mnuByTotal", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold",
        "mnuBySumBuying" };
    static const char *const kReceiver[] = { "mnuByNumber", "mnuByDate", "mnuByCustomer",
        "mnuByBalance", "mnuByTotal", "mnuByPaid", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder",
        "mnuBySold" };
    static const char *const kOrder[] = { "mnuByNumber", "mnuByDate", "mnuByCustomer",
        "mnuByBalance", "mnuByTotal", "mnuByPaid", "mnuByGroup", "mnuByGroup", "mnuBySaleOrder",
        "mnuBySold" };
    static const char *const kOther[] = { "mnuByNumber", "mnuByDate", "", "mnuByCustomer",
        "mnuByBalance", "mnuByTotal", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold" };
    // Keeps the index inside the ten entries every row has.
    if (column < 1 || column > 10)
        return {};
    const QString mode = QString::fromLatin1(regim);
    // Chosen by exact, case-sensitive regim; every other mode, Invoice included, uses kOther.
    const char *const *row = mode == QLatin1String("POrder") ? kPOrder
        : mode == QLatin1String("Receiver")                  ? kReceiver
        : mode == QLatin1String("Order")                     ? kOrder
                                                             : kOther;
    return QString::fromLatin1(row[column - 1]);
}

// Linear search with an exact match. The returned pointer is into the static table and stays valid
// for the program's life.
const DocumentMode *findDocumentMode(const QString &regim)
{
    for (const DocumentMode &mode : kDocumentModes) {
        if (regim == QLatin1String(mode.regim))
            return &mode;
    }
    return nullptr;
}

// Names in table order, from Invoice to PaymentVen.
QStringList documentModeNames()
{
    QStringList names;
    for (const DocumentMode &mode : kDocumentModes)
        names << QString::fromLatin1(mode.regim);
    return names;
}

} // namespace tiz::lists
