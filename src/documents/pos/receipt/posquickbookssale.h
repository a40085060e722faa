#pragma once

#include "documents/pos/amounts/postotals.h"
#include "documents/sales/invoicetaxterms.h"
#include "core/quickbooks/quickbooksitems.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

struct PosLine;

// The register's sale is an invoice of the options' customer, and where
// QuickBooks holds or will hold it (InvoiceTaxTerms::Terms::heldOrWillBeHeld)
// it bills what QuickBooks will bill: it is taxed by the customer's code and
// tax item as any new invoice of his, or, where he has no tax item QuickBooks
// holds, by QuickBooks' tax item of the register's rate (the one the invoice
// editor offers first); and its discount is stored as lines of the
// company's discount item (QuickBooksHeaderItems; the first discounted sale
// asks for it where the user chose none yet), described as the editor's
// save describes a header discount's lines. A till never stops a sale for
// it: with no such item (none held, the question cancelled) the sale keeps
// its rate or its header discount, and the export names it in its report
// instead of sending it billed otherwise.
class PosQuickBooksSale
{
public:
    PosQuickBooksSale() = default;

    // What the sale of the customer (0: none) takes, read once when the
    // register opens: `rate` is the register's tax rate, `discounts`
    // whether it gives a discount. nullopt: a read failed (the connection's
    // errors tell why).
    static std::optional<PosQuickBooksSale> read(db::Connection &connection, std::int32_t customer, double rate,
                                                 bool discounts);

    // The code and tax item the sale is stored with (0: none).
    const InvoiceTaxTerms::CustomerTax &tax() const { return m_tax; }
    // The customer's code the sale of these totals is stored and sent with:
    // a sale that bills no tax on taxed lines (the register's rate has no
    // tax, or QuickBooks holds no item of it) goes with QuickBooks' code
    // that taxes nothing, where his own would have QuickBooks tax it by its
    // default tax item.
    std::int64_t customerCode(const PosTotals &totals) const;
    bool heldOrWillBeHeld() const { return m_tax.terms.heldOrWillBeHeld(false); }
    // Before a sale of these totals is paid: where its discount goes as
    // lines of the company's discount item and none was chosen yet, the
    // user is asked for it (kept for the company, as the editor's save asks).
    void takeDiscountItem(db::Connection &connection, const PosTotals &totals);
    // The register's totals rules as QuickBooks taxes the sale.
    void applyTo(PosTotalsRules &rules) const;
    // The sale as it is stored: its header discount moved into lines of
    // QuickBooks' discount item, the taxed share and the untaxed rest as
    // the totals rounded them; its total and tax unchanged. Nothing moves
    // where QuickBooks will not hold the sale or holds no discount item.
    void moveDiscountToLines(PosTotals &totals, std::vector<PosLine> &lines) const;

private:
    InvoiceTaxTerms::CustomerTax m_tax;
    std::int64_t m_untaxedCode = 0;
    std::optional<core::QuickBooksItem> m_discountItem;
};

}  // namespace tiz::documents
