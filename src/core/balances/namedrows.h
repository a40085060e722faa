#pragma once

#include "core/balances/applieddocuments.h"
#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The customer or vendor a document or a payment names.
struct NamedParty
{
    QString table;      // Customer / Vendor
    QString keyColumn;  // CustomerKey / VendorKey
    std::int64_t key = 0;
};

// What a save names and must find still there when it stores: the documents
// it applies to or is made from, and its party. One statement takes them
// all, so that the save's round trips do not grow with the kinds it names:
// the documents locked as AppliedDocuments::lockRows() locks them (another
// clerk's delete or save of one waits, or this save waits for it), the party
// last and shared (another clerk's delete of him waits; other clerks' saves
// naming him do not).
class NamedRows
{
public:
    NamedRows() = default;
    NamedRows(AppliedDocuments documents, std::optional<NamedParty> party);

    bool isEmpty() const;
    // The one statement; its rows name each row still there. Empty text
    // when nothing is named. A batch may send it ahead: lock() then takes
    // its rows without another round trip.
    db::BatchStep lockStep(db::Engine engine) const;

    struct Missing
    {
        AppliedDocuments documents;
        bool party = false;
        bool isEmpty() const { return documents.isEmpty() && !party; }
    };
    // Runs lockStep() and tells which of the named rows another clerk
    // deleted. nullopt when the statement failed (the connection's errors
    // tell why).
    std::optional<Missing> lock(db::Connection &connection) const;

private:
    AppliedDocuments m_documents;
    std::optional<NamedParty> m_party;
};

}  // namespace tiz::core
