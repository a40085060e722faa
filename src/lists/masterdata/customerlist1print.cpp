// Printing and data exchange of the master-data list: the printed list,
// labels, the CSV export and the hand-over to the import windows.

#include "controls/commondlg.h"
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/printsettings/printkeys.h"
#include "core/settings/modini.h"
#include "exchange/frmexport.h"
#include "exchange/frmimportqb.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/sheetimport/frmimport.h"
#include "exchange/sheetimport/importkinds.h"
#include "lists/engine/listmode.h"
#include "lists/exchange/tableexport.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "lists/print/inventoryreport.h"
#include "lists/print/listreport.h"
#include "lists/print/masterdatareport.h"
#include "lists/print/pagewriter.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pagelistpreview.h"
#include "preview/window/previewopener.h"
#include "templates/options/frmlistoptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>

using tiz::lists::ListMode;
using tiz::lists::ReportColumn;

// Returns false without a mode or an open recordset. Otherwise a report is laid out over the rows
// as they stand, measured with font metrics, onto `pages`.
bool CustomerList1::buildPrintedList(tiz::print::PageDisplayList &pages) const
{
    if (!m_mode || !m_rows || !m_rows->isOpen())
        return false;
    tiz::lists::ListReport report;
    if (!tiz::lists::masterDataReport(*m_mode, windowTitle(), report)) {
        // The lookup lists print the columns the grid shows.
        for (int c = 1; c < m_rows->fieldCount(); ++c) {
            const tiz::grid::GridColumn settings = m_frame.model()->columnSettings(c);
            if (settings.hidden)
                continue;
            report.columns << ReportColumn { m_rows->column(c).name,
                settings.caption.isEmpty() ? m_rows->column(c).name : settings.caption, 3000, false,
                {}, false };
        }
    }
    tiz::print::FontMetricsMeasurer measurer;
    report.layout(*m_rows, measurer, pages);
    return true;
}

void CustomerList1::cmdPrint_Click()
{
    tiz::print::PageDisplayList pages;
    // Nothing is shown when the mode cannot build a list.
    if (!buildPrintedList(pages))
        return;
    printPages(pages);
}

void CustomerList1::printPages(const tiz::print::PageDisplayList &pages)
{
    // Every printed list goes to the page preview, under the window's title.
    tiz::preview::showPageList(pages, windowTitle(), this);
}

// Only item modes have this report. Its Filter is a separate object, named mbListName plus
// "Report".
void CustomerList1::cmdPrint2_Click()
{
    if (!m_mode || m_mode->editor != ListMode::Editor::Item || !connection())
        return;
    // A dialog of its own: the report keeps its criteria apart from the list's.
    Filter criteria(this);
    criteria.setConnection(connection());
    criteria.pbCurrent_Form = mbListName + QStringLiteral("Report");
    if (!criteria.showModal())
        return;
    tiz::lists::InventoryReport report;
    report.itemCriteria = criteria.pbCondition;
    report.title = windowTitle();
    // Without the date box ticked, the report's from and to keep their initial values, and the
    // period stays open.
    if (criteria.chkDate->isChecked()) {
        report.from
            = tiz::CenturyWindow::readDate(criteria.txtDateFrom->text().trimmed(), QLocale());
        report.to = tiz::CenturyWindow::readDate(criteria.txtDateTo->text().trimmed(), QLocale());
    }
    tiz::print::PageDisplayList pages;
    // The wait cursor is restored before any error is shown, so the message box does not sit under
    // a busy cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool laidOut = report.layout(*connection(), pages);
    QApplication::restoreOverrideCursor();
    if (!laidOut) {
        Module1::ShowConnectionErrors(*connection());
        return;
    }
    printPages(pages);
}

