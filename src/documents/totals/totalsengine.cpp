#include "documents/totals/totalsengine.h"

#include "documents/totals/amountrounding.h"
#include "documents/totals/headercalculation.h"

#include <algorithm>
#include <cstring>

namespace tiz::documents::totals {

namespace {

    bool isDiscount(int kind) { return kind == DiscountLine || kind == DiscountLine2; }
    bool isComputedStretch(int kind) { return kind == SubtotalLine || kind == ClosingLine; }
    // Subtotal and closing lines stay out of the sums.
    bool counts(int kind) { return !isComputedStretch(kind); }

    // The same number to the bit: a change of sign of zero or a NaN that
    // stays a NaN is no change to pass on.
    bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    void note(std::vector<int> &changed, int row)
    {
        if (std::find(changed.begin(), changed.end(), row) == changed.end())
            changed.push_back(row);
    }

}  // namespace

void TotalsEngine::setHeader(const TotalsHeaderInput &input)
{
    m_header = input;
    finishHeader();
}

void TotalsEngine::finishHeader()
{
    m_totals = computeHeaderTotals(m_lineSum.value(), m_taxableSum.value(), m_header);
}

double TotalsEngine::held(double amount) const
{
    return m_header.lineDecimals >= 0 ? roundAmount(amount, m_header.lineDecimals) : amount;
}

double TotalsEngine::percentOf(const TotalsLine &discount, double previousAmount) const
{
    return held(discount.unitPrice * previousAmount / 100);
}

TotalsLine TotalsEngine::written(int row, const TotalsLine &input, double previousAmount) const
{
    TotalsLine out = input;
    const int kind = input.itemType;
    if (!m_header.calculatePrice) {
        out.amount = held(input.quantity * input.unitPrice);
    } else if (!isDiscount(kind)) {
        // A discount line's price is its percentage: it keeps it.
        out.amount = held(input.amount);
        out.unitPrice = input.quantity != 0 ? out.amount / input.quantity : 0;
    }
    if (isDiscount(kind))
        out.amount = percentOf(out, previousAmount);
    if (isComputedStretch(kind)) {
        out.amount = held(m_stretchSum[std::size_t(row)].value());
        out.quantity = 0;
        out.unitPrice = 0;
        out.taxable = false;
    }
    return out;
}

void TotalsEngine::recalculate(std::vector<TotalsLine> lines)
{
    m_lines = std::move(lines);
    const int n = int(m_lines.size());
    m_lineSum = {};
    m_taxableSum = {};
    m_stretchSum.assign(std::size_t(n), ExactSum());
    m_pricesCalculated = m_header.calculatePrice;
    m_lineDecimals = m_header.lineDecimals;
    std::vector<int> stretchStart(std::size_t(n), -1);
    // The running sums: since the last subtotal line; since the group line
    // or the group's last subtotal line; the group block.
    ExactSum sinceSubtotal, groupRun, groupSum;
    int sinceStart = 0, runStart = 0, sumStart = 0;
    bool inGroup = false;
    double previous = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t at = std::size_t(i);
        const int kind = m_lines[at].itemType;
        if (kind == SubtotalLine) {
            m_stretchSum[at] = inGroup ? groupRun : sinceSubtotal;
            stretchStart[at] = inGroup ? runStart : sinceStart;
        } else if (kind == ClosingLine) {
            m_stretchSum[at] = groupSum;
            stretchStart[at] = sumStart;
        }
        m_lines[at] = written(i, m_lines[at], previous);
        const TotalsLine &line = m_lines[at];
        if (counts(kind)) {
            m_lineSum.add(line.amount);
            if (line.taxable)
                m_taxableSum.add(line.amount);
            sinceSubtotal.add(line.amount);
            groupRun.add(line.amount);
            groupSum.add(line.amount);
        }
        // The group line's own amount counted above, before its block starts.
        if (kind == GroupLine || kind == ClosingLine) {
            groupRun = {};
            groupSum = {};
            runStart = sumStart = i + 1;
            inGroup = kind == GroupLine;
        } else if (kind == SubtotalLine) {
            sinceSubtotal = {};
            groupRun = {};
            sinceStart = runStart = i + 1;
        }
        previous = line.amount;
    }
    linkStretches(stretchStart);
    finishHeader();
}

