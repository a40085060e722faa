#pragma once

#include "core/values/decimals/money.h"
#include "platform/db/value.h"

#include <QString>

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

// The differences of a count and its value over the grid's rows. A count
// (NewQuantity) sets each row's Difference to counted minus On_Hand, or to
// the empty text when what was typed is no number; a stored adjustment's
// rows carry their Difference as typed. The value is the sum of the rows'
// values (difference times cost, YourCost, each rounded to the amount
// decimals as every document's line amount) over the rows whose difference
// is a number.
class AdjustmentDifferences
{
public:
    // `counting`: the rows have NewQuantity and On_Hand. Over the rows read
    // so far; returns their value.
    static double recalc(db::Recordset &rows, bool counting);

    // The difference a Difference cell stands for; 0 when it is no number.
    static double differenceOf(const tiz::Value &difference);

    // One row's value: its line amount.
    static core::Money valueOf(double difference, double cost);
};

}  // namespace tiz::documents
