#pragma once

#include <QTableView>

namespace tiz::grid {

class RecordsetModel;

// A table view over a RecordsetModel that applies the model's column
// settings (widths in twips, hidden columns), keeps its row height in twips
// and shows bold headings. A cell of a column with a button reports
// buttonClicked() on a double-click or Alt+Down.
class GridView : public QTableView
{
    Q_OBJECT
public:
    explicit GridView(QWidget *parent = nullptr);

    void setRecordsetModel(RecordsetModel *model);
    RecordsetModel *recordsetModel() const { return m_model; }

    int columnWidthTwips(int column) const;
    void setColumnWidthTwips(int column, int twips);
    int rowHeightTwips() const;
    void setRowHeightTwips(int twips);

    int twipsToPixels(int twips) const;
    int pixelsToTwips(int pixels) const;

signals:
    void buttonClicked(int row, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyColumn(int column);
    void applyAllColumns();
    bool hasButton(int column) const;

    RecordsetModel *m_model = nullptr;
};

}  // namespace tiz::grid
