#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <vector>

namespace tiz::core {

class ItemKeySet;

// The items' Product rows, held to the end of the transaction by every
// writer of an item's cost or stock (a receipt's or work order's save, an
// adjustment's, a delete from the document list). They are taken in key
// order in one statement, so that two writers never hold one row each of
// what the other waits for; what a writer reads after them sees every
// writer committed before, and a writer coming later waits until this one
// commits. On the file the write transaction holds the whole database
// already: nothing is sent there.
class ItemRowsLock
{
public:
    // The rows of `keys` and of the items `alsoItems` gives: fixed SQL
    // giving ProductKey values, with '?' marks of its own bound to
    // `alsoValues` (never outside text). None on the file, or when there
    // are no items.
    static std::vector<db::BatchStep> of(db::Engine engine, const ItemKeySet &keys, const QString &alsoItems = {},
                                         const QList<tiz::Value> &alsoValues = {});
    // The hold of a sale (an invoice, a sales receipt, a register sale),
    // which counts its lines in the stock but reads neither stock nor cost
    // under its hold: the rows are shared with other sales, which go side by
    // side, and held against every writer above, which reads the stock or
    // cost under its hold (a count, a receipt's cost, a delete) and so
    // waits for the sales in flight, as they wait for it. A sale writes no
    // item row, so no two of them ever wait on each other for one.
    static std::vector<db::BatchStep> ofSale(db::Engine engine, const ItemKeySet &keys);
};

}  // namespace tiz::core
