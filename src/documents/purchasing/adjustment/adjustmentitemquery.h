#pragma once

#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::core {
class ItemKeySet;
}

namespace tiz::documents {

// The rows the adjustment's grid shows, as SQL with its bound values.
struct AdjustmentItemQuery
{
    QString sql;
    QList<tiz::Value> values;
    // With a first page asked for: the query of its rows alone, in the same
    // order and with the same values, the figures taken for them alone.
    QString firstPageSql;

    // A count: every inventory part (ProdType 2) by FullName (then key) with ProductKey,
    // FullName, InvDescription, On_Hand, NewQuantity and Difference (both the
    // item's Adjust text), YourCost, ItemCost (the item's cost as read, kept
    // apart from a cost the clerk types over YourCost) and ProdType. On_Hand
    // is the stock views' figure over all locations (`location` 0), else the
    // stock list's figure at that location; a department (the items'
    // KeyCode, blank for all) limits the items and their sums.
    static AdjustmentItemQuery forCount(db::Engine engine, std::int32_t location, const QString &department,
                                        int firstPage = 0);

    // The count's columns for the items of `items` alone, their On_Hand by
    // the same rule as forCount's at `location`: the stock and cost a save
    // compares with what the window read.
    static AdjustmentItemQuery stockOf(db::Engine engine, std::int32_t location, const core::ItemKeySet &items);

    // A stored adjustment: every inventory part (of the department when it is
    // not blank) by FullName with ProductKey, FullName, InvDescription,
    // Difference (its row's ToDayReceiv, empty without one), YourCost (the
    // row's ReceivPrice, else the item's cost) and ProdType. No first page:
    // the rows, read a screen at a time, are those of one query, of one
    // moment.
    static AdjustmentItemQuery forStored(db::Engine engine, const QString &number, const QString &department);
};

}  // namespace tiz::documents
