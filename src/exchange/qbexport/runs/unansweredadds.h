#pragma once

#include "exchange/qbexport/answers/invoiceexchange.h"
#include "exchange/qbexport/runs/invoicerequest.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace qb {

class ExportRow;

// Invoices whose add request went to QuickBooks without its answer coming
// back (the link was lost meanwhile): QuickBooks may hold them or not, and
// adding one again could make a second. The mark is kept in the invoice's
// copy column, which holds no copy before an add is answered, so the next
// run sees it: it asks QuickBooks for the invoice by its number first and,
// when QuickBooks holds it, takes its TxnID and what QuickBooks holds of it
// as the invoice's copy, so that a change made here since still goes.
class UnansweredAdds
{
public:
    explicit UnansweredAdds(tiz::db::Connection &connection);

    // The invoice's add was sent and its answer never came.
    static bool isMarked(const ExportRow &row);
    // Marks the invoice so; throws ExportFailure when it cannot be stored.
    void mark(std::int32_t invKey);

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
    // Asks QuickBooks for the marked invoice by its number and customer.
    // A row that cannot be written throws ExportFailure.
    Answer ask(const InvoiceToSend &invoice);

private:
    // The InvoiceRet of QuickBooks' answer for the invoice's customer, alone
    // in its answer; "" when there is none; nullopt (and *why) when the
    // answer says QuickBooks could not look, or holds two of the customer's.
    std::optional<QString> heldAnswer(const ExportRow &row, const QString &response, QString *why);

    tiz::db::Connection &m_connection;
    TaxCodeNames m_taxCodes;
    InvoiceTextWriter m_writer;
};

} // namespace qb
