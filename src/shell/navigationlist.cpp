#include "shell/navigationlist.h"

#include <QMouseEvent>

NavigationList::NavigationList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int) {
        if (!m_quiet)
            emit rowChosen();
    });
    // A click on the row that was already selected changes nothing, but is
    // still a choice (the same entry docked again after a failure).
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (row(item) == m_rowBeforePress)
            emit rowChosen();
        m_rowBeforePress = -1;
    });
}

void NavigationList::mousePressEvent(QMouseEvent *event)
{
    m_rowBeforePress = currentRow();
    QListWidget::mousePressEvent(event);
}

void NavigationList::addRow(const QString &caption, int tabNumber)
{
    auto *item = new QListWidgetItem(caption);
    item->setData(Qt::UserRole, tabNumber);
    m_quiet = true;
    addItem(item);
    m_quiet = false;
}

void NavigationList::clearRows()
{
    m_quiet = true;
    clear();
    m_quiet = false;
}

int NavigationList::selectedTab() const
{
    // The current row is the choice: a mouse press makes a row current before
    // it selects it, and the choice is announced in between.
    const QListWidgetItem *item = currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void NavigationList::selectRow(int row)
{
    m_quiet = true;
    setCurrentRow(row);
    m_quiet = false;
    emit rowChosen();
}

int NavigationList::rowOfTab(int tab) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(Qt::UserRole).toInt() == tab)
            return row;
    }
    return -1;
}

void NavigationList::selectTab(int tab)
{
    if (count() == 0)
        return;
    const int row = rowOfTab(tab);
    selectRow(row >= 0 ? row : 0);
}
