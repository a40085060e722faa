#pragma once

#include <QString>
#include <vector>

namespace tiz::documents {

// One receipt line as the totals see it.
struct PosTotalsLine
{
    double quantity = 0;
    double unitPrice = 0;
    QString taxable; // "Y" (either case) counts towards the taxable amount
    int itemType = 0; // a percent discount's line (8) takes its price's percent of the line above
};

// The point-of-sale options the totals follow.
struct PosTotalsRules
{
    double discountPercent = 0;
    double taxPercent = 0;
    double discountThreshold = 0; // the discount applies strictly above it
    bool taxIncluded = false;
    int amountDecimals = 2;
    QString amountFormat = QStringLiteral("###,##0.00");
    // A sale QuickBooks will hold is taxed by its rule: each amount to its
    // cents (-1: the amount decimals), no tax for a customer whose code is
    // not taxable, a tax group's tax as its components' each rounded.
    int lineDecimals = -1;
    bool customerExempt = false;
    std::vector<double> taxComponentRates;
    // Prices that include the tax are held as a peer that adds the tax on
    // top holds them (PosNetPrices): net of the tax, the tax computed.
    bool includedTaxAsNet = false;
};

// The figures of a receipt: what its header stores and its labels show.
struct PosTotals
{
    // Quantity x UnitPrice per line (a percent line's percent of the one
    // above), each rounded to the amount decimals: the editor's rule.
    std::vector<double> extensions;
    double subTotal = 0;
    double taxableLines = 0; // the taxed lines' sum, before the discount's share
    double taxable = 0; // after the discount
    double discountPercent = 0; // the percent the sale takes: 0 at or below the threshold
    double discount = 0; // negative or 0
    double taxRate = 0;
    double tax = 0;
    double total = 0;
    // What the prices make (with the discount): the total, but where prices
    // that hold the tax are held net of it and no net amount makes them to
    // the cent, the total is under them by that difference, shown as such.
    double pricesTotal = 0;
    QString comments; // "Tax include: ..." when the prices hold the tax
    bool hasLines = false;
    bool taxComputed = true; // false: the prices hold the tax, none is added
    // Where the prices are held net of their tax, each line's price and
    // amount as stored; empty: as the lines hold them (`extensions`).
    std::vector<double> storedPrices;
    std::vector<double> storedExtensions;
    // Prices that include the tax held net of it, an untaxed percent line
    // (this index) right under a taxed line: the sale is not netted, kept as
    // priced it would bill no tax, and the till does not take it. -1: none.
    int untaxedPercentLine = -1;
};

// The receipt's totals: a pure function of its lines and the options, by
// the rule every document follows (each amount an exact decimal rounded half
// away from zero, the sums of those, the total their sum).
PosTotals posTotals(const std::vector<PosTotalsLine> &lines, const PosTotalsRules &rules);

}  // namespace tiz::documents
