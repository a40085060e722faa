#pragma once

#include <QString>

namespace tiz::documents {

class DocumentEditor;

// A stored document another clerk deleted while it was open here: its save
// found no row to write over. What the clerk typed is kept, in the same
// window, as a new document to store.
class DeletedDocument
{
public:
    explicit DeletedDocument(DocumentEditor &editor) : m_editor(editor) {}

    // After a save refused as a write conflict: whether the document's row
    // is gone (not merely changed by another clerk). False when the lookup
    // failed, so the conflict is reported as it stands.
    bool isGone() const;
    // The window becomes a new document holding the header and lines as
    // typed (its number included); the stored document's keys and what
    // linked it to QuickBooks are left behind. False when the new
    // document's load failed (the editor reported it).
    bool keepAsNew();

    static QString message();

private:
    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