// Prints labels for the marked rows, or for the current row when nothing is marked; that row stays
// marked afterwards. Keys come from field 0 and names from the FullName column. Without that
// column, every name is empty.
void CustomerList1::cmdPrintLabel_Click()
{
    if (!m_rows || m_rows->recordCount() == 0)
        return;
    tiz::grid::GridSelectionModel *marks = DataGrid1->marks();
    if (marks->markedRows().isEmpty() && hasRow())
        marks->markRow(m_rows->currentRow());
    Module1::gPrintKeys.clear();
    Module1::gPrintNames.clear();
    const int nameColumn = m_rows->fieldIndex(QStringLiteral("FullName"));
    for (int row : marks->markedRows()) {
        Module1::gPrintKeys << std::int32_t(m_rows->valueAt(row, 0).toInteger());
        const tiz::Value name = nameColumn >= 0 ? m_rows->valueAt(row, nameColumn) : tiz::Value();
        Module1::gPrintNames << (name.isEmptyOrNull() ? QString() : name.toText());
    }
    tiz::preview::PrintRequest request;
    // Item modes use the "Product" label template; the others use regim plus "Label", so "Vendor"
    // gives "VendorLabel".
    request.kind = m_mode && m_mode->editor == ListMode::Editor::Item ? QStringLiteral("Product")
                                                                      : regim + QStringLiteral("Label");
    for (qsizetype i = 0; i < Module1::gPrintKeys.size(); ++i)
        request.records << tiz::preview::PrintRequest::Record { Module1::gPrintKeys[i],
            Module1::gPrintNames.value(i) };
    tiz::preview::openTemplatePreview(request, tiz::preview::PreviewShow::LeftOpen, this);
}

// View Options: the columns and headings the user keeps for this list,
// applied to the grid as it stands (the rows are not read again).
void CustomerList1::cmdTemplate_Click()
{
    // The options are kept under regim plus "List". After the window closes the columns are
    // applied again, whatever the user chose, but only while the rows are open.
    if (!m_mode || !connection())
        return;
    tiz::templates::frmListOptions options(*connection(), this);
    options.pbRegim = regim + QStringLiteral("List");
    if (!options.load())
        return;  // the window told why
    options.showModal();
    if (m_rows && m_rows->isOpen())
        applyColumns();
}

