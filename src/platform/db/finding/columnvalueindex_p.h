#pragma once

#include "platform/db/finding/containedtextindex_p.h"
#include "platform/db/rows/recordsetrow_p.h"

#include <QString>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tiz::db {

// The rows of a rowset by the values of a column, so that positioning on a
// key does not walk the rows one by one. Made for a column on its first
// search; forgotten whenever rows or values change, and made again on the
// next search.
class ColumnValueIndex
{
public:
    // The first row from `from` on whose cell in `column` is a number equal
    // to `key`; -1 when none.
    int findNumber(const std::vector<RecordsetRow> &rows, int column, double key, int from) const;
    // The first row from `from` on whose cell in `column` is not empty and
    // reads as `text`; -1 when none.
    int findText(const std::vector<RecordsetRow> &rows, int column, const QString &text, int from) const;
    // Sorted by value (or the hash of the text), then by row.
    using NumberEntries = std::vector<std::pair<double, int>>;
    using TextEntries = std::vector<std::pair<std::size_t, int>>;

    // The number entries of `column` gathered while the rows were read.
    void adoptNumbers(int column, NumberEntries entries);
    // The rows by the texts their cells contain (the lists' Find).
    ContainedTextIndex &containedText() const { return m_contained; }
    void clear()
    {
        m_numbers.clear();
        m_texts.clear();
        m_contained.clear();
    }

private:
    mutable std::unordered_map<int, NumberEntries> m_numbers;
    mutable std::unordered_map<int, TextEntries> m_texts;
    mutable ContainedTextIndex m_contained;
};

}  // namespace tiz::db
