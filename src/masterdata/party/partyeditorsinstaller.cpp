/*
 * Registers three factories with the record-editor and add-new registries. Each factory asks the
 * callback for the open connection only when it is invoked. The "CustDet" factories copy the
 * request into the editor's public fields, call load(), show the editor modally and report the
 * number and key the editor ended with. The summary factory always returns an empty result.
 */
#include "masterdata/party/partyeditorsinstaller.h"

#include "core/editors/recordeditors.h"
#include "core/fillers/addneweditors.h"
#include "masterdata/party/custdet.h"
#include "masterdata/party/customdata.h"

#include <QLineEdit>

namespace tiz::masterdata {

void installPartyEditors(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(QStringLiteral("CustDet"), [connection](const core::EditorRequest &request) {
        // An empty std::function and a callback that returns nullptr both mean no database is
        // open, and either way the request ends unsuccessful.
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult{};
        CustDet editor(*open, request.owner);
        editor.pbRegim = request.regim;
        editor.pbInvKey = request.key;
        editor.pbNew = request.isNew;
        editor.pbCustomer = request.party;
        editor.pbInvNomer = request.number;
        if (!editor.load())
            return core::EditorResult{};
        if (!editor.showModal())
            return core::EditorResult{};
        return core::EditorResult{true, editor.pbInvNomer, editor.pbInvKey};
    });
    // The Balance commands: the key of the party (or item) and what to show.
    core::RecordEditors::install(QStringLiteral("CustomData"), [connection](const core::EditorRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        // A key of zero or below names no row, so no summary window is built.
        if (!open || request.key <= 0)
            return core::EditorResult{};
        CustomData summary(*open, request.owner);
        summary.pbRegim = request.regim;
        summary.pbCustomerKey = request.key;
        if (request.summary)
            summary.preset(*request.summary);
        // The result of load() is not checked: a failed query has already shown its errors, and
        // the window still opens with whatever was filled.
        summary.load();
        summary.showModal();
        return core::EditorResult{};
    });
    // "<Add new>" of the customer and vendor boxes: the kind is the mode.
    core::AddNewEditors::install(QStringLiteral("CustDet"), [connection](const core::AddNewRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::AddNewResult{};
        CustDet editor(*open);
        editor.pbRegim = request.kind.isEmpty() ? QStringLiteral("Customer") : request.kind;
        // -1 together with pbNew asks the editor for a row that is not yet stored.
        editor.pbInvKey = -1;
        editor.pbNew = true;
        if (!editor.load())
            return core::AddNewResult{};
        if (!request.name.isEmpty()) {
            editor.nameBox()->setText(request.name);
            // setText does not emit textEdited, so the signal is emitted by hand and the editor
            // reacts as if the name had been typed.
            Q_EMIT editor.nameBox()->textEdited(request.name);
        }
        if (!editor.showModal())
            return core::AddNewResult{};
        return core::AddNewResult{true, editor.pbInvKey, editor.pbInvNomer};
    });
}

}  // namespace tiz::masterdata
