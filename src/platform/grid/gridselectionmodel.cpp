/*
 * Keeps a grid's marks as whole-row selections in the selection model, and beside them a list of
 * persistent indexes recording the order rows were marked. The selection alone decides whether a
 * row is marked; the list only supplies the order, and markedRows() checks each entry against the
 * selection.
 */
#include "platform/grid/gridselectionmodel.h"

namespace tiz::grid {

GridSelectionModel::GridSelectionModel(QAbstractItemModel *model, QObject *parent)
    : QItemSelectionModel(model, parent)
{
}

void GridSelectionModel::markRow(int row)
{
    const QModelIndex first = model() ? model()->index(row, 0) : QModelIndex();
    // A row outside the model, or one that is already marked, is left alone, so marking a row
    // twice keeps its first place.
    if (!first.isValid() || isRowMarked(row))
        return;
    // Drops stale entries for this row number left behind by marks the selection lost, so the row
    // appears once, at the end.
    m_order.removeIf([row](const QPersistentModelIndex &mark) { return mark.isValid() && mark.row() == row; });
    m_order.append(QPersistentModelIndex(first));
    select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void GridSelectionModel::unmarkRow(int row)
{
    const QModelIndex first = model() ? model()->index(row, 0) : QModelIndex();
    if (!first.isValid())
        return;
    m_order.removeIf([row](const QPersistentModelIndex &mark) { return mark.isValid() && mark.row() == row; });
    select(first, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

bool GridSelectionModel::isRowMarked(int row) const
{
    // With no columns there is no index for the row and no row can be selected.
    return model() && row >= 0 && row < model()->rowCount() && model()->columnCount() > 0
        && isRowSelected(row, QModelIndex());
}

QList<int> GridSelectionModel::markedRows() const
{
    // A mark whose row went away, or that the selection lost, is no mark.
    QList<int> rows;
    for (const QPersistentModelIndex &mark : m_order)
        if (mark.isValid() && isRowMarked(mark.row()) && !rows.contains(mark.row()))
            rows.append(mark.row());
    return rows;
}

void GridSelectionModel::clearMarks()
{
    m_order.clear();
    clearSelection();
}

}  // namespace tiz::grid
