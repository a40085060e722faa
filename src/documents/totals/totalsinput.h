#pragma once

#include <vector>

namespace tiz::documents::totals {

// Kinds of lines that the totals treat apart (the line's ItemType).
enum LineKind : int {
    GroupLine = 7,
    SubtotalLine = 6,
    ClosingLine = 77,
    DiscountLine = 8,
    DiscountLine2 = 100,
    // A discount of a fixed amount (a QuickBooks discount item priced by
    // its rate): quantity times price, as any other line.
    FixedDiscountLine = 101,
};

// One document line: as read, and as the totals write it.
struct TotalsLine
{
    double quantity = 0;
    double unitPrice = 0;
    double amount = 0;
    int itemType = 0;
    bool taxable = false;
    // The line holds its amount as stored, its quantity, price and kind as
    // the document was read: the amount stands as it is, whatever the rule
    // gives (an upgrade settled it, the company took fewer places then), as
    // only what the user changes is computed again.
    bool asStored = false;

    bool operator==(const TotalsLine &) const = default;
};

// The header's inputs, as their boxes and check boxes show them.
struct TotalsHeaderInput
{
    bool calculatePrice = false;
    double discountPercent = 0;
    double typedDiscount = 0;
    double shipping = 0;
    double taxRate = 0;
    double taxRate2 = 0;
    bool calcTax = false;
    bool taxShipping = false;
    bool calcTax2 = false;
    bool taxShipping2 = false;
    double typedTax = 0;
    double typedTax2 = 0;
    double paid = 0;
    bool salesReceipt = false;
    // Each line's amount (a percent line's too) is rounded to these
    // decimals, half away from zero on its decimal value; the sums are sums
    // of those, each computed discount and tax is rounded so too, and the
    // total is their sum.
    int amountDecimals = 2;
    // A computed discount taken at this many decimals; -1: the amount
    // decimals.
    int discountDecimals = -1;
    // The decimals of a peer that holds the document by its own (QuickBooks:
    // its cents), in place of the amount decimals; -1: none.
    int lineDecimals = -1;
    // The customer's own sales-tax code is not taxable: the first tax is
    // none, whatever the lines' flags (QuickBooks taxes no line of such a
    // customer).
    bool customerExempt = false;
    // The first tax's item is a tax group: its tax is each component's tax,
    // each rounded, then added. Empty: the one rate, taxRate.
    std::vector<double> taxComponentRates;

    bool operator==(const TotalsHeaderInput &) const = default;
};

// The header's results, each as stored and shown.
struct HeaderTotals
{
    double lineSum = 0;
    double taxableSum = 0;  // before the discount's share
    double discount = 0;
    double subTotal = 0;
    double tax = 0;
    double tax2 = 0;
    double total = 0;
    double balanceDue = 0;
    bool discountComputed = false;
    bool taxComputed = false;
    bool tax2Computed = false;
    double taxBase = 0;  // the taxable sum after the discount's share: what the taxes are taken on

    bool operator==(const HeaderTotals &) const = default;
};

}  // namespace tiz::documents::totals
