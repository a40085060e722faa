#pragma once

#include "db/views/viewsql.h"

#include <QString>

namespace tiz {

// An item's stock at a location, by the stock figures' one rule: a
// non-stock item receives nothing and a non-depleting one is never used up,
// while the transfers' arrivals (Transfer above 0) and departures (a
// negative InvKey that is no work order's line) count at both ends whatever
// the flags, cancelling out over every location. Every figure of stock per
// location (the item window's grid, the picker's items on a location, the
// location report) is built here, so they agree with each other and with
// the stock view.
//
// The quantities are summed exactly, as whole counts of
// ViewSql::quantityUnitsSum, and on hand is computed from those counts, so
// that a figure lying on a half of the last place shown rounds as the
// stored decimals do.
class LocationStockSql
{
public:
    explicit LocationStockSql(db::Engine engine) : m_sql(engine) {}

    // The counted receipt lines summed per `group` (a fixed column of
    // ReceiverDetail: ProductKey, Warehouse): "<group>, UnitsReceived,
    // UnitsMovedIn", limited further by `condition` (fixed SQL over
    // ReceiverDetail with '?' marks of its own; empty: none).
    QString receivedSums(const QString &group, const QString &condition) const;
    // The counted sold, consumed and departing lines, the same way:
    // "<group>, UnitsShipped, UnitsMovedOut".
    QString shippedSums(const QString &group, const QString &condition) const;
    // On hand, as a number, from the sums joined under the aliases
    // `received` and `shipped` (a missing row counting 0) and the flags of
    // `item` (a Product row's name or alias).
    QString onHand(const QString &item, const QString &received, const QString &shipped) const;
    // A summed column as the quantity it stands for ("LocReceiv.UnitsReceived").
    QString quantity(const QString &units) const;

    // One item's stock at every location: "PKey, FullName, On_Hand" of
    // each Warehouse row, unordered, FullName the name the location is shown
    // by; three '?' marks, each the item's key. Without such an item every
    // location has 0.
    QString itemPerLocation() const;

private:
    ViewSql m_sql;
};

}  // namespace tiz
