#pragma once

#include "exchange/sheetimport/sources/sheettable.h"

#include <QAbstractTableModel>
#include <QStringList>

namespace tiz::sheetimport {

// The grid's rows (ImportSourceRows): the file's rows under the column
// headings the mapping gives. Cells can be corrected in place; an append
// run takes the rows it stored out of the grid.
class SourceRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const QStringList &headings, SheetTable table);
    void setHeadings(const QStringList &headings);
    const QStringList &headings() const { return m_headings; }
    const SheetTable &table() const { return m_table; }
    // Keeps only the given rows (indexes in ascending order).
    void keepRows(const std::vector<int> &rows);
    void setRed(bool red);
    bool isRed() const { return m_red; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headings;
    SheetTable m_table;
    bool m_red = false;
};

}  // namespace tiz::sheetimport
