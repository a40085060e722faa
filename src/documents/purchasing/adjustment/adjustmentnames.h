#pragma once

#include "core/balances/namedrows.h"
#include "platform/db/batchstep.h"

#include <QString>
#include <map>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

class frmAdjust;

// What an adjustment's save names in its header: the location counted and
// the customer chosen, when the adjustment is new or the clerk changed them
// since the window read it. Read before the header row is written (written,
// the row reads as stored). The lock goes at the head of the save's last
// batch; the save is refused, naming what another clerk deleted meanwhile.
class AdjustmentNames
{
public:
    explicit AdjustmentNames(const frmAdjust &editor);

    // The lock, on the server, for the head of the batch that claims the
    // number; on a file the write transaction holds everything and
    // allThere() reads them.
    void sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const;
    // After that batch: false when one is gone (the connection's error
    // names it) or the read failed.
    bool allThere(db::Connection &connection) const;

private:
    std::int64_t namedAnew(const char *column) const;

    const frmAdjust &m_editor;
    core::NamedRows m_rows;
    std::map<std::int64_t, QString> m_locations;  // key, "location Dock"
};

}  // namespace tiz::documents
