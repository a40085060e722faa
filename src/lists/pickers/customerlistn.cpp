/*
 * A modal picker over customers, vendors or items, whose mode is looked up from regim by
 * findPickerMode. The caller sets regim, pbLocation, pbCustomer, pbType and pbSelect, then calls
 * Form_Load, which reads them. Loading sets up the mode, restores the window placement and opens
 * the rows with applyColumns. Each show calls Form_Activate, which puts the grid on pbInvKey.
 * Select either accepts with pbInvKey set (pbSelect) or edits the row. Close, Esc and the frame
 * all go through unload, which saves the layout and placement and drops the rows.
 */
#include "lists/pickers/customerlistn.h"

#include "controls/commondlg.h"
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/settings/modini.h"
#include "core/values/lookups.h"
#include "core/windows/applymainfont.h"
#include "core/windows/gridlayout.h"
#include "lists/frame/listload.h"
#include "lists/engine/listquery.h"
#include "lists/engine/liststate.h"
#include "lists/engine/rowcommands.h"
#include "lists/filter/filter.h"
#include "lists/frame/listcriteria.h"
#include "lists/frame/windowplacement.h"
#include "lists/pickers/pickercolumns.h"
#include "lists/pickers/pickermode.h"
#include "lists/frame/pickerpopup.h"
#include "platform/db/connection.h"
#include "platform/grid/drawingheld.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace ListCriteria = tiz::lists::ListCriteria;
using tiz::lists::ListQuery;
using tiz::lists::ListState;
using tiz::lists::PickerMode;

namespace {

// Grey 224, 224, 224, handed to the PickerListWindow base at construction.
const QColor kCustomerListNFilterOff(0xE0, 0xE0, 0xE0);

// The buttons after the record commands.
const tiz::lists::FrameButton kCustomerListNButtons[] = {
    { "cmdHelp", "Help", "Help" },
    { "cmdSelect", "&Select", "Select" },
    { "cmdClose", "&Close", "Close" },
};

// The sort popup's numbered entries and their captions per kind of mode.
struct CustomerSortEntry
{
    const char *name;
    const char *party; // nullptr: hidden in the customer and vendor modes
    const char *item;
};

// The 1-based position here is the sort number: "mnuByNumber" is 1 and "mnuByGroup2" is 12.
// readSort checks entries by this count, and the mode's sortField maps the same number.
const CustomerSortEntry kCustomerSortEntries[] = {
    { "mnuByNumber", "B&y  Number", "B&y  Number" },
    { "mnuByDate", "By &Description", "By &Description" },
    { "mnuByCustomer", "By &Phone", "By &Sales Price" },
    { "mnuByBalance", "By &Total", "By On &Hand" },
    { "mnuByTotal", "By Pai&d", "By &Your Cost" },
    { "mnuByPaid", "By &Balance", "By &Location" },
    { "mnuByGroup", "By &Group", "By List &Price" },
    { "mnuBySaleOrder", "By &Email", "By &Received" },
    { "mnuBySold", nullptr, "By &Sold" },
    { "mnuBySumbuying", nullptr, "By Sum buyin&g" },
    { "mnuBySumSale", nullptr, "By Sum Sal&e" },
    { "mnuByGroup2", nullptr, "By &Group" },
};

} // namespace

CustomerListN::CustomerListN(QWidget *parent)
    : QDialog(parent)
    , PickerListWindow(this, kCustomerListNFilterOff)
{
    // The whole dialog is built at construction, before any regim is known; setupMode later adapts
    // it to the mode.
    build();
}

CustomerListN::~CustomerListN()
{
    // The rows are released from the frame when the dialog goes.
    m_frame.releaseRows();
}

