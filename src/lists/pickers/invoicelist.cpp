/*
 * Implements the document picker: a modal list of invoices, orders, payments and other kinds
 * chosen by regim. The caller sets regim, pbCustomer and pbSelect, or uses pick. Form_Load then
 * finds the picker row, takes the docked list's mode, captions the sort popup and opens the rows.
 * Those rows are limited by the party, its open-status rule and the filter, and ordered by the
 * saved sort. Select stores the current key in pbInvKey and accepts. Close, Esc and the frame
 * store -1 and reject, and every path unloads once, saving the size and releasing the rows.
 */
#include "lists/pickers/invoicelist.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "core/windows/applymainfont.h"
#include "db/views/viewsql.h"
#include "lists/frame/listload.h"
#include "lists/documents/documentcolumns.h"
#include "lists/documents/documentquery.h"
#include "lists/engine/listquery.h"
#include "lists/engine/liststate.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcriteria.h"
#include "lists/frame/windowplacement.h"
#include "lists/pickers/documentpickermode.h"
#include "lists/frame/pickerpopup.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>

namespace ListCriteria = tiz::lists::ListCriteria;
using tiz::lists::ColumnSet;
using tiz::lists::DocumentQuery;
using tiz::lists::ListState;

namespace {

// The colour the frame receives for its filter-off state.
const QColor kInvoiceListFilterOff(0xC0, 0xC0, 0xC0);

// The buttons after the record commands.
const tiz::lists::FrameButton kInvoiceListButtons[] = {
    { "cmdPrint", "Print List", "Print List" },
    { "cmdRefresh", "Refresh", "Refresh" },
    { "cmdHelp", "Help", "Help" },
    { "cmdSelect", "&Select", "Select" },
    { "cmdClose", "&Close", "Close" },
};

// The picker carries these without showing them.
const char *const kHiddenButtons[] = { "cmdDelete", "cmdPrint", "cmdRefresh" };

// The popup's sort entries in order with their captions per mode; nullptr
// keeps the window's own caption (the first column).
struct InvoiceSortEntry
{
    // Each field after own is the caption for one group of modes. nullptr there falls back to own,
    // which other modes such as Transfer and SaleReceipt always use.
    const char *name;
    const char *own;
    const char *invoice;
    const char *order; // Order and Estimate
    const char *pOrder;
    const char *receiver;
    const char *payment; // Payment and PaymentVen
    const char *paymentVen;
};

const InvoiceSortEntry kInvoiceSortEntries[] = {
    { "mnuByNumber", "B&y Invoice Number", nullptr, "By Order &Number", "By POrder &Number",
        "By Receive &Number", "By Payment &Number", "By Payment &Number" },
    { "mnuByDate", "By Invoice &Date", "By Invoice &Date", "By Order &Date", "By POrder &Date",
        "By Receive &Date", "By Payment &Date", "By Payment &Date" },
    { "mnuByCustomer", "By C&ustomer", "By &Name", "By &Customer", "By Date Re&q",
        "By Vendor n&umber", nullptr, "By &Vendor" },
    { "mnuByBalance", "By &Balance", "By &Balance", "By &Total", "By Vendor n&umber",
        "By &Vendor Name", nullptr, nullptr },
    { "mnuByTotal", "By &Total", "By &Total", "By &Sold", "By &Vendor Name", "By &Total", nullptr,
        nullptr },
    { "mnuByPaid", "By &Paid", "By &Paid", "By &Paid", "By &Balance", "By &Paid", nullptr,
        nullptr },
    { "mnuByGroup", "By &Group", "By &Group", "By &Balance", "By &Total", "By Vendor &invoice",
        nullptr, nullptr },
    { "mnuBySaleOrder", "By Sale &Order", "By &Sale Order", "By &Group", "By &Paid", "By &Group",
        nullptr, nullptr },
    { "mnuBySold", "By &Sold", nullptr, "By C&ustomer number", "By &Received", "By &Balance",
        nullptr, nullptr },
    { "mnuBySumbuying", "By Sum buyin&g", nullptr, nullptr, "By &Group", nullptr, nullptr,
        nullptr },
};

// For example, mnuByNumber in "Invoice" mode has a null invoice caption and so gets "B&y Invoice
// Number". mnuByCustomer in "Payment" mode gets own as well, but setupMode hides it because
// kOtherSorts[2] is 0.
const char *captionFor(const InvoiceSortEntry &entry, const QString &mode)
{
    const char *caption = mode == QLatin1String("Invoice") ? entry.invoice
        : mode == QLatin1String("Order") || mode == QLatin1String("Estimate") ? entry.order
        : mode == QLatin1String("POrder")                                     ? entry.pOrder
        : mode == QLatin1String("Receiver")                                   ? entry.receiver
        : mode == QLatin1String("Payment")                                    ? entry.payment
        : mode == QLatin1String("PaymentVen")                                 ? entry.paymentVen
                                                                              : nullptr;
    return caption ? caption : entry.own;
}

} // namespace

