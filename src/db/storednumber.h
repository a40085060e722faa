#pragma once

#include "platform/db/rows/storedplaces.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::schema {

// The places a number keeps when it is written into a column, by the
// schema's description (installed as the rule every writer of rows binds
// through: db::StoredPlaces). Money keeps
// four (the binding rounds every number to four); a quantity or a rate
// keeps five, as QuickBooks keeps them, so that 1000 x 0.14567 stays 145.67
// wherever it is computed again.
class StoredNumber
{
public:
    static constexpr int kMoneyPlaces = db::StoredPlaces::kMoneyPlaces;
    static constexpr int kRatePlaces = 5;

    // The places of the column of the base table; money's for a column the
    // schema does not describe.
    static int placesOf(const QString &table, const QString &column);
    // The value to bind for the column: a number of a five-place column
    // goes as the decimal text of its value at five places, which both
    // engines store as the number it spells (the column is numeric); any
    // other value as it is.
    static tiz::Value bound(int places, const tiz::Value &value) { return db::StoredPlaces::bound(places, value); }
    // The number as the column keeps it: at its places, half away from zero
    // on its decimal value (what is computed from it is computed from that).
    static double kept(const QString &table, const QString &column, double number);
    static tiz::Value bound(const QString &table, const QString &column, const tiz::Value &value)
    {
        return bound(placesOf(table, column), value);
    }
};

} // namespace tiz::schema
