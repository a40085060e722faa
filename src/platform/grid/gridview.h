#pragma once

#include <QTableView>

namespace tiz::grid {

class GridCellDelegate;
class GridSelectionModel;
class RecordsetModel;

// A table view over a RecordsetModel that applies the model's column
// settings (widths in twips, hidden columns), keeps its row height in twips
// and shows bold headings.
//
// Its current row is the rowset's cursor: moving in the view moves the
// cursor, and moving the cursor (by code, Find, AddNew) moves the view. When
// the rowset refuses a move (ending the edit of the row left failed) the
// view stays on the rowset's row and reports moveRefused().
//
// Cells with a drop-down button draw it at their right edge; a click on it,
// or Alt+Down in the cell, reports buttonClicked(). Double-clicks elsewhere
// in such a cell are ordinary double-clicks (doubleClicked(), editing).
// Marked rows are the view's selection (marks()); the user's clicks move
// the current cell and leave the marks alone.
//
// The solid grid lines are filled as one-pixel rectangles by the view
// itself (Qt strokes them pixel by pixel, which cost as much as the cells'
// texts); a grid style set with setGridStyle() hands them back to Qt.
class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setRecordsetModel(RecordsetModel *model);
    RecordsetModel *recordsetModel() const { return m_model; }
    GridSelectionModel *marks() const { return m_marks; }

    // The column that takes the width the other columns leave; its own
    // width (what columnWidthTwips() reports and a layout stores) is the
    // least it keeps. kWidestColumn picks the widest visible column each
    // time the columns are set; kNoSpareColumn leaves the spare width empty.
    static constexpr int kNoSpareColumn = -1;
    static constexpr int kWidestColumn = -2;
    void setSpareWidthColumn(int column);

    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int twips);
    int rowHeightTwips() const;
    void setRowHeightTwips(int twips);

    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

    using QTableView::edit;

signals:
    void buttonClicked(int row, int column);
    // The user started editing a cell (an editor opened on it).
    void editStarted(int row, int column);
    // The view could not take the rowset to `row`; it stays where it was.
    void moveRefused(int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyColumn(int column);
    void applyAllColumns();
    void followRowset(int row);
    bool onButton(const QModelIndex &index, const QPoint &position) const;
    void chooseSpareColumn();
    void fillSpareWidth();
    void columnResized(int column, int oldWidth, int newWidth);
    void fillGridLines(QPainter &painter, const QRect &dirty);

    RecordsetModel *m_model = nullptr;
    GridSelectionModel *m_marks = nullptr;
    GridCellDelegate *m_delegate = nullptr;
    bool m_following = false;  // the view moves to where the rowset is
    int m_spareSetting = kNoSpareColumn;
    int m_spareColumn = -1;  // the column now filling, or -1
    int m_spareOwnWidth = 0;  // its own width in pixels
    bool m_filling = false;
};

}  // namespace tiz::grid
