#include "lists/documents/invoicelist1.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/settings/modini.h"
#include "platform/ini/profilecache.h"
#include "core/windows/applymainfont.h"
#include "core/windows/gridlayout.h"
#include "lists/documents/documentcolumns.h"
#include "lists/documents/documentmode.h"
#include "lists/documents/documentquery.h"
#include "lists/engine/listquery.h"
#include "lists/engine/liststate.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcriteria.h"
#include "lists/frame/listload.h"
#include "platform/db/connection.h"
#include "platform/grid/drawingheld.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

namespace ListCriteria = tiz::lists::ListCriteria;
using tiz::lists::ColumnSet;
using tiz::lists::DocumentMode;
using tiz::lists::DocumentQuery;
using tiz::lists::ListState;

namespace {

using tiz::lists::FrameButton;

// The bar in its order; cmdRefresh, cmdTemplate and cmdClose are never shown.
const FrameButton kButtons[] = {
    { "cmdNew", "New", "New, F2 " },
    { "cmdNewManufacture", "New", "New manufacture" },
    { "cmdEdit", "Edit", "Edit record, F4" },
    { "cmdDelete", "Delete", "Delete, F8 " },
    { "cmdFind", "Find", "Find, F7" },
    { "cmdPrint", "Print", "Print List" },
    { "cmdFilter", "Filter", "Filter, F6" },
    { "cmdSelect", "Select", "Select for print, F5" },
    { "cmdBatchPrint", "Print sel.", "Print selected, F3" },
    { "cmdPOS", "POS", "Point of sale POS" },
    { "cmdOptions", "Options", "POS Options" },
    { "cmdCustomerData", "Balance", "Balance" },
    { "cmdHelp", "Help", "Help, F1" },
    { "cmdRefresh", "Refresh", "Refresh" },
    { "cmdTemplate", "View", "Template Editor" },
    { "cmdClose", "Close", "Close" },
};

const char *const kSortEntries[] = { "mnuByNumber", "mnuByDate", "mnuByCustomer", "mnuByBalance",
    "mnuByTotal", "mnuByPaid", "mnuByGroup", "mnuBySaleOrder", "mnuBySold", "mnuBySumBuying",
    "mnuBySumSale", "mnuByGroup2" };

} // namespace

InvoiceList1::InvoiceList1(QWidget *parent)
    : QWidget(parent)
    , DockedListWindow(this)
{
    sayNoMatchOnFind();
    build();
}

InvoiceList1::~InvoiceList1()
{
    m_frame.releaseRows();
    regim.clear();
    pbCustomer = -1;
}

void InvoiceList1::build()
{
    setObjectName(QStringLiteral("InvoiceList1"));
    tiz::lists::paintBackground(this, tiz::lists::kListFormColour);

    QWidget *bar = m_frame.buildBar(kButtons);
    m_frame.barLayout()->addStretch();
    buildRows(bar);
    connectButtons();
}

void InvoiceList1::connectButtons()
{
    const auto on = [this](const char *name, void (InvoiceList1::*command)()) {
        m_frame.onClick(name, this, command);
    };
    on("cmdNew", &InvoiceList1::cmdNew_Click);
    on("cmdNewManufacture", &InvoiceList1::cmdNewManufacture_Click);
    on("cmdEdit", &InvoiceList1::cmdEdit_Click);
    on("cmdDelete", &InvoiceList1::cmdDelete_Click);
    on("cmdFind", &InvoiceList1::cmdFind_Click);
    on("cmdPrint", &InvoiceList1::cmdPrint_Click);
    on("cmdFilter", &InvoiceList1::cmdFilter_Click);
    on("cmdSelect", &InvoiceList1::cmdSelect_Click);
    on("cmdBatchPrint", &InvoiceList1::cmdBatchPrint_Click);
    on("cmdPOS", &InvoiceList1::cmdPOS_Click);
    on("cmdOptions", &InvoiceList1::cmdOptions_Click);
    on("cmdCustomerData", &InvoiceList1::cmdCustomerData_Click);
    on("cmdHelp", &InvoiceList1::cmdHelp_Click);
    on("cmdRefresh", &InvoiceList1::cmdRefresh_Click);
    m_frame.onClick("cmdClose", [this] {
        pbInvKey = -1;
        close();
    });
}

tiz::lists::SqlCondition InvoiceList1::listCondition() const
{
    return m_mode ? DocumentQuery::condition(*m_mode, mbFilterCondition) : mbFilterCondition;
}

// Loading ------------------------------------------------------------------

void InvoiceList1::setupButtons()
{
    static const QStringList never
        = { QStringLiteral("cmdRefresh"), QStringLiteral("cmdTemplate"), QStringLiteral("cmdClose") };
    // Each button is set once, to how the mode shows it: a shown button
    // hidden on the way would lay the bar out and draw it again.
    const QHash<QString, bool> byMode = {
        { QStringLiteral("cmdNew"), !m_mode->newManufacture },
        { QStringLiteral("cmdNewManufacture"), m_mode->newManufacture },
        { QStringLiteral("cmdPOS"), m_mode->pointOfSale },
        { QStringLiteral("cmdOptions"), m_mode->pointOfSale },
    };
    for (const FrameButton &row : kButtons) {
        QPushButton *b = button(QString::fromLatin1(row.name));
        b->setToolTip(QString::fromLatin1(row.toolTip));
        const QString name = b->objectName();
        b->setVisible(byMode.value(name, !never.contains(name) && !m_mode->hides(name)));
    }
    if (m_mode->pointOfSale)
        button(QStringLiteral("cmdOptions"))->setToolTip(QStringLiteral("Point of sale Options"));
    if (m_mode->customerDataToolTip)
        button(QStringLiteral("cmdCustomerData"))
            ->setToolTip(QString::fromLatin1(m_mode->customerDataToolTip));
}

