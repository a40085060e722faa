#pragma once

namespace tiz::db {

// Told about changes to the rows of a rowset (and of its clones), by row
// index; the grid model follows the rowset through it.
class RecordsetObserver
{
public:
    virtual ~RecordsetObserver() = default;
    virtual void rowAboutToBeInserted(int row) = 0;
    virtual void rowInserted(int row) = 0;
    virtual void rowAboutToBeRemoved(int row) = 0;
    virtual void rowRemoved(int row) = 0;
    virtual void rowChanged(int row) = 0;
    // Rows first..last, read after the others, were added at the end.
    virtual void rowsAboutToBeAppended(int /*first*/, int /*last*/) {}
    virtual void rowsAppended(int /*first*/, int /*last*/) {}
    virtual void aboutToReset() = 0;
    // The cursor the observer watches went to another row, or off the rows
    // (-1), told after the rows themselves (a grid follows with its current
    // row, bound boxes with their values).
    virtual void cursorMoved(int /*row*/) {}
    virtual void reset() = 0;
    // The rowset object itself goes away: forget it.
    virtual void recordsetDestroyed() = 0;
};

}  // namespace tiz::db
