#include "documents/purchasing/order/purchaseorderinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditorinstaller.h"
#include "documents/frame/documentkind.h"
#include "documents/purchasing/order/purchaseorderkind.h"
#include "documents/purchasing/order/reorderlines.h"

namespace tiz::documents {

void registerPurchaseOrderKind()
{
    registerDocumentKind(purchaseOrderKind());
}

void installPurchaseOrderEditor(std::function<db::Connection *()> connection)
{
    registerPurchaseOrderKind();
    // Whatever kind the opener passes, this editor is the purchase order; a
    // new one takes the dashboard's reorder lines when it is given them.
    core::RecordEditors::install(QStringLiteral("POrder"), [connection](const core::EditorRequest &request) {
        return openDocumentEditor(connection, request, QStringLiteral("POrder"), &ReorderLines::take);
    });
}

}  // namespace tiz::documents
