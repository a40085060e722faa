#pragma once

#include "layouts/kit/layoutrow.h"

#include <QDate>
#include <optional>
#include <vector>

namespace tiz::layouts {

// Everything the fixed layout of one statement prints: the party, the
// company (none when there is no such row), the period, both balances and
// the party's documents of the period (customers: invoices; vendors:
// receipts) with what has been paid on each, in date and number order.
struct FixedStatement
{
    bool vendor = false;  // a vendor's statement ("Vendor")
    QDate from;
    QDate to;
    LayoutRow party;
    std::optional<LayoutRow> company;
    double opening = 0;  // owed before the first day
    double current = 0;  // owed at the end of the last day, over all history
    // Date, InvNomer, Total, Notes, Paid
    std::vector<LayoutRow> documents;
};

}  // namespace tiz::layouts