void TotalsEngine::linkStretches(const std::vector<int> &stretchStart)
{
    // Every subtotal line ends the stretch of the one before, every closing
    // line the block of the one before: a line counts at most in the next
    // of each, when that one's stretch reaches back to it.
    const int n = int(m_lines.size());
    m_subtotalOf.assign(std::size_t(n), -1);
    m_closingOf.assign(std::size_t(n), -1);
    int nextSubtotal = -1, nextClosing = -1;
    for (int i = n - 1; i >= 0; --i) {
        const std::size_t at = std::size_t(i);
        const int kind = m_lines[at].itemType;
        if (counts(kind)) {
            if (nextSubtotal >= 0 && stretchStart[std::size_t(nextSubtotal)] <= i)
                m_subtotalOf[at] = nextSubtotal;
            if (nextClosing >= 0 && stretchStart[std::size_t(nextClosing)] <= i)
                m_closingOf[at] = nextClosing;
        }
        if (kind == SubtotalLine)
            nextSubtotal = i;
        else if (kind == ClosingLine)
            nextClosing = i;
    }
}

bool TotalsEngine::canChangeLine(int row, const TotalsLine &line) const
{
    return row >= 0 && row < int(m_lines.size()) && m_lines[std::size_t(row)].itemType == line.itemType
        && m_pricesCalculated == m_header.calculatePrice && m_lineDecimals == m_header.lineDecimals;
}

std::vector<int> TotalsEngine::changeLine(int row, const TotalsLine &line)
{
    const std::size_t at = std::size_t(row);
    const TotalsLine old = m_lines[at];
    const double previous = row > 0 ? m_lines[at - 1].amount : 0;
    m_lines[at] = written(row, line, previous);
    std::vector<int> changed { row };
    std::vector<Change> work { { row, old.amount, old.taxable } };
    spread(work, changed);
    finishHeader();
    return changed;
}

void TotalsEngine::spread(std::vector<Change> &work, std::vector<int> &changed)
{
    // Each change moves the sums by its difference and may move the lines it
    // feeds; the sums are exact, so the order of the work does not matter.
    while (!work.empty()) {
        const Change change = work.back();
        work.pop_back();
        moveSums(change.row, change.oldAmount, change.oldTaxable);
        const std::size_t at = std::size_t(change.row);
        if (same(change.oldAmount, m_lines[at].amount))
            continue;
        if (counts(m_lines[at].itemType)) {
            for (int target : { m_subtotalOf[at], m_closingOf[at] })
                if (target >= 0)
                    follow(target, work, changed);
        }
        const std::size_t below = at + 1;
        if (below < m_lines.size() && isDiscount(m_lines[below].itemType)) {
            TotalsLine &discount = m_lines[below];
            const double amount = percentOf(discount, m_lines[at].amount);
            if (!same(amount, discount.amount)) {
                work.push_back({ int(below), discount.amount, discount.taxable });
                discount.amount = amount;
                note(changed, int(below));
            }
        }
    }
}

void TotalsEngine::moveSums(int row, double oldAmount, bool oldTaxable)
{
    const std::size_t at = std::size_t(row);
    const TotalsLine &now = m_lines[at];
    if (!counts(now.itemType))
        return;
    if (!same(oldAmount, now.amount)) {
        m_lineSum.remove(oldAmount);
        m_lineSum.add(now.amount);
        for (int target : { m_subtotalOf[at], m_closingOf[at] }) {
            if (target < 0)
                continue;
            m_stretchSum[std::size_t(target)].remove(oldAmount);
            m_stretchSum[std::size_t(target)].add(now.amount);
        }
    }
    if (oldTaxable)
        m_taxableSum.remove(oldAmount);
    if (now.taxable)
        m_taxableSum.add(now.amount);
}

void TotalsEngine::follow(int target, std::vector<Change> &work, std::vector<int> &changed)
{
    TotalsLine &line = m_lines[std::size_t(target)];
    const double amount = held(m_stretchSum[std::size_t(target)].value());
    if (same(amount, line.amount))
        return;
    work.push_back({ target, line.amount, line.taxable });
    line.amount = amount;
    note(changed, target);
}

}  // namespace tiz::documents::totals