// The sort field of the stored column number, mapped to what the query
// orders by; the Sorting menu checks the entry of that column.
QString InvoiceList1::readSort()
{
    const ListState state = readSortState();
    const bool descending = state.descending();
    for (const char *entry : kSortEntries)
        m_menus.setChecked(QString::fromLatin1(entry), false);
    const int column = state.sortKey();
    const QString entry = m_mode->sortMenuEntry(column);
    if (!entry.isEmpty())
        m_menus.setChecked(entry, true);
    QStringList fields;
    if (column <= 0 || !tiz::lists::ListQuery::columnsOf(*connection(), QString::fromLatin1(m_mode->select), fields)
        || column >= fields.size())
        return {};
    QString field = m_mode->sortField(fields.at(column));
    if (regim == QLatin1String("Receiver") && column == 5)
        field = QStringLiteral("Total");
    return descending ? field + QStringLiteral(" Desc") : field;
}

bool InvoiceList1::openRows()
{
    const tiz::lists::SqlCondition condition = listCondition();
    m_query = DocumentQuery::sql(*m_mode, condition, mbSortString);
    // The first screen comes from the same query with a LIMIT, the engine
    // keeping only the first rows of its sort and a server sending only
    // those. The rest follow while the list waits. Every list has one row
    // per document (the views sum each side apart), told apart by the
    // document's key (the first column, InvKey, in every list): a row
    // changed after the first screen was read is not listed again.
    const QString firstPage = DocumentQuery::firstPageSql(
        *m_mode, condition, mbSortString, connection()->engine(), tiz::lists::ListFrame::kFirstScreenRows);
    return m_frame.openRows(m_rows, m_query, condition.values, QStringLiteral("InvKey"), firstPage);
}

void InvoiceList1::applyColumns(ColumnSet set)
{
    const tiz::lists::ColumnFormats formats { Module1::gAmountFormat, Module1::gPriceFormat };
    QStringList fields;
    for (int i = 0; i < m_rows->fieldCount(); ++i)
        fields << m_rows->column(i).name;
    const auto columns = tiz::lists::documentColumns(fields, *m_mode, formats, set);
    const tiz::grid::DrawingHeld held(DataGrid1);
    m_frame.model()->setColumnSettings(columns);
    Module1::LoadGridLayout(*DataGrid1, mbListName);
}

bool InvoiceList1::LoadList()
{
    // One read of the settings file serves the whole load.
    const tiz::ini::ProfileReadScope settingsRead;
    mbLoaded = false;
    mbListName = QStringLiteral("InvoiceList");
    m_mode = tiz::lists::findDocumentMode(regim);
    tiz::db::Connection *db = beginLoad(m_mode);
    if (!db)
        return false;
    setupButtons();
    if (!readCriteria())
        return false;
    paintFilterState();
    mbSortString = readSort();
    return openAndShowRows(*db, [this] {
        applyColumns(ColumnSet::Load);
        m_rows->moveFirst(); // the rest of the rows may still be coming
    });
}

// Re-reads the rows with the same query after an editor saved.
bool InvoiceList1::reread(ColumnSet set)
{
    return ListWindow::reread([this, set] {
        applyColumns(set);
        DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    });
}

// Sort, filter, refresh ----------------------------------------------------

void InvoiceList1::cmdRefresh_Click()
{
    const bool onRow = hasRow();
    const tiz::db::Bookmark kept = onRow ? m_rows->bookmark() : 0;
    Filter &dialog = filter();
    dialog.pbFilterIni = true; // a refresh keeps the list's criteria
    const bool loaded = LoadList();
    dialog.pbFilterIni = false;
    if (loaded && kept != 0)
        m_rows->setBookmark(kept);
}

void InvoiceList1::saveState()
{
    if (m_rows && m_rows->isOpen())
        Module1::SaveGridLayout(*DataGrid1, mbListName);
}

// Keys ---------------------------------------------------------------------

bool InvoiceList1::handleKey(int key)
{
    return tiz::lists::runKeyCommand(key,
        {
            { Qt::Key_F2,
                [this] {
                    if (m_mode && m_mode->newManufacture)
                        cmdNewManufacture_Click();
                    else
                        cmdNew_Click();
                } },
            { Qt::Key_F3, [this] { cmdBatchPrint_Click(); } },
            { Qt::Key_F4, [this] { cmdEdit_Click(); } },
            { Qt::Key_F5, [this] { cmdSelect_Click(); } },
            { Qt::Key_F6, [this] { cmdFilter_Click(); } },
            { Qt::Key_F7, [this] { cmdFind_Click(); } },
            { Qt::Key_F8, [this] { cmdDelete_Click(); } },
        });
}

