/*
 * Registers the adjustment window as the "frmAdjust" record editor. Each request fills the
 * window's public fields, loads it and shows it modally. It reports success, with the window's
 * number and key, only if the window set pbNeedSave.
 */
#include "documents/purchasing/adjustment/adjustmenteditorinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/ui/dialogs.h"

#include <QPointer>

namespace tiz::documents {

namespace adjustmentinstaller_detail {

    // The one window, made on first use and made again for another
    // connection; the application deletes it with its other windows.
    frmAdjust &sharedWindow(db::Connection &connection, QWidget *owner)
    {
        static QPointer<frmAdjust> window;
        static db::Connection *madeFor = nullptr;
        // A window made for another connection is deleted first. The QPointer then reads null, so
        // the next block makes a new one.
        if (window && madeFor != &connection)
            delete window.data();
        if (!window) {
            window = new frmAdjust(connection, owner);
            madeFor = &connection;
        }
        return *window;
    }

}  // namespace adjustmentinstaller_detail

void installAdjustmentEditor(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(QStringLiteral("frmAdjust"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        // With no provider or no open connection, the request yields an empty result and no window
        // is made.
        if (!open)
            return core::EditorResult {};
        frmAdjust &window = adjustmentinstaller_detail::sharedWindow(*open, request.owner);
        window.pbRegim = QStringLiteral("Adjustment");
        window.pbReceiverKey = request.isNew ? -1 : request.key;
        window.pbReceiverNomer = request.number;
        window.pbNew = request.isNew;
        // Cleared before loading so that a save from an earlier showing is not reported again.
        window.pbNeedSave = false;
        window.Form_Load();
        ui::execModal(window);
        if (!window.pbNeedSave)
            return core::EditorResult {};
        return core::EditorResult { true, window.pbReceiverNomer, std::int32_t(window.pbReceiverKey) };
    });
}

}  // namespace tiz::documents
