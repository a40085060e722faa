#pragma once

#include "platform/db/batchstep.h"

#include <QObject>
#include <cstdint>
#include <vector>

namespace tiz::documents {

class DocumentEditor;

// On an invoice exchanged with QuickBooks the shipping is billed by a line
// of the company's shipping item (QuickBooksHeaderItems), which the save
// made of the header's shipping box. The box then shows what that line
// carries and is its editor: an amount typed there goes into the line, a
// change of the line shows in the box, and the header bills no shipping of
// its own beside the line. Where the invoice has no such line the box is
// the header's shipping, moved into a line at the save.
class ShippingLineBox : public QObject
{
    Q_OBJECT
public:
    explicit ShippingLineBox(DocumentEditor &editor);
    // The editor's, made when it took a sales kind; nullptr before.
    static ShippingLineBox *of(const DocumentEditor &editor);

    // Load step, with the kind's lists: which item carries the company's
    // shipping. A failed read throws std::runtime_error with the reason.
    void readItem();
    // readItem()'s queries, sent ahead with the kind's lists.
    static std::vector<db::BatchStep> itemReads(const DocumentEditor &editor);
    // Load step, once the lines are open: the box shows the line's amount.
    void showLine();
    // The row of the line that carries the invoice's shipping, whose amount
    // the box shows; -1 when the box is the header's own shipping.
    int carryingRow() const;

private:
    // The first line of the company's shipping item, on an invoice
    // exchanged with QuickBooks; -1 when none.
    int shippingRow() const;
    bool exchanged() const;
    void boxTyped();
    void linesChanged();
    void showAmountOf(int row);

    DocumentEditor &m_editor;
    std::int64_t m_item = 0; // the company's shipping item; 0: none chosen
    bool m_following = false; // the box and the line are being made alike
    bool m_shown = false;     // the box shows a line's amount
};

}  // namespace tiz::documents
