#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::documents {

// What a line takes from an item of the item list.
struct LineItem
{
    std::int32_t key = -1;
    QString fullName;
    QString description;
    int prodType = 0;
    int lineType = 0; // the kind its lines take: the item's, or a fixed discount's
    bool taxable = false;
    double price = 0;
    tiz::Value cost; // the policy's cost column, when it has one
    bool holdSales = false;
    bool nonStock = false;
    bool nonDepleting = false;
    tiz::Value printItemsGroup;
    double setQuantity = 0; // a component's quantity in its group
    // The on-hand quantity, when it was read along with the item (none
    // when the stock figures have no row for it).
    bool stockRead = false;
    std::optional<double> onHand;

    static constexpr int GroupType = 7;
    bool isGroup() const { return prodType == GroupType; }
    QString taxFlag() const { return taxable ? QStringLiteral("Y") : QStringLiteral("N"); }
};

} // namespace tiz::documents
