#pragma once

#include <QString>
#include <vector>

namespace tiz::bench {

// The best query a developer would write by hand for one item's on-hand
// quantity (one row, one column), for `Product.<column> = ?`.
QString handWrittenOnHand(const QString &column);

// A view and the hand-written query that gives the same rows.
struct ViewYardstick
{
    const char *name;
    const char *handWritten;
};

const std::vector<ViewYardstick> &viewYardsticks();

} // namespace tiz::bench
