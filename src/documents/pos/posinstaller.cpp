/*
 * Registers two record editors under the names "frmPOS" and "frmPOSOption". Each one asks for the
 * database connection only when it is opened, and shows its window modally only after Form_Load
 * succeeds.
 */
#include "documents/pos/posinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmposoption.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

void installPointOfSale(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(QStringLiteral("frmPOS"), [connection](const core::EditorRequest &request) {
        // An unset function or a null connection gives an empty result, and no window opens.
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        frmPOS screen(*open, request.owner);
        if (!screen.Form_Load())
            return core::EditorResult {};
        // The result reports a change only when the screen leaves a positive invoice key.
        ui::execModal(screen);
        // The lists refresh after the screen closes: receipts may be new.
        return core::EditorResult { screen.pbInvKey > 0, screen.pbInvNomer, std::int32_t(screen.pbInvKey) };
    });
    core::RecordEditors::install(QStringLiteral("frmPOSOption"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult {};
        frmPOSOption options(*open, request.owner);
        if (options.Form_Load())
            ui::execModal(options);
        // The options editor returns an empty result on every path, so nothing is reported back.
        return core::EditorResult {};
    });
}

}  // namespace tiz::documents
