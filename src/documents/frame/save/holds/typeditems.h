#pragma once

#include "core/windows/detaillines.h"
#include "platform/db/batchstep.h"
#include "platform/db/value.h"

#include <QString>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class LineRewrite;

// Lines whose code was typed but names no item: the user is asked, line by
// line, before the save writes anything; the items agreed to are added
// inside the save's transaction and their keys go into the lines to store.
// An item the user declines stops the save: nothing is stored.
class TypedItems
{
public:
    // Codes naming an item get its key; for the others the question is
    // asked. False when a lookup failed (see the connection's errors) or
    // the user declined an item (declined()).
    // `alsoRead`: the caller's next reads, sent ahead with the look-ups.
    bool ask(db::Connection &connection, LineRewrite &lines, const Module1::MissingItemQuestion &question,
             std::vector<db::BatchStep> alsoRead = {});
    // Adds the agreed items (the line's `lineColumn`, its price when none,
    // as their `priceColumn`) and gives their lines the new keys.
    bool add(db::Connection &connection, LineRewrite &lines, const QString &priceColumn,
             const char *lineColumn = nullptr) const;
    // Whether the last ask() stopped at an item the user declined.
    bool declined() const { return m_declined; }

private:
    static void readAheadKeys(db::Connection &connection, const LineRewrite &rewrite,
                              std::vector<db::BatchStep> reads);

    struct Addition
    {
        QString name;
        std::vector<size_t> lines;
    };
    std::vector<Addition> m_additions;
    bool m_declined = false;
};

}  // namespace tiz::documents
