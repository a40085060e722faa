#pragma once

#include "platform/db/recordsetobserver.h"
#include "platform/grid/gridcolumn.h"

#include <QAbstractTableModel>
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
class RecordsetModel : public QAbstractTableModel, private db::RecordsetObserver
{
    Q_OBJECT
public:
    explicit RecordsetModel(QObject *parent = nullptr);
    ~RecordsetModel() override;

    // Not owned; it must outlive the model or be unset first.
    void setRecordset(db::Recordset *recordset);
    db::Recordset *recordset() const { return m_recordset; }

    GridColumn columnSettings(int column) const;
    void setColumnSettings(int column, const GridColumn &settings);
    // Column by field name (without regard to case); -1 when none.
    int columnOf(const QString &fieldName) const;

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setNewRowLine(bool shown);
    bool hasNewRowLine() const { return m_newRowLine; }
    bool isNewRowLine(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // Settings changed that the view applies itself (widths, hidden columns).
    void columnSettingsChanged(int column);
    // A cell write the rowset refused (read-only, a failed implicit update):
    // the reason is in the connection's error list.
    void editRefused(int row, int column);

private:
    void rowAboutToBeInserted(int row) override;
    void rowInserted(int row) override;
    void rowAboutToBeRemoved(int row) override;
    void rowRemoved(int row) override;
    void rowChanged(int row) override;
    void aboutToReset() override;
    void reset() override;
    void recordsetDestroyed() override;
    void fitColumnSettings();
    int recordRows() const;

    db::Recordset *m_recordset = nullptr;
    std::vector<GridColumn> m_columns;
    bool m_readOnly = false;
    bool m_newRowLine = false;
};

}  // namespace tiz::grid
