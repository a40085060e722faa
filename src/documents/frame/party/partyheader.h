#pragma once

#include "core/balances/namedrows.h"
#include "platform/db/batchstep.h"

#include <cstdint>
#include <optional>

namespace tiz::documents {

// The party part of a document header (customer, vendor): what the load
// shows of it, its picker and its typed number.
class PartyHeader
{
public:
    virtual ~PartyHeader() = default;

    // Shows the document's party number and name (load step).
    virtual void showParty() = 0;
    // The party button and the menu entry: the picker, then the choice.
    virtual void pickParty() = 0;
    // The typed party number, when its box is left.
    virtual void partyNumberLeft() = 0;
    // What choosing a party copies into the document; false when a lookup
    // failed (reported).
    virtual bool takeParty(std::int32_t key) = 0;
    // A new document's party preset by its opener: the key alone is set, as
    // the opener asks; what the party's choice must still bring (a
    // customer's sales tax) is taken here. False when a read failed (reported).
    virtual bool takePresetParty(std::int32_t) { return true; }
    // The read showParty() runs for the document's party, sent ahead with
    // the stored document's reads; nullopt: none.
    virtual std::optional<db::BatchStep> storedRead() const { return std::nullopt; }
    // The customer or vendor the header names, whose row a save locks and
    // must find still there; nullopt: the kind names none here.
    virtual std::optional<core::NamedParty> namedParty() const { return std::nullopt; }
};

}  // namespace tiz::documents
