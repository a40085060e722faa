#pragma once

#include "documents/frame/save/holds/typedrecord.h"

#include <QString>

namespace tiz::documents {

class Payment;

// A stored payment another clerk deleted while it was open here (its save
// found no row to write over), or right after this clerk's save stored it,
// before the window read it back. What the clerk typed (amounts, method,
// memo, the applications) is kept, in the same window, as a new payment to
// store, as it stood when this was made.
class DeletedPayment
{
public:
    // Takes what the window holds now.
    explicit DeletedPayment(Payment &editor);

    // After a save refused as a write conflict: whether the payment's row is
    // gone (not merely changed by another clerk).
    bool isGone() const;
    // After the read-back of a save: whether it found the payment gone.
    bool goneAtReadBack() const;
    // The window becomes a new payment holding the header and applications
    // as typed (its number included); the stored payment's keys are left
    // behind. False when the new payment's load failed (the editor told it).
    bool keepAsNew();

    static QString message();
    // What the clerk is told when the payment was gone at the read-back.
    static QString goneAfterSaveMessage();

private:
    bool namesDocuments() const;

    Payment &m_editor;
    TypedRecord m_typed;
    QString m_party, m_company;
};

}  // namespace tiz::documents
