// Printing, balance and exchange of the document list: marks, the template
// preview of the marked documents, the printed list (RptInvoice), the
// party's balance, the point of sale and QuickBooks.

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/files/helpcontents.h"
#include "core/editors/recordeditors.h"
#include "core/printsettings/printkeys.h"
#include "core/values/lookups.h"
#include "exchange/frmexport.h"
#include "exchange/frmimportqb.h"
#include "exchange/qbexport/runs/exportrun.h"
#include "lists/documents/documenteditors.h"
#include "lists/documents/documentmode.h"
#include "lists/documents/invoicelist1.h"
#include "lists/documents/rptinvoice.h"
#include "lists/engine/rowsearch.h"
#include "lists/frame/listcommands.h"
#include "platform/db/connection.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/print/fontmetricsmeasurer.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pagelistpreview.h"
#include "preview/window/previewopener.h"

#include <QApplication>

namespace {

// Shows a message box with the given feature name followed by "is not available yet."; each
// command calls it when the editor form it needs is not installed.
void notAvailable(const char *what)
{
    tiz::ui::msgBox(QStringLiteral("%1 is not available yet.").arg(QLatin1String(what)));
}

} // namespace

// Toggles the mark on the current row through ListCommands; it does nothing until the list has a
// row source.
void InvoiceList1::cmdSelect_Click()
{
    if (m_rows)
        tiz::lists::ListCommands::toggleMark(*m_rows, *DataGrid1->marks());
}

// Sends the marked documents to the template preview. It also fills the global gPrintKeys and
// gPrintNames lists in the same order as request.records. If nothing is marked, the current row is
// marked first, so a single document prints without an explicit mark.
void InvoiceList1::cmdBatchPrint_Click()
{
    if (!m_mode || !m_rows || m_rows->recordCount() == 0)
        return;
    tiz::grid::GridSelectionModel *marks = DataGrid1->marks();
    if (marks->markedRows().isEmpty()) {
        if (!hasRow())
            return;
        marks->markRow(m_rows->currentRow());
    }
    tiz::preview::PrintRequest request;
    request.kind = regim;
    // Both global lists are cleared first, so they hold only this batch and stay aligned entry for
    // entry with the request.
    Module1::gPrintKeys.clear();
    Module1::gPrintNames.clear();
    // The index is -1 when the mode's select has no InvNomer column; each record then gets an
    // empty name but keeps its key.
    const int numberColumn = m_rows->fieldIndex(QStringLiteral("InvNomer"));
    for (int row : marks->markedRows()) {
        // Marked row indexes outside the current row count are skipped, so they add nothing to the
        // request or to the global lists.
        if (row < 0 || row >= m_rows->recordCount())
            continue;
        // Column 0 of the row source is taken as the document key.
        const auto key = std::int32_t(m_rows->valueAt(row, 0).toInteger());
        const tiz::Value number = numberColumn >= 0 ? m_rows->valueAt(row, numberColumn) : tiz::Value();
        const QString name = number.isEmptyOrNull() ? QString() : number.toText();
        request.records << tiz::preview::PrintRequest::Record { key, name };
        Module1::gPrintKeys << key;
        Module1::gPrintNames << name;
    }
    tiz::preview::openTemplatePreview(request, tiz::preview::PreviewShow::LeftOpen, this);
}

void InvoiceList1::cmdViewInv_Click()
{
    static const QStringList viewed = { QStringLiteral("Invoice"), QStringLiteral("Order"),
        QStringLiteral("POrder"), QStringLiteral("Receiver"), QStringLiteral("Payment"),
        QStringLiteral("PaymentVen") };
    // Only these six modes can be viewed. A mode with no registered editor also returns early,
    // before the installed check.
    const tiz::lists::DocumentEditor *editor = tiz::lists::documentEditorOf(regim);
    if (!hasRow() || !viewed.contains(regim) || !editor)
        return;
    const QString form = QString::fromLatin1(editor->editor);
    if (!tiz::core::RecordEditors::isInstalled(form)) {
        notAvailable(editor->what);
        return;
    }
    // The document's preview runs through its editor, which is never shown.
    tiz::core::EditorRequest request;
    request.editor = form;
    request.regim = regim;
    request.key = currentKey();
    request.number = currentNumber();
    request.isNew = false;
    request.previewOnly = true;
    request.owner = this;
    tiz::core::RecordEditors::open(request);
}

