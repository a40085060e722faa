#pragma once

#include <QListWidget>

// The main window's navigation list: one row per entry, the tab number as
// the row's data. rowChosen() is its click: raised when the user picks a
// row (also the row already selected) and at once when code selects one.
class NavigationList : public QListWidget
{
    Q_OBJECT

public:
    explicit NavigationList(QWidget *parent = nullptr);

    void addRow(const QString &caption, int tabNumber);
    // Empties the list without raising rowChosen().
    void clearRows();
    // The tab number of the selected row; 0 when none is selected.
    int selectedTab() const;
    // Selects the row and raises rowChosen(), as setting the selection does.
    void selectRow(int row);
    // SelectListItem: the row whose tab number is `tab`, or the first row when
    // none has it; nothing on an empty list.
    void selectTab(int tab);
    // The row with that tab number; -1 when none.
    int rowOfTab(int tab) const;

signals:
    void rowChosen();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_quiet = false;
    int m_rowBeforePress = -1;
};
