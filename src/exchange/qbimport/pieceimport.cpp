#include "exchange/qbimport/pieceimport.h"

#include "exchange/linklost.h"
#include "exchange/qbimport/querypieces.h"

namespace qb {

ImportReport importInPieces(modQuickBooks::QbQueryKind kind, const QString &fromDate, const QString &toDate,
    const RunHooks &hooks, const std::function<ImportReport(const RunHooks &pieceHooks)> &store)
{
    ImportReport total;
    QueryPieces pieces(kind, fromDate, toDate, QueryPieces::Failures::Shown);
    qint64 before = 0; // records of the pieces walked so far
    try {
        for (;;) {
            const QueryPieces::Step step = pieces.next();
            if (step != QueryPieces::Step::Read) {
                total.read = step == QueryPieces::Step::Done || before > 0;
                break;
            }
            RunHooks pieceHooks = hooks;
            pieceHooks.progress = [&](int position, int count) {
                if (hooks.progress)
                    hooks.progress(int(before + position), int(before + count + pieces.recordsLeft(before + count)));
            };
            int walked = 0;
            const auto counting = pieceHooks.progress;
            pieceHooks.progress = [&](int position, int count) {
                walked = count;
                counting(position, count);
            };
            const ImportReport piece = store(pieceHooks);
            before += walked;
            total.added += piece.added;
            total.updated += piece.updated;
            total.failures += piece.failures;
            if (piece.stopped) {
                total.stopped = true;
                total.read = true;
                break;
            }
        }
    } catch (LinkLost &lost) {
        lost.note(QStringLiteral("%1 records were imported before; the rest were not read.").arg(total.written()));
        throw;
    }
    return total;
}

} // namespace qb