// Available only to modes with an export table. Exports the whole table named by the mode to a CSV
// file.
void CustomerList1::mnuExport_Click()
{
    if (!m_mode || !m_mode->exportTable)
        return;
    CommonDlg &dialog = *dlgCommonDialog;
    dialog.DialogTitle = QStringLiteral("Save Table '") + regim + QStringLiteral("' As .csv file");
    dialog.CancelError = false;
    dialog.Filter = QStringLiteral("Excel Files (*.csv)|*.csv");
    dialog.InitialDir = tiz::ApplicationFolder::path();
    dialog.setFileName(regim + QStringLiteral("List"));
    dialog.DefaultExt = QStringLiteral("csv");
    dialog.FLAGS = 0;
    // Caller passed to ShowSave means the replace question is asked here, below, after the
    // extension has been added.
    if (!dialog.ShowSave(tiz::ui::ReplaceQuestion::Caller) || dialog.FileName().isEmpty())
        return;
    QString path = dialog.FileName();
    // A name typed without an extension gets ".csv", so "list" becomes "list.csv", and that is the
    // file checked for existence.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // The replace question defaults to No; any answer but Yes stops the export.
    if (QFileInfo::exists(path)
        && tiz::ui::msgBox(QStringLiteral("Are you sure you want to replace existing file?"),
               tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2,
               QStringLiteral("Save"))
            != tiz::ui::vbYes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An empty string means the file was written; any other text is the problem, shown with a
    // beep.
    const QString problem = tiz::lists::TableExport::write(
        *connection(), QString::fromLatin1(m_mode->exportTable), path);
    QApplication::restoreOverrideCursor();
    if (!problem.isEmpty()) {
        QApplication::beep();
        tiz::ui::msgBox(problem, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
    }
}

// Appends the rows of a comma-separated file to the list's table.
void CustomerList1::mnuImport_Click()
{
    // A regim with no import kind, or a missing connection, does nothing. The chosen file must
    // exist, and the user must confirm the append.
    const tiz::sheetimport::ImportKind *kind = tiz::sheetimport::findImportKind(regim);
    if (!kind || !connection())
        return;
    const QString path = tiz::ui::openFileName(QStringLiteral("Import from csv"),
        QStringLiteral("Text files (*.csv *.txt);;All files (*)"), tiz::ApplicationFolder::path());
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (tiz::ui::msgBox(QStringLiteral("Are you sure you want append records to the database?"),
            tiz::ui::vbYesNo | tiz::ui::vbQuestion, QStringLiteral("Import"))
        != tiz::ui::vbYes)
        return;
    // pbUpdXls 0 together with selectOf(false) sets the window up for appending. The key field and
    // the seek SQL come from the import kind.
    frmImport import(*connection(), this);
    import.pbUpdXls = 0;
    import.pbRegim = regim;
    import.pbKeyField = QLatin1String(kind->keyField);
    import.pbSQLseek = QLatin1String(kind->seekSql);
    import.pbSQLstring = kind->selectOf(false);
    import.pbFileName = path;
    openImportWindow(import);
}

// Updates (and, with "Add Products", adds) the list's records from a
// workbook or a comma-separated file.
void CustomerList1::mnuUpdateXls()
{
    // The last file chosen is remembered per list, for example under "UpdateExcelCustomer", and
    // the next dialog opens there. It is stored before the import runs, so a failed import still
    // keeps it.
    const tiz::sheetimport::ImportKind *kind = tiz::sheetimport::findImportKind(regim);
    if (!kind || !connection())
        return;
    const QString section = QStringLiteral("UpdateExcel") + regim;
    const QString settings = modINI::MainSettingsPath();
    const QString last = modINI::GetProfileValue(settings, section, QStringLiteral("File"), QString());
    const QString path = tiz::ui::openFileName(QStringLiteral("Import from Excel"),
        QStringLiteral("Spreadsheets (*.xlsx *.xls *.ods *.csv);;All files (*)"),
        last.isEmpty() ? tiz::ApplicationFolder::path() : last);
    if (path.isEmpty())
        return;
    modINI::PutProfileValue(settings, section, QStringLiteral("File"), path);
    // pbUpdXls 1 together with selectOf(true) sets the window up for updating, and the window is
    // switched to its spreadsheet mode.
    frmImport import(*connection(), this);
    import.pbUpdXls = 1;
    import.pbRegim = regim;
    import.pbKeyField = QLatin1String(kind->keyField);
    import.pbSQLseek = QLatin1String(kind->seekSql);
    import.pbSQLstring = kind->selectOf(true);
    import.pbFileName = path;
    import.showSpreadsheetMode();
    openImportWindow(import);
}

// When load fails, the import window is not shown and the error comes with a beep. Otherwise it
// runs modally, and then the list is refreshed so the new or changed rows show.
void CustomerList1::openImportWindow(frmImport &import)
{
    QString error;
    if (!import.load(&error)) {
        QApplication::beep();
        tiz::ui::msgBox(error, tiz::ui::vbOKOnly, QStringLiteral("Error Message"));
        return;
    }
    tiz::ui::execModal(import);
    cmdRefresh_Click();
}

void CustomerList1::mnuExportQB_Click()
{
    if (!m_mode || !connection())
        return;
    frmExport exportWindow(*connection(), this);
    // Item modes go out as "Item"; the others go out as their regim.
    exportWindow.pbRegim = m_mode->editor == ListMode::Editor::Item ? QStringLiteral("Item") : regim;
    // The rows to export are picked by CustomerKey, using the mode's query together with the
    // list's current filter condition and its values.
    exportWindow.pbSQLstring = qb::listedRows(QStringLiteral("CustomerKey"), QStringLiteral("CustomerKey"),
        m_mode->query(), mbFilterCondition.text, mbFilterCondition.values);
    exportWindow.load();
    if (exportWindow.cancelled()) // the user gave up waiting for QuickBooks
        return;
    tiz::ui::execModal(exportWindow);
    cmdRefresh_Click();
}

void CustomerList1::mnuImportQB_Click()
{
    if (!m_mode || !connection())
        return;
    frmImportQB import(*connection(), this);
    import.pbRegim = m_mode->editor == ListMode::Editor::Item ? QStringLiteral("Item") : regim;
    import.setServices(frmImportQB::defaultServices());
    import.load();
    if (import.cancelled()) // the user gave up waiting for QuickBooks
        return;
    tiz::ui::execModal(import);
    cmdRefresh_Click();
}
