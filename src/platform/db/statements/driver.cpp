#include "platform/db/statements/driver_p.h"

#include "platform/db/statements/driverstatement_p.h"

#include <unordered_map>

namespace tiz::db {

void Driver::holdPendingRead(std::weak_ptr<PendingRead> reader, PendingKind kind)
{
    if (kind == PendingKind::RowsOfStatement && holdsWholeResults())
        return; // the rows are in the result already: nothing to finish

    auto &pending = kind == PendingKind::QueryNotRun ? m_queriesNotRun : m_pendingReads;
    std::erase_if(pending, [](const std::weak_ptr<PendingRead> &held) { return held.expired(); });
    pending.push_back(std::move(reader));
}

void Driver::finishEachPendingRead(std::vector<std::weak_ptr<PendingRead>> &pending)
{
    // Taken first: reading to the end runs no other statement that changes
    // something, but a reader may let go of its rows meanwhile.
    const std::vector<std::weak_ptr<PendingRead>> readers = std::move(pending);
    pending.clear();
    for (const std::weak_ptr<PendingRead> &held : readers)
        if (const std::shared_ptr<PendingRead> reader = held.lock())
            reader->readToEnd();
}

// Each text is prepared once for the whole batch: a document's new lines
// repeat the same insert.
void Driver::keepReturnedRows(DriverStatement &statement, BatchStep &step)
{
    step.returnedColumns.clear();
    step.returnedRows.clear();
    // A query's rows are read by its caller again; a write's RETURNING rows
    // are kept with its step. Every row is read: a write runs to its end only then.
    const bool write = statement.columnCount() > 0
        && !step.sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive);
    if (write)
        for (int i = 0; i < statement.columnCount(); ++i)
            step.returnedColumns << statement.column(i).name;
    while (statement.next()) {
        if (!write)
            continue;
        std::vector<Value> row;
        statement.readRow(row);
        step.returnedRows.push_back(std::move(row));
    }
}

bool Driver::copyIn(const QString &, const CopySource &, std::int64_t *rowsCopied)
{
    *rowsCopied = 0;
    setError(0, QStringLiteral("A database file copies no rows from a client."));
    return false;
}

bool Driver::runBatch(std::vector<BatchStep> &steps)
{
    std::unordered_map<QString, std::unique_ptr<DriverStatement>> prepared;
    for (BatchStep &step : steps) {
        auto found = prepared.find(step.sql);
        if (found == prepared.end()) {
            auto statement = prepare(step.sql, true);
            if (!statement)
                return false;
            found = prepared.emplace(step.sql, std::move(statement)).first;
        }
        DriverStatement &statement = *found->second;
        if (statement.parameterCount() != step.values.size()) {
            setError(0, QStringLiteral("The statement takes %1 values; %2 were given.")
                            .arg(statement.parameterCount())
                            .arg(step.values.size()));
            return false;
        }
        statement.clearBindings();
        for (int i = 0; i < step.values.size(); ++i)
            if (!statement.bind(i, step.values.at(i)))
                return false;
        // The step whose failure stops the batch counts -1 rows, so a
        // caller can tell which of its statements failed.
        if (!statement.exec()) {
            step.rowsAffected = -1;
            return false;
        }
        keepReturnedRows(statement, step);
        if (statement.failed()) {
            step.rowsAffected = -1;
            return false;
        }
        step.rowsAffected = statement.rowsAffected();
    }
    return true;
}

}  // namespace tiz::db
