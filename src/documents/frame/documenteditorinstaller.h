#pragma once

#include "core/editors/recordeditors.h"

#include <functional>

namespace tiz::db {
class Connection;
class Recordset;
}

namespace tiz::documents {

class DocumentEditor;

// Opens a document editor modally for a record-editor request: a new
// instance per use, of `fixedKind` (empty: the kind the request names). For
// a request of its preview only, the editor loads hidden and runs Preview.
// `takeLines`, when given, fills a new document of a fixed kind from the
// request's source lines after its load.
core::EditorResult openDocumentEditor(const std::function<db::Connection *()> &connection,
                                      const core::EditorRequest &request, const QString &fixedKind,
                                      const std::function<void(DocumentEditor &, db::Recordset &)> &takeLines = {});

}  // namespace tiz::documents
