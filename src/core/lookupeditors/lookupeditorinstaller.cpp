/*
 * Connects the descriptor table to the dialogs. openLookupEditor runs one LookupEditor for a form
 * name and turns its outcome into an AddNewResult. installLookupEditors registers an opener with
 * AddNewEditors for each descriptor.
 */
#include "core/lookupeditors/lookupeditorinstaller.h"

#include "core/lookupeditors/lookupeditor.h"
#include "core/lookupeditors/lookupeditordescriptors.h"

namespace tiz::core {

AddNewResult openLookupEditor(db::Connection &connection, const QString &formName, bool isNew, std::int32_t key,
                              const QString &proposedName)
{
    const LookupEditorDescriptor *descriptor = findLookupEditor(formName);
    // An unknown form name gives the empty result, as do a failed load and a cancelled dialog
    // below.
    if (!descriptor)
        return {};
    LookupEditor editor(*descriptor, connection);
    editor.pbNew = isNew;
    editor.pbKey = key;
    editor.pbOK = false;
    if (!proposedName.isEmpty())
        editor.setName(proposedName);
    // load() runs first, so the dialog opens only on a row that was read or prepared.
    if (!editor.load() || !editor.showModal())
        return {};
    // The name returned is pbTerm for the payment-terms layout and pbText for every other list.
    return {true, editor.pbKey, descriptor->paymentTermsLayout ? editor.pbTerm : editor.pbText};
}

void installLookupEditors(std::function<db::Connection *()> connection)
{
    for (const LookupEditorDescriptor &descriptor : lookupEditorDescriptors()) {
        const QString formName = descriptor.formName;
        AddNewEditors::install(formName, [connection, formName](const AddNewRequest &request) {
            // The connection is asked for each time an editor opens, not at install time. An empty
            // function or a nullptr gives the empty result without opening anything.
            db::Connection *open = connection ? connection() : nullptr;
            if (!open)
                return AddNewResult{};
            return openLookupEditor(*open, formName, true, 0, request.name);
        });
    }
}

}  // namespace tiz::core
