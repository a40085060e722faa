/*
 * A table view over a RecordsetModel that uses GridHeader headers, a GridCellDelegate and a
 * GridSelectionModel holding the row marks. It keeps the view's current cell and the rowset's
 * current row in step both ways. followRowset() moves the view when the rowset moves, and
 * currentChanged() asks the model to move the rowset, stepping back when the rowset refuses;
 * m_following stops each side from echoing the other. Widths are given in twips, and one spare
 * column widens to fill what the other columns leave of the viewport; m_filling keeps the view's
 * own resizes from being taken as the spare column's width. Solid grid lines are filled in after
 * the table has painted.
 */
#include "platform/grid/gridview.h"

#include "platform/grid/columnwidths.h"
#include "platform/grid/gridcelldelegate.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridselectionmodel.h"
#include "platform/grid/recordsetmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

namespace tiz::grid {

namespace {
constexpr int TwipsPerInch = 1440;
}

GridView::GridView(QWidget *parent) : QTableView(parent), m_delegate(new GridCellDelegate(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    // Fixed row heights: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
    // The solid lines are filled by paintEvent(); Qt draws none.
    setGridStyle(Qt::NoPen);
    // The selection holds the marks, which only commands change.
    setSelectionMode(QAbstractItemView::NoSelection);
    setItemDelegate(m_delegate);
    connect(m_delegate, &GridCellDelegate::buttonClicked, this,
            [this](const QModelIndex &index) { emit buttonClicked(index.row(), index.column()); });
    // Every column resize passes through columnResized(), which refits the spare column.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &GridView::columnResized);
}

void GridView::setRecordsetModel(RecordsetModel *model)
{
    // Drops every connection from the old model to this view, so its signals no longer reach the
    // view.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    QItemSelectionModel *former = selectionModel();
    setModel(model);
    m_marks = nullptr;
    if (model) {
        m_marks = new GridSelectionModel(model, this);
        setSelectionModel(m_marks);
    }
    // The selection model that was in place before this call is deleted later unless it is the new
    // marks model.
    if (former && former != m_marks)
        former->deleteLater();
    if (!model)
        return;
    connect(model, &RecordsetModel::columnSettingsChanged, this, &GridView::applyColumn);
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::applyAllColumns);
    connect(model, &RecordsetModel::currentRowChanged, this, &GridView::followRowset);
    applyAllColumns();
    // Moves the view to the rowset's current row at once instead of waiting for the next move.
    followRowset(model->currentRow());
}

int GridView::twipsToPixels(int twips) const
{
    // Rounds to the nearest pixel: 100 twips at 96 dpi give (9600 + 720) / 1440 = 7.
    return (twips * logicalDpiX() + TwipsPerInch / 2) / TwipsPerInch;
}

int GridView::pixelsToTwips(int pixels) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // 100 pixels at 96 dpi give (144000 + 48) / 96 = 1500 twips; a dpi of 0 falls back to 96.
    return (pixels * TwipsPerInch + dpi / 2) / dpi;
}

int GridView::columnWidthTwips(int column) const
{
    // The spare column reports its own width, not the stretched one, so a stored width does not
    // grow with the window.
    if (column == m_spareColumn)
        return pixelsToTwips(m_spareOwnWidth);
    return pixelsToTwips(columnWidth(column));
}

void GridView::setColumnWidthTwips(int column, int twips)
{
    setColumnWidth(column, twipsToPixels(twips));
    // A width given to the spare column is the least it keeps: it takes
    // the spare width again now, not at the next resize of the view (which
    // drew the grid once more).
    if (column == m_spareColumn)
        fillSpareWidth();
}

void GridView::setSpareWidthColumn(int column)
{
    m_spareSetting = column;
    chooseSpareColumn();
}

void GridView::chooseSpareColumn()
{
    // A setting of 0 or more names a column; kWidestColumn picks one below; any other setting
    // below 0 means no spare column.
    int chosen = m_spareSetting >= 0 ? m_spareSetting : -1;
    const int columns = m_model ? m_model->columnCount() : 0;
    if (m_spareSetting == kWidestColumn) {
        int widest = -1;
        for (int column = 0; column < columns; ++column) {
            // The spare column is compared by its own width; its filled width would keep it the
            // widest forever.
            const int width = column == m_spareColumn ? m_spareOwnWidth : columnWidth(column);
            if (!isColumnHidden(column) && width > widest) {
                widest = width;
                chosen = column;
            }
        }
    }
    // A column past the end of the model means no spare column.
    if (chosen >= columns)
        chosen = -1;
    if (chosen != m_spareColumn) {
        // The column that stops being spare gets its own width back, under m_filling so
        // columnResized() does not store it.
        if (m_spareColumn >= 0 && m_spareColumn < columns) {
            m_filling = true;
            setColumnWidth(m_spareColumn, m_spareOwnWidth);
            m_filling = false;
        }
        m_spareColumn = chosen;
        // The new spare column's present width becomes the least it keeps.
        m_spareOwnWidth = chosen >= 0 ? columnWidth(chosen) : 0;
    }
    fillSpareWidth();
}

