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
};

}  // namespace tiz::core
