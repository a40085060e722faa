/*
 * Runs a docked master-data list whose kind, regim, selects a ListMode; the mode decides the
 * list's query, the buttons shown, the menu captions and its editor. LoadList sets the mode and
 * then, in order, shows the buttons, batches the reads it will need, fills the group combo, reads
 * the criteria and the sort, and opens and shows the rows, laying out columns and placing the
 * cursor on pbInvKey. Refresh runs LoadList again and returns to the row it was on. The function
 * keys reach the same commands as the buttons, but where a button belongs to the mode, only when
 * the mode shows it.
 */
#include "lists/masterdata/customerlist1.h"

#include "controls/commondlg.h"
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/settings/modini.h"
#include "core/stock/companylocation.h"
#include "platform/ini/profilecache.h"
#include "core/windows/applymainfont.h"
#include "core/windows/gridlayout.h"
#include "lists/engine/listfirstpage.h"
#include "lists/engine/listmode.h"
#include "lists/engine/listquery.h"
#include "lists/engine/liststate.h"
#include "lists/engine/listtemplate.h"
#include "lists/engine/rowcommands.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcriteria.h"
#include "lists/frame/listload.h"
#include "platform/db/connection.h"
#include "platform/grid/drawingheld.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace ListCriteria = tiz::lists::ListCriteria;
using tiz::lists::ListMode;
using tiz::lists::ListQuery;
using tiz::lists::ListState;

namespace {

using tiz::lists::FrameButton;

// The bar in its order; cmdRefresh and cmdViewInv are never shown.
const FrameButton kCustomerList1Buttons[] = {
    { "cmdNew", "New", "New, F2 " },
    { "cmdEdit", "Edit", "Edit record, F4" },
    { "cmdDelete", "Delete", "Delete, F8 " },
    { "cmdFind", "Find", "Find, F7" },
    { "cmdPrint", "Print", "Print List" },
    { "cmdFilter", "Filter", "Filter, F6" },
    { "cmdCustomerData", "Balance", "Balance" },
    { "cmdSelect", "Select", "Select  statements, F5" },
    { "cmdPrintLabel", "Label", "Print Label" },
    { "cmdPrint2", "Report", "Print Inventory report" },
    { "cmdStatement", "Statement", "Statement, F3" },
    { "cmdOptions", "Options", "Statement  Options" },
    { "cmdTemplate", "View", "View Options" },
    { "cmdHelp", "Help", "Help, F1" },
    { "cmdProduct", "Items", "List of Products on the Location" },
    { "cmdRefresh", "Refresh", "Refresh" },
    { "cmdViewInv", "Bar code", "Simple BarCode Label" },
};

// Indexed like the mode's menuCaptions: entry i takes caption i when the mode gives one.
const char *const kMenuEntries[4] = { "mnuInvoice", "mnuCustList", "mnuViewInv", "mnuPrintInv" };

} // namespace

CustomerList1::CustomerList1(QWidget *parent)
    : QWidget(parent)
    , DockedListWindow(this)
{
    // The bar, grid and combo exist from construction, but the list has no mode until LoadList.
    build();
}

CustomerList1::~CustomerList1()
{
    // The model reads the rows until it lets go of them.
    m_frame.releaseRows();
    regim.clear();
    pbCustomer = -1;
}

void CustomerList1::build()
{
    setObjectName(QStringLiteral("CustomerList1"));
    tiz::lists::paintBackground(this, tiz::lists::kListFormColour);

    // The combo follows the buttons and a stretch follows it, so everything on the bar sits to the
    // left.
    QWidget *bar = m_frame.buildBar(kCustomerList1Buttons);
    cmbGroup = new QComboBox(bar);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup->setToolTip(QStringLiteral("Show only department or group"));
    cmbGroup->setAccessibleName(QStringLiteral("Show only department or group"));
    m_frame.barLayout()->addWidget(cmbGroup);
    m_frame.barLayout()->addStretch();

    buildRows(bar);
    dlgCommonDialog = new CommonDlg(this);
    dlgCommonDialog->setObjectName(QStringLiteral("dlgCommonDialog"));
    dlgCommonDialog->hide();

    connectButtons();
}