void GridView::fillSpareWidth()
{
    if (m_spareColumn < 0 || !m_model || m_spareColumn >= m_model->columnCount() || isColumnHidden(m_spareColumn))
        return;
    int others = 0;
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (column != m_spareColumn && !isColumnHidden(column))
            others += columnWidth(column);
    // With an 800-pixel viewport, other columns of 500 and an own width of 200, the spare column
    // gets 300; if the others take 700, it keeps 200 and the view scrolls.
    const int width = qMax(m_spareOwnWidth, viewport()->width() - others);
    // Skipping an unchanged width avoids a sectionResized signal and a repaint.
    if (width == columnWidth(m_spareColumn))
        return;
    m_filling = true;
    setColumnWidth(m_spareColumn, width);
    m_filling = false;
}

void GridView::columnResized(int column, int, int newWidth)
{
    // Resizes made by fillSpareWidth() or chooseSpareColumn() are not the user's.
    if (m_filling)
        return;
    if (column == m_spareColumn) {
        // A resize of the spare column sets the least width it keeps; a width of 0 (a hidden
        // column) is not kept.
        if (newWidth > 0 && !isColumnHidden(column))
            m_spareOwnWidth = newWidth;
    } else {
        // Any other column changing width changes what is left for the spare column.
        fillSpareWidth();
    }
}

bool GridView::viewportEvent(QEvent *event)
{
    // The viewport narrows also when the vertical scroll bar comes.
    const bool handled = QTableView::viewportEvent(event);
    // The base handles the event first, so the viewport already has its new width when the spare
    // column is fitted.
    if (event->type() == QEvent::Resize)
        fillSpareWidth();
    return handled;
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Lines are filled only when the grid is shown and Qt draws none itself; with any pen style
    // other than NoPen, Qt's own lines stand.
    if (!showGrid() || gridStyle() != Qt::NoPen || !model() || horizontalHeader()->count() == 0
        || verticalHeader()->count() == 0)
        return;
    QPainter painter(viewport());
    for (const QRect &dirty : event->region())
        fillGridLines(painter, dirty);
}

// The lines Qt draws with a solid one-pixel pen: under each shown row and
// at the right of each shown column, across the part of `dirty` the rows
// and columns cover.
void GridView::fillGridLines(QPainter &painter, const QRect &dirty)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor colour = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QHeaderView *rows = verticalHeader();
    QHeaderView *columns = horizontalHeader();
    const bool rightToLeft = isRightToLeft();
    QRect area = dirty;
    // The last pixel covered by columns, in viewport coordinates; left to right it is inclusive,
    // hence the -1.
    const int right = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    // Clips to the last row's bottom pixel, so no lines are drawn in the empty space under the
    // rows.
    area.setBottom(std::min(area.bottom(), rows->length() - rows->offset() - 1));
    if (rightToLeft)
        area.setLeft(std::max(area.left(), viewport()->width() - right));
    else
        area.setRight(std::min(area.right(), right));
    if (!area.isValid())
        return;
    int top = rows->visualIndexAt(area.top());
    int bottom = rows->visualIndexAt(area.bottom());
    // -1 means the area reaches past the rows, so the lines go down to the last row.
    if (bottom == -1)
        bottom = rows->count() - 1;
    if (top == -1 || top > bottom)
        return;
    // Hidden rows at the bottom need no line.
    while (bottom > top && rows->isSectionHidden(rows->logicalIndex(bottom)))
        --bottom;
    for (int visual = top; visual <= bottom; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (rows->isSectionHidden(row))
            continue;
        // Each line lies on the bottom pixel of its row: a row at y 40 with height 20 gets its
        // line at y 59.
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        painter.fillRect(QRect(area.left(), y, area.width(), 1), colour);
    }
    int first = columns->visualIndexAt(area.left());
    int last = columns->visualIndexAt(area.right());
    // Right to left, the left edge of the area meets the higher visual index, so the two ends
    // swap.
    if (rightToLeft)
        std::swap(first, last);
    if (first == -1)
        first = 0;
    if (last == -1)
        last = columns->count() - 1;
    for (int visual = first; visual <= last; ++visual) {
        const int column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        int x = columnViewportPosition(column);
        // Left to right the line is on a column's last pixel; right to left it stays on the
        // column's leftmost pixel.
        if (!rightToLeft)
            x += columnWidth(column) - 1;
        painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
    }
    // Styles that want them draw the first lines where a header is hidden.
    if (!style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this))
        return;
    const int firstRow = rows->logicalIndex(top);
    // The top line is drawn only when the column header is hidden and the area starts exactly at
    // the first shown row's top.
    if (columns->isHidden() && !rows->isSectionHidden(firstRow) && rowViewportPosition(firstRow) == area.top())
        painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), colour);
    const int firstColumn = columns->logicalIndex(first);
    if (rows->isHidden() && !columns->isSectionHidden(firstColumn)) {
        const int x = columnViewportPosition(firstColumn) + (rightToLeft ? columnWidth(first) - 1 : 0);
        if (x == (rightToLeft ? area.right() : area.left()))
            painter.fillRect(QRect(x, area.top(), 1, area.height()), colour);
    }
}

