#pragma once

#include <QString>

namespace tiz::core {
class Money;
}

namespace tiz::documents {

class DocumentEditor;

// QuickBooks bills an invoice's shipping and discount as lines of its items,
// never in the header. On an invoice exchanged with QuickBooks the save
// moves the header's discount (typed, or computed from the percent) and
// shipping into new last lines of QuickBooks' items, so that the invoice
// bills here what QuickBooks bills, and clears them from the header:
// - the discount as a fixed amount of QuickBooks' discount item, in two
//   lines where the header shared it out over taxable and untaxed lines (the
//   taxable share, rounded as the totals round it, taxed; the rest not), so
//   that the tax stays what it was;
// - the shipping as a line of QuickBooks' other-charge item, taxed when
//   "Tax shipping" is ticked.
// The total stays what it was. Where QuickBooks holds several items of the
// kind the user is told which the invoice takes and may name another.
// False when nothing was moved and the save stops: the user cancelled, or
// QuickBooks holds no item of the kind (the reason shown).
bool moveHeaderMoneyToLines(DocumentEditor &editor);

// The description a header discount's line prints with: "Discount 5 %"
// for a discount given as a percent, else "Discount"; `part` follows where
// the discount is split over taxable and untaxed lines (headerDiscountPart).
QString headerDiscountDescription(double percent, const QString &part);
// Which share of a split discount a line carries; empty when not split.
QString headerDiscountPart(bool taxed, bool split);

// A line of header money given an amount and taxability, typed into its
// cells as the user types them (quantity 1, the price or the amount as
// "Calc price" says), so that its totals follow as any typed line's do.
void typeHeaderMoneyAmount(DocumentEditor &editor, int row, core::Money amount, bool taxable);

}  // namespace tiz::documents
