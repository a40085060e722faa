/*
 * Registers every sales document kind and installs one editor factory, under "Invoice", that opens
 * documents through openDocumentEditor using the given connection getter.
 */
#include "documents/sales/salesinstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditorinstaller.h"
#include "documents/frame/documentkind.h"
#include "documents/sales/saleskinds.h"

namespace tiz::documents {

void registerSalesKinds()
{
    for (const DocumentKind &kind : salesDocumentKinds())
        registerDocumentKind(kind);
}

void installSalesEditors(std::function<db::Connection *()> connection)
{
    // Registering here means callers need not call registerSalesKinds first.
    registerSalesKinds();
    // The kind the opener names.
    core::RecordEditors::install(QStringLiteral("Invoice"), [connection](const core::EditorRequest &request) {
        return openDocumentEditor(connection, request, QString());
    });
}

}  // namespace tiz::documents
