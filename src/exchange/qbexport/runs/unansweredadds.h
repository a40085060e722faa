#pragma once

#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "exchange/qbexport/runs/invoicerequest.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace qb {

class ExportRow;

// Invoices whose add request went to QuickBooks without its answer coming
// back (the link was lost meanwhile, or the clerk stopped the wait):
// QuickBooks may hold them or not, and adding one again could make a second.
// The mark (UnansweredAddMark: what the add carried) is kept in the
// invoice's copy column, which holds no copy before an add is answered, so
// the next run sees it: it asks QuickBooks for the invoice by the number and
// customer the add carried and, when QuickBooks holds it, takes its TxnID
// and every line QuickBooks holds as the invoice's copy, so that what
// changed here since (lines deleted, the customer or number, a field
// emptied) is sent as the difference.
class UnansweredAdds
{
public:
    explicit UnansweredAdds(tiz::db::Connection &connection);

    // The invoice's add was sent and its answer never came.
    static bool isMarked(const ExportRow &row);
    // Marks the invoice so, with what its add carried; throws ExportFailure
    // when it cannot be stored.
    void mark(const InvoiceToSend &invoice);

    enum class Asked {
        Taken, // QuickBooks holds it: its TxnID and QuickBooks' copy are stored here
        Absent, // QuickBooks does not hold it: it is to be added
        Unknown, // QuickBooks could not be asked (said in the run's report)
    };
    struct Answer
    {
        Asked asked = Asked::Unknown;
        // Taken: QuickBooks' invoice, to send it what changed here since the add.
        std::optional<InvoiceExchange::Held> held;
        // Unknown: why ("QuickBooks holds more than one invoice of that number").
        QString why;
    };
    // What the invoice's add carried: its mark, or (a mark that does not
    // say) the invoice as it stands here.
    static UnansweredAddMark sentAdd(TaxCodeNames &taxCodes, InvoiceTextWriter &writer, const InvoiceToSend &invoice);

    // Asks QuickBooks for the marked invoice by its number and customer.
    // A row that cannot be written throws ExportFailure.
    Answer ask(const InvoiceToSend &invoice);

private:
    // The InvoiceRet of QuickBooks' answer for the invoice's customer, alone
    // in its answer; "" when there is none; nullopt (and *why) when the
    // answer says QuickBooks could not look, or holds two of the customer's.
    std::optional<QString> heldAnswer(const QString &customer, const QString &response, QString *why);
    UnansweredAddMark sentAdd(const InvoiceToSend &invoice) { return sentAdd(m_taxCodes, m_writer, invoice); }

    tiz::db::Connection &m_connection;
    TaxCodeNames m_taxCodes;
    InvoiceTextWriter m_writer;
};

} // namespace qb
