/*
 * Asks what to do with a typed location missing from the list, using the yes/no dialog relabelled
 * New Location and Quick Add, with No and the check box hidden. Both answers are cleared first, so
 * closing the dialog answers 0. New Location opens the editor with the typed name and answers the
 * saved key; Quick Add gets or adds the location by name, and a negative result becomes 0.
 */
#include "documents/frame/locationquestion.h"

#include "core/fillers/addneweditors.h"
#include "core/values/findoradd.h"
#include "core/windows/dialogs/dlgyesno.h"

#include <QCheckBox>
#include <QPushButton>

namespace tiz::documents {

std::int32_t askForTypedLocation(QWidget *parent, db::Connection &connection, const QString &typed)
{
    dlgYesNo question(parent);
    question.cmdYes->setText(QStringLiteral("New Location"));
    question.cmdOnlyAdd->setText(QStringLiteral("Quick Add"));
    question.cmdOnlyAdd->show();
    question.cmdNo->hide();
    question.Check1->hide();
    question.answ = false;
    question.pbOnlyAdd = false;
    question.ask(QStringLiteral("Location is not in the Location list. To automatically add Location click Quick "
                                "Add. To enter the detailed Location information click New Location"));
    if (question.answ) {
        core::AddNewRequest request;
        request.editor = QStringLiteral("frmWarehouse");
        request.name = typed;
        const core::AddNewResult added = core::AddNewEditors::open(request);
        return added.saved && added.key > 0 ? added.key : 0;
    }
    if (question.pbOnlyAdd)
        return qMax<std::int32_t>(Module1::GetOrAddLocation(connection, typed), 0);
    return 0;
}

}  // namespace tiz::documents
