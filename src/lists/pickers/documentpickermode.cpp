/*
 * Holds the document picker's kinds in one table and builds each row once into a static
 * DocumentPickerMode, whose address findDocumentPickerMode hands out. Each kind is tied by
 * dockedRegim to a DocumentMode row of the docked list. listMode copies that row and overrides
 * only the select, section name, caption and help context. The kind condition, key order, sort
 * mapping and the rest therefore come from the docked list, while the party and status columns and
 * the sort columns stay with the picker row.
 */
#include "lists/pickers/documentpickermode.h"

#include "db/views/locationname.h"

namespace tiz::lists {

namespace {

// Appended to the selects that show a status name. It is undefined again right after the table, so
// it does not leak.
#define TIZ_INVOICE_STATUS " LEFT JOIN Status ON Invoice.Status = Status.StatusCode"

    // Each array holds one entry per popup sort entry, from mnuByNumber to mnuBySumbuying, as a
    // grid column index; 0 hides the entry. For example, kInvoiceSorts[2] = 4 makes the third
    // entry sort by column 4, and the last two are not offered.
    constexpr int kInvoiceSorts[10] = { 1, 2, 4, 5, 6, 7, 8, 9, 0, 0 };
    // Order and Receiver share this mapping.
    constexpr int kOrderSorts[10] = { 1, 2, 3, 4, 5, 6, 7, 9, 10, 0 };
    constexpr int kPOrderSorts[10] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    // Only the first two entries, by number and by date, are offered by the kinds that use this
    // mapping.
    constexpr int kOtherSorts[10] = { 1, 2, 0, 0, 0, 0, 0, 0, 0, 0 };

    // One table row per kind, with the same fields as DocumentPickerMode minus its methods.
    struct PickerModeRow
    {
        const char *regim;
        // It must name an existing DocumentMode row, because listMode and partyWord dereference
        // the lookup without a check.
        const char *dockedRegim;
        const char *listName;
        const char *caption;
        int helpContext;
        const char *select;
        const char *partyColumn;
        const char *statusColumn;
        // It must point to at least 10 ints, since the Table constructor reads exactly 10.
        const int *sorts;
    };

    // SaleReceipt reuses the InvoiceList section and the "Invoices" caption, so it shares saved
    // placement and sort state with Invoice.
    const PickerModeRow kRows[] = {
        { "Invoice", "Invoice", "InvoiceList", "Invoices", 1018,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            "Customer.FullName, Invoice.KeyCode, Status.StatusName FROM (Invoice LEFT JOIN "
            "Customer ON Invoice.Customer = Customer.CustomerKey)" TIZ_INVOICE_STATUS,
            "Invoice.Customer", "Invoice.Status", kInvoiceSorts },
        { "Order", "Order", "OrderList", "Orders", 1015, "SELECT * FROM OrderSale", "Customer",
            "Status", kOrderSorts },
        { "Estimate", "Estimate", "EstimateList", "Estimates", 1015,
            "SELECT Estimate.InvKey, Estimate.InvNomer, Estimate.Date, Estimate.Customer, "
            "Customer.FullName, Estimate.Total, Estimate.KeyCode, Estimate.Status FROM Estimate "
            "LEFT JOIN Customer ON Estimate.Customer = Customer.CustomerKey",
            "Estimate.Customer", "Estimate.Status", kOtherSorts },
        { "Transfer", "Transfer", "TransferList", "Transfers", 1024,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS Source, "
            TIZ_LOCATION_SHOWN_SQL("WarehouseN") " AS Destination, Invoice.Total, "
            "Invoice.KeyCode, Invoice.DateRequired, Status.StatusName FROM ((Invoice LEFT JOIN "
            "Warehouse ON Invoice.Warehouse = Warehouse.PKey) LEFT JOIN Warehouse WarehouseN ON "
            "Invoice.TermPKey = WarehouseN.PKey)" TIZ_INVOICE_STATUS,
            "Invoice.Customer", "Invoice.Status", kOtherSorts },
        { "POrder", "POrder", "POrderList", "Purchase Orders", 1007, "SELECT * FROM POrderPay",
            "Customer", "Status", kPOrderSorts },
        { "Receiver", "Receiver", "ReceiverList", "Receivers List", 1012,
            "SELECT * FROM ReceivPay1", "Customer", "Status", kOrderSorts },
        // The payment rows carry no status: the party alone limits them.
        { "Payment", "Payment", "PaymentList", "Payments", 1034, "SELECT * FROM PaymentApply",
            "Customer", nullptr, kOtherSorts },
        { "PaymentVen", "PaymentVen", "PaymentVenList", "Payments to Vendors", 1034,
            "SELECT * FROM PaymentAppVen", "Customer", nullptr, kOtherSorts },
        { "SaleReceipt", "SaleReceipt", "InvoiceList", "Invoices", 1018,
            "SELECT Invoice.InvKey, Invoice.InvNomer, Invoice.Date, Invoice.Customer, "
            "Customer.FullName, Invoice.Total, Invoice.KeyCode FROM Invoice LEFT JOIN Customer ON "
            "Invoice.Customer = Customer.CustomerKey",
            "Invoice.Customer", "Invoice.Status", kOtherSorts },
    };

#undef TIZ_INVOICE_STATUS

    // Built once: the rows hand out pointers to them.
    struct Table
    {
        DocumentPickerMode modes[std::size(kRows)];
        Table()
        {
            for (size_t i = 0; i < std::size(kRows); ++i) {
                const PickerModeRow &r = kRows[i];
                DocumentPickerMode &m = modes[i];
                // The sort array is left empty by the braces and filled element by element below,
                // because a C array cannot be assigned from a pointer.
                m = { r.regim, r.dockedRegim, r.listName, r.caption, r.helpContext, r.select,
                    r.partyColumn, r.statusColumn, {} };
                for (int e = 0; e < 10; ++e)
                    m.sortColumns[e] = r.sorts[e];
            }
        }
    };

    const Table &table()
    {
        // Built on first use. Function-local static initialisation is thread-safe in C++11, and
        // the pointers handed out stay valid for the program's life.
        static const Table instance;
        return instance;
    }

} // namespace

DocumentMode DocumentPickerMode::listMode() const
{
    // Starts from a copy of the docked row, so every field the picker does not override follows
    // the docked list.
    DocumentMode mode = *findDocumentMode(QString::fromLatin1(dockedRegim));
    mode.select = select;
    mode.listName = listName;
    mode.caption = caption;
    mode.helpContext = helpContext;
    return mode;
}

QString DocumentPickerMode::partyWord() const
{
    return QString::fromLatin1(findDocumentMode(QString::fromLatin1(dockedRegim))->partyWord);
}

// A linear, case-sensitive search by regim. An unknown or empty regim yields nullptr.
const DocumentPickerMode *findDocumentPickerMode(const QString &regim)
{
    for (const DocumentPickerMode &mode : table().modes) {
        if (regim == QLatin1String(mode.regim))
            return &mode;
    }
    return nullptr;
}

} // namespace tiz::lists
