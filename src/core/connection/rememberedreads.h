#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <functional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// The queries a window's load ran last time, under a name of the window's
// choosing (its kind, and whether the document was new), so that its next
// load sends them ahead to a server in one exchange. Only the choice of
// queries is kept: their results are always read fresh, and a query whose
// values changed since runs on its own when the load asks for it.
class RememberedReads
{
public:
    static std::vector<db::BatchStep> of(const QString &name);
    // A load that read row by row (more than a few dozen queries) is not
    // replayed.
    static void remember(const QString &name, std::vector<db::BatchStep> reads);
    // The queries `step` runs on `connection` (none on a file). A step that
    // throws ends the recording and passes its exception on.
    static std::vector<db::BatchStep> during(db::Connection &connection, const std::function<void()> &step);
    // Appends the queries of `reads` that `to` does not hold yet (same text,
    // same values): a query the code states and the last load ran as well
    // is sent once.
    static void append(std::vector<db::BatchStep> &to, std::vector<db::BatchStep> reads);
    // Forgets every name, as a session that has loaded nothing yet (for
    // measuring a session's first loads).
    static void forgetAll();
};

}  // namespace tiz::core
