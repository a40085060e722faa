#pragma once

#include "documents/frame/party/partyheader.h"
#include "platform/db/batchstep.h"

#include <cstdint>

namespace tiz::documents {

class DocumentEditor;

// The customer or job a work order or transfer is done for: its full name
// in the customer box, chosen through the customer picker. Choosing one
// changes nothing else of the order, and a typed name is not looked up.
// The save holds him as an invoice's save holds its customer: another
// clerk's delete of him waits for it, or the save finds him gone and is
// refused.
class JobCustomer : public PartyHeader
{
public:
    explicit JobCustomer(DocumentEditor &editor) : m_editor(editor) {}

    void showParty() override;
    void pickParty() override;
    void partyNumberLeft() override {}
    bool takeParty(std::int32_t key) override;
    std::optional<core::NamedParty> namedParty() const override;

    // The customer's name as showParty() reads it, to be read ahead.
    static db::BatchStep nameRead(std::int64_t customer);

private:
    // The header's customer key; 0 when it names none.
    std::int64_t customerKey() const;

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
