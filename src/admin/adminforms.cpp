/*
 * Registers two record editors, "Company" and "Security". Each is a lambda that asks the supplied
 * callback for the open connection at the moment the editor is requested. When there is one, the
 * lambda builds the form, loads it and runs it modally. Otherwise it returns an empty result and
 * builds no form.
 */
#include "admin/adminforms.h"

#include "admin/company.h"
#include "admin/security.h"
#include "core/editors/recordeditors.h"
#include "platform/ui/dialogs.h"

namespace tiz::admin {

namespace {

    // Loads the form and shows it modally; pbNeedSave tells the caller.
    template <typename Form>
    core::EditorResult run(db::Connection &connection, QWidget *owner)
    {
        Form form(connection, owner);
        form.load();
        ui::execModal(form);
        // The result carries the form's pbNeedSave after the modal run has ended.
        return { form.pbNeedSave };
    }

} // namespace

void installAdministrationForms(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(
        QStringLiteral("Company"), [connection](const core::EditorRequest &request) {
            // Calling the callback at each request, not at install, means a company opened later
            // is the one used.
            db::Connection *open = connection ? connection() : nullptr;
            return open ? run<Company>(*open, request.owner) : core::EditorResult {};
        });
    core::RecordEditors::install(
        QStringLiteral("Security"), [connection](const core::EditorRequest &request) {
            db::Connection *open = connection ? connection() : nullptr;
            return open ? run<Security>(*open, request.owner) : core::EditorResult {};
        });
}

} // namespace tiz::admin
