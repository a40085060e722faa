#pragma once

#include "exchange/modquickbooks.h"
#include "exchange/qbimport/runs/importreport.h"
#include "exchange/qbimport/runs/recordloop.h"

#include <functional>

namespace qb {

// Reads a query's answer piece by piece (QueryPieces) and hands each piece,
// in the kind's collections, to store, which writes it in transactions of its
// own before the next piece is asked: what came is kept whatever comes after.
// Progress runs over the records of all pieces, and Stop ends the walk. Read
// when every piece came, or some came before one failed (that one has shown
// why), or QuickBooks' walk stopped advancing (unread says what it left). A link that is gone is thrown (LinkLost), noting what was imported.
ImportReport importInPieces(modQuickBooks::QbQueryKind kind, const QString &fromDate, const QString &toDate,
    const RunHooks &hooks, const std::function<ImportReport(const RunHooks &pieceHooks)> &store);

} // namespace qb
