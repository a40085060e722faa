#include "core/balances/shownamountssettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/documentsettlement.h"
#include "core/balances/receivedmoney.h"
#include "core/values/decimals/money.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tiz::core {

namespace shownamounts_detail {

    // How far the settling has come: a unit a stored document header and
    // one a document kept as paid whose balance is stored again, counted
    // before it starts.
    class Progress
    {
    public:
        explicit Progress(const ShownAmountsSettlement::GoOn &goOn) : m_goOn(goOn) {}

        // The headers of each kind of document, as many as a table holds,
        // and the `kept` documents; false when they could not be read.
        bool count(db::Connection &connection, qint64 kept)
        {
            m_total = kept;
            QStringList tables;
            for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds())
                tables << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(QLatin1String(t.header));
            db::Statement row = connection.prepare(QStringLiteral("SELECT ") + tables.join(QStringLiteral(", ")),
                                                   db::Connection::StatementUse::Once);
            if (!row.isValid() || !row.exec())
                return false;
            if (row.next())
                for (int column = 0; column < tables.size(); ++column) {
                    m_counts.push_back(row.value(column).toInteger());
                    m_total += m_counts.back();
                }
            if (row.failed())
                return false;
            if (m_counts.size() != std::size_t(tables.size()))
                connection.setError(0, QStringLiteral("The stored documents could not be counted."));
            return m_counts.size() == std::size_t(tables.size());
        }
        // What table `at` (in the order counted) holds.
        qint64 countOf(std::size_t at) const { return m_counts[at]; }
        // Says how far it came; false once the user chose to stop.
        bool goesOn(qint64 done) const { return !m_goOn || m_goOn(qMin(done, m_total), m_total); }

    private:
        const ShownAmountsSettlement::GoOn &m_goOn;
        std::vector<qint64> m_counts;
        qint64 m_total = 0;
    };

    // The documents of one kind, a piece at a time, each piece's balances
    // stored after its writes; false when a statement failed or the user
    // chose to stop (`stopped` then says so).
    bool settleDocuments(db::Connection &connection, DocumentSettlement &documents, const Progress &progress,
                         qint64 &done, qint64 headers, bool &stopped)
    {
        const qint64 end = done + headers;
        while (!documents.finished()) {
            BalanceKeeper keeper;
            if (!documents.settleNextPiece(keeper) || !keeper.store(connection))
                return false;
            done = documents.finished() ? end : qMin(end, done + DocumentSettlement::kPieceHeaders);
            if (!progress.goesOn(done)) {
                stopped = true;
                return false;
            }
        }
        return true;
    }

    // The documents paid with money of more places, kept as stored, by the
    // word their balances are kept by; false when the read failed.
    bool readThePaidKept(db::Connection &connection, int decimals,
                         std::vector<std::pair<const char *, std::int64_t>> &kept)
    {
        for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds()) {
            if (!t.applications)
                continue;
            db::Statement rows = connection.prepare(
                QStringLiteral("SELECT h.%1 FROM %2 h WHERE %3")
                    .arg(QLatin1String(t.key), QLatin1String(t.header),
                         ReceivedMoney::paidPastThePlaces(t.key, t.applications, t.balanceKind, decimals)),
                db::Connection::StatementUse::Once);
            if (!rows.isValid() || !rows.exec())
                return false;
            while (rows.next())
                kept.emplace_back(t.balanceKind, rows.value(0).toInteger());
            if (rows.failed())
                return false;
        }
        return true;
    }

    // The balances of the documents paid with money of more places, kept as
    // stored: what they owe is their total less what was received. Stored a
    // piece of as many documents as a piece of headers at a time, saying how
    // far it came between pieces, as long as storing them may take; false
    // when a statement failed or the user chose to stop (`stopped` then
    // says so).
    bool storeBalancesOfThePaidKept(db::Connection &connection, int decimals, const Progress &progress,
                                    qint64 &done, bool &stopped)
    {
        std::vector<std::pair<const char *, std::int64_t>> kept;
        if (!readThePaidKept(connection, decimals, kept))
            return false;
        const std::size_t piece = DocumentSettlement::kPieceHeaders;
        for (std::size_t from = 0; from < kept.size(); from += piece) {
            const std::size_t to = std::min(kept.size(), from + piece);
            BalanceKeeper keeper;
            for (std::size_t at = from; at < to; ++at)
                keeper.add(QLatin1String(kept[at].first), kept[at].second);
            if (!keeper.store(connection))
                return false;
            done += qint64(to - from);
            if (!progress.goesOn(done)) {
                stopped = true;
                return false;
            }
        }
        return true;
    }

}  // namespace shownamounts_detail

std::optional<ShownAmountsSettlement::Settled> ShownAmountsSettlement::settle(db::Connection &connection,
                                                                               int decimals, Shown shown,
                                                                               const GoOn &goOn)
{
    Settled settled;
    decimals = decimals < 0 ? 0 : decimals;
    settled.receivedPlaces = decimals;
    if (decimals >= Money::kDecimals)
        return settled;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return std::nullopt;
    using namespace shownamounts_detail;
    const std::optional<ReceivedMoney::Found> received = ReceivedMoney::find(connection, decimals);
    Progress progress(goOn);
    if (!received || !progress.count(connection, received->documents))
        return std::nullopt;
    settled.keptPayments = received->payments;
    settled.keptDocuments = received->documents;
    settled.receivedPlaces = received->places;
    qint64 done = 0;
    std::size_t table = 0;
    // Stopped: the transaction goes back, nothing of it stored.
    const auto stop = [&settled] {
        settled.stopped = true;
        return settled;
    };
    if (!progress.goesOn(done))
        return stop();
    for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds()) {
        DocumentSettlement documents(connection, t, decimals, shown);
        bool stopped = false;
        if (!settleDocuments(connection, documents, progress, done, progress.countOf(table++), stopped))
            return stopped ? stop() : std::optional<Settled>();
        settled.documents += documents.settledDocuments();
    }
    bool stopped = false;
    if (settled.keptDocuments > 0 && !storeBalancesOfThePaidKept(connection, decimals, progress, done, stopped))
        return stopped ? stop() : std::optional<Settled>();
    if (!transaction.commit())
        return std::nullopt;
    return settled;
}

}  // namespace tiz::core
