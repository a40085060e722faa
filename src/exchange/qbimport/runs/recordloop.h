#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace qb {

class ImportDatabase;

// What the window lends a run: its stop flag, its progress bar and a chance
// to handle pending events. Every member may be empty.
struct RunHooks
{
    std::function<bool()> stopRequested;
    // Before each record: its 1-based position and the number of records.
    std::function<void(int position, int count)> progress;
    std::function<void()> yield;
};

// How a walk over records ended.
struct LoopOutcome
{
    // Committed records per result code the writer returned (0 = skipped).
    QMap<int, int> counts;
    bool stopped = false;
    // "record: reason", one per record (or batch) that could not be saved.
    QStringList failures;

    int written() const;
};

// Writes records in transactions of up to `batchSize` records, each record in
// a savepoint of its own: a record that fails is rolled back alone and listed,
// and the walk goes on. Where the engine drops the whole batch with a failed
// record (SQLite does on some failures), the batch's other records are written
// again in a new one, so they and their counts are kept. Stop ends the walk
// and commits what is done.
class RecordLoop
{
public:
    explicit RecordLoop(ImportDatabase &db, int batchSize = 500);

    // Told of each record once its fate is known: saved (committed with its
    // batch) or not.
    void setSettledHook(std::function<void(int position, bool saved)> settled)
    {
        m_settled = std::move(settled);
    }

    // Called as each batch begins, with the positions of the records it
    // may write (first..last), so that it takes at its head what they will
    // hold; false when that failed (the connection holds the reason).
    void setBatchOpenedHook(std::function<bool(int first, int last)> opened) { m_opened = std::move(opened); }

    // writer(position) writes record `position` (1..count) and returns its
    // result code; describe(position) names the record for the failure list.
    LoopOutcome run(int count, const std::function<int(int)> &writer,
        const std::function<QString(int)> &describe, const RunHooks &hooks = {});

private:
    ImportDatabase &m_db;
    int m_batchSize;
    std::function<void(int, bool)> m_settled;
    std::function<bool(int, int)> m_opened;
};

} // namespace qb
