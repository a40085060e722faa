#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// The payments made on a sales order, moved to the invoice made from it
// when the user agrees: each takes the invoice's key, number and date, and
// the invoice's balance before it.
class PrepaymentMove
{
public:
    // Reads the order's payments and asks; nothing is asked when it has
    // none. False when the read failed (see the connection's errors).
    bool ask(db::Connection &connection, std::int64_t orderKey, const QString &orderNumbers,
             const QString &invoiceNumber);
    bool accepted() const { return m_accepted; }
    // The agreed move; `balance` is the invoice's balance due.
    bool write(db::Connection &connection, std::int64_t invoiceKey, const QString &invoiceNumber,
               const tiz::Value &date, double balance) const;

    // The order named last in a list of order numbers ("0000005,0000009").
    static QString lastOrderNumber(const QString &orderNumbers);

private:
    struct Payment
    {
        std::int64_t key;
        double paid;
    };
    std::vector<Payment> m_payments;
    bool m_accepted = false;
};

}  // namespace tiz::documents