void CustomerListN::build()
{
    setObjectName(QStringLiteral("CustomerListN"));
    QWidget *bar = buildBar(kCustomerListNButtons);
    cmbGroup = new QComboBox(bar);
    cmbGroup->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup->setAccessibleName(QStringLiteral("Show only department"));
    m_frame.barLayout()->addWidget(cmbGroup);
    lblLocation = new QLabel(bar);
    lblLocation->setObjectName(QStringLiteral("lblLocation"));
    m_frame.barLayout()->addWidget(lblLocation);
    m_frame.barLayout()->addStretch();
    // The bar holds the frame buttons, the department combo, the location label and a stretch that
    // pushes them left; the rows come below it.
    buildRows(bar);
    dlgCommonDialog = new CommonDlg(this);
    dlgCommonDialog->setObjectName(QStringLiteral("dlgCommonDialog"));
    dlgCommonDialog->hide();
    buildPopup();

    const auto on = [this](const char *name, void (CustomerListN::*command)()) {
        m_frame.onClick(name, this, command);
    };
    on("cmdNew", &CustomerListN::cmdNew_Click);
    on("cmdEdit", &CustomerListN::cmdEdit_Click);
    on("cmdDelete", &CustomerListN::cmdDelete_Click);
    on("cmdFind", &CustomerListN::cmdFind_Click);
    on("cmdFilter", &CustomerListN::cmdFilter_Click);
    on("cmdHelp", &CustomerListN::cmdHelp_Click);
    on("cmdSelect", &CustomerListN::cmdSelect_Click);
    on("cmdClose", &CustomerListN::cmdClose_Click);
    button(QStringLiteral("cmdSelect"))->setDefault(true);
    // QComboBox::activated fires only on a user's choice, so filling the combo in setupMode does
    // not trigger cmbGroup_Click.
    connect(cmbGroup, qOverload<int>(&QComboBox::activated), this, [this] { cmbGroup_Click(); });
}

void CustomerListN::buildPopup()
{
    QList<tiz::lists::PickerSortEntry> entries;
    // The popup starts with the item captions; setupMode swaps in the party captions or hides
    // entries.
    for (const CustomerSortEntry &entry : kCustomerSortEntries)
        entries.append(tiz::lists::PickerSortEntry { entry.name, entry.item });
    PickerListWindow::buildPopup(entries);
    QAction *print = mnuView->addAction(QStringLiteral("&Print List"));
    print->setObjectName(QStringLiteral("mnuPrintList"));
    connect(print, &QAction::triggered, this, [this] { mnuPrintList_Click(); });
}

// Loading ------------------------------------------------------------------

void CustomerListN::setupMode()
{
    // The list name set here is the key under which readPlacement reads the window placement, so
    // it must run first.
    mbListName = QString::fromLatin1(m_mode->listName);
    QString caption = QString::fromLatin1(m_mode->caption);
    lblLocation->clear();
    // The label shows only when there is a location, and it gets text only in item modes.
    lblLocation->setVisible(pbLocation != 0);
    if (m_mode->items && pbLocation != 0) {
        const std::optional<QString> name = Module1::GetLocationName(*connection(), pbLocation);
        // An unknown location reads as an empty name.
        const QString location = name.value_or(QString());
        lblLocation->setText(QStringLiteral("Location: ") + location);
        if (regim == QLatin1String("ProductW"))
            caption = QStringLiteral("Items on the Location: ") + location;
    }
    setWindowTitle(caption);
    for (const CustomerSortEntry &entry : kCustomerSortEntries) {
        QAction *action = popupEntry(QString::fromLatin1(entry.name));
        // In customer and vendor modes, entries without a party caption (9 to 12) are hidden.
        const char *text = m_mode->items ? entry.item : entry.party;
        action->setVisible(text != nullptr);
        if (text)
            action->setText(QString::fromLatin1(text));
    }
    cmbGroup->setVisible(m_mode->items);
    if (m_mode->items) {
        cmbGroup->clear();
        // A failed fill shows the connection errors, but the stored department choice is still
        // restored.
        if (!Module1::FillGroupCombo(*connection(), tiz::core::EntryBox(cmbGroup),
                QStringLiteral("Product"), QStringLiteral("<All Departments>")))
            Module1::ShowConnectionErrors(*connection());
        Module1::RestoreGroupFilter(m_mode->filterSection(), cmbGroup);
        filter().pbFilterIni = false; // the department choice is a stored criterion
    }
    button(QStringLiteral("cmdSelect"))->setVisible(pbSelect);
    // A caller's fixed limit replaces the filter.
    button(QStringLiteral("cmdFilter"))->setEnabled(pbCustomer < 1 && pbType < 1);
}

void CustomerListN::readPlacement()
{
    using namespace tiz::lists;
    // Reads a stored placement value for this list, with `fallback` when none is stored.
    const auto twips = [this](const QString &key, int fallback) {
        return WindowPlacement::read(*this, mbListName, key, fallback);
    };
    WindowPlacement::readSize(*this, mbListName, 7500, 4500);
    if (regim == QLatin1String("ProductW")) {
        const QPoint origin = parentWidget() ? parentWidget()->window()->pos() : QPoint();
        // The default place converts the parent window's position from pixels to twips at 1440 per
        // inch and offsets it. At 96 dpi, x = 100 gives 1500, plus 1500 = 3000. Modes other than
        // ProductW set no position here.
        move(twips(QStringLiteral("Left"), (origin.x() * 1440 / logicalDpiX()) + 1500),
            twips(QStringLiteral("Top"), (origin.y() * 1440 / logicalDpiX()) + 1000));
    }
}