// Lays out the open rows with the rptInvoice columns for the current mode, measuring text with
// font metrics. It returns false without touching `pages` when there is no mode or the rows are
// not open.
bool InvoiceList1::buildPrintedList(tiz::print::PageDisplayList &pages) const
{
    if (!m_mode || !m_rows || !m_rows->isOpen())
        return false;
    const tiz::lists::ListReport report = tiz::lists::rptInvoice(*m_mode, windowTitle());
    tiz::print::FontMetricsMeasurer measurer;
    report.layout(*m_rows, measurer, pages);
    return true;
}

// Remembers the current row's bookmark, with 0 meaning no row, and refreshes so the printed list
// reflects the database. After showing the page list, it moves back to the remembered row, because
// the refresh may reposition the rows.
void InvoiceList1::cmdPrint_Click()
{
    if (!m_mode)
        return;
    const tiz::db::Bookmark kept = hasRow() ? m_rows->bookmark() : 0;
    cmdRefresh_Click();
    tiz::print::PageDisplayList pages;
    if (buildPrintedList(pages))
        tiz::preview::showPageList(pages, windowTitle(), this);
    if (kept != 0 && m_rows)
        m_rows->setBookmark(kept);
}

namespace {

// Per mode: the document kind whose party the balance shows, and the name
// the balance window knows the mode by.
struct BalanceLookup
{
    const char *modes;
    const char *kind;
    const char *summary;
};

// Invoice, SaleReceipt and WorkOrder share one entry, so all three look up their party as an
// Invoice and open the balance window as InvoiceList.
const BalanceLookup kBalanceLookups[] = { { "Invoice SaleReceipt WorkOrder", "Invoice", "InvoiceList" },
    { "Order", "SOrder", "SOrderList" }, { "POrder", "POrder", "POrderList" },
    { "Receiver", "Receiver", "ReceiverList" }, { "Payment", "Payment", "Payment" },
    { "PaymentVen", "PaymentVen", "PaymentVen" } };

// Returns the first entry whose blank-separated modes contain `regim` exactly, or nullptr. For
// example, "Estimate" and "Transfer" match no entry.
const BalanceLookup *balanceLookupOf(const QString &regim)
{
    for (const BalanceLookup &lookup : kBalanceLookups)
        if (QString::fromLatin1(lookup.modes).split(QLatin1Char(' ')).contains(regim))
            return &lookup;
    return nullptr;
}

} // namespace

// Returns the party key of the current document, or -1 when there is no row, no mode, no party, or
// a mode outside the table. An Estimate reads its Customer column directly; the other modes go
// through GetDocumentParty with the table's kind.
std::int32_t InvoiceList1::balanceParty() const
{
    if (!hasRow() || !m_mode)
        return -1;
    const std::int32_t key = currentKey();
    // An estimate's party is read from the estimate itself.
    if (regim == QLatin1String("Estimate")) {
        const tiz::Value party = connection()->scalar(
            QStringLiteral("SELECT Customer FROM Estimate WHERE InvKey = ?"), { tiz::Value(key) });
        return party.isEmptyOrNull() ? -1 : std::int32_t(party.toInteger());
    }
    if (const BalanceLookup *lookup = balanceLookupOf(regim))
        return Module1::GetDocumentParty(*connection(), QString::fromLatin1(lookup->kind), key);
    return -1;
}

