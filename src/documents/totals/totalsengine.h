#pragma once

#include "core/values/decimals/money.h"
#include "documents/totals/totalsinput.h"

#include <vector>

namespace tiz::documents::totals {

// The money of one sales document. recalculate() is the full pass over every
// line; changeLine() takes one line's new quantity, price, amount or tax
// flag and updates only what that line feeds: the sums by its difference,
// the discount line right under it, the subtotal and closing line of its
// stretch, and what those feed in turn. Amounts are exact decimals and the
// sums exact, so both give the very same numbers.
//
// Each line's amount is rounded to the amount decimals.
class TotalsEngine
{
public:
    void setHeader(const TotalsHeaderInput &input);
    const TotalsHeaderInput &header() const { return m_header; }

    // What the full pass does with a line that holds more decimals, which
    // round to the very amount the rule gives it (an earlier build kept
    // amounts whole): the pass of a document being opened keeps what the
    // line holds, as opening changes no money; any other pass takes the rule.
    enum class HeldAmounts { TakeTheRule, KeepWhereTheyRoundToIt };

    // `lines` as read; afterwards lines() are the lines as written.
    void recalculate(std::vector<TotalsLine> lines, HeldAmounts held = HeldAmounts::TakeTheRule);
    // False when the change is not one line's own values (its kind changed,
    // or no such line): the caller runs the full pass instead.
    bool canChangeLine(int row, const TotalsLine &line) const;
    // Rows whose written values changed, `row` first.
    std::vector<int> changeLine(int row, const TotalsLine &line);

    const std::vector<TotalsLine> &lines() const { return m_lines; }
    const HeaderTotals &totals() const { return m_totals; }

private:
    struct Change
    {
        int row;
        core::Money oldAmount;
        bool oldTaxable;
    };

    void finishHeader();
    int decimals() const;
    // The line's amount by the rule, or, in a pass that keeps them, what the
    // line holds where that rounds to it.
    core::Money keptOr(core::Money ruled, double held) const;
    // A discount line's amount: its percentage of the amount above it.
    core::Money percentOf(const TotalsLine &discount, core::Money previousAmount) const;
    TotalsLine written(int row, const TotalsLine &input, core::Money previousAmount, core::Money *amount) const;
    // The line keeps its stored amount in place of the rule's.
    bool keepsStored(const TotalsLine &input) const;
    void linkStretches(const std::vector<int> &stretchStart);
    void spread(std::vector<Change> &work, std::vector<int> &changed);
    void moveSums(int row, core::Money oldAmount, bool oldTaxable);
    void follow(int target, std::vector<Change> &work, std::vector<int> &changed);
    void setAmount(std::size_t at, core::Money amount);

    TotalsHeaderInput m_header;
    std::vector<TotalsLine> m_lines;
    // Per line: its amount as money (m_lines holds it as a double).
    std::vector<core::Money> m_amounts;
    core::Money m_lineSum;
    core::Money m_taxableSum;
    // Per subtotal or closing line: the sum of its stretch.
    std::vector<core::Money> m_stretchSum;
    // Per line: the subtotal line and the closing line its amount counts in
    // (-1: none).
    std::vector<int> m_subtotalOf;
    std::vector<int> m_closingOf;
    HeaderTotals m_totals;
    // The pass that wrote the lines ran with "Calculate Price" so.
    bool m_pricesCalculated = false;
    // ... and took line amounts at these decimals.
    int m_decimals = -1;
    // The full pass running keeps held amounts.
    bool m_keepingHeld = false;
    // ... and every line it reads holds its stored amount: a subtotal or a
    // percent line keeps its own too, as nothing it is taken from changed.
    bool m_allAsStored = false;
};

}  // namespace tiz::documents::totals