void CustomerListN::writePlacement()
{
    using namespace tiz::lists;
    WindowPlacement::writeSize(*this, mbListName);
    // Size and position are stored under the list name, for readPlacement next time.
    WindowPlacement::write(*this, mbListName, QStringLiteral("Left"), x());
    WindowPlacement::write(*this, mbListName, QStringLiteral("Top"), y());
}

QString CustomerListN::criteriaSection() const
{
    // Empty before a mode is found.
    return m_mode ? m_mode->filterSection() : QString();
}

// The sort is the list kind's one state, read as the docked list reads it:
// the field last sorted by. A sort number stored without its field (an
// older state) goes through the picker's table; a field the rows lack
// orders by the key.
void CustomerListN::readSort()
{
    const ListState state = readSortState();
    const bool descending = state.descending();
    const int number = state.sortKey();
    // Exactly one entry, the one whose count equals the stored sort number, ends up checked; an
    // unknown number leaves all unchecked.
    int entry = 1;
    for (const CustomerSortEntry &sortEntry : kCustomerSortEntries)
        popupEntry(QString::fromLatin1(sortEntry.name))->setChecked(entry++ == number);
    QString field = state.sortString();
    if (field.isEmpty())
        field = m_mode->sortField(number);
    // A descending sort appends " Desc", so "CompanyName" becomes "CompanyName Desc". An empty
    // field stays empty and leaves the order unset.
    mbSortString = field.isEmpty() || !descending ? field : field + QStringLiteral(" Desc");
}

bool CustomerListN::openRows()
{
    tiz::db::Connection *db = connection();
    ListQuery query;
    // Only item modes pass the location into the select; the other modes pass 0.
    query.select = m_mode->select(db->engine(), m_mode->items ? pbLocation : 0);
    // A caller's customer limits the rows to that key with a balance due; pbCustomer 42 binds 42.
    // Failing that, a product type limits them. Only without either does the stored filter apply.
    if (pbCustomer >= 1) {
        query.condition.add(QStringLiteral("BalanceDue > 0 AND CustomerKey = ?"),
            { tiz::Value(std::int64_t(pbCustomer)) });
    } else if (pbType >= 1) {
        query.condition.add(QStringLiteral("ProdType = ?"), { tiz::Value(std::int64_t(pbType)) });
    } else {
        query.condition = mbFilterCondition;
    }
    // Added on top of whichever condition was chosen, so a location's list shows only the items
    // held there.
    if (regim == QLatin1String("ProductW") && pbLocation != 0)
        query.condition.add(QStringLiteral("On_Location <> 0"));
    query.orderBy = mbSortString;
    if (!query.sql(*db, m_query))
        return false;
    // Callers position the picker on a key (Form_Activate, Edit).
    return m_frame.openRows(m_rows, m_query, query.condition.values, QStringLiteral("CustomerKey"));
}

void CustomerListN::applyColumns()
{
    // Screen redraws are held while every column is set. The header turns bold. Each field gets
    // its column settings by name, regim and pbParent. The stored grid layout is applied last, so
    // the user's layout overrides the defaults.
    const tiz::lists::ColumnFormats formats { Module1::gAmountFormat, Module1::gPriceFormat };
    const tiz::grid::DrawingHeld held(DataGrid1);
    QFont bold = DataGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DataGrid1->horizontalHeader()->setFont(bold);
    for (int i = 0; i < m_rows->fieldCount(); ++i)
        m_frame.model()->setColumnSettings(
            i, tiz::lists::pickerColumn(m_rows->column(i).name, regim, pbParent, formats));
    Module1::LoadGridLayout(*DataGrid1, gridName());
}

