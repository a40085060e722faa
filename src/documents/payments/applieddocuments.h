#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <set>

namespace tiz::db {
class Connection;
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

    // Stores every named document's balance due from the applications as
    // they now are, one statement per kind of document (inside the caller's
    // transaction). False, with the connection's errors, when one fails.
    bool storeBalances(db::Connection &connection) const;

private:
    std::map<QString, std::set<std::int64_t>> m_keys; // by the Payment word in lower case
};

}  // namespace tiz::documents
