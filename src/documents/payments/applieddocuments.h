#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

// The documents a payment's application rows name, by the kind of document
// their Payment column gives ('Invoice', 'Order', 'Receive', 'POrder').
// A document stores its balance due (Total less its counted applications),
// so whatever changes its applications stores that balance again.
class AppliedDocuments
{
public:
    // The documents the rows name as their values stand now.
    static AppliedDocuments of(const db::Recordset &applications);
    void add(const AppliedDocuments &other);
    bool isEmpty() const { return m_keys.empty(); }

    // The statements that store every named document's balance due from
    // the applications as they then are, one per kind of document: the
    // caller sends them inside its transaction, with its other last writes,
    // so they cost no round trip of their own.
    std::vector<db::BatchStep> balanceUpdates(db::Engine engine) const;

private:
    std::map<QString, std::set<std::int64_t>> m_keys; // by the Payment word in lower case
};

}  // namespace tiz::documents