bool CustomerListN::Form_Load()
{
    // Both flags are reset, so a picker that was closed and is reused loads again and can be
    // unloaded again.
    mbLoaded = false;
    m_unloaded = false;
    m_mode = tiz::lists::findPickerMode(regim);
    // Returns no connection when the regim has no picker mode, and Form_Load then fails.
    tiz::db::Connection *db = tiz::lists::ListLoad::checkedConnection(m_frame, m_mode != nullptr, regim);
    if (!db)
        return false;
    if (regim == QLatin1String("ProductW") && pbLocation == 0) {
        // Without a location there is no quantity on it to list by.
        showError(QStringLiteral("Choose a location to list its items."));
        return false;
    }
    setupMode();
    readPlacement();
    // mbLoaded becomes true only when the rows and columns are in place.
    if (!loadRows(*db, [this] { applyColumns(); }))
        return false;
    mbLoaded = true;
    return true;
}

void CustomerListN::Form_Activate()
{
    // Does nothing without open rows, when past the end, or without a positive pbInvKey.
    if (!m_rows || !m_rows->isOpen() || m_rows->isEOF())
        return;
    // The position is taken before searching; 0 stands for "before the first row".
    const tiz::db::Bookmark kept = m_rows->isBOF() ? 0 : m_rows->bookmark();
    if (pbInvKey < 1)
        return;
    m_rows->moveFirst();
    // A found key stays current. Otherwise the earlier row is restored, or the first one when none
    // was kept.
    if (tiz::lists::RowCommands::findKey(*m_rows, QStringLiteral("CustomerKey"), pbInvKey))
        return;
    if (m_rows->recordCount() == 0)
        return;
    if (kept != 0)
        m_rows->setBookmark(kept);
    else
        m_rows->moveFirst();
}

void CustomerListN::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every show, so a kept hidden picker shown again moves to the new pbInvKey.
    Form_Activate();
}

// Sort ---------------------------------------------------------------------

void CustomerListN::mnuSort_Click(int number)
{
    // Stores the chosen number together with its field, both taken from the same table of entries.
    if (!m_mode)
        return;
    storeSort(number, m_mode->sortField(number));
}

void CustomerListN::cmbGroup_Click()
{
    // Hands the combo to the frame's department handling.
    groupChosen(*cmbGroup);
}

// Selection and closing ----------------------------------------------------

QString CustomerListN::currentText(const char *field) const
{
    // Empty with no row, with a field the rows lack, or with a null value.
    const int index = hasRow() ? m_rows->fieldIndex(QString::fromLatin1(field)) : -1;
    if (index < 0)
        return {};
    const tiz::Value value = m_rows->value(index);
    return value.isEmptyOrNull() ? QString() : value.toText();
}

void CustomerListN::cmdSelect_Click()
{
    // No row gives -1. tekzap changes only for a positive key, so it keeps the previous key
    // otherwise.
    pbInvKey = hasRow() ? currentKey() : -1;
    if (pbInvKey >= 1)
        tekzap = pbInvKey;
    if (pbSelect) {
        accept(); // hidden, kept for the caller's next use
        return;
    }
    cmdEdit_Click();
}

void CustomerListN::DataGrid1_DblClick()
{
    // A double click acts exactly as Select.
    cmdSelect_Click();
}

void CustomerListN::unload()
{
    // Guards against a second run: closeEvent calls unload, and the reject it triggers reaches
    // cmdClose_Click, which calls unload again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The layout is saved only from open rows; the placement only once setupMode has named the
    // list.
    if (m_rows && m_rows->isOpen())
        Module1::SaveGridLayout(*DataGrid1, gridName());
    if (!mbListName.isEmpty())
        writePlacement();
    regim.clear();
    pbCustomer = -1;
    // The model is detached before the recordset is released, so the grid never reads freed rows.
    m_frame.model()->setRecordset(nullptr);
    m_rows.reset();
    mbLoaded = false;
}

void CustomerListN::cmdClose_Click()
{
    // -1 tells the caller nothing was chosen.
    pbInvKey = -1;
    unload();
    QDialog::reject();
}

void CustomerListN::reject()
{
    // Esc: as Close.
    cmdClose_Click();
}

void CustomerListN::closeEvent(QCloseEvent *event)
{
    // The frame: pbInvKey stays as it was; the modal show ends unchosen.
    const std::int32_t kept = pbInvKey;
    unload();
    QDialog::closeEvent(event); // rejects, through Close
    // QDialog::closeEvent rejects through cmdClose_Click, which sets pbInvKey to -1. Restoring it
    // afterwards leaves the caller's key as it was.
    pbInvKey = kept;
}

void CustomerListN::keyPressEvent(QKeyEvent *event)
{
    // Esc and Enter are handled before QDialog's own handling: Esc acts as Close and Enter as
    // Select.
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdSelect_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}
