// The commands of the master-data picker: New, Edit, Delete, Find, Filter,
// paging, help, refresh and the printed list. They run the docked list's
// engine (usage checks, delete, find, printed list) on the picker's rows.

#include "core/connection/database.h"
#include "core/files/helpcontents.h"
#include "core/editors/recordeditors.h"
#include "lists/engine/listmode.h"
#include "lists/engine/rowcommands.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcommands.h"
#include "lists/frame/listcriteria.h"
#include "lists/pickers/customerlistn.h"
#include "lists/pickers/pickermode.h"
#include "lists/print/masterdatareport.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pagelistpreview.h"

#include <QApplication>
#include <QPushButton>

using tiz::lists::ListMode;
using tiz::lists::RowCommands::findKey;
using tiz::lists::RowCommands::findValue;

namespace {

QString pickerCommandNotAvailable(const ListMode &mode)
{
    // Picks the editor word by checking the Item editor kind first, then a "Vendor" regim. Any
    // other mode falls through to the customer wording.
    const char *editor = mode.editor == ListMode::Editor::Item ? "The item editor"
        : mode.regim == QLatin1String("Vendor")                ? "The vendor editor"
                                                               : "The customer editor";
    return QStringLiteral("%1 is not available yet.").arg(QLatin1String(editor));
}

const QColor kFilterOn(0x00, 0xC0, 0x00);
const QColor kPickerCommandsFilterOff(0xE0, 0xE0, 0xE0);

} // namespace

// Runs the mode's editor; ProductW edits items as Product does.
void CustomerListN::openEditor(bool isNew)
{
    // Cleared before the editor runs, so what callers read afterwards comes from this run alone
    // and not from an earlier command.
    mbNeedSave = false;
    const ListMode &mode = m_mode->listMode();
    const QString editor = QString::fromLatin1(mode.editorForm);
    if (!tiz::core::RecordEditors::isInstalled(editor)) {
        tiz::ui::msgBox(pickerCommandNotAvailable(mode));
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = editor;
    request.regim = QString::fromLatin1(mode.regim);
    // A new record goes out with key -1. An edit sends the key that the caller stored in tekzap.
    request.key = isNew ? -1 : tekzap;
    request.isNew = isNew;
    // Only a new customer gets a suggested number, which is one past the rows now listed: with 41
    // rows the editor is offered "42".
    if (isNew && regim == QLatin1String("Customer") && m_rows)
        request.number = QString::number(m_rows->recordCount() + 1);
    pbInvNomer = openRecordEditor(request).name;
}

void CustomerListN::cmdNew_Click()
{
    if (!m_mode)
        return;
    pbInvNomer.clear();
    openEditor(true);
    // Taken before the refresh, because cmdRefresh_Click reloads the window and the value must
    // describe this editor run.
    const bool saved = mbNeedSave;
    const QString name = pbInvNomer.trimmed();
    cmdRefresh_Click();
    if (saved && !name.isEmpty() && m_rows
        && !findValue(*m_rows, QStringLiteral("FullName"), name)) {
        // Not listed from here on: no row is current.
        m_rows->moveLast();
        // Moving past the last row leaves the recordset at its end.
        m_rows->moveNext();
    }
    DataGrid1->setFocus();
    mbNeedSave = false;
}

void CustomerListN::cmdEdit_Click()
{
    if (!m_mode || !hasRow()) {
        DataGrid1->setFocus();
        return;
    }
    // The row index is kept as a fallback, for when the edited key can no longer be found after
    // the reload.
    const int kept = m_rows->currentRow();
    tekzap = currentKey();
    openEditor(false);
    if (mbNeedSave) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Reloads only when the editor saved. It then positions on the edited key; failing that,
        // on the old row index (say row 7); failing that, on the first row.
        if (Form_Load() && m_rows->recordCount() > 0) {
            m_rows->moveFirst();
            if (!findKey(*m_rows, QStringLiteral("CustomerKey"), tekzap)
                && !m_rows->setCurrentRow(kept))
                m_rows->moveFirst();
        }
        QApplication::restoreOverrideCursor();
        mbNeedSave = false;
    }
    DataGrid1->setFocus();
}

void CustomerListN::cmdDelete_Click()
{
    if (!m_mode || !hasRow())
        return;
    tekzap = currentKey();
    // The company name of the current row is what the confirmation shows.
    if (!deleteConfirmed(currentText("CompanyName"), 1000))
        return;
    tiz::db::Connection *db = connection();
    // Cleared first, so that errors left from earlier calls do not mix with this delete's outcome.
    db->clearErrors();
    // The docked list's checks and its one transaction.
    const auto result = tiz::lists::RecordDeleter::remove(*db, m_mode->listMode(), tekzap);
    // When finishDelete reports failure, the method returns at once: mbNeedSave and the grid focus
    // stay as they were.
    if (!tiz::lists::ListCommands::finishDelete(result, *db, *m_rows))
        return;
    mbNeedSave = false;
    DataGrid1->setFocus();
}

void CustomerListN::cmdRefresh_Click()
{
    // The reload is Form_Load, so mode, sort, query and columns are rebuilt. The shared helper
    // keeps the row number across it.
    tiz::lists::ListCommands::reloadKeepingRowNumber(m_rows, [this] { return Form_Load(); });
}

bool CustomerListN::buildPrintedList(tiz::print::PageDisplayList &pages) const
{
    // False without a mode or open rows, and also when masterDataReport has no report for the
    // mode.
    if (!m_mode || !m_rows || !m_rows->isOpen())
        return false;
    tiz::lists::ListReport report;
    if (!tiz::lists::masterDataReport(m_mode->listMode(), windowTitle(), report))
        return false;
    tiz::print::FontMetricsMeasurer measurer;
    // Lays out the rows as they stand now, in their current order and under their current filter,
    // measured with screen font metrics.
    report.layout(*m_rows, measurer, pages);
    return true;
}

void CustomerListN::mnuPrintList_Click()
{
    previewPrintedList();
}
