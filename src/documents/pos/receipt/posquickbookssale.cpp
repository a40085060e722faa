/*
 * Reads, once when the register opens, what QuickBooks will bill a sale with: the customer's tax
 * code and terms, a tax item of the register's rate where the customer has none, the code that
 * taxes nothing, and the company's discount item. Any failed read makes read() return nullopt. For
 * each sale, applyTo() sets the totals rules and takeDiscountItem() may ask for a discount item
 * before payment. customerCode() picks the code to store, and moveDiscountToLines() turns the
 * header discount into item lines. Each of these but customerCode() does nothing unless
 * heldOrWillBeHeld().
 */
#include "documents/pos/receipt/posquickbookssale.h"

#include "core/values/discountitem.h"
#include "core/values/decimals/money.h"
#include "core/windows/dialogs/messages.h"
#include "documents/pos/receipt/posreceipt.h"
#include "db/linerole.h"
#include "documents/sales/quickbooksheaderitems.h"
#include "documents/sales/quickbooksheaderlines.h"
#include "documents/totals/discountshares.h"
#include "exchange/qbexport/requests/customertaxcode.h"
#include "platform/db/connection.h"

namespace tiz::documents {

std::optional<PosQuickBooksSale> PosQuickBooksSale::read(db::Connection &connection, std::int32_t customer,
                                                         double rate, bool discounts)
{
    PosQuickBooksSale sale;
    // No customer is not a failure: a default sale comes back, so the register still opens.
    if (customer <= 0)
        return sale;
    const std::optional<InvoiceTaxTerms::CustomerTax> tax = InvoiceTaxTerms::customerTaxOf(connection, customer);
    if (!tax)
        return std::nullopt;
    sale.m_tax = *tax;
    // A sale QuickBooks will not hold keeps only the customer's tax, and nothing more is read.
    if (!sale.heldOrWillBeHeld())
        return sale;
    if (sale.m_tax.taxItem <= 0) {
        // QuickBooks taxes an invoice at its tax item's rate only: the
        // register's rate goes as QuickBooks' item of it.
        const std::optional<QList<core::QuickBooksItem>> items = core::quickBooksTaxItemsOfRate(connection, rate);
        if (!items)
            return std::nullopt;
        // With no item at this rate, taxItem stays 0, and applyTo() leaves the register's own rate
        // and components alone.
        if (!items->isEmpty()) {
            const std::optional<InvoiceTaxTerms::Terms> terms
                = InvoiceTaxTerms::read(connection, sale.m_tax.code, items->front().key);
            if (!terms)
                return std::nullopt;
            sale.m_tax.taxItem = items->front().key;
            sale.m_tax.terms = *terms;
        }
    }
    // Read only for a customer who is not exempt, as customerCode() uses the untaxed code only
    // then.
    if (!sale.m_tax.terms.exempt) {
        const std::optional<qb::HeldTaxCode> untaxed = qb::heldUntaxedCode(connection);
        if (!untaxed)
            return std::nullopt;
        sale.m_untaxedCode = untaxed->key;
    }
    if (discounts) {
        // The company's discount item, as the editor takes it; where none
        // was chosen yet the first discounted sale asks (takeDiscountItem).
        const std::optional<QList<core::QuickBooksItem>> items
            = QuickBooksHeaderItems::kept(connection, QuickBooksHeaderItems::Money::Discount);
        if (!items)
            return std::nullopt;
        if (!items->isEmpty())
            sale.m_discountItem = items->front();
    }
    return sale;
}

void PosQuickBooksSale::takeDiscountItem(db::Connection &connection, const PosTotals &totals)
{
    // Nothing is asked when an item is already kept or the discount rounds to zero in Money.
    if (!heldOrWillBeHeld() || m_discountItem || core::Money::fromDouble(totals.discount) == core::Money())
        return;
    // Where QuickBooks holds none the cashier is not stopped at every
    // sale: the sale keeps its header discount and the export names it.
    const std::optional<QList<core::QuickBooksItem>> held
        = core::quickBooksItemsOfKind(connection, core::kDiscountItemSetting.kind);
    if (!held) {
        // A failed read is shown but does not stop the sale; it goes on with no discount item.
        Module1::ShowErrorList(connection.errors());
        return;
    }
    if (!held->isEmpty())
        m_discountItem = QuickBooksHeaderItems::take(connection, QuickBooksHeaderItems::Money::Discount);
}

void PosQuickBooksSale::applyTo(PosTotalsRules &rules) const
{
    if (!heldOrWillBeHeld())
        return;
    constexpr int kQuickBooksCents = 2;
    rules.lineDecimals = kQuickBooksCents;
    // Exempt only when the terms are exempt and also carry a QuickBooks code.
    rules.customerExempt = m_tax.terms.exempt && m_tax.terms.quickBooksCode;
    rules.includedTaxAsNet = true;
    if (m_tax.taxItem > 0) {
        rules.taxPercent = m_tax.terms.rate;
        rules.taxComponentRates = m_tax.terms.components;
    }
}

std::int64_t PosQuickBooksSale::customerCode(const PosTotals &totals) const
{
    // Taxable 50.00 with tax 0.00 gives true; taxable 0.00 gives false, so the customer's own code
    // is kept.
    const bool taxedLinesUntaxed = core::Money::fromDouble(totals.tax) == core::Money()
        && core::Money::fromDouble(totals.taxable) != core::Money();
    if (heldOrWillBeHeld() && taxedLinesUntaxed && !m_tax.terms.exempt && m_untaxedCode > 0)
        return m_untaxedCode;
    return m_tax.code;
}

void PosQuickBooksSale::moveDiscountToLines(PosTotals &totals, std::vector<PosLine> &lines) const
{
    if (!heldOrWillBeHeld() || !m_discountItem || core::Money::fromDouble(totals.discount) == core::Money())
        return;
    totals::HeaderTotals figures;
    figures.discount = totals.discount;
    figures.taxableSum = totals.taxableLines;
    figures.taxBase = totals.taxable;
    const totals::DiscountShares shares = totals::DiscountShares::of(figures);
    // Split only when both shares are non-zero; each line's description then names its part.
    const bool split = shares.taxed != core::Money() && shares.untaxed != core::Money();
    // At most two lines: the taxed share marked "Y", the untaxed rest "N". A zero share is
    // skipped, so shares 3.00 and 0.00 give one line.
    for (const auto &[amount, taxable] : { std::pair { shares.taxed, true }, std::pair { shares.untaxed, false } }) {
        if (amount == core::Money())
            continue;
        PosLine line;
        line.productKey = std::int32_t(m_discountItem->key);
        line.fullName = m_discountItem->fullName;
        // In the words the till showed, as the editor describes a header
        // discount's line, never the item's own ("Five percent off").
        line.description = headerDiscountDescription(totals.discountPercent, headerDiscountPart(taxable, split));
        line.role = schema::LineRole::kHeaderDiscount;
        line.taxable = taxable ? QStringLiteral("Y") : QStringLiteral("N");
        line.quantity = 1;
        line.unitPrice = amount.toDouble();
        line.extension = amount.toDouble();
        line.itemType = DiscountItem::kFixedLineKind;
        lines.push_back(line);
    }
    // The lines now bill the discount: the header's subtotal is theirs.
    totals.subTotal = (core::Money::fromDouble(totals.subTotal) + core::Money::fromDouble(totals.discount)).toDouble();
    totals.discount = 0;
    totals.discountPercent = 0;
}

}  // namespace tiz::documents
