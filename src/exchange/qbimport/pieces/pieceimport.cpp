#include "exchange/qbimport/pieces/pieceimport.h"

#include "exchange/processor/linklost.h"
#include "exchange/qbimport/pieces/querypieces.h"

#include <algorithm>

namespace qb {

namespace pieceimport_detail {

    // Progress whose share done never falls: the records still to come are
    // an estimate that may grow, which then holds the bar rather than moving
    // it back.
    class ForwardProgress
    {
    public:
        explicit ForwardProgress(std::function<void(int, int)> progress)
            : m_progress(std::move(progress))
        {
        }
        void report(qint64 position, qint64 count)
        {
            count = std::max(count, position);
            // position / count below the share shown: the count that keeps it.
            if (m_shownPosition > 0 && position * m_shownCount < m_shownPosition * count)
                count = std::max(position, position * m_shownCount / m_shownPosition);
            m_shownPosition = position;
            m_shownCount = count;
            m_progress(int(position), int(count));
        }

    private:
        std::function<void(int, int)> m_progress;
        qint64 m_shownPosition = 0;
        qint64 m_shownCount = 0;
    };

} // namespace pieceimport_detail

ImportReport importInPieces(modQuickBooks::QbQueryKind kind, const QString &fromDate, const QString &toDate,
    const RunHooks &hooks, const std::function<ImportReport(const RunHooks &pieceHooks)> &store)
{
    ImportReport total;
    QueryPieces pieces(kind, fromDate, toDate, QueryPieces::Failures::Shown);
    qint64 before = 0; // records of the pieces walked so far
    pieceimport_detail::ForwardProgress progress(hooks.progress);
    try {
        for (;;) {
            const QueryPieces::Step step = pieces.next();
            if (step != QueryPieces::Step::Read) {
                total.read = step == QueryPieces::Step::Done || before > 0 || !pieces.unread().isEmpty();
                total.unread = pieces.unread();
                break;
            }
            RunHooks pieceHooks = hooks;
            pieceHooks.progress = [&](int position, int count) {
                if (hooks.progress)
                    progress.report(before + position, before + count + pieces.recordsLeft(before + count));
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
