#pragma once

#include "documents/frame/party/partyheader.h"
#include "platform/db/batchstep.h"

#include <optional>

namespace tiz::documents {

class DocumentEditor;

// The vendor of a purchasing document: the vendor picker, the bill-to
// address, default discount, salesperson, terms and notes the choice
// copies, and the vendor number and name boxes.
class VendorHeader : public PartyHeader
{
public:
    explicit VendorHeader(DocumentEditor &editor) : m_editor(editor) {}

    void showParty() override;
    void pickParty() override;
    void partyNumberLeft() override;
    bool takeParty(std::int32_t key) override;
    std::optional<db::BatchStep> storedRead() const override;
    std::optional<core::NamedParty> namedParty() const override;

    // The read showParty() runs for the header's `vendor` (none without
    // one), to be read ahead.
    static std::optional<db::BatchStep> vendorRead(const tiz::Value &vendor);

private:
    bool copyAddress(std::int32_t key);
    bool copyVendorRow(std::int32_t key);

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
