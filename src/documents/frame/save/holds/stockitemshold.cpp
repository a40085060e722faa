/*
 * Builds the batch steps that lock the items a document's lines count in. Kinds whose lines are
 * stored outside InvoiceDetail and ReceiverDetail, and line sets without a ProductKey column, get
 * no steps. Otherwise the keys of the current lines, of the lines as read and of alsoHeld are
 * pooled into one key set for core::ItemRowsLock.
 */
#include "documents/frame/save/holds/stockitemshold.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documentkind.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/linesasread.h"

namespace tiz::documents {

std::vector<db::BatchStep> StockItemsHold::of(db::Engine engine, const DocumentKind &kind, const LineRewrite &lines,
                                              const LinesAsRead &asRead,
                                              const std::vector<std::int64_t> &alsoHeld)
{
    const QLatin1String lineTable(kind.lineTable);
    if (lineTable != QLatin1String("InvoiceDetail") && lineTable != QLatin1String("ReceiverDetail"))
        return {};
    const int productKey = lines.columnOf("ProductKey");
    if (productKey < 0)
        return {};
    std::vector<std::int64_t> keys;
    keys.reserve(lines.lines().size());
    for (const LineRewrite::Line &line : lines.lines())
        keys.push_back(static_cast<std::int64_t>(Module1::NumOrZero(Module1::FieldNum(line[size_t(productKey)]))));
    // Items of the stored lines are held too, so an item a line was changed away from is locked
    // while its stock is recounted.
    for (const std::int64_t key : asRead.keysIn(productKey))
        keys.push_back(key);
    keys.insert(keys.end(), alsoHeld.begin(), alsoHeld.end());
    // An invoice or a sales receipt; a work order and a transfer write
    // rows that a cost or another clerk's stock figures read.
    const bool sale = lineTable == QLatin1String("InvoiceDetail") && kind.txnType && *kind.txnType <= 1
                      && alsoHeld.empty();
    // Any alsoHeld key turns the lock exclusive, even on an invoice with txnType 0 or 1.
    if (sale)
        return core::ItemRowsLock::ofSale(engine, core::ItemKeySet(keys));
    return core::ItemRowsLock::of(engine, core::ItemKeySet(keys));
}

}  // namespace tiz::documents
