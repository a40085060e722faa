/*
 * Captures the editor's line rows when they are loaded and later checks a fresh read of the stored
 * rows against them. fromRecordset keeps each row's key and the values of those set columns the
 * recordset has, and records their set positions in m_compared. sameAs and keysIn index rows
 * through that list, and rebasedOn builds the same shape from stored rows.
 */
#include "documents/frame/save/linesasread.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/save/linerewrite.h"
#include "platform/db/recordset.h"

#include <algorithm>

namespace tiz::documents {

LinesAsRead LinesAsRead::fromRecordset(const db::Recordset &lines, const LineColumns &columns)
{
    LinesAsRead read;
    // A closed recordset, or one without the key column, leaves the capture unknown, so write()
    // skips the comparison.
    if (!lines.isOpen())
        return read;
    const int keyField = lines.fieldIndex(QLatin1String(columns.keyColumn));
    if (keyField < 0)
        return read;
    std::vector<int> fields;
    // Columns the recordset lacks are left out of the comparison; m_compared holds each kept
    // column's index in the set, in set order.
    for (int c = 0; c < int(columns.columns.size()); ++c)
        if (const int field = lines.fieldIndex(QLatin1String(columns.columns[c])); field >= 0) {
            read.m_compared.push_back(c);
            fields.push_back(field);
        }
    read.m_rows.reserve(size_t(lines.recordCount()));
    // Each row read whole, once: a cell made apart from its packed row
    // would be found again from the row's first cell. The totals' pass
    // that follows the load reads the rows whole as well.
    for (int row = 0; row < lines.recordCount(); ++row) {
        Row line;
        // Rows that share a key keep their read order under the stable sort below.
        line.key = lines.valueRefAt(row, keyField).toInteger();
        line.values.reserve(fields.size());
        for (int field : fields)
            line.values.push_back(lines.valueRefAt(row, field));
        read.m_rows.push_back(std::move(line));
    }
    // Compared with the stored rows in key order, whatever order the
    // editor read them in.
    std::stable_sort(read.m_rows.begin(), read.m_rows.end(),
                     [](const Row &a, const Row &b) { return a.key < b.key; });
    // Set even for an open recordset with no rows, which then matches only a document with no
    // stored rows.
    read.m_known = true;
    return read;
}

bool LinesAsRead::sameAs(const std::vector<Row> &stored) const
{
    // A row added or removed on either side is a difference at once.
    if (stored.size() != m_rows.size())
        return false;
    for (size_t i = 0; i < stored.size(); ++i) {
        // Keys compare by position, so a row deleted and another inserted under a new key is
        // caught even when their values agree.
        if (stored[i].key != m_rows[i].key)
            return false;
        // Stored rows are indexed by set column, the rows read by their position in m_compared.
        for (size_t c = 0; c < m_compared.size(); ++c)
            if (!LineRewrite::storesAs(stored[i].values[size_t(m_compared[c])], m_rows[i].values[c]))
                return false;
    }
    return true;
}

LinesAsRead LinesAsRead::rebasedOn(const std::vector<Row> &stored) const
{
    LinesAsRead read;
    read.m_known = m_known;
    read.m_compared = m_compared;
    read.m_rows.reserve(stored.size());
    for (const Row &row : stored) {
        Row line;
        line.key = row.key;
        // Each stored row must hold every set column, as readStored gives them, because the
        // compared indexes reach into it.
        for (int c : m_compared)
            line.values.push_back(row.values[size_t(c)]);
        read.m_rows.push_back(std::move(line));
    }
    return read;
}

std::set<std::int64_t> LinesAsRead::keysIn(int column) const
{
    std::set<std::int64_t> keys;
    // A column the editor did not read gives an empty set.
    const auto place = std::find(m_compared.begin(), m_compared.end(), column);
    if (place == m_compared.end())
        return keys;
    const size_t at = size_t(place - m_compared.begin());
    for (const Row &row : m_rows)
        if (const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(row.values[at]))); key > 0)
            keys.insert(key);
    return keys;
}

}  // namespace tiz::documents
