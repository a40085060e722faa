#pragma once

#include <QObject>

namespace tiz::documents {

class DocumentEditor;
struct DocumentCopySource;

// The copies into a work order or transfer: "Corresponding Sale &Order"
// takes a sales order's header values and lines, "Paste &Transfer" the
// lines of a transfer with their locations. A child of its editor.
class StockMoveCopies : public QObject
{
    Q_OBJECT
public:
    explicit StockMoveCopies(DocumentEditor &editor);

    void cmdSOrder_Click();
    void cmdEstimate_Click();

    // A sales order copied into a work order records the order in OrdNomer
    // and in the lines only: the work order's OrdKey names its produced row.
    static const DocumentCopySource &salesOrderIntoWorkOrder();
    static const DocumentCopySource &salesOrderIntoTransfer();
    static const DocumentCopySource &transferLines();

private:
    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
