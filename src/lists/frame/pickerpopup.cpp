/*
 * Builds the popup menu the pickers share and keeps its sorting entry's caption and check in step
 * with the direction. Every entry is a checkable QAction with an object name, so it can be found
 * later by findChild, and is wired to its callback. Each numbered sort entry passes its 1-based
 * place in `entries` to the one sort callback.
 */
#include "lists/frame/pickerpopup.h"

#include <QAction>
#include <QMenu>

namespace tiz::lists {

namespace {

QAction *addEntry(QMenu *menu, const QString &caption, const char *name, std::function<void()> run)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setCheckable(true);
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

} // namespace

QMenu *buildPickerPopup(QWidget *window, const QList<PickerSortEntry> &entries,
    std::function<void()> sorting, std::function<void(int)> sort, std::function<void()> filter)
{
    auto *menu = new QMenu(window);
    menu->setObjectName(QStringLiteral("mnuView"));
    addEntry(menu, QStringLiteral("Sort Ascending"), "mnuSorting", std::move(sorting));
    int number = 1;
    for (const PickerSortEntry &entry : entries) {
        // number is captured by value: the first entry calls sort(1), the second sort(2), and so
        // on.
        addEntry(menu, QString::fromLatin1(entry.caption), entry.name, [sort, number] { sort(number); });
        ++number;
    }
    menu->addSeparator();
    addEntry(menu, QStringLiteral("&Filter"), "mnuFilter", std::move(filter));
    return menu;
}

void showPickerSortDirection(QAction *sorting, bool descending)
{
    sorting->setChecked(descending);
    sorting->setText(descending ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
}

} // namespace tiz::lists
