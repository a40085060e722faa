#include "documents/frame/documenteditorinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditor.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

void installDocumentEditors(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(QStringLiteral("Invoice"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        // A new instance per use.
        DocumentEditor editor(*open, request.owner);
        editor.pbRegim = request.regim;
        editor.pbInvKey = QString::number(request.isNew ? -1 : request.key);
        editor.pbNew = request.isNew;
        editor.pbNeedSave = false;
        editor.pbCustomer = request.isNew ? request.party : -1;
        editor.Form_Load();
        ui::execModal(editor);
        if (!editor.pbNeedSave)
            return core::EditorResult {};
        bool numeric = false;
        const int key = editor.pbInvKey.toInt(&numeric);
        return core::EditorResult { true, editor.pbInvNomer, numeric ? key : -1 };
    });
}

}  // namespace tiz::documents
