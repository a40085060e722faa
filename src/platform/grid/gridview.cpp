#include "platform/grid/gridview.h"

#include "platform/grid/recordsetmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tiz::grid {

namespace {
constexpr int TwipsPerInch = 1440;
}

GridView::GridView(QWidget *parent) : QTableView(parent)
{
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    horizontalHeader()->setFont(bold);
    // Fixed row heights: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);
}

void GridView::setRecordsetModel(RecordsetModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    setModel(model);
    if (!model)
        return;
    connect(model, &RecordsetModel::columnSettingsChanged, this, &GridView::applyColumn);
    connect(model, &QAbstractItemModel::modelReset, this, &GridView::applyAllColumns);
    applyAllColumns();
}

int GridView::twipsToPixels(int twips) const
{
    return (twips * logicalDpiX() + TwipsPerInch / 2) / TwipsPerInch;
}

int GridView::pixelsToTwips(int pixels) const
{
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return (pixels * TwipsPerInch + dpi / 2) / dpi;
}

int GridView::columnWidthTwips(int column) const
{
    return pixelsToTwips(columnWidth(column));
}

void GridView::setColumnWidthTwips(int column, int twips)
{
    setColumnWidth(column, twipsToPixels(twips));
}

int GridView::rowHeightTwips() const
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    return (verticalHeader()->defaultSectionSize() * TwipsPerInch + dpi / 2) / dpi;
}

void GridView::setRowHeightTwips(int twips)
{
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(std::max(1, (twips * dpi + TwipsPerInch / 2) / TwipsPerInch));
}

void GridView::applyColumn(int column)
{
    if (!m_model)
        return;
    const GridColumn settings = m_model->columnSettings(column);
    setColumnHidden(column, settings.hidden);
    if (settings.widthTwips > 0)
        setColumnWidthTwips(column, settings.widthTwips);
}

void GridView::applyAllColumns()
{
    if (!m_model)
        return;
    for (int column = 0; column < m_model->columnCount(); ++column)
        applyColumn(column);
}

bool GridView::hasButton(int column) const
{
    return m_model && m_model->columnSettings(column).button;
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && current.isValid()
        && hasButton(current.column())) {
        emit buttonClicked(current.row(), current.column());
        return;
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && hasButton(at.column())) {
        emit buttonClicked(at.row(), at.column());
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

}  // namespace tiz::grid
