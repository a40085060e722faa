/*
 * Gathers document keys into groups of at most kGroupSize and sends each group's AppliedDocuments
 * balance statements. They go either all in one batch or a group at a time with a progress
 * callback. Keys come from add() one at a time or from ModuleSQL's key queries.
 */
#include "core/balances/balancekeeper.h"

#include "db/views/documentpaidquery.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::core {

namespace {

    // Far below SQLite's and PostgreSQL's limits of bound values per statement.
    constexpr int kGroupSize = 500;

}  // namespace

void BalanceKeeper::add(const QString &kind, std::int64_t key)
{
    // A new group opens at the first key and whenever the last group holds 500, e.g. 1200 keys
    // make groups of 500, 500 and 200. A repeated or rejected key is still counted, so a group may
    // name fewer than 500 documents.
    if (m_named.empty() || m_lastGroupSize >= kGroupSize) {
        m_named.emplace_back();
        m_lastGroupSize = 0;
    }
    m_named.back().add(kind, key);
    ++m_lastGroupSize;
}

bool BalanceKeeper::addEveryDocument(db::Connection &connection)
{
    return addDocuments(connection, ModuleSQL::StoredBalanceDocumentKeys());
}

bool BalanceKeeper::addLeftOutDocuments(db::Connection &connection)
{
    return addDocuments(connection, ModuleSQL::LeftOutBalanceDocumentKeys());
}

bool BalanceKeeper::addDocuments(db::Connection &connection, const QList<QPair<QString, QString>> &keyQueries)
{
    for (const auto &[kind, sql] : keyQueries) {
        db::Statement keys = connection.prepare(sql, db::Connection::StatementUse::Once);
        if (!keys.isValid() || !keys.exec())
            return false;
        // Each row's first column is the key. A read error shows through failed() after the loop.
        while (keys.next())
            add(kind, keys.value(0).toInteger());
        if (keys.failed())
            return false;
    }
    return true;
}

bool BalanceKeeper::store(db::Connection &connection) const
{
    // Every group in one exchange: the round trips do not grow with the
    // documents named.
    std::vector<db::BatchStep> steps;
    // Each group's locks precede its own updates, while a later group's locks follow the earlier
    // groups' updates.
    for (const AppliedDocuments &group : m_named)
        for (db::BatchStep &step : group.balanceUpdates(connection.engine()))
            steps.push_back(std::move(step));
    // With no group, or only kinds without statements, nothing is sent and the call succeeds.
    return steps.empty() || connection.executeBatch(steps);
}

bool BalanceKeeper::storeInPieces(db::Connection &connection,
                                  const std::function<bool(qint64 done, qint64 total)> &piece) const
{
    const qint64 total = qint64(m_named.size());
    for (qint64 done = 0; done < total; ++done) {
        // The callback runs before each group and once more at the end, e.g. 3 groups call it with
        // 0/3, 1/3, 2/3 and then 3/3.
        if (!piece(done, total))
            return false;
        std::vector<db::BatchStep> steps = m_named[size_t(done)].balanceUpdates(connection.engine());
        // A group that yields no statements is skipped without a call to the connection.
        if (!steps.empty() && !connection.executeBatch(steps))
            return false;
    }
    return piece(total, total);
}

}  // namespace tiz::core
