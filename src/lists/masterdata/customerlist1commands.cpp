// The record commands of the master-data list: New, Edit, Delete, Find,
// marks, balance, statements, the items of a location, help.

#include "core/connection/database.h"
#include "core/files/helpcontents.h"
#include "core/editors/recordeditors.h"
#include "core/files/urlopener.h"
#include "core/lookupeditors/lookupeditorinstaller.h"
#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "core/windows/gridlayout.h"
#include "lists/frame/listload.h"
#include "lists/engine/listmode.h"
#include "lists/engine/rowcommands.h"
#include "lists/engine/rowsearch.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcommands.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/pickers/customerlistn.h"
#include "lists/records/recorddeleter.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/dialogs.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

using tiz::lists::ListMode;

namespace {

// Builds the message shown when a window is not installed; "The company form" gives "The company
// form is not available yet.".
QString customerListCommandNotAvailable(const char *what)
{
    return QStringLiteral("%1 is not available yet.").arg(QLatin1String(what));
}

// Item-editor modes get the item wording. The others go by the mode's own regim (not the
// window's): "Vendor" names the vendor editor, and anything else names the customer editor.
const char *editorName(const ListMode &mode)
{
    if (mode.editor == ListMode::Editor::Item)
        return "The item editor";
    return mode.regim == QLatin1String("Vendor") ? "The vendor editor" : "The customer editor";
}

} // namespace

// The record's name is taken to be field 1 of the current row; it feeds the delete confirmation.
// The result is empty with no row, with fewer than two fields, or with a null or empty value.
QString CustomerList1::currentName() const
{
    if (!hasRow() || m_rows->fieldCount() < 2)
        return {};
    const tiz::Value name = m_rows->value(1);
    return name.isEmptyOrNull() ? QString() : name.toText();
}

