/*
 * Shows the four dashboard grids on a teal frame, each under a yellow heading, laid out in twips
 * two by two with "Create PO" above the first. The constructor builds the widgets from
 * dashboardGrids. FillDashboard must run before a row can be opened, because it keeps the
 * connection and fills m_rows, the recordsets the grid models read. A double-click or the button
 * opens an editor through RecordEditors, repaints the grids and requeries the affected grid when
 * the editor reports a save.
 */
#include "shell/dashboard/dashboardpanel.h"

#include "core/connection/database.h"
#include "core/editors/recordeditors.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/windows/dialogs/messages.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "shell/dashboard/dashboardgrid.h"
#include "shell/notavailable.h"

#include <QLabel>
#include <QPushButton>

using tiz::core::EditorRequest;
using tiz::core::RecordEditors;

namespace {

constexpr int kTwipsPerInch = 1440;

} // namespace

DashboardPanel::DashboardPanel(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("Picture4"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(0, 128, 128));
    setPalette(background);

    const QList<tiz::shell::DashboardGrid> specs = tiz::shell::dashboardGrids();
    // dashboardGrids gives exactly four specs, one per label, grid and model slot. The lambda
    // captures the index so each grid opens its own rows.
    for (int index = 0; index < 4; ++index) {
        const tiz::shell::DashboardGrid &spec = specs[index];
        auto *label = new QLabel(QString::fromLatin1(spec.heading), this);
        label->setObjectName(QString::fromLatin1(spec.label));
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8.4);
        font.setBold(true);
        label->setFont(font);
        QPalette yellow = label->palette();
        yellow.setColor(QPalette::WindowText, QColor(255, 255, 128));
        label->setPalette(yellow);
        label->adjustSize();
        labels[std::size_t(index)] = label;

        auto *grid = new tiz::grid::GridView(this);
        grid->setObjectName(QString::fromLatin1(spec.grid));
        grid->setAccessibleName(QString::fromLatin1(spec.heading));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The model is the grid's child, so it is deleted with the grid. It has no recordset until
        // FillDashboard runs.
        auto *model = new tiz::grid::RecordsetModel(grid);
        model->setReadOnly(true);
        grid->setRecordsetModel(model);
        m_models[std::size_t(index)] = model;
        grids[std::size_t(index)] = grid;
        connect(grid, &QAbstractItemView::doubleClicked, this,
            [this, index](const QModelIndex &) { openCurrentRow(index); });
    }

    cmdCreatePO = new QPushButton(QStringLiteral("Create PO"), this);
    cmdCreatePO->setObjectName(QStringLiteral("cmdCreatePO"));
    connect(cmdCreatePO, &QPushButton::clicked, this, &DashboardPanel::cmdCreatePO_Click);
}

DashboardPanel::~DashboardPanel()
{
    // The recordsets are members and are destroyed before the base class deletes the child grids
    // and their models. Each model is therefore detached from its recordset here first.
    for (tiz::grid::RecordsetModel *model : m_models)
        model->setRecordset(nullptr);
}

void DashboardPanel::setPurchaseOrderCheck(std::function<bool()> mayCreate)
{
    m_mayCreatePurchaseOrder = std::move(mayCreate);
}

bool DashboardPanel::FillDashboard(tiz::db::Connection &connection)
{
    m_connection = &connection;
    const QList<tiz::shell::DashboardGrid> specs = tiz::shell::dashboardGrids();
    // Each grid gets a freshly opened recordset. On a failure the earlier grids keep their new
    // rows and the later ones keep their previous ones.
    for (int index = 0; index < 4; ++index) {
        const tiz::shell::DashboardGrid &spec = specs[index];
        tiz::db::Recordset rows;
        if (!rows.open(connection, spec.sql, spec.values)) {
            Module1::ShowConnectionErrors(connection);
            return false;
        }
        // The model is detached while its recordset is replaced by the move and attached again
        // afterwards. The spec's column settings are then applied to the new rows.
        m_models[std::size_t(index)]->setRecordset(nullptr);
        m_rows[std::size_t(index)] = std::move(rows);
        m_models[std::size_t(index)]->setRecordset(&m_rows[std::size_t(index)]);
        applyColumns(index);
    }
    return true;
}

