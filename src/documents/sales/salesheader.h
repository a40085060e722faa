#pragma once

#include "documents/frame/party/partyheader.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Statement;
}

namespace tiz::documents {

class DocumentEditor;

// The customer part of the sales header: the picker, the typed customer
// number and what choosing a customer copies into the document.
class SalesHeader : public PartyHeader
{
public:
    explicit SalesHeader(DocumentEditor &editor) : m_editor(editor) {}

    void showParty() override { showCustomer(); }
    void pickParty() override { cmdCustomer_Click(); }
    void partyNumberLeft() override { txtCustomNomer_LostFocus(); }
    bool takeParty(std::int32_t key) override { return takeCustomer(key); }
    bool takePresetParty(std::int32_t key) override;
    std::optional<db::BatchStep> storedRead() const override;
    std::optional<core::NamedParty> namedParty() const override;

    // Shows the document's customer number and name (load step).
    void showCustomer();
    // The customer key showCustomer() reads (none: it reads nothing) and its query.
    std::optional<std::int64_t> customerKey() const;
    static db::BatchStep customerRead(std::int64_t key);
    void cmdCustomer_Click();
    void txtCustomNomer_LostFocus();
    // What the picker's choice does: addresses, discount, salesperson,
    // terms text, notes. False when a lookup failed (reported).
    bool takeCustomer(std::int32_t key);

private:
    // The tax the customer gives an invoice (the row read holds ListID,
    // SalesTaxCode, ItemSalesTax); false when a read failed.
    // sameCustomer: the customer chosen is the one the document had.
    bool takeCustomerTax(const db::Statement &customer, bool sameCustomer);

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
