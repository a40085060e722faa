/*
 * Pairs read lines with stored lines. The constructor pairs identical lines at both ends. It then
 * settles the lines between them in one of two ways: greedily in order when their count of
 * possible pairs passes kMostPairsWeighed, or otherwise with a table that finds the best
 * non-crossing pairing by weight. Every pairing goes through pair(), which fills the lookups that
 * storedOf() and wasRead() read.
 */
#include "documents/frame/save/linematch.h"

#include <algorithm>

namespace tiz::documents {

LineMatch::LineMatch(const std::vector<QString> &readItems, const std::vector<QString> &storedItems,
                     const Likeness &likeness)
    : m_readItems(readItems), m_storedItems(storedItems), m_likeness(likeness), m_storedOf(readItems.size()),
      m_wasRead(storedItems.size(), false)
{
    // The lines alike at both ends pair at once; only those between them
    // are weighed.
    std::size_t readFrom = 0, storedFrom = 0, readTo = readItems.size(), storedTo = storedItems.size();
    // Lines pair outright only with the same item and a likeness of at least 1; a line of that
    // item that was edited is left to the weighing.
    const auto same = [&](std::size_t read, std::size_t stored) {
        return readItems[read] == storedItems[stored] && likeness(read, stored) >= 1.0;
    };
    // Example: read A B C against stored A X C, with equal lines alike 1. A pairs here, C in the
    // loop below, and only B against X is weighed.
    while (readFrom < readTo && storedFrom < storedTo && same(readFrom, storedFrom))
        pair(readFrom++, storedFrom++);
    while (readFrom < readTo && storedFrom < storedTo && same(readTo - 1, storedTo - 1))
        pair(--readTo, --storedTo);
    // The table needs (rows+1)×(columns+1) doubles, so this product decides whether it is built at
    // all.
    if ((readTo - readFrom) * (storedTo - storedFrom) > kMostPairsWeighed)
        pairInOrder(readFrom, readTo, storedFrom, storedTo);
    else
        pairMostAlike(readFrom, readTo, storedFrom, storedTo);
}

// Each index reaches here at most once, since every caller moves past the lines it pairs.
void LineMatch::pair(std::size_t read, std::size_t stored)
{
    m_storedOf[read] = stored;
    m_wasRead[stored] = true;
}

void LineMatch::pairInOrder(std::size_t readFrom, std::size_t readTo, std::size_t storedFrom, std::size_t storedTo)
{
    std::size_t next = storedFrom;
    // Each read line takes the first stored line of its item from `next` on. A read line whose
    // item is not found stays unpaired without moving `next`, so pairs never cross.
    for (std::size_t read = readFrom; read < readTo && next < storedTo; ++read) {
        const auto found = std::find(m_storedItems.begin() + std::ptrdiff_t(next),
                                     m_storedItems.begin() + std::ptrdiff_t(storedTo), m_readItems[read]);
        if (found == m_storedItems.begin() + std::ptrdiff_t(storedTo))
            continue;
        next = std::size_t(found - m_storedItems.begin());
        pair(read, next++);
    }
}

// The pairing in order that pairs the most lines, and among those the
// lines most alike: each pair weighs 2 and its likeness, so that one pair
// more always outweighs any likeness.
void LineMatch::pairMostAlike(std::size_t readFrom, std::size_t readTo, std::size_t storedFrom, std::size_t storedTo)
{
    const std::size_t rows = readTo - readFrom, columns = storedTo - storedFrom;
    if (rows == 0 || columns == 0)
        return;
    // best[r][c]: the weight of the lines from r and c on.
    std::vector<double> best((rows + 1) * (columns + 1), 0.0);
    const auto at = [&](std::size_t r, std::size_t c) -> double & { return best[r * (columns + 1) + c]; };
    // Different items weigh -1 and never pair; lines of one item weigh from 2 to 3, the likeness
    // clamped into [0, 1].
    const auto weight = [&](std::size_t r, std::size_t c) {
        if (m_readItems[readFrom + r] != m_storedItems[storedFrom + c])
            return -1.0;
        return 2.0 + std::clamp(m_likeness(readFrom + r, storedFrom + c), 0.0, 1.0);
    };
    // Filled from the end so that each cell's right, lower and diagonal neighbours are ready; the
    // extra last row and column stay 0 for no lines left.
    for (std::size_t r = rows; r-- > 0;)
        for (std::size_t c = columns; c-- > 0;) {
            double value = std::max(at(r + 1, c), at(r, c + 1));
            if (const double w = weight(r, c); w > 0)
                value = std::max(value, w + at(r + 1, c + 1));
            at(r, c) = value;
        }
    // Retraces the choices from the start. The sums are recomputed from the same operands, so the
    // exact comparisons hold. Ties favour pairing first, then leaving the read line out.
    std::size_t r = 0, c = 0;
    while (r < rows && c < columns) {
        const double w = weight(r, c);
        if (w > 0 && at(r, c) == w + at(r + 1, c + 1)) {
            pair(readFrom + r++, storedFrom + c++);
        } else if (at(r, c) == at(r + 1, c)) {
            ++r;
        } else {
            ++c;
        }
    }
}

}  // namespace tiz::documents