InvoiceList::InvoiceList(QWidget *parent)
    : QDialog(parent)
    , PickerListWindow(this, kInvoiceListFilterOff)
{
    // Only builds the widgets: nothing is loaded until Form_Load.
    build();
}

InvoiceList::~InvoiceList()
{
    // The frame gives up its rows before the window's members go away.
    m_frame.releaseRows();
}

tiz::core::PickerResult InvoiceList::pick(
    const tiz::core::PickerRequest &request, tiz::db::Connection *connection, Filter *filter)
{
    // A stack-local picker: it and its rows are destroyed when pick returns.
    InvoiceList picker(request.owner);
    picker.setConnection(connection);
    picker.setFilter(filter);
    picker.regim = request.regim;
    picker.pbCustomer = request.parent;
    picker.pbSelect = true;
    // When the load fails, nothing is shown and no key is returned.
    if (!picker.Form_Load())
        return std::nullopt;
    tiz::ui::execModal(picker);
    if (!picker.wasChosen())
        return std::nullopt;
    // Reached only after Select, so pbInvKey holds the key of the row that was current then.
    return picker.pbInvKey;
}

void InvoiceList::build()
{
    setObjectName(QStringLiteral("InvoiceList"));
    QWidget *bar = buildBar(kInvoiceListButtons);
    // Relies on buildBar having created each named button; hiding one that does not exist would
    // dereference a null pointer.
    for (const char *name : kHiddenButtons)
        button(QString::fromLatin1(name))->setVisible(false);
    m_frame.barLayout()->addStretch();
    buildRows(bar);
    buildPopup();

    const auto on = [this](const char *name, void (InvoiceList::*command)()) {
        m_frame.onClick(name, this, command);
    };
    on("cmdNew", &InvoiceList::cmdNew_Click);
    on("cmdEdit", &InvoiceList::cmdEdit_Click);
    on("cmdDelete", &InvoiceList::cmdDelete_Click);
    on("cmdFind", &InvoiceList::cmdFind_Click);
    on("cmdFilter", &InvoiceList::cmdFilter_Click);
    on("cmdPrint", &InvoiceList::cmdPrint_Click);
    on("cmdRefresh", &InvoiceList::cmdRefresh_Click);
    on("cmdHelp", &InvoiceList::cmdHelp_Click);
    on("cmdSelect", &InvoiceList::cmdSelect_Click);
    on("cmdClose", &InvoiceList::cmdClose_Click);
    // Select is the default button, although keyPressEvent also routes Return and Enter to it.
    button(QStringLiteral("cmdSelect"))->setDefault(true);
}

void InvoiceList::buildPopup()
{
    QList<tiz::lists::PickerSortEntry> entries;
    for (const InvoiceSortEntry &entry : kInvoiceSortEntries)
        entries.append(tiz::lists::PickerSortEntry { entry.name, entry.own });
    PickerListWindow::buildPopup(entries);
}

// Loading ------------------------------------------------------------------

