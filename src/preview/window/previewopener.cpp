/*
 * Routes requests to open the template and statement previews through a replacement function when
 * one is installed, otherwise, for templates, to a frmPreviewNew window. The replacement functions
 * live in function-local statics, so setting one affects every later open.
 */
#include "preview/window/previewopener.h"

#include "core/connection/database.h"
#include "platform/ui/dialogs.h"
#include "preview/window/frmpreviewnew.h"
#include "preview/window/leftopenpreview.h"

namespace tiz::preview {

namespace {

TemplatePreviewOpener &installed()
{
    static TemplatePreviewOpener opener;
    return opener;
}

StatementPreviewOpener &installedStatements()
{
    static StatementPreviewOpener opener;
    return opener;
}

void openWindow(const PrintRequest &request, PreviewShow show, QWidget *parent)
{
    if (!Module1::gConnection) {
        ui::msgBox(QStringLiteral("Printing needs an open company database."));
        return;
    }
    auto window = std::make_unique<frmPreviewNew>(*Module1::gConnection, parent);
    window->request = request;
    // On failure, or for a request that prints, the window is destroyed here as the unique_ptr
    // goes out of scope.
    if (!window->Form_Load() || request.print)
        return;  // printed (or failed) without showing the pages
    if (show == PreviewShow::Modal) {
        ui::execModal(*window);
        return;
    }
    // Ownership passes to the window, which LeftOpenPreview::show marks to delete itself as it
    // closes.
    LeftOpenPreview::show(*window.release());
}

}  // namespace

void openTemplatePreview(const PrintRequest &request, PreviewShow show, QWidget *parent)
{
    // An empty function tests false, so after setTemplatePreviewOpener({}) the default window is
    // used again.
    if (installed())
        installed()(request, show, parent);
    else
        openWindow(request, show, parent);
}

void setTemplatePreviewOpener(TemplatePreviewOpener opener)
{
    installed() = std::move(opener);
}

void openStatementPreview(const PrintRequest &request, QWidget *parent)
{
    if (installedStatements())
        installedStatements()(request, parent);
    else
        ui::msgBox(QStringLiteral("The statement preview is not available yet."));
}

void setStatementPreviewOpener(StatementPreviewOpener opener)
{
    installedStatements() = std::move(opener);
}

}  // namespace tiz::preview