void DashboardPanel::applyColumns(int grid)
{
    // Rebuilding the specs picks up the current amount format. Settings go by position, from
    // column 0 to the last one listed.
    const QList<tiz::grid::GridColumn> columns = tiz::shell::dashboardGrids()[grid].columns;
    for (int column = 0; column < columns.size(); ++column)
        m_models[std::size_t(grid)]->setColumnSettings(column, columns[column]);
}

bool DashboardPanel::requery(int grid, bool keepPosition)
{
    tiz::db::Recordset &rows = m_rows[std::size_t(grid)];
    // The position is taken before the requery and restored only when asked for, non-zero and
    // within the new row count. For example, bookmark 7 after a requery that gives 5 rows is not
    // restored.
    const tiz::db::Bookmark position = rows.bookmark();
    if (!rows.requery()) {
        // Before FillDashboard no connection is known, so a failure then shows nothing.
        if (m_connection)
            Module1::ShowConnectionErrors(*m_connection);
        return false;
    }
    if (keepPosition && position != 0 && position <= tiz::db::Bookmark(rows.recordCount()))
        rows.setBookmark(position);
    applyColumns(grid);
    return true;
}

void DashboardPanel::openCurrentRow(int grid)
{
    tiz::db::Recordset &rows = m_rows[std::size_t(grid)];
    if (!rows.isOpen() || !m_connection)
        return;
    // The recordset is moved to the grid's current row so the fields read below belong to the
    // clicked row. An empty grid leaves it at BOF or EOF, and the method ends.
    const QModelIndex current = grids[std::size_t(grid)]->currentIndex();
    if (current.isValid())
        rows.setCurrentRow(current.row());
    if (rows.isBOF() || rows.isEOF())
        return;

    const tiz::shell::DashboardGrid spec = tiz::shell::dashboardGrids()[grid];
    EditorRequest request;
    request.editor = QString::fromLatin1(spec.editor);
    request.regim = QString::fromLatin1(spec.regim);
    request.isNew = false;
    request.owner = window();
    // The reorder grid has no key column, so its item is looked up by ItemName. The other grids
    // take the key from the hidden InvKey and the number from InvNomer, and a key of 0 or less
    // opens nothing.
    if (grid == 0) {
        const QString item = Module1::FieldText(rows.value(QStringLiteral("ItemName"))).toText();
        if (item.trimmed().isEmpty())
            return;
        const std::optional<std::int32_t> key = Module1::GetProductKey(*m_connection, item);
        if (!key) {
            Module1::ShowErrorList(m_connection->errors());
            return;
        }
        request.key = *key;
    } else {
        const qint64 key
            = Module1::FieldNum(rows.value(QStringLiteral("InvKey"))).toText().toLongLong();
        if (key <= 0)
            return;
        request.key = std::int32_t(key);
        request.number = Module1::FieldText(rows.value(QStringLiteral("InvNomer"))).toText();
    }
    // This check comes after the key lookup, so a failed item lookup shows errors even when the
    // editor is not installed.
    if (!RecordEditors::isInstalled(request.editor)) {
        tiz::shell::showNotAvailable(QString::fromLatin1(spec.missing));
        return;
    }
    const tiz::core::EditorResult result = RecordEditors::open(request);
    // All four grids are repainted. Only this grid is requeried, only when the editor reports
    // needSave, and it keeps its row.
    for (tiz::grid::GridView *view : grids)
        view->viewport()->update();
    if (result.needSave)
        requery(grid, true);
    grids[std::size_t(grid)]->setFocus();
}

