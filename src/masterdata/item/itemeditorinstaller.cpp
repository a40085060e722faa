/*
 * Registers two handlers under the name "ProduDet". One opens the item editor for an existing or
 * new record; the other adds a new item and prefills its name, description and cost. Each handler
 * asks for a connection when it runs and returns an empty result when there is none, when load
 * fails, or when the editor is not confirmed.
 */
#include "masterdata/item/itemeditorinstaller.h"

#include "core/editors/recordeditors.h"
#include "core/fillers/addneweditors.h"
#include "masterdata/item/produdet.h"

#include <QLineEdit>

namespace tiz::masterdata {

void installItemEditor(std::function<db::Connection *()> connection)
{
    core::RecordEditors::install(QStringLiteral("ProduDet"), [connection](const core::EditorRequest &request) {
        // The connection is fetched on each call, not at install time, so the handler uses
        // whatever connection is open when it runs.
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::EditorResult{};
        ProduDet editor(*open, request.owner);
        // An empty regim falls back to "Product", and a new record is loaded with key -1.
        editor.pbRegim = request.regim.isEmpty() ? QStringLiteral("Product") : request.regim;
        editor.pbInvKey = request.isNew ? -1 : request.key;
        editor.pbNew = request.isNew;
        if (!editor.load())
            return core::EditorResult{};
        if (!editor.showModal())
            return core::EditorResult{};
        // The two result types take the number and the key in opposite order.
        return core::EditorResult{true, editor.pbInvNomer, editor.pbInvKey};
    });
    core::AddNewEditors::install(QStringLiteral("ProduDet"), [connection](const core::AddNewRequest &request) {
        db::Connection *open = connection ? connection() : nullptr;
        if (!open)
            return core::AddNewResult{};
        ProduDet editor(*open);
        // Only kind 10 clears the regim; every other kind opens as "Product".
        editor.pbRegim = request.itemKind == 10 ? QString() : QStringLiteral("Product");
        editor.pbType = request.itemKind;
        if (!editor.load())
            return core::AddNewResult{};
        if (!request.name.isEmpty())
            editor.field(QStringLiteral("ProductName"))->setText(request.name);
        if (!request.description.isEmpty())
            if (QLineEdit *box = editor.field(QStringLiteral("InvDescription")))
                box->setText(request.description);
        if (request.cost)
            if (QLineEdit *box = editor.field(QStringLiteral("YourCost")))
                box->setText(QString::number(*request.cost));
        // Positions come in twips, 1440 to the inch, so 2880 twips at 96 DPI is 192 pixels. A top
        // of 0 leaves the editor where it opens, even when left is set.
        if (request.top != 0)
            editor.move(request.left * editor.logicalDpiX() / 1440, request.top * editor.logicalDpiY() / 1440);
        if (!editor.showModal())
            return core::AddNewResult{};
        return core::AddNewResult{true, editor.pbInvKey, editor.pbInvNomer};
    });
}

}  // namespace tiz::masterdata
