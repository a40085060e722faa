#include "exchange/qbimport/recordloop.h"

#include "exchange/qbimport/importdatabase.h"
#include "exchange/qbimport/importfailure.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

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

    // One batch: its transaction and the counts that become final with it.
    class Batch
    {
    public:
        explicit Batch(tiz::db::Connection &connection)
            : m_transaction(std::make_unique<tiz::db::Transaction>(connection))
        {
        }
        bool isActive() const { return m_transaction->isActive(); }
        QMap<int, int> pending;
        int size = 0;
        bool commit() { return m_transaction->commit(); }

    private:
        std::unique_ptr<tiz::db::Transaction> m_transaction;
    };

} // namespace

LoopOutcome RecordLoop::run(int count, const std::function<int(int)> &writer,
    const std::function<QString(int)> &describe, const RunHooks &hooks)
{
    LoopOutcome outcome;
    tiz::db::Connection &connection = m_db.connection();
    std::unique_ptr<Batch> batch;
    QString batchStart;
    const auto closeBatch = [&] {
        if (!batch)
            return;
        if (batch->commit()) {
            for (auto entry = batch->pending.cbegin(); entry != batch->pending.cend(); ++entry)
                outcome.counts[entry.key()] += entry.value();
        } else {
            outcome.failures.append(QStringLiteral("%1 and the %2 records after it: %3")
                    .arg(batchStart)
                    .arg(batch->size - 1)
                    .arg(lastError(connection)));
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
        if (!batch) {
            batch = std::make_unique<Batch>(connection);
            batchStart = describe(position);
            if (!batch->isActive()) {
                outcome.failures.append(
                    QStringLiteral("%1: %2").arg(batchStart, lastError(connection)));
                batch.reset();
                break;
            }
        }
        ++batch->size;
        tiz::db::Transaction savepoint(connection);
        try {
            if (!savepoint.isActive())
                throw ImportFailure(lastError(connection));
            const int result = writer(position);
            if (!savepoint.commit())
                throw ImportFailure(lastError(connection));
            ++batch->pending[result];
        } catch (const ImportFailure &failure) {
            savepoint.rollback();
            outcome.failures.append(
                QStringLiteral("%1: %2").arg(describe(position), failure.description()));
        }
        if (batch->size >= m_batchSize)
            closeBatch();
    }
    closeBatch();
    return outcome;
}

} // namespace qb
