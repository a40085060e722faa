#pragma once

#include "platform/db/rows/recordsetobserver.h"
#include "platform/grid/gridcolumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <map>
#include <vector>

namespace tiz::db {
class Recordset;
}

namespace tiz::grid {

// The rows of a Recordset for a QTableView that shows and edits them in
// place (the data grid). Only the rows the view asks for are read. With the
// new-row line on, an empty last line stands for a new row: typing into it
// adds one to the rowset. Edits go to the rowset's current row as field
// assignments; the form decides when to update.
//
// The rowset's cursor is the grid's current row: currentRowChanged() follows
// every move of the cursor (by code or by the view), and setCurrentRow()
// moves the cursor for the view.
class RecordsetModel : public QAbstractTableModel, private db::RecordsetObserver
{
    Q_OBJECT
public:
    // data() of this role: whether the cell shows a drop-down button.
    static constexpr int ButtonRole = Qt::UserRole + 1;
    // Rows read at a time when the view scrolls past those read.
    static constexpr int kRowsFetched = 2000;

    explicit RecordsetModel(QObject *parent = nullptr);
    ~RecordsetModel() override;

    // Not owned; it must outlive the model or be unset first.
    void setRecordset(db::Recordset *recordset);
    db::Recordset *recordset() const { return m_recordset; }

    // Column settings belong to field names: a query that brings the same
    // fields back keeps them, a field that was not there starts with none.
    GridColumn columnSettings(int column) const;
    void setColumnSettings(int column, const GridColumn &settings);
    // The settings of the first columns.size() columns at once: the view
    // measures its header once for all of them, not once per column.
    void setColumnSettings(const std::vector<GridColumn> &columns);
    // Column by field name (without regard to case); -1 when none.
    int columnOf(const QString &fieldName) const;

    // Locks and buttons of single rows and cells, over the column settings
    // (a closing line whose cells are locked). They move with their rows
    // and end when the rows are read again. The column settings, and so the
    // widths the view shows, stay as they are.
    void setRowLocked(int row, bool locked);
    void setCellLocked(int row, int column, bool locked);
    void setCellButton(int row, int column, bool shown);
    void clearCellOverrides(int row);
    bool hasButton(int row, int column) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setNewRowLine(bool shown);
    bool hasNewRowLine() const { return m_newRowLine; }
    bool isNewRowLine(int row) const;

    // The rowset's current row; the new-row line when the rowset is past its
    // last row and the line is shown; -1 otherwise.
    int currentRow() const;
    // Moves the rowset's cursor (the new-row line: past the last row).
    // False when the rowset refuses, for instance when ending the edit of the
    // row it leaves fails; the cursor then stays (reason in the connection's
    // error list).
    bool setCurrentRow(int row);
    // Rows are being inserted, removed or read again just now: positions the
    // view reports meanwhile are not moves of the user.
    bool isChangingRows() const { return m_changingRows; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A rowset read in pages: the view reads more rows as it scrolls to
    // the last ones read.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // Settings changed that the view applies itself (widths, hidden columns).
    void columnSettingsChanged(int column);
    // A cell write the rowset refused (read-only, a failed implicit update):
    // the reason is in the connection's error list.
    void editRefused(int row, int column);
    // The rowset's cursor is on another row (currentRow()).
    void currentRowChanged(int row);
    // An edited cell's text is about to be written into the row; a handler
    // sets *cancel to drop the edit (the cell keeps its value). On the
    // new-row line no row has been added yet.
    void cellAboutToBeCommitted(int row, int column, const QString &text, bool *cancel);
    // The edited cell's value is in the row (the row is the rowset's
    // current row).
    void cellCommitted(int row, int column);

private:
    struct RowOverrides
    {
        bool locked = false;
        QSet<int> lockedColumns;
        QHash<int, bool> buttons;  // column -> shown
    };

    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void rowsAboutToBeAppended(int first, int last) override;
    void rowsAppended(int first, int last) override;
    void aboutToReset() override;
    void reset() override;
    void recordsetDestroyed() override;
    void cursorMoved(int row) override;
    void fitColumnSettings();
    int recordRows() const;
    bool isCellLocked(int row, int column) const;
    RowOverrides &overridesOf(int row);
    void overridesChanged(int row);
    void shiftOverrides(int from, int by);

    db::Recordset *m_recordset = nullptr;
    std::vector<GridColumn> m_columns;
    std::vector<QString> m_columnFields;  // folded field name of each column
    std::map<int, RowOverrides> m_rowOverrides;
    bool m_readOnly = false;
    bool m_newRowLine = false;
    bool m_changingRows = false;
};

}  // namespace tiz::grid