void DashboardPanel::cmdCreatePO_Click()
{
    try {
        // The check is optional. When it is set and returns false, focus goes back to the reorder
        // grid.
        if (m_mayCreatePurchaseOrder && !m_mayCreatePurchaseOrder()) {
            grids[0]->setFocus();
            return;
        }
        if (!m_connection)
            return;
        tiz::db::Recordset &reorder = m_rows[0];
        // The vendor stays 0 when the reorder grid has no current row. Otherwise the current row's
        // PrefVendor is looked up by name. Either way the editor gets the whole reorder recordset
        // as its source lines.
        std::int32_t vendor = 0;
        if (reorder.isOpen() && !reorder.isBOF() && !reorder.isEOF()) {
            const std::optional<std::int32_t> key = Module1::GetVendorKey(*m_connection,
                Module1::FieldText(reorder.value(QStringLiteral("PrefVendor"))).toText());
            if (!key) {
                Module1::ShowErrorList(m_connection->errors());
                return;
            }
            vendor = *key;
        }
        EditorRequest request;
        request.editor = QStringLiteral("POrder");
        request.regim = QStringLiteral("POrder");
        request.party = vendor;
        request.sourceLines = &reorder;
        request.owner = window();
        if (!RecordEditors::isInstalled(request.editor)) {
            tiz::shell::showNotAvailable(QStringLiteral("The purchase order editor"));
            return;
        }
        const tiz::core::EditorResult result = RecordEditors::open(request);
        for (tiz::grid::GridView *view : grids)
            view->viewport()->update();
        if (result.needSave)
            requery(0, false);
        grids[0]->setFocus();
    } catch (const std::exception &error) {
        tiz::ui::msgBox(QString::fromUtf8(error.what()));
    }
}

int DashboardPanel::twips(int pixelCount) const
{
    // Falls back to 96 dpi when none is reported. At 96 dpi one pixel is 1440 / 96 = 15 twips, so
    // 100 pixels give 1500. Integer division truncates.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return pixelCount * kTwipsPerInch / dpi;
}

int DashboardPanel::pixels(int twipCount) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return twipCount * dpi / kTwipsPerInch;
}

void DashboardPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layOut();
}

// Picture4_Resize, in twips as the panel was designed; a panel too small
// keeps its previous layout.
void DashboardPanel::layOut()
{
    // At 800 by 600 pixels and 96 dpi, w is 12000 and h is 9000. Each grid is then 5925 wide: the
    // top ones at y 400 and 4100 high, the bottom ones at y 4900 and 4050 high, the right ones at
    // x 6025.
    const int w = twips(width());
    const int h = twips(height());
    if (w < 200 || h < 900)
        return;
    const int left = 50;
    const int gridWidth = w / 2 - 75;
    const auto place = [this](QWidget *widget, int x, int y, int width, int height) {
        widget->setGeometry(pixels(x), pixels(y), pixels(width), pixels(height));
    };
    place(grids[0], left, 400, gridWidth, h / 2 - 400);
    place(grids[1], w / 2 + 25, 400, gridWidth, h / 2 - 400);
    place(grids[2], left, h / 2 + 400, gridWidth, h - (h / 2 + 400) - 50);
    place(grids[3], w / 2 + 25, h / 2 + 400, gridWidth, h - (h / 2 + 400) - 50);

    const int buttonWidth = 972;
    // This reads the grids' pixel geometry, so the grids must be placed first. The left labels
    // shift left by half the button width, 486 twips, away from the button.
    const auto centreOver = [this](QLabel *label, QWidget *grid, int top, int shiftTwips) {
        const int x = grid->x() + (grid->width() - label->width()) / 2 - pixels(shiftTwips);
        label->move(x, pixels(top));
    };
    centreOver(labels[0], grids[0], 60, buttonWidth / 2);
    centreOver(labels[1], grids[1], 60, 0);
    centreOver(labels[2], grids[2], h / 2 + 60, buttonWidth / 2);
    centreOver(labels[3], grids[3], h / 2 + 60, 0);
    // The button's right edge meets the first grid's right edge, since right() + 1 equals the
    // grid's x plus its width.
    cmdCreatePO->setGeometry(grids[0]->geometry().right() + 1 - pixels(buttonWidth), pixels(48),
        pixels(buttonWidth), pixels(276));
    update();
}
