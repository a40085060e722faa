// Form_Load and the item rows of the adjustment window, apart from showing.
#include "documents/purchasing/adjustment/frmadjust.h"

#include "core/connection/companysettings.h"
#include "core/connection/rememberedreads.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/numbering/numbering.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/rowrecheck.h"
#include "core/windows/placement/screenfit.h"
#include "core/windows/waitcursor.h"
#include "db/storednumber.h"
#include "documents/frame/newheaderrow.h"
#include "documents/purchasing/adjustment/adjustmentdifferences.h"
#include "documents/purchasing/adjustment/adjustmentitemquery.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/registry/registrystore.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <stdexcept>

namespace tiz::documents {

namespace frmadjustload_detail {

    // txtFields index -> header column.
    const std::pair<int, const char *> kAdjustmentBoxes[] = {
        { 1, "ReceiverNomer" }, { 3, "Date" }, { 13, "Total" }, { 21, "Statement" },
    };

    // How a column's figures are shown: at a quantity's places or the
    // company's price places; text as it is.
    enum class Figure { None, Quantity, Price };

    // The grid's columns: field, caption, width in twips, hidden, locked,
    // right-aligned, figure.
    struct AdjustmentColumn
    {
        const char *field;
        const char *caption;
        int width;
        bool hidden, locked, right;
        Figure figure;
    };

    const AdjustmentColumn kCountColumns[] = {
        { "ProductKey", "", 0, true, true, false, Figure::None },
        { "FullName", "Item", 1500, false, true, false, Figure::None },
        { "InvDescription", "Description", 2200, false, true, false, Figure::None },
        { "On_Hand", "On Hand", 1200, false, true, true, Figure::Quantity },
        { "NewQuantity", "New Quantity", 1200, false, false, true, Figure::Quantity },
        { "Difference", "Difference", 1200, false, true, true, Figure::Quantity },
        { "YourCost", "Cost", 1200, false, false, true, Figure::Price },
        { "ItemCost", "", 0, true, true, false, Figure::None },
        { "ProdType", "", 0, true, true, false, Figure::None },
    };

    const AdjustmentColumn kStoredColumns[] = {
        { "ProductKey", "", 0, true, true, false, Figure::None },
        { "FullName", "Item", 1500, false, true, false, Figure::None },
        { "InvDescription", "Description", 2200, false, true, false, Figure::None },
        { "Difference", "Difference", 1200, false, false, true, Figure::Quantity },
        { "YourCost", "Cost", 1200, false, true, true, Figure::Price },
        { "ProdType", "", 0, true, true, false, Figure::None },
    };

    QString formatOf(Figure figure)
    {
        switch (figure) {
        case Figure::Quantity:
            // Up to the places a quantity is stored with, none shown when it has none.
            return QStringLiteral("#0.") + QString(schema::StoredNumber::kRatePlaces, QLatin1Char('#'));
        case Figure::Price:
            return Module1::gPriceFormat;
        case Figure::None:
            break;
        }
        return {};
    }

    // The placement's values in twips and their defaults.
    const std::pair<const char *, int> kPlacement[] = {
        { "Left", 1000 }, { "Top", 1000 }, { "Width", 0 }, { "Height", 0 },
    };

    int pixelsOf(const QWidget &window, double twips)
    {
        const int dpi = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
        return qRound(twips * dpi / 1440.0);
    }

    int twipsOf(const QWidget &window, int pixels)
    {
        const int dpi = window.logicalDpiX() > 0 ? window.logicalDpiX() : 96;
        return qRound(pixels * 1440.0 / dpi);
    }

    db::BatchStep headerRead(std::int64_t key)
    {
        return { QStringLiteral("select * from Receiver where ReceiverKey = ?"), { tiz::Value(key) } };
    }

    // What the last load read, sent ahead at the next: a new count's every
    // read (its number, lists and item rows), a stored adjustment's lists.
    const QString kNewCountReads = QStringLiteral("adjustment new");
    const QString kListReads = QStringLiteral("adjustment lists");

    // The lists every load fills, as fillCombos() reads them.
    std::vector<db::BatchStep> listReadsOfTheCode()
    {
        return { Module1::LocationComboRead(0), Module1::GroupComboRead(QStringLiteral("Product")) };
    }