void CustomerList1::connectButtons()
{
    // on pairs a button's name with the member command it runs through the frame.
    const auto on = [this](const char *name, void (CustomerList1::*command)()) {
        m_frame.onClick(name, this, command);
    };
    on("cmdNew", &CustomerList1::cmdNew_Click);
    on("cmdEdit", &CustomerList1::cmdEdit_Click);
    on("cmdDelete", &CustomerList1::cmdDelete_Click);
    on("cmdFind", &CustomerList1::cmdFind_Click);
    on("cmdPrint", &CustomerList1::cmdPrint_Click);
    on("cmdFilter", &CustomerList1::cmdFilter_Click);
    on("cmdCustomerData", &CustomerList1::cmdCustomerData_Click);
    on("cmdSelect", &CustomerList1::cmdSelect_Click);
    on("cmdPrintLabel", &CustomerList1::cmdPrintLabel_Click);
    on("cmdPrint2", &CustomerList1::cmdPrint2_Click);
    on("cmdStatement", &CustomerList1::cmdStatement_Click);
    on("cmdOptions", &CustomerList1::cmdOptions_Click);
    on("cmdTemplate", &CustomerList1::cmdTemplate_Click);
    on("cmdHelp", &CustomerList1::cmdHelp_Click);
    on("cmdProduct", &CustomerList1::cmdProduct_Click);
    on("cmdRefresh", &CustomerList1::cmdRefresh_Click);
    on("cmdViewInv", &CustomerList1::cmdViewInv_Click);
    button(QStringLiteral("cmdSelect"))->setDefault(true);
    // activated fires only on a user's choice, not when fillGroupCombo fills or restores the
    // combo, so a load does not set off a reload.
    connect(cmbGroup, qOverload<int>(&QComboBox::activated), this, [this] { cmbGroup_Click(); });
}

// Loading ------------------------------------------------------------------

void CustomerList1::setupButtons()
{
    // Each button is set once, to how the mode shows it: a shown button
    // hidden on the way would lay the bar out and draw it again.
    QHash<QPushButton *, bool> shown;
    // Every frame button starts out hidden, including any not in this list's table.
    for (QPushButton *button : m_frame.buttons())
        shown.insert(button, false);
    for (const FrameButton &row : kCustomerList1Buttons) {
        QPushButton *button = this->button(QString::fromLatin1(row.name));
        button->setToolTip(QString::fromLatin1(row.toolTip));
        shown[button] = m_mode->shows(button->objectName());
    }
    for (const FrameButton &row : tiz::lists::kNavigatorButtons)
        shown[button(QString::fromLatin1(row.name))] = true;
    // An opener that selects gets Select in place of Balance, whatever the mode says.
    if (pbSelect) {
        shown[button(QStringLiteral("cmdSelect"))] = true;
        shown[button(QStringLiteral("cmdCustomerData"))] = false;
    }
    for (auto entry = shown.cbegin(); entry != shown.cend(); ++entry)
        entry.key()->setVisible(entry.value());
    cmbGroup->setVisible(m_mode->shows(QStringLiteral("cmbGroup")));
    // A null tooltip in the mode keeps the table's tooltip.
    if (m_mode->selectToolTip)
        button(QStringLiteral("cmdSelect"))->setToolTip(QString::fromLatin1(m_mode->selectToolTip));
    if (m_mode->customerDataToolTip)
        button(QStringLiteral("cmdCustomerData"))
            ->setToolTip(QString::fromLatin1(m_mode->customerDataToolTip));
    for (int i = 0; i < 4; ++i) {
        // A null caption leaves that menu entry as it stands.
        if (m_mode->menuCaptions[i])
            m_menus.setCaption(
                QString::fromLatin1(kMenuEntries[i]), QString::fromLatin1(m_mode->menuCaptions[i]));
    }
}

// On a server the reads a load makes before its rows (the group combo, the
// filter's statuses, the sort's column check, the list's template) go in one
// round trip; only the first page's own query follows.
void CustomerList1::readAheadForLoad(tiz::db::Connection &db)
{
    // The template read always goes; the others join only when this load needs them.
    std::vector<tiz::db::BatchStep> reads { tiz::lists::ListTemplate::readStep(regim) };
    if (m_mode->shows(QStringLiteral("cmbGroup")))
        reads.push_back(Module1::GroupComboRead(QStringLiteral("Product")));
    // readCriteria() fills the filter's statuses when it reads the stored criteria.
    if (m_mode->editor == ListMode::Editor::Item || !filter().pbFilterIni)
        reads.push_back(Module1::StatusComboRead());
    // openRows reads the query's columns whenever an order is set, so that read is batched only
    // for a used stored sort with an order.
    if (m_mode->storedSortUsed && !ListState(modINI::MainSettingsPath(), mbListName).orderBy().isEmpty())
        reads.push_back(ListQuery::columnsRead(m_mode->query()));
    db.readAhead(reads);
}

