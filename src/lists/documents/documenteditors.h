#pragma once

#include <QString>

namespace tiz::lists {

// The editor a kind of document opens in, and how the user is told it is
// missing.
struct DocumentEditor
{
    const char *modes; // the list modes, space-separated
    const char *editor;
    const char *what;
};

// The editor of the list mode `regim`; null when it has none.
const DocumentEditor *documentEditorOf(const QString &regim);

} // namespace tiz::lists
