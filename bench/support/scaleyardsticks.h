#pragma once

#include "platform/db/engine.h"

#include <cstddef>

#include <QString>
#include <vector>

namespace benchmark {
class State;
}

namespace tiz::bench {

// The best query a developer would write by hand for one item's on-hand
// quantity (one row, one column), for `Product.<column> = ?`.
QString handWrittenOnHand(const QString &column);

// A view and the hand-written query that gives the same rows.
struct ViewYardstick
{
    const char *name;
    const char *handWritten;
    // The best form on the file engine where it differs (its sampled
    // statistics can mislead it where the server's do not).
    const char *fileHandWritten = nullptr;

    QString handWrittenFor(db::Engine engine) const
    {
        return QString::fromLatin1(engine == db::Engine::Sqlite && fileHandWritten ? fileHandWritten : handWritten);
    }
};

// The best hand-written query for the first `rows` items of the Stock view
// in the order of `order` (an expression over Product p, e.g. "p.FullName"):
// the items kept first, then each one's figures from its own lines.
QString handWrittenStockFirstRows(const QString &order, int rows);

const std::vector<ViewYardstick> &viewYardsticks();

// Puts the program's and the yardstick's time per run, their ratio and the
// row count on the benchmark's line.
void reportAgainstYardstick(benchmark::State &state, double program, double yardstick, std::size_t rows,
                            int runs);

} // namespace tiz::bench