int GridView::rowHeightTwips() const
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // 20 pixels at 96 dpi give (28800 + 48) / 96 = 300 twips.
    return (verticalHeader()->defaultSectionSize() * TwipsPerInch + dpi / 2) / dpi;
}

void GridView::setRowHeightTwips(int twips)
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // A minimum of 1 stops the header from raising small heights to its own default minimum.
    verticalHeader()->setMinimumSectionSize(1);
    // Never below 1 pixel: 10 twips at 96 dpi give (960 + 720) / 1440 = 1.
    verticalHeader()->setDefaultSectionSize(std::max(1, (twips * dpi + TwipsPerInch / 2) / TwipsPerInch));
}

void GridView::applyColumn(int column)
{
    if (!m_model)
        return;
    const GridColumn settings = m_model->columnSettings(column);
    setColumnHidden(column, settings.hidden);
    // A width of 0 keeps whatever width the view already has.
    if (settings.widthTwips > 0)
        setColumnWidthTwips(column, settings.widthTwips);
    if (!settings.hidden)
        ColumnWidths::widen(*this, column);
    // New widths or hidden columns can change which column is widest, so the spare column is
    // chosen again each time.
    chooseSpareColumn();
}

void GridView::applyAllColumns()
{
    if (!m_model)
        return;
    // Forgetting the old spare column stops chooseSpareColumn() from writing its stored width into
    // a column of the new model.
    m_spareColumn = -1;  // the model's columns are new
    for (int column = 0; column < m_model->columnCount(); ++column)
        applyColumn(column);
}

void GridView::followRowset(int row)
{
    if (!m_model || !selectionModel())
        return;
    const QModelIndex current = currentIndex();
    // Already on the row: nothing moves and nothing scrolls.
    if (current.isValid() && current.row() == row)
        return;
    QModelIndex target;
    if (row >= 0 && row < m_model->rowCount()) {
        int column = current.isValid() ? current.column() : 0;
        // Skips hidden columns to the right but stops at the last column even if that one is
        // hidden.
        while (column < m_model->columnCount() - 1 && isColumnHidden(column))
            ++column;
        target = m_model->index(row, column);
    }
    m_following = true;
    // NoUpdate leaves the marks alone, and m_following stops currentChanged() from asking the
    // rowset to move back; a row out of range clears the current cell.
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    m_following = false;
    if (target.isValid())
        scrollTo(target);
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The whole current row is tinted: the rows left and reached repaint.
    if (current.row() != previous.row())
        viewport()->update();
    // No request to the rowset while the view follows it, while the model changes rows, or when
    // the current cell was cleared.
    if (m_following || !m_model || m_model->isChangingRows() || !current.isValid())
        return;
    if (current.row() == m_model->currentRow() || m_model->setCurrentRow(current.row()))
        return;
    // The rowset stayed: so does the view.
    const int refused = current.row();
    // followRowset() sets m_following, so going back does not ask the rowset to move again.
    followRowset(m_model->currentRow());
    emit moveRefused(refused);
}

bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // True also when the delegate took the event (a button click): only an
    // editor that opened now is the start of an edit.
    const bool wasEditing = state() == QAbstractItemView::EditingState;
    const bool handled = QTableView::edit(index, trigger, event);
    // wasEditing keeps an editor that was already open from being reported a second time.
    if (handled && !wasEditing && state() == QAbstractItemView::EditingState)
        emit editStarted(index.row(), index.column());
    return handled;
}

bool GridView::onButton(const QModelIndex &index, const QPoint &position) const
{
    // Uses the same buttonRect() as the delegate, in viewport coordinates, so the hit test matches
    // what is drawn.
    return index.isValid() && index.data(RecordsetModel::ButtonRole).toBool()
        && GridCellDelegate::buttonRect(visualRect(index), viewport()).contains(position);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    // Alt+Down on a cell with a button opens the list as a click on the button would; the key
    // never reaches the table.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && current.isValid()
        && current.data(RecordsetModel::ButtonRole).toBool()) {
        emit buttonClicked(current.row(), current.column());
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second click on a cell's button is a click of the button, not
    // a double-click of the cell.
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Only the left button on the button area counts; any other double-click is handled by the
    // table.
    if (event->button() == Qt::LeftButton && onButton(index, at)) {
        emit buttonClicked(index.row(), index.column());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace tiz::grid
