#pragma once

#include "core/balances/namedrows.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <map>
#include <set>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class frmAdjust;
class LineRewrite;

// What an adjustment's save names: the location counted and the customer
// chosen, when the adjustment is new or the clerk changed them since the
// window read it, and the items of its lines that the stored adjustment had
// no line of (its stored lines hold theirs: their deletes are refused).
// Read before the header row is written (written, the row reads as stored).
// The lock goes at the head of the save's last batch; the save is refused,
// naming what another clerk deleted meanwhile.
class AdjustmentNames
{
public:
    // `lines`: the lines the save stores.
    AdjustmentNames(const frmAdjust &editor, const LineRewrite &lines);

    // The lock, on the server, for the head of the batch that claims the
    // number; on a file the write transaction holds everything and
    // allThere() reads them.
    void sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const;
    // After that batch: false when one is gone (the connection's error
    // names it) or the read failed.
    bool allThere(db::Connection &connection) const;

private:
    std::int64_t namedAnew(const char *column) const;
    core::NamedRecords itemsNamedAnew(const LineRewrite &lines);
    // The items the stored adjustment has lines of: the rows read with a
    // difference.
    std::set<std::int64_t> storedItems() const;

    const frmAdjust &m_editor;
    core::NamedRows m_rows;
    std::map<std::int64_t, QString> m_locations;  // key, "location Dock"
    std::map<std::int64_t, QString> m_items;      // key, "item Bucket"
};

}  // namespace tiz::documents
