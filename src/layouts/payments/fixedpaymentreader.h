#pragma once

#include "layouts/kit/layoutrowreader.h"
#include "layouts/payments/fixedpayment.h"

#include <QList>
#include <QString>
#include <cstdint>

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

    // The payment row of the kind ("Payment" or "PaymentVen").
    Found readHeader(const QString &kind, std::int32_t key, FixedPayment &payment);
    // Party, company and applications; false when a query failed.
    bool readRest(FixedPayment &payment);
};

}  // namespace tiz::layouts
