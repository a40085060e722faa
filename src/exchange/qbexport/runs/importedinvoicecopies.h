#pragma once

#include "exchange/records/cinvoice.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/qbexport/copies/invoiceread.h"
#include "exchange/qbexport/requests/invoicetextwriter.h"
#include "exchange/qbexport/runs/invoicerequest.h"
#include "exchange/qbexport/runs/markedinvoices.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace qb {

// QuickBooks' invoice as an import read it, in the form the export's query
// reads it: its header, and its lines in document order.
struct HeldInvoice
{
    std::shared_ptr<cInvoice> invoice;
    QList<std::shared_ptr<InvoiceItem>> lines;
};

// What an import of invoices does with what the program last exchanged with
// QuickBooks (each invoice's copy). An invoice changed here since, one an
// export would send a modification, is left as it stands for that export;
// QuickBooks' edit sequence of the last exchange goes with it, so QuickBooks
// refuses it where it changed the invoice too. Made once per import run, so
// that its statements and the tax-code names it looks up serve every
// invoice of the run. A row that cannot be read or written throws
// ExportFailure.
class ImportedInvoiceCopies
{
public:
    explicit ImportedInvoiceCopies(tiz::db::Connection &connection);
    ~ImportedInvoiceCopies();
    ImportedInvoiceCopies(const ImportedInvoiceCopies &) = delete;
    ImportedInvoiceCopies &operator=(const ImportedInvoiceCopies &) = delete;

    // After the import wrote the invoice from QuickBooks, what it holds here
    // is what QuickBooks holds: that is kept as its copy, with QuickBooks'
    // edit sequence.
    void keep(std::int32_t invKey, const QString &editSequence);
    // What became of the invoice here since its last exchange.
    enum class SinceExchange {
        Unchanged,
        Changed, // the export would send QuickBooks' invoice `held` a modification
        Refused, // QuickBooks refused the change made here: its invoice comes here
        Unsendable, // it bills what QuickBooks cannot bill as it stands: kept, for the user to mend
    };
    // Whether the invoice changed here since its last exchange: the export
    // would send QuickBooks' invoice `held` a modification. One without a
    // copy has not; one whose change QuickBooks refused is told apart
    // (QuickBooks decided: its invoice comes here, and the import says so).
    // One holding a fixed discount at another quantity than 1 (stored by an
    // earlier version) bills here what QuickBooks would bill otherwise,
    // copy or none: QuickBooks' invoice never takes its place.
    SinceExchange changedHere(std::int32_t invKey, const HeldInvoice &held);
    // The invoice here whose add went unanswered that QuickBooks' invoice
    // of that number and customer is: the import writes it there, never
    // as a second invoice.
    std::optional<MarkedInvoices::Marked> takeMarked(const QString &number, const QString &customer)
    {
        return m_marked.take(number, customer);
    }
    // The same, left to be taken.
    std::optional<MarkedInvoices::Marked> findMarked(const QString &number, const QString &customer)
    {
        return m_marked.find(number, customer);
    }
    // The marked invoice is `held`, which its add made: it takes its TxnID,
    // its lines' ids and QuickBooks' invoice as its copy, as the export does
    // when it finds it, so that what changed here since the add is told apart.
    void takeHeld(std::int32_t invKey, const HeldInvoice &held);

private:
    tiz::db::Connection &m_connection;
    InvoiceRead m_invoices;
    TaxCodeNames m_taxCodes;
    InvoiceTextWriter m_writer;
    MarkedInvoices m_marked;
};

} // namespace qb
