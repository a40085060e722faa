/*
 * Builds an editor on the connection the callback supplies, fills its fields from the request,
 * then either previews it without showing it or runs it modally. It reports the saved number and
 * key, or an empty result when there is no connection, only a preview, or no save.
 */
#include "documents/frame/documenteditorinstaller.h"

#include "documents/frame/documenteditor.h"
#include "documents/frame/output/outputcommands.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

core::EditorResult openDocumentEditor(const std::function<db::Connection *()> &connection,
                                      const core::EditorRequest &request, const QString &fixedKind,
                                      const std::function<void(DocumentEditor &, db::Recordset &)> &takeLines)
{
    // A missing callback or a null connection gives an empty result before any editor is built.
    db::Connection *open = connection ? connection() : nullptr;
    if (!open)
        return core::EditorResult {};
    // A new instance per use.
    DocumentEditor editor(*open, request.owner);
    editor.pbRegim = fixedKind.isEmpty() ? request.regim : fixedKind;
    // A new document holds key -1 until a save assigns one.
    editor.pbInvKey = QString::number(request.isNew ? -1 : request.key);
    editor.pbNew = request.isNew;
    editor.pbNeedSave = false;
    editor.pbCustomer = request.isNew ? request.party : -1;
    editor.pbManufacture = request.manufacture;
    if (request.previewOnly) {
        if (editor.Form_Load() && editor.output())
            editor.output()->cmdPreview_Click();
        return core::EditorResult {};
    }
    // Source lines are copied only after a successful load, for a fixed kind and a new request
    // that has lines.
    if (editor.Form_Load() && takeLines && !fixedKind.isEmpty() && request.isNew && request.sourceLines)
        takeLines(editor, *request.sourceLines);
    ui::execModal(editor);
    if (!editor.pbNeedSave)
        return core::EditorResult {};
    bool numeric = false;
    // A key that does not parse as an integer is reported as -1.
    const int key = editor.pbInvKey.toInt(&numeric);
    return core::EditorResult { true, editor.pbInvNomer, numeric ? key : -1 };
}

}  // namespace tiz::documents
