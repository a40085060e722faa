#include "documents/purchasing/receiving/receivinginstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "documents/purchasing/receiving/receiverkind.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

void installReceivingEditor(std::function<db::Connection *()> connection)
{
    registerDocumentKind(receiverKind());
    core::RecordEditors::install(QStringLiteral("Receiver"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        // A new instance per use; whatever kind the opener passes, this is a receipt.
        DocumentEditor editor(*open, request.owner);
        editor.pbRegim = QStringLiteral("Receiver");
        editor.pbInvKey = QString::number(request.isNew ? -1 : request.key);
        editor.pbNew = request.isNew;
        editor.pbNeedSave = false;
        editor.pbCustomer = -1;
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
