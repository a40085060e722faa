/*
 * Registers the work order and transfer kinds, then installs one "InvoiceO" editor whose opener
 * picks which of the two to open for each request.
 */
#include "documents/stockmove/stockmoveinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditorinstaller.h"
#include "documents/frame/documentkind.h"
#include "documents/stockmove/stockmovekind.h"

namespace tiz::documents {

void registerStockMoveKinds()
{
    registerDocumentKind(workOrderKind());
    registerDocumentKind(transferKind());
}

void installStockMoveEditors(std::function<db::Connection *()> connection)
{
    registerStockMoveKinds();
    // The kind the opener names; a manufacture is a work order.
    core::RecordEditors::install(QStringLiteral("InvoiceO"), [connection](const core::EditorRequest &request) {
        // The comparison ignores case, so "TRANSFER" opens a transfer; a manufacture request whose
        // regim is "Transfer" still opens a work order, as does any other regim.
        const bool transfer = request.regim.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) == 0;
        return openDocumentEditor(connection, request,
                                  transfer && !request.manufacture ? QStringLiteral("Transfer")
                                                                   : QStringLiteral("WorkOrder"));
    });
}

}  // namespace tiz::documents
