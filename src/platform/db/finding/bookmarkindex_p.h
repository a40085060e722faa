#pragma once

#include "platform/db/recordset.h"
#include "platform/db/rows/recordsetrow_p.h"

#include <cstdint>
#include <vector>

namespace tiz::db {

// Where each row of a rowset is, by bookmark, so that moving and writing row
// after row stays linear in the rows. Rebuilt only when a row is asked for
// after rows moved.
class BookmarkIndex
{
public:
    // The place of the row with this bookmark among `rows`; -1 when none.
    // `next` is the bookmark the next new row will get.
    int find(const std::vector<RecordsetRow> &rows, Bookmark bookmark, Bookmark next) const;
    // Rows were added, removed or put in another order.
    void rowsMoved() { ++m_rowsVersion; }

private:
    void rebuild(const std::vector<RecordsetRow> &rows, Bookmark next) const;

    std::uint64_t m_rowsVersion = 0;
    mutable std::uint64_t m_indexedVersion = ~std::uint64_t(0);
    mutable std::vector<int> m_rowOf;  // by bookmark; -1 for none
};

}  // namespace tiz::db
