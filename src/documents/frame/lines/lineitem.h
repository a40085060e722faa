#pragma once

#include "platform/db/value.h"

#include <QString>
#include <cstdint>

namespace tiz::documents {

// What a line takes from an item of the item list.
struct LineItem
{
    std::int32_t key = -1;
    QString fullName;
    QString description;
    int prodType = 0;
    bool taxable = false;
    double price = 0;
    bool holdSales = false;
    bool nonStock = false;
    bool nonDepleting = false;
    tiz::Value printItemsGroup;
    double setQuantity = 0; // a component's quantity in its group

    static constexpr int GroupType = 7;
    bool isGroup() const { return prodType == GroupType; }
    QString taxFlag() const { return taxable ? QStringLiteral("Y") : QStringLiteral("N"); }
};

} // namespace tiz::documents
