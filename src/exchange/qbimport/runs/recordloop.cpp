#include "exchange/qbimport/runs/recordloop.h"

#include "exchange/qbimport/writers/importdatabase.h"
#include "exchange/qbimport/writers/importfailure.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <memory>

namespace qb {

int LoopOutcome::written() const
{
    int total = 0;
    for (auto count = counts.cbegin(); count != counts.cend(); ++count)
        if (count.key() > 0)
            total += count.value();
    return total;
}

RecordLoop::RecordLoop(ImportDatabase &db, int batchSize)
    : m_db(db)
    , m_batchSize(batchSize > 0 ? batchSize : 1)
{
}

namespace {

    QString lastError(tiz::db::Connection &connection)
    {
        return tiz::errorDescriptions(connection.errors(), QStringLiteral("; "));
    }

    // One batch: its transaction and the records written in it so far (their
    // positions and result codes), which become final with its commit.
    class Batch
    {
    public:
        explicit Batch(tiz::db::Connection &connection)
            : m_transaction(std::make_unique<tiz::db::Transaction>(connection))
        {
        }
        bool isActive() const { return m_transaction->isActive(); }
        bool commit() { return m_transaction->commit(); }
        void rollback() { m_transaction->rollback(); }

        QList<std::pair<int, int>> written;
        int size = 0;

    private:
        std::unique_ptr<tiz::db::Transaction> m_transaction;
    };

    enum class RecordResult { Written, Failed, BatchLost };

} // namespace

LoopOutcome RecordLoop::run(int count, const std::function<int(int)> &writer,
    const std::function<QString(int)> &describe, const RunHooks &hooks)
{
    LoopOutcome outcome;
    tiz::db::Connection &connection = m_db.connection();
    std::unique_ptr<Batch> batch;
    QString batchStart;
    const auto settle = [&](int position, bool saved) {
        if (m_settled)
            m_settled(position, saved);
    };
    // A batch from `first`, whose records go on from `position` up to the
    // batch's size.
    const auto openBatch = [&](int first, int position) {
        batch = std::make_unique<Batch>(connection);
        batchStart = describe(first);
        if (batch->isActive() && (!m_opened || m_opened(first, std::min(count, position + m_batchSize - 1))))
            return true;
        outcome.failures.append(QStringLiteral("%1: %2").arg(batchStart, lastError(connection)));
        if (batch->isActive())
            batch->rollback();
        batch.reset();
        return false;
    };
    // One record in a savepoint of the batch.
    const auto writeRecord = [&](int position) {
        tiz::db::Transaction savepoint(connection);
        try {
            if (!savepoint.isActive())
                throw ImportFailure(lastError(connection));
            const int result = writer(position);
            if (!savepoint.commit())
                throw ImportFailure(lastError(connection));
            batch->written.append({ position, result });
            return RecordResult::Written;
        } catch (const ImportFailure &failure) {
            savepoint.rollback();
            outcome.failures.append(failure.listed(describe(position)));
            settle(position, false);
            // A batch the engine gave up with the record takes no statement,
            // not even a savepoint.
            const tiz::db::Transaction probe(connection);
            return probe.isActive() ? RecordResult::Failed : RecordResult::BatchLost;
        }
    };
    // The engine dropped the batch with a failed record: the records written
    // in it before are written again in a new batch.
    const auto rewriteBatch = [&](int position) {
        QList<std::pair<int, int>> again = batch->written;
        batch->rollback();
        batch.reset();
        for (bool lost = true; lost;) {
            lost = false;
            if (!openBatch(again.isEmpty() ? position : again.first().first, position)) {
                for (const auto &[earlier, result] : again) {
                    outcome.failures.append(
                        QStringLiteral("%1: %2").arg(describe(earlier), lastError(connection)));
                    settle(earlier, false);
                }
                return false;
            }
            for (const auto &[earlier, result] : again) {
                if (writeRecord(earlier) == RecordResult::BatchLost) {
                    again = batch->written;
                    batch->rollback();
                    batch.reset();
                    lost = true;
                    break;
                }
            }
        }
        batch->size = int(batch->written.size());
        return true;
    };
    const auto closeBatch = [&] {
        if (!batch)
            return;
        if (batch->commit()) {
            for (const auto &[position, result] : batch->written) {
                ++outcome.counts[result];
                settle(position, true);
            }
        } else {
            outcome.failures.append(QStringLiteral("%1 and the %2 records after it: %3")
                    .arg(batchStart)
                    .arg(batch->size - 1)
                    .arg(lastError(connection)));
            for (const auto &[position, result] : batch->written)
                settle(position, false);
        }
        batch.reset();
    };

    for (int position = 1; position <= count; ++position) {
        if (hooks.progress)
            hooks.progress(position, count);
        if (hooks.stopRequested && hooks.stopRequested()) {
            outcome.stopped = true;
            break;
        }
        if (hooks.yield)
            hooks.yield();
        if (!batch && !openBatch(position, position))
            break;
        ++batch->size;
        if (writeRecord(position) == RecordResult::BatchLost && !rewriteBatch(position))
            break;
        if (batch->size >= m_batchSize)
            closeBatch();
    }
    closeBatch();
    return outcome;
}

} // namespace qb
