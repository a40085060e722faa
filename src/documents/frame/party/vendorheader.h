#pragma once

#include "documents/frame/party/partyheader.h"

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

private:
    bool copyAddress(std::int32_t key);
    bool copyVendorRow(std::int32_t key);

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
