#pragma once

#include "platform/db/rows/recordsetrow_p.h"

#include <vector>

namespace tiz::db {

// Frees the rows of a rowset that is closed or read again. A list of a
// hundred thousand rows holds millions of values, and freeing them took as
// long as reading a screen of new rows; large sets are therefore freed on a
// thread of their own so the new rows show at once. The rows must no longer
// be reachable from any rowset.
class RowDisposal
{
public:
    static void release(std::vector<RecordsetRow> &&rows);
};

}  // namespace tiz::db
