#pragma once

#include <QString>

namespace tiz::documents {

class Payment;

// A stored payment another clerk deleted while it was open here: its save
// found no row to write over. What the clerk typed (amounts, method, memo,
// the applications) is kept, in the same window, as a new payment to store.
class DeletedPayment
{
public:
    explicit DeletedPayment(Payment &editor) : m_editor(editor) {}

    // After a save refused as a write conflict: whether the payment's row is
    // gone (not merely changed by another clerk).
    bool isGone() const;
    // The window becomes a new payment holding the header and applications
    // as typed (its number included); the stored payment's keys are left
    // behind. False when the new payment's load failed (the editor told it).
    bool keepAsNew();

    static QString message();

private:
    bool namesDocuments() const;

    Payment &m_editor;
};

}  // namespace tiz::documents
