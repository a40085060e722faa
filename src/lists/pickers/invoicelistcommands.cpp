// The commands of the document picker: New, Edit, Delete, Find, Filter,
// paging, help, refresh and the printed list. They run the docked document
// list's engine (deleter, find, printed list) on the picker's rows.

#include "core/connection/database.h"
#include "core/files/helpcontents.h"
#include "core/editors/recordeditors.h"
#include "lists/documents/documentcolumns.h"
#include "lists/records/documentdeleter.h"
#include "lists/documents/documenteditors.h"
#include "lists/documents/rptinvoice.h"
#include "lists/engine/rowcommands.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcommands.h"
#include "lists/frame/listcriteria.h"
#include "lists/pickers/documentpickermode.h"
#include "lists/pickers/invoicelist.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pagelistpreview.h"

#include <QApplication>

using tiz::lists::ColumnSet;

namespace {

// Estimates, transfers and sales receipts open no editor from the picker.
const tiz::lists::DocumentEditor *editorOf(const QString &regim)
{
    // Only these six modes edit from the picker. Any other mode, such as "Transfer", gets nullptr,
    // so runEditor returns false without opening anything.
    static const QStringList kEditingModes { QStringLiteral("Invoice"), QStringLiteral("Order"),
        QStringLiteral("POrder"), QStringLiteral("Receiver"), QStringLiteral("Payment"),
        QStringLiteral("PaymentVen") };
    return kEditingModes.contains(regim) ? tiz::lists::documentEditorOf(regim) : nullptr;
}

} // namespace

// Runs the mode's editor modally; true when it saved. A new document's
// number comes back in pbInvNomer.
bool InvoiceList::runEditor(bool isNew)
{
    // Cleared before the editor runs so that a value left from an earlier command cannot be read
    // back as a save by this one.
    mbNeedSave = false;
    const tiz::lists::DocumentEditor *row = editorOf(regim);
    if (!row)
        return false;
    const QString editor = QString::fromLatin1(row->editor);
    // A mode with an editor row whose editor is not installed shows a message and reports no save.
    if (!tiz::core::RecordEditors::isInstalled(editor)) {
        tiz::ui::msgBox(QStringLiteral("%1 is not available yet.").arg(QLatin1String(row->what)));
        return false;
    }
    tiz::core::EditorRequest request;
    request.editor = editor;
    request.regim = regim;
    // An existing document's key comes from tekzap, so callers must set tekzap from the current
    // row before calling. A new one gets -1.
    request.key = isNew ? -1 : tekzap.toInt();
    // A new Receiver gets a fixed text as its number and other new documents an empty one; an edit
    // passes the row's current number.
    request.number = isNew ? (regim == QLatin1String("Receiver") ? QStringLiteral("novyireceiverdlja")
                                                                 : QString())
                           : currentNumber();
    request.isNew = isNew;
    openRecordEditor(request);
    // Read back from the request after the editor returns; cmdNew_Click searches for this number
    // in the reread rows.
    pbInvNomer = request.number;
    return mbNeedSave;
}

void InvoiceList::cmdNew_Click()
{
    // Without a picker mode, or in Transfer mode, New does nothing, not even refocusing the grid.
    if (!m_picker || regim == QLatin1String("Transfer"))
        return;
    pbInvNomer.clear();
    // After a save the rows are reread with the after-edit columns. The new number is looked up in
    // InvNomer, and when it is not found and rows exist the cursor goes to the last row.
    if (runEditor(true) && reread([this] { applyColumns(ColumnSet::AfterEdit); })) {
        const QString number = pbInvNomer.trimmed();
        if (!tiz::lists::RowCommands::findValue(*m_rows, QStringLiteral("InvNomer"), number)
            && m_rows->recordCount() > 0)
            m_rows->moveLast();
    }
    DataGrid1->setFocus();
    mbNeedSave = false;
}

void InvoiceList::cmdEdit_Click()
{
    if (!m_picker || !hasRow())
        return;
    // runEditor reads the key from tekzap, so it is set from the current row first.
    tekzap = QString::number(currentKey());
    // The row position is kept and restored clamped to the reread rows; kept 9 with 5 rows left
    // selects row 4.
    const int kept = m_rows->currentRow();
    if (runEditor(false)) {
        // The wait cursor covers only the reread and is restored whether or not the reread
        // succeeded.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (reread([this] { applyColumns(ColumnSet::AfterEdit); }) && m_rows->recordCount() > 0)
            m_rows->setCurrentRow(qMin(kept, m_rows->recordCount() - 1));
        QApplication::restoreOverrideCursor();
    }
    mbNeedSave = false;
}

void InvoiceList::cmdDelete_Click()
{
    if (!m_picker || !hasRow())
        return;
    tekzap = QString::number(currentKey());
    // Declining the confirmation leaves the rows untouched.
    if (!deleteConfirmed(currentNumber(), 1000))
        return;
    tiz::db::Connection *db = connection();
    // The connection's errors are cleared before the delete runs.
    db->clearErrors();
    // The docked list's checks and its one transaction.
    const auto result = tiz::lists::DocumentDeleter::remove(
        *db, QString::fromLatin1(m_picker->dockedRegim), currentKey());
    // The grid gets focus only when finishDocumentDelete reports success.
    if (tiz::lists::ListCommands::finishDocumentDelete(result, *db, *m_rows))
        DataGrid1->setFocus();
}

void InvoiceList::cmdRefresh_Click()
{
    // A refresh repeats the whole load; its false result, already shown to the user by Form_Load,
    // is not acted on here.
    Form_Load();
}

bool InvoiceList::buildPrintedList(tiz::print::PageDisplayList &pages) const
{
    // Without a picker mode or open rows there is nothing to print, and the caller gets false.
    if (!m_picker || !m_rows || !m_rows->isOpen())
        return false;
    // The report takes its layout from the current mode and its title from the window caption, and
    // runs over the rows in their current order and filter.
    const tiz::lists::ListReport report = tiz::lists::rptInvoice(m_mode, windowTitle());
    tiz::print::FontMetricsMeasurer measurer;
    report.layout(*m_rows, measurer, pages);
    return true;
}

void InvoiceList::cmdPrint_Click()
{
    previewPrintedList();
}
