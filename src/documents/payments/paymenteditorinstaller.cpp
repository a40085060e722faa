/*
 * Hooks the payment editor and the applied-payments viewer into the record-editor registry. Each
 * installed callback fetches the connection when it is invoked and builds its dialog on the stack.
 * It copies the request into the dialog's pb fields, runs Form_Load and then the modal loop, and
 * reports through EditorResult. A default EditorResult comes back whenever there is no connection,
 * a failed load, a preview or an unsaved edit.
 */
#include "documents/payments/paymenteditorinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentinv.h"
#include "platform/ui/dialogs.h"
#include "templates/screen/screentemplatecaptions.h"

namespace tiz::documents {

void registerPaymentKinds()
{
    // The customer and vendor payment kinds both use Payment's caption printer.
    for (const char *kind : { "Payment", "PaymentVen" })
        templates::ScreenTemplateCaptions::registerKind(QString::fromLatin1(kind), &Payment::printCaptionsOfBoxes);
}

void installPaymentEditors(std::function<db::Connection *()> connection)
{
    registerPaymentKinds();
    core::RecordEditors::install(QStringLiteral("Payment"), [connection](const core::EditorRequest &request) {
        // The getter is called on each request, so a connection opened after installation is still
        // found.
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        Payment editor(*open, request.owner);
        editor.pbRegim = request.regim;
        // A new payment gets the key -1, and an existing one gets its key as text.
        editor.pbPaymentKey = QString::number(request.isNew ? -1 : request.key);
        editor.pbNew = request.isNew;
        editor.pbNeedSave = false;
        editor.pbCustomer = -1;
        editor.pbInvKey = -1;
        if (!editor.Form_Load())
            return core::EditorResult {};
        // A preview request runs the editor's preview command and never shows the dialog.
        if (request.previewOnly) {
            editor.cmdPreview_Click();
            return core::EditorResult {};
        }
        ui::execModal(editor);
        if (!editor.pbNeedSave)
            return core::EditorResult {};
        bool numeric = false;
        // The key is read back from the editor after the dialog closes; text that does not parse
        // as an int is reported as -1.
        const int key = editor.pbPaymentKey.toInt(&numeric);
        return core::EditorResult { true, editor.pbPaymentNomer, numeric ? key : -1 };
    });
    // The viewer: regim is its mode, key and number the document's, party
    // the document's customer or vendor.
    core::RecordEditors::install(QStringLiteral("PaymentInv"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        PaymentInv viewer(*open, request.owner);
        viewer.pbRegim = request.regim;
        viewer.pbInvKey = request.key;
        viewer.pbInvNomer = request.number;
        viewer.pbCustomer = request.party;
        viewer.pbNeedSave = false;
        viewer.Form_Load();
        ui::execModal(viewer);
        // The viewer reports only whether a payment was saved from it, and has no number or key of
        // its own to return.
        return core::EditorResult { viewer.pbNeedSave, QString(), -1 };
    });
}

}  // namespace tiz::documents
