/*
 * Registers the receipt kind and installs the record editor "Receiver", which opens the document
 * editor frame as a receipt whatever kind the request names.
 */
#include "documents/purchasing/receiving/receivinginstaller.h"

#include "core/editors/recordeditors.h"
#include "documents/frame/documenteditorinstaller.h"
#include "documents/frame/documentkind.h"
#include "documents/purchasing/receiving/receiverkind.h"

namespace tiz::documents {

void installReceivingEditor(std::function<db::Connection *()> connection)
{
    registerDocumentKind(receiverKind());
    // Whatever kind the opener passes, this is a receipt.
    core::RecordEditors::install(QStringLiteral("Receiver"), [connection](const core::EditorRequest &request) {
        // The connection getter is captured by value, so each opening asks it for the database
        // again.
        return openDocumentEditor(connection, request, QStringLiteral("Receiver"));
    });
}

}  // namespace tiz::documents
