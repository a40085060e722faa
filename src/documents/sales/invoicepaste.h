#pragma once

#include <QObject>
#include <cstdint>

namespace tiz::documents {

class DocumentEditor;

// "&Paste Invoice": fills the open sales document from a stored invoice the
// user picks among the customer's open invoices. The document names the
// source in OrdNomer, takes the source's header fields where its own are
// empty, adds the source's shipping and discount, and gains the source's
// lines; nothing is written before the user saves. OrdKey is left alone: the
// save reads a positive OrdKey as a sales order whose payments it moves.
class InvoicePaste : public QObject
{
    Q_OBJECT
public:
    explicit InvoicePaste(DocumentEditor &editor);
    // The editor's paste, made when it took a sales kind; nullptr before.
    static InvoicePaste *of(const DocumentEditor &editor);

    // The button's command: the picker, the question, the copy.
    void cmdEstimate_Click();
    // The copy of invoice `invoiceKey` into the open document; false when
    // a read failed (the reason was shown; what was copied stays).
    bool paste(std::int32_t invoiceKey);

private:
    // The source's header; false when there is none.
    bool copyHeader(std::int32_t invoiceKey, QString &sourceNumber);
    void copyLines(const QString &sourceNumber);

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
