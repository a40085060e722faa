#include "platform/db/rows/rowdisposal_p.h"

#include <thread>
#include <utility>

namespace tiz::db {

namespace {
// Below this many values the rows are freed where they are let go: a thread
// costs more than the freeing.
constexpr std::size_t kValuesFreedInPlace = 200000;
}  // namespace

void RowDisposal::release(std::vector<RecordsetRow> &&rows)
{
    std::size_t values = 0;
    if (!rows.empty())
        values = rows.size() * rows.front().size();
    std::vector<RecordsetRow> leaving = std::move(rows);
    rows.clear();
    if (values < kValuesFreedInPlace)
        return;
    // The values own their memory alone or share it through atomic counts,
    // so another thread may free them.
    std::thread([gone = std::move(leaving)]() mutable { std::vector<RecordsetRow>().swap(gone); }).detach();
}

}  // namespace tiz::db
