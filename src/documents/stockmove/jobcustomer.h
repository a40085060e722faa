#pragma once

#include "documents/frame/party/partyheader.h"

namespace tiz::documents {

class DocumentEditor;

// The customer or job a work order or transfer is done for: its full name
// in the customer box, chosen through the customer picker. Choosing one
// changes nothing else of the order, and a typed name is not looked up.
class JobCustomer : public PartyHeader
{
public:
    explicit JobCustomer(DocumentEditor &editor) : m_editor(editor) {}

    void showParty() override;
    void pickParty() override;
    void partyNumberLeft() override {}
    bool takeParty(std::int32_t key) override;

private:
    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
