#pragma once

#include "layouts/kit/layoutrow.h"

#include <optional>
#include <vector>

namespace tiz::layouts {

// Everything the fixed layout of one payment prints: its row, its party
// and the company (none when there is no such row), and the documents it
// was applied to in the order they were stored.
struct FixedPayment
{
    bool vendor = false;  // a payment to a vendor ("PaymentVen")
    LayoutRow header;
    std::optional<LayoutRow> party;
    std::optional<LayoutRow> company;
    std::vector<LayoutRow> applications;
};

}  // namespace tiz::layouts
