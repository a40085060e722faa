#include "core/balances/shownamountssettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/documentsettlement.h"
#include "core/balances/paymentsettlement.h"
#include "core/values/decimals/money.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::core {

namespace shownamounts_detail {

    constexpr int kSideCount = 2;
    const PaymentSettlement::Side *const kSides[kSideCount] = { &PaymentSettlement::kCustomers,
                                                                &PaymentSettlement::kVendors };

    // How far the settling has come: a unit a stored payment or document
    // header, counted before it starts.
    class Progress
    {
    public:
        explicit Progress(const ShownAmountsSettlement::GoOn &goOn) : m_goOn(goOn) {}

        // The applications and payments of each side, then the headers of
        // each kind of document, as many as a table holds; false when they
        // could not be read.
        bool count(db::Connection &connection)
        {
            QStringList tables;
            for (const PaymentSettlement::Side *side : kSides)
                tables << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(QLatin1String(side->applications))
                       << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(QLatin1String(side->payments));
            for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds())
                tables << QStringLiteral("(SELECT COUNT(*) FROM %1)").arg(QLatin1String(t.header));
            db::Statement row = connection.prepare(QStringLiteral("SELECT ") + tables.join(QStringLiteral(", ")),
                                                   db::Connection::StatementUse::Once);
            if (!row.isValid() || !row.exec())
                return false;
            if (row.next())
                for (int column = 0; column < tables.size(); ++column) {
                    m_counts.push_back(row.value(column).toInteger());
                    // A side's applications are read and written.
                    m_total += m_counts.back() * (column < 2 * kSideCount && column % 2 == 0 ? 2 : 1);
                }
            if (row.failed())
                return false;
            if (m_counts.size() != std::size_t(tables.size()))
                connection.setError(0, QStringLiteral("The stored documents and payments could not be counted."));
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

    // The payments of one side, a piece at a time, each piece's balances
    // stored after its writes; false when a statement failed or the user
    // chose to stop (`stopped` then says so).
    bool settlePayments(db::Connection &connection, PaymentSettlement &payments, const Progress &progress,
                        qint64 &done, qint64 applications, qint64 paid, bool &stopped)
    {
        const qint64 start = done;
        while (!payments.finished()) {
            BalanceKeeper keeper;
            if (!payments.settleNextPiece(keeper) || !keeper.store(connection))
                return false;
            done = start + payments.passed(applications, paid);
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
    if (decimals >= Money::kDecimals)
        return settled;
    decimals = decimals < 0 ? 0 : decimals;
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return std::nullopt;
    using namespace shownamounts_detail;
    Progress progress(goOn);
    if (!progress.count(connection))
        return std::nullopt;
    qint64 done = 0;
    std::size_t table = 0;
    // Stopped: the transaction goes back, nothing of it stored.
    const auto stop = [&settled] {
        settled.stopped = true;
        return settled;
    };
    if (!progress.goesOn(done))
        return stop();
    // The payments first: they read the documents' totals as stored.
    for (const PaymentSettlement::Side *side : kSides) {
        PaymentSettlement payments(connection, *side, decimals, shown);
        const qint64 applications = progress.countOf(table++);
        const qint64 paid = progress.countOf(table++);
        bool stopped = false;
        if (!settlePayments(connection, payments, progress, done, applications, paid, stopped))
            return stopped ? stop() : std::optional<Settled>();
        settled.payments += payments.settledPayments();
    }
    for (const DocumentSettlement::Tables &t : DocumentSettlement::kinds()) {
        DocumentSettlement documents(connection, t, decimals, shown);
        bool stopped = false;
        if (!settleDocuments(connection, documents, progress, done, progress.countOf(table++), stopped))
            return stopped ? stop() : std::optional<Settled>();
        settled.documents += documents.settledDocuments();
    }
    if (!transaction.commit())
        return std::nullopt;
    return settled;
}

}  // namespace tiz::core