    [[noreturn]] void raiseFrom(db::Connection &connection, const char *fallback)
    {
        const QString text = connection.errors().value(0).description;
        throw std::runtime_error((text.isEmpty() ? QString::fromUtf8(fallback) : text).toStdString());
    }

}  // namespace frmadjustload_detail

tiz::Value frmAdjust::header(const QString &column) const
{
    if (!rs.isOpen() || rs.isEOF() || rs.isBOF())
        return {};
    return rs.value(column);
}

bool frmAdjust::setHeader(const QString &column, const tiz::Value &value)
{
    return rs.setValue(column, value);
}

bool frmAdjust::commitHeaderBoxes()
{
    return m_binder->commit();
}

void frmAdjust::fail(const QString &description)
{
    m_loadFailed = true;
    ui::msgBox(description);
}

// A stored adjustment another clerk saved or deleted between the reads of
// its header and of its rows is read again, whole, or told gone; one
// changed at every read is told.
bool frmAdjust::Form_Load()
{
    mbPlacementKey = pbRegim;
    restorePlacement();
    Module1::WaitCursor hourglass;
    LoadOutcome outcome = LoadOutcome::ChangedWhileRead;
    for (int read = 1; outcome == LoadOutcome::ChangedWhileRead; ++read)
        outcome = loadOnce(read < core::RowRecheck::kMostReads);
    return outcome == LoadOutcome::Loaded;
}

frmAdjust::LoadOutcome frmAdjust::loadOnce(bool readAgainIfChanged)
{
    mbLoaded = false;
    mbFocusWalked = false;
    m_closing = false;
    m_loadFailed = false;
    m_counting = pbNew;
    try {
        // On a server the reads of the last load go ahead in one exchange;
        // this load's are recorded for the next.
        using core::RememberedReads;
        using namespace frmadjustload_detail;
        m_connection.readAhead(readsAhead());
        std::vector<db::BatchStep> loadReads = RememberedReads::during(m_connection, [this] { openHeader(); });
        const std::vector<db::BatchStep> listReads = RememberedReads::during(m_connection, [this] { fillCombos(); });
        RememberedReads::append(loadReads, listReads);
        RememberedReads::append(loadReads, RememberedReads::during(m_connection, [this] {
            showParty();
            m_binder->setRecordset(&rs);
            m_binder->revert();
            openItems();
        }));
        RememberedReads::remember(kListReads, listReads);
        if (pbNew)
            RememberedReads::remember(kNewCountReads, std::move(loadReads));
        // What the load did not use is not kept (a stored adjustment's load
        // let it go before its rows: see openItems()).
        if (m_counting)
            m_connection.readAhead({});
        SetChanged(false);
        mbLoaded = true;
        return LoadOutcome::Loaded;
    } catch (const ChangedWhileRead &) {
        m_connection.readAhead({});
        if (readAgainIfChanged)
            return LoadOutcome::ChangedWhileRead;
        fail(QStringLiteral("The adjustment is being changed by another user: it could not be read as one. Open it "
                            "again in a moment."));
        return LoadOutcome::Failed;
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return LoadOutcome::Failed;
    }
}

// The reads the code knows before the load runs them (the header, the
// lists and, for a count, its number and its items' first screen), so
// that a session's first load sends them in one exchange as a later one
// does; what the kind's last load read besides comes along.
std::vector<db::BatchStep> frmAdjust::readsAhead()
{
    using core::RememberedReads;
    using namespace frmadjustload_detail;
    std::vector<db::BatchStep> ahead = listReadsOfTheCode();
    ahead.push_back(headerRead(pbNew ? -1 : pbReceiverKey));
    if (pbNew) {
        RememberedReads::append(ahead, Module1::NextNumberReads(m_connection, &Module1::NextReceiverNumber));
        const AdjustmentItemQuery items
            = AdjustmentItemQuery::forCount(m_connection.engine(), 0, QString(), kFirstScreenRows);
        if (!items.firstPageSql.isEmpty())
            ahead.push_back({ items.firstPageSql, items.values });
    }
    RememberedReads::append(ahead, RememberedReads::of(pbNew ? kNewCountReads : kListReads));
    return ahead;
}

void frmAdjust::openHeader()
{
    m_binder->setRecordset(nullptr);
    const db::BatchStep read = frmadjustload_detail::headerRead(pbNew ? -1 : pbReceiverKey);
    if (!rs.open(m_connection, read.sql, read.values, db::LockType::Optimistic))
        frmadjustload_detail::raiseFrom(m_connection, "The adjustment could not be read.");
    rs.setUpdateTarget(QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    if (pbNew) {
        addNewHeaderRow(rs);
        proposeNumber();
    } else if (rs.isEOF()) {
        throw std::runtime_error("The adjustment is no longer in the database.");
    }
    m_loadedNumber = Module1::FieldText(header(QStringLiteral("ReceiverNomer"))).toText();
}

void frmAdjust::proposeNumber()
{
    const tiz::Value today(ui::clock().now().date());
    setHeader(QStringLiteral("Date"), today);
    setHeader(QStringLiteral("DateReceived"), today);
    const std::optional<QString> number = Module1::NextReceiverNumber(m_connection);
    if (!number)
        frmadjustload_detail::raiseFrom(m_connection, "No adjustment number could be proposed.");
    setHeader(QStringLiteral("ReceiverNomer"), *number);
    m_proposedNumber = *number;
}

// Once for the window: the bindings follow the header row each load reads.
void frmAdjust::bindHeader()
{
    for (auto [index, column] : frmadjustload_detail::kAdjustmentBoxes)
        m_binder->bind(txtFields[index], QString::fromLatin1(column));
    m_binder->bind(cmbDepartment, QStringLiteral("Terms"));
}

void frmAdjust::fillCombos()
{
    if (!Module1::FillLocationCombo(m_connection, cmbWarehouse, 0, true))
        frmadjustload_detail::raiseFrom(m_connection, "The locations could not be read.");
    tiz::Value location = Module1::FieldNum(header(QStringLiteral("Warehouse")));
    m_locationIndex = Module1::SelectComboItem(cmbWarehouse, location);
    if (!Module1::FillGroupComboBlank(m_connection, cmbDepartment, QStringLiteral("Product")))
        frmadjustload_detail::raiseFrom(m_connection, "The departments could not be read.");
    cmbDepartment->setEnabled(pbNew);
    m_departmentIndex = 0;
}

void frmAdjust::showParty()
{
    txtCustomNomer->clear();
    const auto party = std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QStringLiteral("TermsKey")))));
    if (party <= 0)
        return;
    const std::optional<QString> name = Module1::GetCustomerName(m_connection, party);
    if (!name)
        frmadjustload_detail::raiseFrom(m_connection, "The customer could not be read.");
    txtCustomNomer->setText(*name);
}

