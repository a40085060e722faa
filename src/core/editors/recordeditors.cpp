/*
 * Keeps record-editor openers keyed by form name; open runs the request's opener, or returns a
 * default EditorResult (needSave false, key -1) when none is installed.
 */
#include "core/editors/recordeditors.h"

#include <QHash>

namespace tiz::core {

namespace {

    QHash<QString, RecordEditors::Opener> &installedRecordEditorOpeners()
    {
        // Built on the first call, so an opener installed at any time finds the table.
        static QHash<QString, RecordEditors::Opener> installed;
        return installed;
    }

} // namespace

void RecordEditors::install(const QString &editor, Opener opener)
{
    if (opener)
        installedRecordEditorOpeners().insert(editor, std::move(opener));
    else
        installedRecordEditorOpeners().remove(editor);
}

bool RecordEditors::isInstalled(const QString &editor)
{
    return installedRecordEditorOpeners().contains(editor);
}

EditorResult RecordEditors::open(const EditorRequest &request)
{
    const auto opener = installedRecordEditorOpeners().constFind(request.editor);
    if (opener == installedRecordEditorOpeners().constEnd())
        return {};
    return (*opener)(request);
}

} // namespace tiz::core
