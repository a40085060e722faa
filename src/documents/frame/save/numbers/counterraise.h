#pragma once

#include "documents/frame/save/numbers/documentnumbers.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// A new document's number recorded as the last one used of its kind
// (LastNum, raised only: LastNumberRaise) once its save has committed, on
// a server. Held to the end of the save, the counter's row would let the
// clerks' saves be stored one at a time, at the pace of the disk; the
// number's holds keep the numbers apart instead. The raise travels in the
// commit's own exchange, in a short transaction of its own that waits for
// no disk: a raise a crash loses leaves the counter low, and the next
// number proposed is still a free one (the generators pass the numbers
// stored). A raise that fails takes nothing from the save, whose document
// is stored: it is written to the program's log, and the next save of the
// kind raises the counter past both numbers. Nothing on a file, whose save
// records the number inside its transaction (DocumentNumbers::claim()).
class CounterRaise
{
public:
    // No raise.
    CounterRaise() = default;
    // The raise of `table`'s LastNum column to `number` after the commit of
    // the save that stores a new document under it; none on a file or for
    // a kind without a counter.
    static CounterRaise afterCommitOf(db::Connection &connection, const NumberedTable &table, const QString &number);

    // The steps sent after the commit in its exchange, behind the caller's
    // reads (Connection::readAfterNextWrite()): the transaction they share
    // ends with the exchange, so the counter's row is held from the raise
    // to that end only, not while the reads run.
    std::vector<db::BatchStep> withCommit() const;
    // Once the commit succeeded: the raise's answer taken, the raise sent
    // again alone when it did not come, and LastNum's row added when the
    // table had none. False when the counter could not be raised (the
    // failure is in the log; the connection's errors are left as they were).
    bool afterCommit();

private:
    CounterRaise(db::Connection &connection, const NumberedTable &table, const QString &number);
    bool raisedNow();
    void logFailure() const;

    db::Connection *m_connection = nullptr;
    NumberedTable m_table {};
    QString m_number;
};

}  // namespace tiz::documents
