/*
 * Registers the template services: first the built-in texts, then an add-new editor under
 * "frmScreenOptions". That editor opens the screen-options dialog on a new template of the
 * requested kind and returns the saved key and trimmed name.
 */
#include "templates/options/templateservices.h"

#include "core/fillers/addneweditors.h"
#include "templates/builtins/builtintemplates.h"
#include "templates/options/frmscreenoptions.h"

#include <QLineEdit>

namespace tiz::templates {

void installTemplateServices(std::function<db::Connection *()> connection)
{
    BuiltInTemplates::install();
    core::AddNewEditors::install(QStringLiteral("frmScreenOptions"), [connection](const core::AddNewRequest &request) {
        // A missing connection function, or one that gives no open connection, returns the empty
        // result without showing a dialog.
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::AddNewResult{};
        frmScreenOptions dialog(*open);
        dialog.pbKey = -1;
        dialog.pbNew = true;
        dialog.pbNeedSave = false;
        dialog.pbRegim = request.kind;
        // Positions come in twips, divided by 15 per pixel, so a top of 1500 moves the dialog to y
        // 100; a top of 0 keeps its default place.
        if (request.top != 0)  // twips
            dialog.move(request.left / 15, request.top / 15);
        // A failed load and a dialog closed without saving both give the empty result.
        if (!dialog.load() || !dialog.showModal())
            return core::AddNewResult{};
        return core::AddNewResult{true, dialog.pbKey, dialog.templateName()->text().trimmed()};
    });
}

}  // namespace tiz::templates
