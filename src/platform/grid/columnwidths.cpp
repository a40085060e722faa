#include "platform/grid/columnwidths.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <cmath>

namespace tiz::grid {

int ColumnWidths::needed(const QTableView &table, int column)
{
    const QAbstractItemModel *model = table.model();
    if (!model || column < 0 || column >= model->columnCount())
        return 0;
    const QHeaderView *header = table.horizontalHeader();
    int width = header->isHidden() ? 0 : header->sectionSizeHint(column);
    // A cell's text stands between the focus frame's margins and the grid
    // line; its width is fractional, and a pixel short elides it.
    const int margins = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) + 1;
    const QFontMetricsF metrics(table.font());
    const int rows = model->rowCount();
    const int top = qMax(0, table.verticalHeader()->logicalIndexAt(0));
    for (int row = top, measured = 0; row < rows && measured < kMeasuredRows; ++row) {
        if (table.isRowHidden(row))
            continue;
        ++measured;
        const QString text = model->index(row, column).data(Qt::DisplayRole).toString().left(kMeasuredCharacters);
        if (!text.isEmpty())
            width = qMax(width, int(std::ceil(metrics.horizontalAdvance(text))) + margins);
    }
    return width;
}

void ColumnWidths::widen(QTableView &table, int column)
{
    const int width = needed(table, column);
    if (table.columnWidth(column) < width)
        table.setColumnWidth(column, width);
}

void ColumnWidths::widenAll(QTableView &table)
{
    if (!table.model())
        return;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        if (!table.isColumnHidden(column))
            widen(table, column);
}

}  // namespace tiz::grid