void CustomerList1::fillGroupCombo()
{
    // Cleared first so that a reload does not list the groups twice; with no connection the combo
    // stays empty before the stored group is restored.
    cmbGroup->clear();
    if (tiz::db::Connection *db = connection()) {
        if (!Module1::FillGroupCombo(*db, tiz::core::EntryBox(cmbGroup), QStringLiteral("Product"),
                QStringLiteral("<All Departments>")))
            Module1::ShowConnectionErrors(*db);
    }
    Module1::RestoreGroupFilter(mbListName, cmbGroup);
}

bool CustomerList1::readCriteria()
{
    Filter &dialog = filter();
    if (m_mode->editor == ListMode::Editor::Item)
        dialog.pbFilterIni = false; // the item list always re-reads its criteria
    return ListWindow::readCriteria();
}

QString CustomerList1::readSort()
{
    return readSortState().orderBy();
}

bool CustomerList1::ensureCompanyLocation()
{
    // The location list is never empty: the company's own location is there.
    if (regim != QLatin1String("Warehouse") || m_rows->recordCount() > 0)
        return true;
    // Made once, when the table has no location at all: several clerks may
    // open the list of a new company at once, and a filter that shows no
    // location adds none.
    if (!tiz::core::CompanyLocation::addToEmptyTable(*connection()))
        return false;
    // The table is read again so the new location shows; the requery's result is the function's.
    return m_rows->requery();
}

bool CustomerList1::openRows()
{
    tiz::db::Connection *db = connection();
    ListQuery query;
    query.select = m_mode->query();
    query.condition = mbFilterCondition;
    query.orderBy = mbSortString;
    QStringList columns;
    // Column names are read only when there is an order, and a failed read stops the open.
    if (!query.orderBy.isEmpty() && !ListQuery::columnsOf(*db, query.select, columns))
        return false;
    m_query = query.sql(columns);
    // The first page is its own query for kFirstScreenRows rows, so the screen fills before the
    // whole list arrives.
    const QString firstPage = tiz::lists::ListFirstPage::query(
        *m_mode, query, columns, db->engine(), tiz::lists::ListFrame::kFirstScreenRows);
    // The condition's values go as parameters, and ensureCompanyLocation runs only when the open
    // succeeded.
    return m_frame.openRows(m_rows, m_query, query.condition.values, {}, firstPage) && ensureCompanyLocation();
}

void CustomerList1::applyColumns()
{
    const tiz::lists::ColumnFormats formats { Module1::gAmountFormat, Module1::gPriceFormat };
    std::vector<tiz::grid::GridColumn> columns;
    // Each field of the opened rows gets its settings from its name, the list's kind and the
    // amount and price formats.
    for (int i = 0; i < m_rows->fieldCount(); ++i)
        columns.push_back(tiz::lists::masterDataColumn(m_rows->column(i).name, regim, formats));
    std::optional<QString> text;
    // A failed template read is shown, but the columns are still applied with whatever text was
    // read.
    if (!tiz::lists::ListTemplate::read(*connection(), regim, text))
        Module1::ShowConnectionErrors(*connection());
    tiz::lists::ListTemplate::apply(columns, text);
    // Set after the template is applied, so the first column stays hidden whatever the template
    // says.
    if (!columns.empty())
        columns[0].hidden = true; // the key is never shown
    // Drawing is held while held is in scope, covering the column settings and the saved layout.
    const tiz::grid::DrawingHeld held(DataGrid1);
    m_frame.model()->setColumnSettings(columns);
    Module1::LoadGridLayout(*DataGrid1, layoutName());
}

bool CustomerList1::findForward(const QString &column, const tiz::Value &value)
{
    using namespace tiz::lists;
    // Numbers are searched as keys and anything else as text; pbInvKey 42, for example, searches
    // CustomerKey for 42.0.
    return value.isNumber() ? RowCommands::findKey(*m_rows, column, value.toDouble())
                            : RowCommands::findValue(*m_rows, column, value.toText());
}

void CustomerList1::positionAfterLoad()
{
    m_rows->moveFirst(); // the rest of the rows may still be coming
    // Only keys of 1 or more are searched; when that search fails and there are rows, the first
    // row is made current again.
    if (pbInvKey >= 1 && !findForward(QStringLiteral("CustomerKey"), tiz::Value(pbInvKey))
        && m_rows->recordCount() >= 1)
        m_rows->moveFirst();
}

