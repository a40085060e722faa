#pragma once

#include "documents/payments/paymentkind.h"
#include "platform/db/statement.h"
#include "platform/db/value.h"

#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// One document as an application row takes it: number, date, party and
// the balance still open.
struct AppliedDocument
{
    std::int64_t key = 0;
    tiz::Value number;
    tiz::Value date;
    std::int64_t party = 0;
    tiz::Value companyName;
    double balance = 0;
};

// Reads one document's open balance by the same rule as the payment views
// (the document's total less the counted applications, rounded to the money
// scale), for that document alone: a pick costs an indexed sum over its own
// applications, never a pass over every application.
class PaymentDocumentBalance
{
public:
    PaymentDocumentBalance(db::Connection &connection, const PaymentDocumentRead &read, const QString &detailTable);

    // The statement, with one '?' for the document's key.
    QString sql() const;
    // False when the read failed (the connection's errors() tell why);
    // `found` is empty when no such document is counted. The statement is
    // prepared on the first read and kept for the next ones.
    bool read(std::int64_t key, std::optional<AppliedDocument> &found);

private:
    db::Statement m_statement;
    db::Connection &m_connection;
    PaymentDocumentRead m_read;
    QString m_detailTable;
};

}  // namespace tiz::documents