void InvoiceList::setupMode()
{
    // The list name is the settings section used for both the window size and the sort state.
    mbListName = QString::fromLatin1(m_picker->listName);
    setWindowTitle(QString::fromLatin1(m_picker->caption));
    int entry = 0;
    for (const InvoiceSortEntry &row : kInvoiceSortEntries) {
        QAction *action = popupEntry(QString::fromLatin1(row.name));
        action->setText(QString::fromLatin1(captionFor(row, regim)));
        // Captions are set per mode, and an entry is shown only when the mode maps it to a column
        // above 0.
        action->setVisible(m_picker->sortColumns[entry++] > 0);
    }
    // Transfers offer no New. Select is shown only when the opener asked to pick.
    button(QStringLiteral("cmdNew"))->setVisible(regim != QLatin1String("Transfer"));
    button(QStringLiteral("cmdSelect"))->setVisible(pbSelect);
    // Restores the saved size for this section, with 7800 by 4500 as the defaults.
    tiz::lists::WindowPlacement::readSize(*this, mbListName, 7800, 4500);
}

// The list kind's one sort state: the field last sorted by, as the docked
// list stores it. A field these rows lack orders by the key.
void InvoiceList::readSort()
{
    const ListState state = readSortState();
    const bool descending = state.descending();
    const QString checked = m_mode.sortMenuEntry(state.sortKey());
    for (const InvoiceSortEntry &row : kInvoiceSortEntries)
        popupEntry(QString::fromLatin1(row.name))->setChecked(checked.compare(
                                                                  QLatin1String(row.name), Qt::CaseInsensitive)
            == 0);
    // Cleared before the checks, so every early return below leaves the query in key order.
    mbSortString.clear();
    const QString field = state.sortString();
    QStringList fields;
    // The saved field counts only when it is a column of the mode's select, compared without case;
    // otherwise the key order stands.
    if (field.isEmpty()
        || !tiz::lists::ListQuery::columnsOf(*connection(), QString::fromLatin1(m_mode.select), fields)
        || !fields.contains(field, Qt::CaseInsensitive))
        return;
    // For example, a saved descending sort on "Date" becomes m_mode.sortField("Date") followed by
    // " Desc".
    mbSortString = m_mode.sortField(field);
    if (descending)
        mbSortString += QStringLiteral(" Desc");
}

bool InvoiceList::openRows()
{
    tiz::lists::SqlCondition condition;
    // Party limits apply only for a party key of 1 or more; 0 and -1 list all parties.
    if (pbCustomer >= 1) {
        // The party's open documents: the views' counted rule, so a document
        // whose status was never set is listed too.
        condition.add(QString::fromLatin1(m_picker->partyColumn) + QStringLiteral(" = ?"),
            { tiz::Value(std::int64_t(pbCustomer)) });
        if (m_picker->statusColumn)
            condition.add(tiz::ViewSql::counted(QString::fromLatin1(m_picker->statusColumn)));
    }
    const tiz::lists::SqlCondition listed = DocumentQuery::condition(m_mode, mbFilterCondition);
    // The parentheses keep the filter's own text together as one term beside the party terms.
    if (!listed.isEmpty())
        condition.add(QLatin1Char('(') + listed.text + QLatin1Char(')'), listed.values);
    m_query = DocumentQuery::sql(m_mode, condition, mbSortString);
    // The bound values follow the order the terms were added in: the party first, then the
    // filter's values.
    return m_frame.openRows(m_rows, m_query, condition.values);
}

void InvoiceList::applyColumns(ColumnSet set)
{
    const tiz::lists::ColumnFormats formats { Module1::gAmountFormat, Module1::gPriceFormat };
    QStringList fields;
    // Column names are read from the opened rows in their order, so the settings line up by index
    // with the grid.
    for (int i = 0; i < m_rows->fieldCount(); ++i)
        fields << m_rows->column(i).name;
    const auto columns = tiz::lists::documentColumns(fields, m_mode, formats, set);
    QFont bold = DataGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DataGrid1->horizontalHeader()->setFont(bold);
    for (int i = 0; i < int(columns.size()); ++i)
        m_frame.model()->setColumnSettings(i, columns[size_t(i)]);
}