bool CustomerList1::LoadList()
{
    // One read of the settings file serves the whole load.
    const tiz::ini::ProfileReadScope settingsRead;
    // mbLoaded stays false through the load, so group choices made meanwhile are ignored.
    mbLoaded = false;
    mbListName = QStringLiteral("CustomerList");
    m_mode = tiz::lists::findListMode(regim);
    // beginLoad gives the connection, or null to stop the load.
    tiz::db::Connection *db = beginLoad(m_mode);
    if (!db)
        return false;
    setupButtons();
    readAheadForLoad(*db);
    if (m_mode->shows(QStringLiteral("cmbGroup")))
        fillGroupCombo();
    // A failed criteria read ends the load before any rows are opened.
    if (!readCriteria())
        return false;
    paintFilterState();
    mbSortString = readSort();
    // A mode that does not use the stored sort drops it after it is read; the read has already
    // shown the stored direction on the menu.
    if (!m_mode->storedSortUsed)
        mbSortString.clear();
    // Columns are laid out before the row is positioned, so the key search runs on the rows as
    // shown.
    return openAndShowRows(*db, [this] {
        applyColumns();
        positionAfterLoad();
    });
}

// Sort, filter, refresh ----------------------------------------------------

void CustomerList1::cmbGroup_Click()
{
    groupChosen(*cmbGroup);
}

bool CustomerList1::refreshKeepingRow()
{
    // The row is kept only when the cursor is on one; a bookmark of 0 stands for none.
    const bool onRow = m_rows && !m_rows->isBOF() && !m_rows->isEOF();
    const tiz::db::Bookmark kept = onRow ? m_rows->bookmark() : 0;
    if (!LoadList())
        return false;
    // After a successful reload the same bookmark is made current again.
    if (kept != 0)
        m_rows->setBookmark(kept);
    return true;
}

void CustomerList1::cmdRefresh_Click()
{
    refreshKeepingRow();
}

void CustomerList1::saveState()
{
    // The grid layout is saved only while rows are open.
    if (m_rows && m_rows->isOpen())
        Module1::SaveGridLayout(*DataGrid1, layoutName());
}

void CustomerList1::Form_Activate()
{
    if (regim.isEmpty())
        return;
    const QString path = modINI::MainSettingsPath();
    // The captions are written only when reading Label6 gives back the default passed in, that is,
    // when the key is not stored for this regim.
    if (modINI::GetProfileValue(path, regim, QStringLiteral("Label6"), QStringLiteral("nnnema"))
        != QLatin1String("nnnema"))
        return;
    const char *const captions[][2]
        = { { "Label0", "Date from:" }, { "Label1", " to:" }, { "Label2", "Begining balance: " },
              { "Label3", "Current balance: " }, { "Label6", "Statement" } };
    QString error;
    for (const auto &caption : captions) {
        // The first failed write shows its error and stops the rest.
        if (!modINI::PutProfileValue(path, regim, QString::fromLatin1(caption[0]),
                QString::fromLatin1(caption[1]), &error)) {
            showError(error);
            return;
        }
    }
}

void CustomerList1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Form_Activate runs on every showing, after Qt's own handling.
    Form_Activate();
}

// Keys ---------------------------------------------------------------------

bool CustomerList1::handleKey(int key)
{
    // With no mode yet, item is false and shown is false, so F3, F6 and F5 (unless pbSelect) do
    // nothing before the first load.
    const bool item = m_mode && m_mode->editor == ListMode::Editor::Item;
    // The statement, select and filter keys act only where their buttons are.
    const auto shown
        = [this](const char *name) { return m_mode && m_mode->shows(QString::fromLatin1(name)); };
    return tiz::lists::runKeyCommand(key,
        {
            { Qt::Key_F2, [this] { cmdNew_Click(); } },
            { Qt::Key_F3,
                [this, item, shown] {
                    // On an item list F3 prints the item report; otherwise it runs the statement,
                    // and only where that button is shown.
                    if (item)
                        cmdPrint2_Click();
                    else if (shown("cmdStatement"))
                        cmdStatement_Click();
                } },
            { Qt::Key_F4, [this] { cmdEdit_Click(); } },
            { Qt::Key_F5,
                [this, shown] {
                    if (shown("cmdSelect") || pbSelect)
                        cmdSelect_Click();
                } },
            { Qt::Key_F6,
                [this, shown] {
                    if (shown("cmdFilter"))
                        cmdFilter_Click();
                } },
            { Qt::Key_F7, [this] { cmdFind_Click(); } },
            { Qt::Key_F8, [this] { cmdDelete_Click(); } },
        });
}

bool CustomerList1::keysRunOn(const QObject *watched) const
{
    // Keys pressed on the template and items buttons run no list command.
    return watched != button(QStringLiteral("cmdTemplate")) && watched != button(QStringLiteral("cmdProduct"));
}