void InvoiceList1::cmdCustomerData_Click()
{
    if (!hasRow())
        return;
    // Errors are cleared first so that any error found afterwards comes from the balanceParty
    // queries. Those errors are shown instead of opening the window.
    connection()->clearErrors();
    const std::int32_t party = balanceParty();
    if (!connection()->errors().isEmpty()) {
        Module1::ShowConnectionErrors(*connection());
        return;
    }
    // Zero or negative keys, including the -1 for "no party", open nothing.
    if (party <= 0)
        return;
    if (!tiz::core::RecordEditors::isInstalled(QStringLiteral("CustomData"))) {
        notAvailable("The balance window");
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = QStringLiteral("CustomData");
    const BalanceLookup *lookup = balanceLookupOf(regim);
    // Modes without a table entry, such as Estimate, open the balance window in its "Customer"
    // mode.
    request.regim = lookup ? QString::fromLatin1(lookup->summary) : QStringLiteral("Customer");
    request.key = party;
    request.isNew = false;
    request.owner = this;
    tiz::core::RecordEditors::open(request);
}

// Opens the point-of-sale editor in the current mode, then refreshes the list once the call
// returns.
void InvoiceList1::cmdPOS_Click()
{
    if (!tiz::core::RecordEditors::isInstalled(QStringLiteral("frmPOS"))) {
        notAvailable("The point of sale");
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = QStringLiteral("frmPOS");
    request.regim = regim;
    request.owner = this;
    tiz::core::RecordEditors::open(request);
    cmdRefresh_Click();
}

void InvoiceList1::cmdOptions_Click()
{
    // The options exist only for the Invoice mode; every other mode returns at once.
    if (regim != QLatin1String("Invoice"))
        return;
    if (!tiz::core::RecordEditors::isInstalled(QStringLiteral("frmPOSOption"))) {
        notAvailable("The point of sale options");
        return;
    }
    tiz::core::EditorRequest request;
    request.editor = QStringLiteral("frmPOSOption");
    request.regim = regim;
    request.owner = this;
    tiz::core::RecordEditors::open(request);
}

// Exports only in Invoice mode. It hands the export window an SQL string built by qb::listedRows
// from the mode's select and the list's current condition text and values. The window is shown
// modally only if loading was not cancelled, and the list is refreshed afterwards.
void InvoiceList1::ExportQB()
{
    if (regim != QLatin1String("Invoice") || !m_mode || !connection())
        return;
    const tiz::lists::SqlCondition condition = listCondition();
    frmExport exportWindow(*connection(), this);
    exportWindow.pbRegim = QStringLiteral("Invoice");
    exportWindow.pbSQLstring = qb::listedRows(QStringLiteral("Invoice.InvKey"), QStringLiteral("InvKey"),
        QString::fromLatin1(m_mode->select), condition.text, condition.values);
    exportWindow.load();
    if (exportWindow.cancelled()) // the user gave up waiting for QuickBooks
        return;
    tiz::ui::execModal(exportWindow);
    cmdRefresh_Click();
}

void InvoiceList1::mnuImportQB_Click()
{
    // Maps the list mode to the QuickBooks kind: Invoice to Invoice, Receiver to Bill, POrder to
    // POrder. Any other mode gets an empty kind and returns below.
    const QString kind = regim == QLatin1String("Invoice") ? QStringLiteral("Invoice")
        : regim == QLatin1String("Receiver")               ? QStringLiteral("Bill")
        : regim == QLatin1String("POrder")                 ? QStringLiteral("POrder")
                                                           : QString();
    if (kind.isEmpty() || !connection())
        return;
    frmImportQB import(*connection(), this);
    import.pbRegim = kind;
    import.setServices(frmImportQB::defaultServices());
    import.load();
    if (import.cancelled()) // the user gave up waiting for QuickBooks
        return;
    tiz::ui::execModal(import);
    cmdRefresh_Click();
}
