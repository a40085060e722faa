#pragma once

#include "core/balances/applieddocuments.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// Where a document's linked order keeps the payments made on it, and the
// words of the question that offers them to the document.
struct PrepaymentSource
{
    const char *orderKeyColumn;    // header column naming the order
    const char *orderNumberColumn; // header column with the order's number(s)
    const char *table;             // the applications' table
    const char *fromKind;          // their Payment while on the order
    const char *toKind;            // their Payment once on the document
    const char *orderNoun;         // "to <noun> number"
    const char *documentNoun;      // "transfer it on <noun> number"
};

// A sales order's payments, offered to the invoice made from it.
const PrepaymentSource &salesOrderPrepayments();

// The payments made on an order, moved to the document made from it
// when the user agrees: each takes the document's key, number and date, and
// the document's balance before it.
class PrepaymentMove
{
public:
    PrepaymentMove() = default;
    explicit PrepaymentMove(const PrepaymentSource &source) : m_source(&source) {}

    // Reads the order's payments and asks; nothing is asked when it has
    // none. False when the read failed (see the connection's errors).
    // `given`: the answer the user gave already; then nothing is asked.
    bool ask(db::Connection &connection, std::int64_t orderKey, const QString &orderNumbers,
             const QString &invoiceNumber, std::optional<bool> given = std::nullopt);
    // Whether the last ask() found payments to ask about.
    bool asked() const { return !m_payments.empty(); }
    // The read of the order's payments ask() runs, to be read ahead.
    db::BatchStep paymentsRead(std::int64_t orderKey) const;
    bool accepted() const { return m_accepted; }
    // The agreed move of the payments still on the order, one statement
    // each, for the save's batch: sent after the order's row is locked (by
    // the save's lock of what it names), so only what is still on the order
    // moves. `balance` is the invoice's balance due before it.
    std::vector<db::BatchStep> moves(std::int64_t invoiceKey, const QString &invoiceNumber, const tiz::Value &date,
                                     double balance) const;
    // Reads what the moves (`sent`, as the batch left them) moved. A payment
    // another clerk had taken first leaves the balances noted on those after
    // it too low by its amount: they are set again. False when that failed.
    bool takeMoves(db::Connection &connection, const std::vector<db::BatchStep> &sent, double balance);
    // The move was agreed but another clerk's document had taken every
    // payment first: the user is told so once the document is stored.
    bool nothingLeftToMove() const;
    QString nothingLeftMessage(const QString &orderNumbers, const QString &invoiceNumber) const;
    // The documents whose applications the agreed move changes: the
    // invoice's and the order's balances are stored again after it.
    core::AppliedDocuments moved(std::int64_t invoiceKey) const;

    // The order named last in a list of order numbers ("0000005,0000009").
    static QString lastOrderNumber(const QString &orderNumbers);

private:
    struct Payment
    {
        std::int64_t key;
        double paid;
    };
    const PrepaymentSource *m_source = &salesOrderPrepayments();
    std::vector<Payment> m_payments;
    std::int64_t m_orderKey = 0;
    bool m_accepted = false;
    int m_moved = 0;  // by the last takeMoves()
};

}  // namespace tiz::documents
