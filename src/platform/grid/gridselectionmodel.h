#pragma once

#include <QItemSelectionModel>
#include <QList>
#include <QPersistentModelIndex>

namespace tiz::grid {

// The selection of a grid as its set of marked rows (rows picked for
// printing, statements or labels). Marks follow their rows when rows are
// inserted or removed and end when the rows are read again; markedRows()
// gives them in the order they were marked.
class GridSelectionModel : public QItemSelectionModel
{
    Q_OBJECT
public:
    explicit GridSelectionModel(QAbstractItemModel *model, QObject *parent = nullptr);

    void markRow(int row);
    void unmarkRow(int row);
    bool isRowMarked(int row) const;
    // Row numbers of the marked rows, first marked first.
    QList<int> markedRows() const;
    void clearMarks();

private:
    QList<QPersistentModelIndex> m_order;
};

}  // namespace tiz::grid
