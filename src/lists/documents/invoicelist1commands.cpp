// The editing commands of the document list: New, Edit, Delete, Find.

#include "core/connection/database.h"
#include "core/editors/recordeditors.h"
#include "lists/frame/listload.h"
#include "lists/documents/documentcolumns.h"
#include "lists/records/documentdeleter.h"
#include "lists/documents/documenteditors.h"
#include "lists/documents/documentmode.h"
#include "lists/documents/invoicelist1.h"
#include "lists/engine/rowcommands.h"
#include "lists/frame/listcommands.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"

#include <QApplication>

using tiz::lists::DocumentEditor;
using tiz::lists::documentEditorOf;

QString InvoiceList1::currentNumber() const
{
    // Empty when there is no current row or InvNomer is empty or null; otherwise the trimmed text.
    if (!hasRow())
        return {};
    const tiz::Value number = m_rows->value(QStringLiteral("InvNomer"));
    return number.isEmptyOrNull() ? QString() : number.toText().trimmed();
}

// Runs the mode's editor modally; true when it saved. The saved document's
// number comes back in pbInvNomer.
bool InvoiceList1::runEditor(const QString &editor, bool isNew, bool manufacture)
{
    const DocumentEditor *row = documentEditorOf(regim);
    // The message uses the mode row's description, or "The editor" when the mode has no row in the
    // editors table.
    if (!row || !tiz::core::RecordEditors::isInstalled(editor)) {
        tiz::ui::msgBox(QStringLiteral("%1 is not available yet.")
                            .arg(QLatin1String(row ? row->what : "The editor")));
        return false;
    }
    tiz::core::EditorRequest request;
    request.editor = editor;
    request.regim = regim;
    // tekzap holds the current row's key, set by Edit and Delete; toInt gives 0 for text that is
    // not a number.
    request.key = isNew ? -1 : tekzap.toInt();
    // A new Receiver or Adjustment passes a fixed marker as its number, any other new document
    // passes an empty number, and an edit passes the current row's number.
    request.number = isNew ? (regim == QLatin1String("Receiver") || regim == QLatin1String("Adjustment")
                                     ? QStringLiteral("novyireceiverdlja")
                                     : QString())
                           : currentNumber();
    request.isNew = isNew;
    request.manufacture = manufacture;
    const tiz::core::EditorResult result = openRecordEditor(request);
    // Falls back to the request's number when the editor returns no name.
    pbInvNomer = result.name.isEmpty() ? request.number : result.name;
    // Changes only for a new document that the editor marked for saving; otherwise pbInvKey keeps
    // its value, which is -1 after New.
    pbInvKey = isNew && result.needSave ? result.key : pbInvKey;
    // Whether it saved is read from mbNeedSave, which New and Edit clear before the call.
    return mbNeedSave;
}

bool InvoiceList1::findKey(std::int32_t key)
{
    // A key of 0 or below matches nothing, so the -1 of an unsaved New goes on to the number
    // search. Column 0 is InvKey in every mode's select.
    for (int row = 0; key > 0 && row < m_rows->recordCount(); ++row) {
        if (m_rows->valueAt(row, 0).toInteger() == key)
            return m_rows->setCurrentRow(row);
    }
    return false;
}

bool InvoiceList1::findNumber(const QString &number)
{
    // Returns false when the rows have no InvNomer column. The text is compared exactly, without
    // trimming.
    const int column = m_rows->fieldIndex(QStringLiteral("InvNomer"));
    for (int row = 0; column >= 0 && row < m_rows->recordCount(); ++row) {
        if (m_rows->valueAt(row, column).toText() == number)
            return m_rows->setCurrentRow(row);
    }
    return false;
}

// The saved document becomes the current row: by the key its editor saved,
// else by its number, else the last row.
void InvoiceList1::afterNew()
{
    // Only when the editor saved and the rows were read again, with the after-edit captions.
    if (mbNeedSave && reread(tiz::lists::ColumnSet::AfterEdit)) {
        if (!findKey(pbInvKey) && !findNumber(pbInvNomer) && m_rows->recordCount() > 0)
            m_rows->moveLast();
    }
    DataGrid1->setFocus();
    // Cleared whether or not the editor saved.
    mbNeedSave = false;
    mbNewRecord = false;
}

void InvoiceList1::cmdNew_Click()
{
    const DocumentEditor *row = documentEditorOf(regim);
    // In modes where cmdNewManufacture takes New's place (WorkOrder, Transfer), New does nothing;
    // F2 routes to the manufacture command instead.
    if (!m_mode || m_mode->newManufacture || !row)
        return;
    mbNeedSave = false;
    mbNewRecord = false;
    pbInvKey = -1;
    runEditor(QString::fromLatin1(row->editor), true, false);
    afterNew();
}

void InvoiceList1::cmdNewManufacture_Click()
{
    // Also requires an open connection.
    if (!m_mode || !m_mode->newManufacture || !connection() || !connection()->isOpen())
        return;
    mbNeedSave = false;
    mbNewRecord = false;
    pbInvKey = -1;
    // InvoiceO is the work order and transfer editor in the editors table.
    runEditor(QStringLiteral("InvoiceO"), true, false);
    afterNew();
}

void InvoiceList1::cmdEdit_Click()
{
    const DocumentEditor *row = documentEditorOf(regim);
    if (!m_mode || !row || !hasRow())
        return;
    tekzap = QString::number(currentKey());
    mbNeedSave = false;
    mbNewRecord = false;
    // The row position is kept and then clamped after the reread: for example, row 12 with only 10
    // rows left becomes row 9.
    const int kept = m_rows->currentRow();
    // The manufacture flag is set only for WorkOrder.
    if (runEditor(QString::fromLatin1(row->editor), false, regim == QLatin1String("WorkOrder"))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (reread(tiz::lists::ColumnSet::AfterEdit) && m_rows->recordCount() > 0)
            m_rows->setCurrentRow(qMin(kept, m_rows->recordCount() - 1));
        QApplication::restoreOverrideCursor();
    }
    mbNeedSave = false;
}

void InvoiceList1::DataGrid1_DblClick()
{
    // pbInvKey is set before the edit, and to -1 when there is no row.
    pbInvKey = hasRow() ? currentKey() : -1;
    cmdEdit_Click();
}

void InvoiceList1::cmdDelete_Click()
{
    if (!m_mode || !hasRow())
        return;
    tekzap = QString::number(currentKey());
    // The confirmation names the document's number.
    if (!deleteConfirmed(currentNumber()))
        return;
    tiz::db::Connection *db = connection();
    const tiz::lists::DocumentDeleter::Result result
        = tiz::lists::DocumentDeleter::remove(*db, regim, currentKey());
    // The row leaves the list in memory only; the list is not read again.
    if (tiz::lists::ListCommands::finishDocumentDelete(result, *db, *m_rows))
        DataGrid1->setFocus();
}