void frmAdjust::openItems()
{
    if (m_counting) {
        if (!readItems(0, QString()))
            frmadjustload_detail::raiseFrom(m_connection, "The items could not be read.");
        return;
    }
    // A stored adjustment's rows come from one query (its first screen
    // shown first), so that all of them are of one moment; on a server they
    // travel with the header read again after them. What the load read
    // ahead and did not use is let go before: a read ahead after them would
    // read them whole first.
    const QString department = Module1::FieldText(header(QStringLiteral("Terms"))).toText().trimmed();
    const AdjustmentItemQuery items = AdjustmentItemQuery::forStored(m_connection.engine(), m_loadedNumber, department);
    m_connection.readAhead({});
    m_connection.readAhead({ { items.sql, items.values }, headerRecheck().read(pbReceiverKey) });
    if (!showItems(items))
        frmadjustload_detail::raiseFrom(m_connection, "The items could not be read.");
    recheckHeader();
}

core::RowRecheck frmAdjust::headerRecheck()
{
    return core::RowRecheck(QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
}

// The header read again after the rows: the window shows no adjustment with
// rows that are not its own.
void frmAdjust::recheckHeader()
{
    switch (headerRecheck().check(m_connection, rs, pbReceiverKey)) {
    case core::RowRecheck::Outcome::Same:
        return;
    case core::RowRecheck::Outcome::Gone:
        throw std::runtime_error("The adjustment is no longer in the database.");
    case core::RowRecheck::Outcome::Changed:
        throw ChangedWhileRead();
    case core::RowRecheck::Outcome::Failed:
        break;
    }
    frmadjustload_detail::raiseFrom(m_connection, "The adjustment could not be read.");
}

bool frmAdjust::readItems(std::int32_t location, const QString &department)
{
    return showItems(AdjustmentItemQuery::forCount(m_connection.engine(), location, department, kFirstScreenRows));
}

// Every inventory part is a row: the first screen's are read at once, with
// their figures taken for them alone, and the rest after the window shows.
// The rows are read apart first, so a failing read leaves those shown.
bool frmAdjust::showItems(const AdjustmentItemQuery &query)
{
    db::Recordset rows;
    rows.readInPages(kFirstScreenRows);
    rows.readFirstPageBy(query.firstPageSql, QStringLiteral("ProductKey"));
    if (!rows.open(m_connection, query.sql, query.values, db::LockType::BatchOptimistic))
        return false;
    m_restOfRows->stop();
    m_rows->setRecordset(nullptr);
    rsD = std::move(rows);
    setGridColumns();
    m_restOfRows->start([this] { return rsD.isOpen() ? &rsD : nullptr; });
    return true;
}

// The last rows are in: the differences and the value cover them all (an
// edit reads every row, so none is computed before). A read that failed leaves an adjustment that is not saved, as its rows
// would be stored without the items missing.
void frmAdjust::itemsRead(bool failed)
{
    if (failed) {
        m_loadFailed = true;
        const QString reason = rsD.errors().value(0).description;
        ui::msgBox(QStringLiteral("Not every item could be read: %1")
                       .arg(reason.isEmpty() ? QStringLiteral("the database gave no reason.") : reason));
        return;
    }
    const bool changed = isChanged();
    RecalcAdjustment();
    SetChanged(changed);
}

bool frmAdjust::readAllItems()
{
    if (!rsD.isOpen() || !rsD.hasUnreadRows())
        return !rsD.readFailed();
    Module1::WaitCursor hourglass;
    rsD.recordCount();
    m_restOfRows->start([this] { return rsD.isOpen() ? &rsD : nullptr; });
    return !rsD.readFailed();
}

void frmAdjust::setGridColumns()
{
    using namespace frmadjustload_detail;
    m_rows->setRecordset(&rsD);
    auto apply = [this](const auto &columns) {
        for (const AdjustmentColumn &c : columns) {
            const int column = m_rows->columnOf(QLatin1String(c.field));
            if (column < 0)
                continue;
            grid::GridColumn settings;
            settings.caption = QString::fromUtf8(c.caption);
            settings.widthTwips = c.width;
            settings.hidden = c.hidden;
            settings.locked = c.locked;
            if (c.right)
                settings.alignment = Qt::AlignRight | Qt::AlignVCenter;
            settings.numberFormat = formatOf(c.figure);
            m_rows->setColumnSettings(column, settings);
        }
    };
    if (m_counting)
        apply(kCountColumns);
    else
        apply(kStoredColumns);
    if (grdDataGrid->recordsetModel() != m_rows)
        grdDataGrid->setRecordsetModel(m_rows);
    grdDataGrid->setSpareWidthColumn(m_rows->columnOf(QStringLiteral("InvDescription")));
}

bool frmAdjust::LoadItemList()
{
    if (!m_counting)
        return true;
    Module1::WaitCursor hourglass;
    if (!readItems(chosenLocation(), chosenDepartment())) {
        const QString reason = m_connection.errors().value(0).description;
        ui::msgBox(reason.isEmpty() ? QStringLiteral("The items could not be read.") : reason);
        return false;
    }
    return true;
}

void frmAdjust::RecalcAdjustment()
{
    if (!rsD.isOpen() || (rsD.rowsRead() == 0 && !rsD.hasUnreadRows())) {
        setHeader(QStringLiteral("Total"), tiz::Value(0.0));
        return;
    }
    const int kept = qMax(0, rsD.currentRow());
    const int scrolled = grdDataGrid->verticalScrollBar()->value();
    grdDataGrid->setUpdatesEnabled(false);
    const double total = AdjustmentDifferences::recalc(rsD, m_counting);
    rsD.setCurrentRow(kept);
    grdDataGrid->verticalScrollBar()->setValue(scrolled);
    grdDataGrid->setUpdatesEnabled(true);
    // The value is of every row: it is shown once the last is read.
    if (!rsD.hasUnreadRows())
        setHeader(QStringLiteral("Total"), tiz::Value(total));
}

std::int32_t frmAdjust::chosenLocation() const
{
    return cmbWarehouse->currentIndex() > 0 ? cmbWarehouse->currentData().toInt() : 0;
}

QString frmAdjust::chosenDepartment() const
{
    return cmbDepartment->currentText().trimmed();
}

void frmAdjust::restorePlacement()
{
    using namespace frmadjustload_detail;
    // A reload keeps the window where the user has it.
    if (isVisible())
        return;
    // A size never stored is the screen's room: the lines want it.
    int pixels[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const double twips = registry::RegistryStore::value(mbPlacementKey + QLatin1String(kPlacement[i].first), {})
                                 .trimmed()
                                 .toDouble(&ok);
        pixels[i] = ok ? qMax(pixelsOf(*this, twips), 200) : pixelsOf(*this, kPlacement[i].second);
    }
    core::ScreenFit::open(*this, QPoint(pixels[0], pixels[1]), QSize(pixels[2], pixels[3]));
}

void frmAdjust::storePlacement()
{
    using namespace frmadjustload_detail;
    if (isMinimized())
        return;
    const int pixels[4] = { x(), y(), width(), height() };
    for (int i = 0; i < 4; ++i)
        registry::RegistryStore::setValue(mbPlacementKey + QLatin1String(kPlacement[i].first),
                                          QString::number(twipsOf(*this, pixels[i])));
}

}  // namespace tiz::documents
