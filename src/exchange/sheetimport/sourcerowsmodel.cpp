/*
 * Shows a SheetTable in a view under a separate list of headings: the headings set the column
 * count, and the table gives the rows and cell values. setRows replaces both at once, and
 * setHeadings either relabels the columns or resets the view when their number changes. keepRows
 * shrinks the table to the chosen rows and carries each row's file row number and unreadable marks
 * along. Edits store typed text and clear that cell's unreadable mark.
 */
#include "exchange/sheetimport/sourcerowsmodel.h"

#include <QColor>

namespace tiz::sheetimport {

void SourceRowsModel::setRows(const QStringList &headings, SheetTable table)
{
    // A full reset, because the row count, the column count and every cell may change; the red
    // text is also dropped for the new rows.
    beginResetModel();
    m_headings = headings;
    m_table = std::move(table);
    m_red = false;
    endResetModel();
}

void SourceRowsModel::setHeadings(const QStringList &headings)
{
    // Views cache the column count, so a different number of headings needs a reset even though
    // the rows stay as they are.
    if (headings.size() != m_headings.size()) {
        // The same rows under another number of columns: no copy of them.
        beginResetModel();
        m_headings = headings;
        m_red = false;
        endResetModel();
        return;
    }
    m_headings = headings;
    // The guard keeps an empty list from signalling the range 0 to -1.
    if (!m_headings.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_headings.size()) - 1);
}

void SourceRowsModel::keepRows(const std::vector<int> &rows)
{
    beginResetModel();
    SheetTable kept;
    kept.columns = m_table.columns;
    for (int row : rows) {
        const std::size_t from = std::size_t(row);
        // This is the row's index in the new table. For example, keepRows({2, 5}) puts row 5 at
        // index 1, so its unreadable cell (5, 3) becomes (1, 3). The map is ordered by (row,
        // column), so lower_bound starts at the row's first entry and the loop stops at the next
        // row's.
        const std::size_t to = kept.rows.size();
        kept.addRow(std::move(m_table.rows[from]), m_table.rowNumbers[from]);
        // Its unreadable cells stay unreadable at the row's new place.
        for (auto cell = m_table.unreadable.lower_bound({ from, 0 });
             cell != m_table.unreadable.end() && cell->first.first == from; ++cell)
            kept.unreadable[{ to, cell->first.second }] = cell->second;
    }
    // Row numbers move with their rows, so a report still names the file row, not the grid
    // position.
    m_table = std::move(kept);
    endResetModel();
}

void SourceRowsModel::setRed(bool red)
{
    m_red = red;
    // With no rows or no columns, index(-1, …) would be invalid, so nothing is signalled.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::ForegroundRole });
}

int SourceRowsModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int SourceRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headings.size());
}

QVariant SourceRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_table.rows[std::size_t(index.row())][std::size_t(index.column())].toText();
    // When not red, no foreground is returned and the view keeps its default colour.
    if (role == Qt::ForegroundRole && m_red)
        return QColor(Qt::red);
    return {};
}

bool SourceRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const QString text = value.toString();
    // Cleared text is stored as an empty Value, not as an empty string.
    m_table.rows[std::size_t(index.row())].set(std::size_t(index.column()), text.isEmpty() ? Value() : Value(text));
    // What the user typed is read, whatever the file held there.
    m_table.unreadable.erase({ std::size_t(index.row()), std::size_t(index.column()) });
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

Qt::ItemFlags SourceRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant SourceRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < m_headings.size() ? QVariant(m_headings.at(section)) : QVariant();
    // Rows are numbered 1, 2, … by their place in the grid, not by their rowNumbers in the file.
    return section + 1;
}

}  // namespace tiz::sheetimport
