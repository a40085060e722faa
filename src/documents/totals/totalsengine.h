#pragma once

#include "documents/totals/exactsum.h"
#include "documents/totals/totalsinput.h"

#include <vector>

namespace tiz::documents::totals {

// The money of one sales document. recalculate() is the full pass over every
// line; changeLine() takes one line's new quantity, price, amount or tax
// flag and updates only what that line feeds: the sums by its difference,
// the discount line right under it, the subtotal and closing line of its
// stretch, and what those feed in turn. Sums are kept exact, so both give
// the very same numbers.
class TotalsEngine
{
public:
    void setHeader(const TotalsHeaderInput &input);
    const TotalsHeaderInput &header() const { return m_header; }

    // `lines` as read; afterwards lines() are the lines as written.
    void recalculate(std::vector<TotalsLine> lines);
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
        double oldAmount;
        bool oldTaxable;
    };

    void finishHeader();
    // An amount as the header's line decimals take it.
    double held(double amount) const;
    // A discount line's amount: its percentage of the amount above it.
    double percentOf(const TotalsLine &discount, double previousAmount) const;
    TotalsLine written(int row, const TotalsLine &input, double previousAmount) const;
    void linkStretches(const std::vector<int> &stretchStart);
    void spread(std::vector<Change> &work, std::vector<int> &changed);
    void moveSums(int row, double oldAmount, bool oldTaxable);
    void follow(int target, std::vector<Change> &work, std::vector<int> &changed);

    TotalsHeaderInput m_header;
    std::vector<TotalsLine> m_lines;
    ExactSum m_lineSum;
    ExactSum m_taxableSum;
    // Per subtotal or closing line: the exact sum of its stretch.
    std::vector<ExactSum> m_stretchSum;
    // Per line: the subtotal line and the closing line its amount counts in
    // (-1: none).
    std::vector<int> m_subtotalOf;
    std::vector<int> m_closingOf;
    HeaderTotals m_totals;
    // The pass that wrote the lines ran with "Calculate Price" so.
    bool m_pricesCalculated = false;
    // ... and took line amounts at these decimals.
    int m_lineDecimals = -1;
};

}  // namespace tiz::documents::totals
