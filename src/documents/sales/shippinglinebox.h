#pragma once

#include <QObject>

namespace tiz::documents {

class DocumentEditor;
class RoleLineWatch;

// On an invoice exchanged with QuickBooks the shipping is billed by a line
// of the company's shipping item (QuickBooksHeaderItems), which the save
// made of the header's shipping box and marked as the shipping line
// (schema::LineRole). The box then shows what that line carries and is its
// editor: an amount typed there goes into the line, a change of the line
// shows in the box, and the header bills no shipping of its own beside the
// line. Where the invoice has no such line the box is the header's
// shipping, moved into a line at the save. A line the user gave the
// shipping item (the shop sells it too) is his own line, never the box's.
class ShippingLineBox : public QObject
{
    Q_OBJECT
public:
    explicit ShippingLineBox(DocumentEditor &editor);
    // The editor's, made when it took a sales kind; nullptr before.
    static ShippingLineBox *of(const DocumentEditor &editor);

    // Load step, once the lines are open: the box shows the line's amount.
    void showLine();
    // The row of the line that carries the invoice's shipping, whose amount
    // the box shows; -1 when the box is the header's own shipping.
    int carryingRow() const;
    // Whether the line of `row` is taxed (its Tax cell says "Y").
    bool lineTaxed(int row) const;

private:
    // The line marked as the shipping line, on an invoice exchanged with
    // QuickBooks; -1 when none.
    int shippingRow() const;
    bool exchanged() const;
    void boxTyped();
    void linesChanged();
    void taxShippingClicked(bool taxed);
    void showAmountOf(int row);

    DocumentEditor &m_editor;
    RoleLineWatch *m_marked; // the line marked as the shipping line
    bool m_following = false; // the box and the line are being made alike
    bool m_shown = false;     // the box shows a line's amount
};

}  // namespace tiz::documents
