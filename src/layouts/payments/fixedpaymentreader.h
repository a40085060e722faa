#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/payments/fixedpayment.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::layouts {

// Reads a customer payment or a payment to a vendor for its fixed layout.
// A failed query is reported as such, never as a missing row.
class FixedPaymentReader : public LayoutRowReader
{
public:
    explicit FixedPaymentReader(db::Connection &connection);

    // The payment row of the kind ("Payment" or "PaymentVen") with its
    // party, the company and its applications, read as one (see
    // readAsOne()). Row with `complete` false: a query after the row failed
    // (error()).
    Found read(const QString &kind, std::int32_t key, FixedPayment &payment, bool &complete);

private:
    // The reads after the payment row, as readRest() runs them.
    std::optional<db::BatchStep> partyRead(const FixedPayment &payment) const;
    std::optional<db::BatchStep> applicationsRead(const FixedPayment &payment) const;
    std::vector<db::BatchStep> restReads(const FixedPayment &payment) const;
    // Party, company and applications; false when a query failed.
    bool readRest(FixedPayment &payment);
};

}  // namespace tiz::layouts
