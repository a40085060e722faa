#pragma once

#include "documents/frame/save/holds/typedrecord.h"

#include <QString>
#include <cstddef>
#include <functional>

namespace tiz::documents {

class DocumentEditor;

// A stored document another clerk deleted while it was open here (its save
// found no row to write over), or right after this clerk's save stored it,
// before the window read it back. What the clerk typed is kept, in the same
// window, as a new document to store: the header row, the lines and the
// kind's own boxes (a work order's assembly, a transfer's destination), as
// they stood when this was made.
class DeletedDocument
{
public:
    // Takes what the window holds now.
    explicit DeletedDocument(DocumentEditor &editor);

    // After a save refused as a write conflict: whether the document's row
    // is gone (not merely changed by another clerk). False when the lookup
    // failed, so the conflict is reported as it stands.
    bool isGone() const;
    // After the read-back of a save: whether the stored document is gone.
    // Looked up only when the read found no header with its lines; a
    // failed lookup counts as there (the read-back then shows what it
    // found).
    bool goneAtReadBack() const;
    // The window becomes a new document holding the header, the lines and
    // the kind's boxes as taken (its number included); the stored
    // document's keys are left behind, what links it to QuickBooks stays.
    // False when the new document's load failed (the editor reported it).
    bool keepAsNew();

    static QString message();
    // What the clerk is told when the document was gone at the read-back.
    static QString goneAfterSaveMessage();
    // What the clerk is told when the read-back found the document with
    // `gone` of the `stored` lines saved no longer there.
    static QString linesGoneAfterSaveMessage(std::size_t gone, std::size_t stored);

private:
    static TypedRecord typedOf(const DocumentEditor &editor);
    void selectCombos();

    DocumentEditor &m_editor;
    TypedRecord m_typed;
    std::function<void()> m_kindTyped;
};

}  // namespace tiz::documents
