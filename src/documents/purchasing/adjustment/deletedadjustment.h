#pragma once

#include "documents/frame/save/holds/typedrecord.h"

#include <QString>

namespace tiz::documents {

class frmAdjust;

// A stored adjustment another clerk deleted while it was open here: its
// save found no row to write over. What the clerk typed (the header and
// the differences in the grid) stays in the same window, as a new
// adjustment to store, as it stood when this was made.
class DeletedAdjustment
{
public:
    // Takes what the window holds now.
    explicit DeletedAdjustment(frmAdjust &editor);

    // After a save refused as a write conflict: whether the adjustment's row
    // is gone (not merely changed by another clerk).
    bool isGone() const;
    // The window becomes a new adjustment holding the header as typed (its
    // number included) and the grid's differences; the stored adjustment's
    // key is left behind. False when the new header could not be made (the
    // clerk was told why).
    bool keepAsNew();

    static QString message();

private:
    frmAdjust &m_editor;
    TypedRecord m_typed;
};

}  // namespace tiz::documents
