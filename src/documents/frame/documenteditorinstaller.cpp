#include "documents/frame/documenteditorinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditor.h"
#include "documents/purchasing/order/reorderlines.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

namespace documenteditorinstaller_detail {

    // The sales kinds and the purchase order open the same editor; the
    // purchase order takes the dashboard's reorder lines when it is given them.
    core::EditorResult openEditor(const std::function<db::Connection *()> &connection,
                                  const core::EditorRequest &request, const QString &fixedKind)
    {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        // A new instance per use.
        DocumentEditor editor(*open, request.owner);
        editor.pbRegim = fixedKind.isEmpty() ? request.regim : fixedKind;
        editor.pbInvKey = QString::number(request.isNew ? -1 : request.key);
        editor.pbNew = request.isNew;
        editor.pbNeedSave = false;
        editor.pbCustomer = request.isNew ? request.party : -1;
        editor.pbManufacture = request.manufacture;
        if (editor.Form_Load() && !fixedKind.isEmpty() && request.isNew && request.sourceLines)
            ReorderLines::take(editor, *request.sourceLines);
        ui::execModal(editor);
        if (!editor.pbNeedSave)
            return core::EditorResult {};
        bool numeric = false;
        const int key = editor.pbInvKey.toInt(&numeric);
        return core::EditorResult { true, editor.pbInvNomer, numeric ? key : -1 };
    }

}  // namespace documenteditorinstaller_detail

void installDocumentEditors(std::function<db::Connection *()> connection)
{
    using documenteditorinstaller_detail::openEditor;
    core::RecordEditors::install(QStringLiteral("Invoice"), [connection](const core::EditorRequest &request) {
        return openEditor(connection, request, QString());
    });
    // Whatever kind the opener passes, this editor is the purchase order.
    core::RecordEditors::install(QStringLiteral("POrder"), [connection](const core::EditorRequest &request) {
        return openEditor(connection, request, QStringLiteral("POrder"));
    });
    // Work orders and transfers: the kind the opener names; a manufacture
    // is a work order.
    core::RecordEditors::install(QStringLiteral("InvoiceO"), [connection](const core::EditorRequest &request) {
        const bool transfer = request.regim.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) == 0;
        return openEditor(connection, request,
                          transfer && !request.manufacture ? QStringLiteral("Transfer") : QStringLiteral("WorkOrder"));
    });
}

}  // namespace tiz::documents
