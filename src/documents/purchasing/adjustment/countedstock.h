#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Connection;
class Recordset;
}

namespace tiz::documents {

// The stock a count is measured against, and the cost its difference is
// valued at, read again at its save: the items counted (a number typed in
// NewQuantity) are held (their Product rows, on the server) and their stock
// and cost read under that hold, in the save's transaction. Where the stock
// differs from what the window read, or the cost of a difference the count
// stores (unless the clerk typed a cost of its own), the count stores
// another difference or value than the window shows: the clerk is asked
// before anything is stored, and what the window shows is taken from the
// new read.
class CountedStock
{
public:
    struct Moved
    {
        int row = 0;
        QString item;
        double read = 0;     // the on hand the window showed
        double now = 0;      // the on hand under the lock
        double counted = 0;  // what the clerk counted
        double costRead = 0; // the item's cost the window showed
        double costNow = 0;  // the item's cost under the lock
        bool stockMoved() const { return now != read; }
        bool costMoved() const { return costNow != costRead; }
    };

    // The counted rows of `rows` (a count's grid) at `location` (0: all).
    CountedStock(const db::Recordset &rows, std::int32_t location);

    bool isEmpty() const { return m_counted.empty(); }

    // Inside the save's transaction: holds the items and reads their stock
    // and cost; `first` (the save's own holds) goes ahead of the items'
    // hold in its exchange when there is one.
    // False when a statement failed (the connection's errors tell why).
    bool readUnderLock(db::Connection &connection, const std::vector<db::BatchStep> &first = {});
    // The counted items whose stock, or cost valuing a difference, moved
    // since the window read it (after readUnderLock()).
    const std::vector<Moved> &moved() const { return m_moved; }

    // What the clerk is asked: each item moved, what it is now and what the
    // count makes of it; Yes stores the count at the stock and cost as they
    // are now.
    QString question() const;
    // Puts the stock read into the rows' On_Hand, and a cost moved into
    // their YourCost and ItemCost, for the differences and value to follow.
    void showIn(db::Recordset &rows) const;

private:
    struct Counted
    {
        int row = 0;
        std::int64_t key = 0;
        QString item;
        double read = 0;
        double counted = 0;
        double costRead = 0;
        // The row values its difference at the item's cost, not at one the
        // clerk typed.
        bool itemCost = true;
    };

    std::vector<Counted> m_counted;
    std::vector<Moved> m_moved;
    std::int32_t m_location = 0;
};

}  // namespace tiz::documents
