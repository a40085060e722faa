#include "core/editors/recordeditors.h"

#include <QHash>

namespace tiz::core {

namespace {

    QHash<QString, RecordEditors::Opener> &openers()
    {
        static QHash<QString, RecordEditors::Opener> installed;
        return installed;
    }

} // namespace

void RecordEditors::install(const QString &editor, Opener opener)
{
    if (opener)
        openers().insert(editor, std::move(opener));
    else
        openers().remove(editor);
}

bool RecordEditors::isInstalled(const QString &editor)
{
    return openers().contains(editor);
}

EditorResult RecordEditors::open(const EditorRequest &request)
{
    const auto opener = openers().constFind(request.editor);
    if (opener == openers().constEnd())
        return {};
    return (*opener)(request);
}

} // namespace tiz::core
