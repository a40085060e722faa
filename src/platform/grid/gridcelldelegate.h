#pragma once

#include <QStyledItemDelegate>
#include <memory>

namespace tiz::grid {

class CellTextPainter;

// Draws and edits the cells of a GridView. A cell whose model says it has a
// drop-down button (RecordsetModel::ButtonRole) shows the button at its
// right edge; a click on the button reports buttonClicked() and starts no
// edit, while a click or double-click elsewhere in the cell acts as in any
// other cell.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridCellDelegate(QObject *parent = nullptr);
    ~GridCellDelegate() override;

    // Where a cell of `cellRect` draws its button.
    static QRect buttonRect(const QRect &cellRect, const QWidget *widget);

    // The tint of the current row's cells that are not marked: the user
    // sees where Find, a move or New left the cursor.
    static QColor currentRowColour(const QPalette &palette);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

signals:
    void buttonClicked(const QModelIndex &index);

private:
    // Plain text cells: laid out once and kept while they stay on screen.
    std::unique_ptr<CellTextPainter> m_text;
};

}  // namespace tiz::grid