// Runs the mode's editor for a new record or the current one; the outcome
// goes to mbNeedSave (and pbInvNomer, the saved name, where the editor tells).
void CustomerList1::openEditor(bool isNew)
{
    // Cleared first, so that every early return below reads as "nothing saved" to the callers,
    // which test mbNeedSave afterwards.
    mbNeedSave = false;
    // -1 marks a new record; an edit uses the key of the row the caller stored in tekzap.
    const std::int32_t key = isNew ? -1 : tekzap;
    if (m_mode->editor == ListMode::Editor::Lookup) {
        if (!isNew && regim == QLatin1String("Warehouse") && key == 1) {
            // The company's own location is edited as the company.
            openCompanyForm();
            return;
        }
        // Lookup editors take key 0 for a new record rather than -1. Their saved flag goes
        // straight to mbNeedSave, and the name they report goes to pbInvNomer even when nothing
        // was saved. A new key replaces tekzap only when a new record was saved, so a cancelled
        // New leaves tekzap at -1.
        const tiz::core::AddNewResult result = tiz::core::openLookupEditor(
            *connection(), QString::fromLatin1(m_mode->editorForm), isNew, isNew ? 0 : key);
        mbNeedSave = result.saved;
        pbInvNomer = result.name;
        if (isNew && result.saved)
            tekzap = result.key;
        return;
    }
    // The other editors must be installed. If one is missing, a message names it by editorName and
    // mbNeedSave stays false, so the callers reload nothing.
    const QString editor = QString::fromLatin1(m_mode->editorForm);
    if (!tiz::core::RecordEditors::isInstalled(editor)) {
        tiz::ui::msgBox(customerListCommandNotAvailable(editorName(*m_mode)));
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = editor;
    request.regim = regim;
    request.key = key;
    request.isNew = isNew;
    const tiz::core::EditorResult result = openRecordEditor(request);
    // pbInvNomer takes the editor's name whatever the outcome; tekzap takes the new key only for a
    // saved new record.
    pbInvNomer = result.name;
    if (isNew && result.needSave)
        tekzap = result.key;
}

// Opens the "Company" editor on key 1, with this window as owner. Its needSave becomes mbNeedSave,
// so cmdEdit_Click reloads after a saved company.
void CustomerList1::openCompanyForm()
{
    const QString form = QStringLiteral("Company");
    if (!tiz::core::RecordEditors::isInstalled(form)) {
        tiz::ui::msgBox(customerListCommandNotAvailable("The company form"));
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = form;
    request.key = 1;
    request.isNew = false;
    request.owner = this;
    mbNeedSave = tiz::core::RecordEditors::open(request).needSave;
}

// Clears the outcome fields and keeps the grid layout, then runs the editor for a new record. It
// refreshes the list and then makes the new record current if one was saved.
void CustomerList1::cmdNew_Click()
{
    if (!m_mode)
        return;
    mbNeedSave = false;
    mbNewRecord = false;
    pbInvNomer.clear();
    tekzap = -1;
    saveState();
    openEditor(true);
    // The outcome is copied into locals before cmdRefresh_Click, so that the search below uses
    // what the editor returned.
    const bool saved = mbNeedSave;
    const QString savedName = pbInvNomer;
    const std::int32_t savedKey = tekzap;
    cmdRefresh_Click();
    if (saved && m_rows && m_rows->recordCount() > 0) {
        // The new record becomes the current row: found by the key the
        // editor saved, else by its name.
        m_rows->moveFirst();
        // A key of 0 or -1 means the editor gave none. In that case, or when the key is not among
        // the rows, the search restarts from the first row by FullName, which is tried only in
        // master-data modes.
        if (savedKey <= 0 || !findForward(QStringLiteral("CustomerKey"), tiz::Value(savedKey))) {
            m_rows->moveFirst();
            if (m_mode->isMasterData() && !savedName.isEmpty())
                findForward(QStringLiteral("FullName"), tiz::Value(savedName));
        }
    }
    DataGrid1->setFocus();
    // Both flags are left false, so the next command starts with no earlier outcome.
    mbNeedSave = false;
    mbNewRecord = false;
}

// The bookmark is taken before editing, so the row can be found again. The list is reloaded, under
// a wait cursor, only when the editor saved. The grid is repainted and focused even when there is
// no row.
void CustomerList1::cmdEdit_Click()
{
    if (!m_mode)
        return;
    if (hasRow()) {
        const tiz::db::Bookmark kept = m_rows->bookmark();
        tekzap = currentKey();
        mbNeedSave = false;
        mbNewRecord = false;
        saveState();
        openEditor(false);
        if (mbNeedSave) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (LoadList()) {
                // A record the filter no longer admits: the row at its place.
                if (!findForward(QStringLiteral("CustomerKey"), tiz::Value(tekzap)))
                    m_rows->setBookmark(kept);
                // After a restored bookmark the recordset may stand past the last row; it then
                // goes to the first one, provided there are any rows.
                if (m_rows->isEOF() && m_rows->recordCount() > 0)
                    m_rows->moveFirst();
            }
            QApplication::restoreOverrideCursor();
            mbNeedSave = false;
        }
    }
    DataGrid1->viewport()->update();
    DataGrid1->setFocus();
}

// Checks, in order: a record that must stay, the user's confirmation by name, then the delete
// itself. A false result from finishDelete returns before mbNeedSave is cleared and before the
// grid takes focus.
void CustomerList1::cmdDelete_Click()
{
    if (!m_mode || !hasRow())
        return;
    tekzap = currentKey();
    // A record that always stays (the company's own location) is refused
    // before the user is asked.
    if (const QString kept = tiz::lists::RecordDeleter::keptRefusal(*m_mode, tekzap); !kept.isEmpty()) {
        tiz::ui::msgBox(kept);
        return;
    }
    if (!deleteConfirmed(currentName()))
        return;
    tiz::db::Connection *db = connection();
    // Errors are cleared before the delete, so that those the connection holds afterwards belong
    // to this delete alone.
    db->clearErrors();
    const tiz::lists::RecordDeleter::Result result
        = tiz::lists::RecordDeleter::remove(*db, *m_mode, tekzap);
    if (!tiz::lists::ListCommands::finishDelete(result, *db, *m_rows))
        return;
    mbNeedSave = false;
    DataGrid1->setFocus();
}

void CustomerList1::cmdSelect_Click()
{
    // Toggles the mark of the current row in the grid's marks; without rows there is nothing to
    // mark.
    if (m_rows)
        tiz::lists::ListCommands::toggleMark(*m_rows, *DataGrid1->marks());
}

// Needs a current row whose key is positive. The summary window opens only when "CustomData" is
// installed, and its result is not read.
void CustomerList1::cmdCustomerData_Click()
{
    if (!hasRow() || currentKey() <= 0)
        return;
    const bool item = m_mode && m_mode->editor == ListMode::Editor::Item;
    const QString summary = QStringLiteral("CustomData");
    if (!tiz::core::RecordEditors::isInstalled(summary)) {
        tiz::ui::msgBox(customerListCommandNotAvailable(item ? "The last-sale window" : "The balance window"));
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = summary;
    request.key = currentKey();
    request.isNew = false;
    request.owner = this;
    if (item) {
        // The item summary shows what this row already holds.
        request.regim = QStringLiteral("Product");
        tiz::core::SummaryPreset texts;
        // Product Code is filled from FullName and the name from CompanyName, as the item columns
        // hold them. Last Receiver and Last POrder get captions only; their values are left to the
        // window.
        texts.nameValue = Module1::FieldText(m_rows->value(QStringLiteral("CompanyName"))).toText();
        texts.numberCaption = QStringLiteral("Product Code");
        texts.numberValue = Module1::FieldText(m_rows->value(QStringLiteral("FullName"))).toText();
        texts.balanceCaption = QStringLiteral("On Hand");
        texts.balanceValue = Module1::FieldNum(m_rows->value(QStringLiteral("On_Hand"))).toText();
        texts.paymentCaption = QStringLiteral("Last Receiver");
        texts.phoneCaption = QStringLiteral("Last POrder");
        request.summary = texts;
    } else {
        // Vendors open the summary as "PaymentVen"; every other regim opens it as "Customer".
        request.regim = regim == QLatin1String("Vendor") ? QStringLiteral("PaymentVen") : QStringLiteral("Customer");
    }
    tiz::core::RecordEditors::open(request);
}

void CustomerList1::cmdStatement_Click()
{
    // Shares the list's filter dialog, switched to the Statement form. Nothing happens when the
    // dialog is cancelled, yields no filter string, or the list is empty.
    Filter &dialog = filter();
    dialog.pbCurrent_Form = QStringLiteral("Statement");
    if (!dialog.showModal() || dialog.pbFilter_String.isEmpty() || !m_rows
        || m_rows->recordCount() == 0)
        return;
    // A day that is blank or no date would leave the period of an earlier
    // statement in the dialog: no statement then.
    for (const QLineEdit *day : { dialog.txtDateFrom, dialog.txtDateTo })
        if (!tiz::CenturyWindow::readDate(day->text().trimmed(), QLocale()).isValid()) {
            tiz::ui::msgBox(QStringLiteral("Enter the first and the last day of the statement period as dates."));
            return;
        }
    // A bookmark of 0 stands for "no row". It is then neither kept nor restored.
    const tiz::db::Bookmark kept = hasRow() ? m_rows->bookmark() : 0;
    tiz::grid::GridSelectionModel *marks = DataGrid1->marks();
    // With nothing marked, the current row gets marked. The mark stays after the statement.
    if (marks->markedRows().isEmpty() && hasRow())
        marks->markRow(m_rows->currentRow());
    Module1::gPrintKeys.clear();
    Module1::gPrintNames.clear();
    // Field 0 of each marked row is read as its key and field 1 as its name. Both lists are
    // rebuilt from scratch, so a previous print's records never carry over.
    for (int row : marks->markedRows()) {
        Module1::gPrintKeys << std::int32_t(m_rows->valueAt(row, 0).toInteger());
        const tiz::Value name = m_rows->valueAt(row, 1);
        Module1::gPrintNames << (name.isEmptyOrNull() ? QString() : name.toText());
    }
    if (kept != 0)
        m_rows->setBookmark(kept);
    tiz::preview::PrintRequest request;
    request.kind = regim;
    for (int i = 0; i < Module1::gPrintKeys.size(); ++i)
        request.records << tiz::preview::PrintRequest::Record { Module1::gPrintKeys[i], Module1::gPrintNames.value(i) };
    // The period comes from the dialog's pbDateFrom and pbDateTo, not from the text fields checked
    // above.
    request.dateFrom = dialog.pbDateFrom;
    request.dateTo = dialog.pbDateTo;
    tiz::preview::openStatementPreview(request, this);
}

void CustomerList1::cmdOptions_Click()
{
    // Opens the print options for this list's regim, with this window as parent.
    tiz::preview::openPrintOptions(regim, this);
}

// Opens the picker on the items of the current location. With no row the key is -1, so pbLocation
// becomes 0, and the picker's Form_Load then refuses with "Choose a location to list its items.".
// The modal runs only after a successful Form_Load.
void CustomerList1::cmdProduct_Click()
{
    pbInvKey = currentKey();
    // Cleared before the picker, which shares this same filter object, starts loading.
    filter().pbFilterIni = false;
    CustomerListN items(this);
    items.setConnection(connection());
    items.setFilter(&filter());
    items.pbSelect = false;
    items.regim = QStringLiteral("ProductW");
    items.pbLocation = pbInvKey == -1 ? 0 : pbInvKey;
    if (items.Form_Load())
        tiz::ui::execModal(items);
    DataGrid1->viewport()->update();
}

// In select mode the window closes with pbInvKey and tekzap set for the caller; -1 means no row.
// Otherwise a Warehouse row opens its items, and every other mode edits the row.
void CustomerList1::DataGrid1_DblClick()
{
    pbInvKey = hasRow() ? currentKey() : -1;
    tekzap = pbInvKey;
    if (pbSelect) {
        close();
        return;
    }
    if (regim == QLatin1String("Warehouse"))
        cmdProduct_Click();
    else
        cmdEdit_Click();
}
