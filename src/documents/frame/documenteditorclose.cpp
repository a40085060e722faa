// Closing the editor.
#include "documents/frame/documenteditor.h"

#include "core/windows/gridlayout.h"
#include "core/windows/dialogs/messages.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tiz::documents {

void DocumentEditor::cmdClose_Click()
{
    // Calculation and change tracking are off while the unload question and its clean-up run, so
    // that closing the recordsets neither recomputes totals nor marks the document changed; both
    // come back on only when the user keeps the editor open.
    mbCalcAllowed = false;
    mbTrackChanges = false;
    if (!QueryUnload()) {
        mbCalcAllowed = true;
        mbTrackChanges = true;
        return;
    }
    // Set before done() so that a close event reaching closeEvent afterwards is accepted at once,
    // without a second QueryUnload.
    m_closing = true;
    storePlacement();
    done(QDialog::Rejected);
}

void DocumentEditor::closeEvent(QCloseEvent *event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    m_closing = true;
    storePlacement();
    event->accept();
}

bool DocumentEditor::QueryUnload()
{
    // The user is asked only while the Save button is enabled; a refusal returns false and the
    // editor stays open.
    if (cmdUpdate->isEnabled() && !Module1::ConfirmCloseWithoutSave())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A failing step is reported and the editor still closes.
    try {
        SaveTaxDefaults();
        Module1::SaveGridLayout(*grdDataGrid, mbCurrent_Form);
        pbCustomer = -1;
        pbNew = false;
        mbCalcAllowed = false;
        // Pending header edits are cancelled and pending line changes dropped before each
        // recordset closes, so closing writes neither.
        if (rs.isOpen()) {
            rs.cancelUpdate();
            rs.close();
        }
        if (rsD.isOpen()) {
            rsD.cancelBatch();
            rsD.close();
        }
        rsPaid.close();
        rsSold.close();
    } catch (const std::exception &error) {
        QApplication::restoreOverrideCursor();
        ui::msgBox(QString::fromUtf8(error.what()));
        return true;
    }
    QApplication::restoreOverrideCursor();
    return true;
}

}  // namespace tiz::documents
