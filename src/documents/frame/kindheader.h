#pragma once

#include "platform/db/batchstep.h"

#include <QList>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace tiz::documents {

// A kind's own header beside the frame's boxes (the work order's and the
// transfer's locations and assembly): the frame calls its steps at the
// points of the load and of the window named below. Made once per editor
// by the kind's traits, a child of the editor.
class KindHeader
{
public:
    virtual ~KindHeader() = default;

    // Load steps, called by the frame's load in this order.
    // Before the document is read.
    virtual void beginLoad() = 0;
    // After the header row is read: the kind the stored document really is
    // taken; true when the kind changed.
    virtual bool reconcileKind() = 0;
    // The kind's own lists, filled while the frame records its lists so
    // that the next load reads them ahead.
    virtual void fillLists() = 0;
    // The queries fillLists() runs, read ahead with the frame's lists.
    virtual std::vector<db::BatchStep> listReads() const = 0;
    // After the frame's header combos are filled.
    virtual void afterHeaderCombos() = 0;
    // Before the screen template is applied.
    virtual void beforeTemplate() = 0;

    // The kind's reads of a stored document, sent ahead with the frame's.
    virtual std::vector<db::BatchStep> storedReads(std::int64_t key) const = 0;

    // The controls the first activation walks through (visible ones only),
    // in place of the frame's.
    virtual QList<QWidget *> focusWalk() const = 0;
    // The status combo's colour for a status code, in place of the frame's.
    virtual void colourStatus(int code) = 0;

    // What the clerk typed into the kind's own boxes, taken while a stored
    // document is open; the step returned puts it back once the window
    // holds a new document in its place (another clerk deleted it). None:
    // the kind keeps nothing outside the header row.
    virtual std::function<void()> keepTyped() { return {}; }
};

}  // namespace tiz::documents
