/*
 * Finds rows by the value of a column through sorted lists of (value, row) pairs kept per column.
 * A list is built on the first search of its column and cached in mutable maps, or handed in
 * ready-made by adoptNumbers. Pairs sort by value and then by row, so lower_bound on (key, from)
 * lands on the first matching row at or after from. Text lists hold hashes, and the cells
 * themselves tell apart texts whose hashes collide.
 */
#include "platform/db/finding/columnvalueindex_p.h"

#include <QHash>
#include <algorithm>

namespace tiz::db {

namespace {

    // is_sorted is linear, so entries that are already in order skip the n log n sort.
    template<typename Entries>
    void sortEntries(Entries &entries)
    {
        // Rows are often read in the order of the column: nothing to sort.
        if (!std::is_sorted(entries.begin(), entries.end()))
            std::sort(entries.begin(), entries.end());
    }

} // namespace

void ColumnValueIndex::adoptNumbers(int column, NumberEntries entries)
{
    sortEntries(entries);
    // Replaces any entries this column already had.
    m_numbers[column] = std::move(entries);
}

int ColumnValueIndex::findNumber(const std::vector<RecordsetRow> &rows, int column, double key,
                                 int from) const
{
    auto made = m_numbers.find(column);
    if (made == m_numbers.end()) {
        NumberEntries entries;
        entries.reserve(rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const Value cell = rows[row].value(std::size_t(column));
            // Only numeric cells are entered; empty, null and other cells are never found by
            // number.
            if (cell.isNumber())
                entries.emplace_back(cell.toDouble(), static_cast<int>(row));
        }
        sortEntries(entries);
        made = m_numbers.emplace(column, std::move(entries)).first;
    }
    const NumberEntries &entries = made->second;
    // With entries (3,1),(5,2),(5,7),(9,4), key 5 from 3 lands on (5,7) and gives row 7; key 5
    // from 8 lands on (9,4) and gives -1.
    const auto at = std::lower_bound(entries.begin(), entries.end(), std::make_pair(key, from));
    // The value must be exactly equal as a double; no tolerance is applied.
    return at != entries.end() && at->first == key ? at->second : -1;
}

int ColumnValueIndex::findText(const std::vector<RecordsetRow> &rows, int column, const QString &text,
                               int from) const
{
    auto made = m_texts.find(column);
    if (made == m_texts.end()) {
        TextEntries entries;
        entries.reserve(rows.size());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const Value cell = rows[row].value(std::size_t(column));
            // Empty and null cells are left out, so they are never found by text.
            if (!cell.isEmptyOrNull())
                entries.emplace_back(qHash(cell.toText()), static_cast<int>(row));
        }
        sortEntries(entries);
        made = m_texts.emplace(column, std::move(entries)).first;
    }
    const TextEntries &entries = made->second;
    const std::size_t hash = qHash(text);
    // Texts with the same hash are told apart by their cells.
    for (auto at = std::lower_bound(entries.begin(), entries.end(), std::make_pair(hash, from));
         at != entries.end() && at->first == hash; ++at) {
        // Rows with the same hash are in ascending order from `from`, so the first cell that
        // really equals the text is the first matching row.
        if (rows[at->second].value(std::size_t(column)).toText() == text)
            return at->second;
    }
    return -1;
}

}  // namespace tiz::db
