#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <cstdint>
#include <vector>

namespace tiz::documents {

struct DocumentKind;
class LineRewrite;
class LinesAsRead;

// The items whose stock or cost a document's lines count in, held by its
// save as every writer of an item's stock or cost holds them (in key
// order, core::ItemRowsLock): the items of the lines stored now and of the
// lines as the editor read them; a sale (an invoice, a sales receipt)
// shares them with other sales (core::ItemRowsLock::ofSale). A count
// saved at the same moment reads
// their stock either with this document or after it is committed. None
// for a kind whose lines move no stock (orders, estimates). `alsoHeld`:
// items the kind writes beside its lines (a work order's assembly), held
// in the same key order.
class StockItemsHold
{
public:
    static std::vector<db::BatchStep> of(db::Engine engine, const DocumentKind &kind, const LineRewrite &lines,
                                         const LinesAsRead &asRead,
                                         const std::vector<std::int64_t> &alsoHeld = {});
};

}  // namespace tiz::documents
