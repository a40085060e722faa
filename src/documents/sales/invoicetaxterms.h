#pragma once

#include "platform/db/batchstep.h"

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz {
class Value;
}
namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class DocumentEditor;

// How QuickBooks taxes an invoice beside its lines' flags: by the customer's
// own sales-tax code (a code that is not taxable means no tax on any line)
// and by its tax item (a tax group is taxed per component, each component's
// tax rounded). The terms of the invoice's TaxCodeCust and TaxCode are read
// when either changes and kept otherwise, so that a line's change costs no
// read.
class InvoiceTaxTerms : public QObject
{
    Q_OBJECT
public:
    struct Terms
    {
        bool exempt = false;          // the customer's code is not taxable
        bool quickBooksCode = false;  // the customer's code is one QuickBooks holds
        bool quickBooksItem = false;  // the tax item is one QuickBooks holds
        bool group = false;           // the tax item is a tax group
        double rate = 0;              // the tax item's rate (a group's: its components' sum)
        std::vector<double> components;  // a group's component rates

        // Whether QuickBooks holds or will hold an invoice of these terms
        // (qb::heldOrWillBeHeld): the editor, the register and the export
        // decide it by that one rule.
        bool heldOrWillBeHeld(bool carriesTxnId) const;
    };

    // The code and tax item a new invoice of a customer takes, with their
    // terms: the code QuickBooks taxes his invoices by
    // (qb::customerCodeQuickBooksApplies: a customer QuickBooks holds gives
    // his own, else the company's default; one it does not hold yet the
    // code it will hold him by); his tax item, of one QuickBooks does not
    // hold yet only when QuickBooks holds it (0 otherwise: the invoice keeps
    // its rate). Keys 0 for none.
    struct CustomerTax
    {
        std::int64_t code = 0;
        std::int64_t taxItem = 0;
        Terms terms;
    };

    // Rates are kept to a few decimals; two that differ by less are one.
    static bool sameRate(double a, double b);

    explicit InvoiceTaxTerms(DocumentEditor &editor);
    // The editor's terms, made when it took a sales kind; nullptr before.
    static InvoiceTaxTerms *of(const DocumentEditor &editor);

    // The terms of the editor's current code and tax item; an invoice
    // without a code is judged by the one QuickBooks applies
    // (qb::invoiceCodeQuickBooksApplies). A failed read throws
    // std::runtime_error with the reason.
    Terms current();
    // The terms of the tax item the save takes for a rate typed here
    // (takeQuickBooksTaxRate: QuickBooks' first item of that rate), with
    // the invoice's code; nullopt when QuickBooks holds none of it. Read
    // once for each rate typed. A failed read throws std::runtime_error
    // with the reason.
    std::optional<Terms> ofTypedRate(double rate);
    // A customer chosen for an invoice gives it his sales-tax code and his
    // tax item with that item's rate (customerTax), as QuickBooks' own
    // invoice window does, also on an invoice QuickBooks holds; no code or
    // tax item of an earlier customer stays. False when a read failed (the
    // reason shown).
    bool takeCustomer(const QString &listId, const tiz::Value &code, const tiz::Value &taxItem);
    // The same for a customer set by its key alone (preset by the opener,
    // taken from a pasted invoice): its row is read first.
    bool takeCustomerOf(std::int64_t customer);
    // The customer's tax as above; nullopt when a read failed (the
    // connection's errors tell why).
    static std::optional<CustomerTax> customerTax(db::Connection &connection, const QString &listId,
                                                  const tiz::Value &code, const tiz::Value &taxItem);
    // The same for a customer by his key; a key without a row gives no tax.
    static std::optional<CustomerTax> customerTaxOf(db::Connection &connection, std::int64_t customer);
    // The terms of a code and a tax item (keys; 0: none).
    static std::optional<Terms> read(db::Connection &connection, std::int64_t code, std::int64_t taxItem);
    // The read current() will make for an invoice stored without a code,
    // sent ahead with what the load reads once the header is in.
    static std::vector<db::BatchStep> dependentReads(const DocumentEditor &editor);

private:
    // The query of the terms of a code (0: the customer's, as QuickBooks
    // applies it) and a tax item; none where there is neither.
    static std::optional<db::BatchStep> termsRead(std::int64_t code, std::int64_t customer, std::int64_t taxItem);
    static std::optional<Terms> readTerms(db::Connection &connection, const std::optional<db::BatchStep> &read);
    // An invoice: the customer's tax is taken.
    bool takesCustomerTax() const;
    void take(const CustomerTax &tax);

    DocumentEditor &m_editor;
    db::Connection &m_connection;
    std::int64_t m_code = -1;
    std::int64_t m_item = -1;
    std::int64_t m_customer = -1; // whose code an invoice without one takes
    Terms m_terms;
    // The rate last typed and the terms of QuickBooks' item of it.
    std::optional<double> m_typedRate;
    std::optional<Terms> m_typedTerms;
};

}  // namespace tiz::documents