bool InvoiceList::Form_Load()
{
    // Reset, so that a window loaded again unloads again.
    m_unloaded = false;
    m_picker = tiz::lists::findDocumentPickerMode(regim);
    // Gets no connection when regim has no picker row, so Form_Load returns false before m_picker
    // is dereferenced.
    tiz::db::Connection *db = tiz::lists::ListLoad::checkedConnection(m_frame, m_picker != nullptr, regim);
    if (!db)
        return false;
    m_mode = m_picker->listMode();
    setupMode();
    return loadRows(*db, [this] { applyColumns(ColumnSet::Load); });
}

// Sort ---------------------------------------------------------------------

bool InvoiceList::storeSort(int column)
{
    // An index past the last column keeps the field; the number still moves.
    const QString field = m_rows && column < m_rows->fieldCount() ? m_rows->column(column).name
                                                                  : ListState(modINI::MainSettingsPath(), mbListName).sortString();
    return ListWindow::storeSort(column, field);
}

void InvoiceList::mnuSort_Click(int entry)
{
    // Entries are counted from 1. Entry 3 in Invoice mode sorts by column 4, while an entry mapped
    // to 0 does nothing.
    if (!m_picker || entry < 1 || entry > 10 || m_picker->sortColumns[entry - 1] < 1)
        return;
    storeSort(m_picker->sortColumns[entry - 1]);
}

// Selection and closing ----------------------------------------------------

QString InvoiceList::currentNumber() const
{
    if (!hasRow())
        return {};
    const tiz::Value number = m_rows->value(QStringLiteral("InvNomer"));
    // Empty both without a current row and for an empty or null number; otherwise the number comes
    // back trimmed.
    return number.isEmptyOrNull() ? QString() : number.toText().trimmed();
}

void InvoiceList::cmdSelect_Click()
{
    // Stored before the branch, so even the edit path leaves the current key in pbInvKey.
    pbInvKey = currentKey();
    if (!pbSelect) {
        // Without pbSelect, Select, double-click and Enter open the editor instead of choosing.
        cmdEdit_Click();
        return;
    }
    unload();
    accept();
}

void InvoiceList::DataGrid1_DblClick()
{
    cmdSelect_Click();
}

void InvoiceList::unload()
{
    // Close, Esc, the frame and Select can all reach this; the flag makes every call after the
    // first do nothing.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The size is stored only when the section is known and the window is not minimized.
    if (!mbListName.isEmpty() && !isMinimized())
        tiz::lists::WindowPlacement::writeSize(*this, mbListName);
    regim.clear();
    pbCustomer = -1;
    // The model is detached first, so it holds no pointer to the rows released on the next line.
    m_frame.model()->setRecordset(nullptr);
    m_rows.reset();
}

void InvoiceList::cmdClose_Click()
{
    pbInvKey = -1;
    unload();
    // Calls the base reject directly, because the overridden reject comes back here.
    QDialog::reject();
}

void InvoiceList::reject()
{
    // Esc: as Close.
    cmdClose_Click();
}

void InvoiceList::closeEvent(QCloseEvent *event)
{
    // The frame chooses nothing: the caller must not read its own key back
    // as a chosen document.
    cmdClose_Click();
    // Accepted because cmdClose_Click has already rejected and unloaded the window.
    event->accept();
}

void InvoiceList::keyPressEvent(QKeyEvent *event)
{
    const auto select = [this] { cmdSelect_Click(); };
    // Only Esc, Return and Enter are taken over. Any other key goes to QDialog, and Return or
    // Enter still edit when pbSelect is false.
    if (!tiz::lists::runKeyCommand(event->key(),
            { { Qt::Key_Escape, [this] { cmdClose_Click(); } }, { Qt::Key_Return, select },
                { Qt::Key_Enter, select } }))
        QDialog::keyPressEvent(event);
}
