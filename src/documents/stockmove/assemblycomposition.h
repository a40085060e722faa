#pragma once

#include "platform/db/batchstep.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class LineRewrite;

// One component of an assembly: how many go into one assembly.
struct CompositionRow
{
    std::int64_t component = 0;
    double quantity = 0;
};

// A work order's lines as its assembly's composition (ProductSet rows),
// compared with the stored one and written over it position by position.
namespace AssemblyComposition {

    // The real components of the lines per one assembly made (a quantity of
    // 0 counts 1): group, subtotal, closing and discount lines and lines
    // without an item are not components.
    std::vector<CompositionRow> fromLines(const LineRewrite &lines, double made);
    // True when `next` is not `stored` row for row.
    bool differs(const std::vector<CompositionRow> &next, const std::vector<CompositionRow> &stored);

    struct Stored
    {
        std::vector<std::int64_t> keys;
        std::vector<CompositionRow> rows;
    };
    // The query read() runs, to be read ahead with others.
    db::BatchStep storedRead(std::int64_t assembly);
    // The assembly's stored rows in key order; nullopt when the read failed.
    std::optional<Stored> read(db::Connection &connection, std::int64_t assembly);
    // The writes by which the stored rows take `rows` in order, rows added
    // or deleted as needed, for the caller's batch.
    std::vector<db::BatchStep> writeSteps(std::int64_t assembly, const Stored &stored,
                                          const std::vector<CompositionRow> &rows);

}  // namespace AssemblyComposition

}  // namespace tiz::documents
