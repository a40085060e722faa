#include "documents/totals/totalsengine.h"

#include "documents/totals/headercalculation.h"

#include <algorithm>

namespace tiz::documents::totals {

using core::DecimalNumber;
using core::Money;

namespace {

    bool isDiscount(int kind) { return kind == DiscountLine || kind == DiscountLine2; }
    bool isComputedStretch(int kind) { return kind == SubtotalLine || kind == ClosingLine; }
    // Subtotal and closing lines stay out of the sums.
    bool counts(int kind) { return !isComputedStretch(kind); }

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
    m_totals = computeHeaderTotals(m_lineSum, m_taxableSum, m_header);
}

int TotalsEngine::decimals() const
{
    return amountDecimalsOf(m_header);
}

Money TotalsEngine::keptOr(Money ruled, double held) const
{
    if (!m_keepingHeld)
        return ruled;
    const Money holds = Money::fromDouble(held);
    return holds != ruled && holds.rounded(decimals()) == ruled ? holds : ruled;
}

Money TotalsEngine::percentOf(const TotalsLine &discount, Money previousAmount) const
{
    return previousAmount.percent(DecimalNumber::fromDouble(discount.unitPrice), decimals());
}

TotalsLine TotalsEngine::written(int row, const TotalsLine &input, Money previousAmount, Money *amount) const
{
    TotalsLine out = input;
    const int kind = input.itemType;
    const int places = decimals();
    if (isComputedStretch(kind)) {
        *amount = keptOr(m_stretchSum[std::size_t(row)].rounded(places), input.amount);
        out.quantity = 0;
        out.unitPrice = 0;
        out.taxable = false;
    } else if (isDiscount(kind)) {
        // A discount line's price is its percentage: it keeps it.
        *amount = keptOr(percentOf(input, previousAmount), input.amount);
    } else if (!m_header.calculatePrice) {
        *amount = keptOr(
            Money::product(DecimalNumber::fromDouble(input.quantity), DecimalNumber::fromDouble(input.unitPrice), places),
            input.amount);
    } else {
        // The amount is typed; the price follows it, at its own decimals.
        *amount = keptOr(Money::fromDouble(input.amount).rounded(places), input.amount);
        out.unitPrice = input.quantity != 0 ? amount->toDouble() / input.quantity : 0;
    }
    if (keepsStored(input)) {
        *amount = Money::fromDouble(input.amount);
        out = input;
    }
    out.amount = amount->toDouble();
    return out;
}

bool TotalsEngine::keepsStored(const TotalsLine &input) const
{
    // A stored amount stands as it is, 0 included: what a settling left
    // (a remainder spread a unit at a time, an amount taken at fewer places)
    // is what the document billed. A subtotal or a percent keeps its own
    // only while every line does.
    const int kind = input.itemType;
    return input.asStored && (m_allAsStored || !(isComputedStretch(kind) || isDiscount(kind)));
}

void TotalsEngine::recalculate(std::vector<TotalsLine> lines, HeldAmounts held)
{
    m_keepingHeld = held == HeldAmounts::KeepWhereTheyRoundToIt;
    m_lines = std::move(lines);
    m_allAsStored = std::all_of(m_lines.begin(), m_lines.end(), [](const TotalsLine &line) { return line.asStored; });
    const int n = int(m_lines.size());
    m_amounts.assign(std::size_t(n), Money());
    m_lineSum = {};
    m_taxableSum = {};
    m_stretchSum.assign(std::size_t(n), Money());
    m_pricesCalculated = m_header.calculatePrice;
    m_decimals = decimals();
    std::vector<int> stretchStart(std::size_t(n), -1);
    // The running sums: since the last subtotal line; since the group line
    // or the group's last subtotal line; the group block.
    Money sinceSubtotal, groupRun, groupSum;
    int sinceStart = 0, runStart = 0, sumStart = 0;
    bool inGroup = false;
    Money previous;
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
        Money amount;
        m_lines[at] = written(i, m_lines[at], previous, &amount);
        m_amounts[at] = amount;
        if (counts(kind)) {
            m_lineSum += amount;
            if (m_lines[at].taxable)
                m_taxableSum += amount;
            sinceSubtotal += amount;
            groupRun += amount;
            groupSum += amount;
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
        previous = amount;
    }
    m_keepingHeld = false;
    m_allAsStored = false;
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
        && m_pricesCalculated == m_header.calculatePrice && m_decimals == decimals();
}

std::vector<int> TotalsEngine::changeLine(int row, const TotalsLine &line)
{
    const std::size_t at = std::size_t(row);
    const Money oldAmount = m_amounts[at];
    const bool oldTaxable = m_lines[at].taxable;
    const Money previous = row > 0 ? m_amounts[at - 1] : Money();
    Money amount;
    m_lines[at] = written(row, line, previous, &amount);
    m_amounts[at] = amount;
    std::vector<int> changed { row };
    std::vector<Change> work { { row, oldAmount, oldTaxable } };
    spread(work, changed);
    finishHeader();
    return changed;
}

void TotalsEngine::setAmount(std::size_t at, Money amount)
{
    m_amounts[at] = amount;
    m_lines[at].amount = amount.toDouble();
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
        if (change.oldAmount == m_amounts[at])
            continue;
        if (counts(m_lines[at].itemType)) {
            for (int target : { m_subtotalOf[at], m_closingOf[at] })
                if (target >= 0)
                    follow(target, work, changed);
        }
        const std::size_t below = at + 1;
        if (below < m_lines.size() && isDiscount(m_lines[below].itemType)) {
            const TotalsLine &discount = m_lines[below];
            const Money amount = keptOr(percentOf(discount, m_amounts[at]), discount.amount);
            if (amount != m_amounts[below]) {
                work.push_back({ int(below), m_amounts[below], discount.taxable });
                setAmount(below, amount);
                note(changed, int(below));
            }
        }
    }
}

void TotalsEngine::moveSums(int row, Money oldAmount, bool oldTaxable)
{
    const std::size_t at = std::size_t(row);
    const TotalsLine &now = m_lines[at];
    if (!counts(now.itemType))
        return;
    const Money amount = m_amounts[at];
    if (oldAmount != amount) {
        m_lineSum += amount - oldAmount;
        for (int target : { m_subtotalOf[at], m_closingOf[at] })
            if (target >= 0)
                m_stretchSum[std::size_t(target)] += amount - oldAmount;
    }
    if (oldTaxable)
        m_taxableSum -= oldAmount;
    if (now.taxable)
        m_taxableSum += amount;
}

void TotalsEngine::follow(int target, std::vector<Change> &work, std::vector<int> &changed)
{
    const std::size_t at = std::size_t(target);
    const Money amount = keptOr(m_stretchSum[at].rounded(decimals()), m_lines[at].amount);
    if (amount == m_amounts[at])
        return;
    work.push_back({ target, m_amounts[at], m_lines[at].taxable });
    setAmount(at, amount);
    note(changed, target);
}

}  // namespace tiz::documents::totals
