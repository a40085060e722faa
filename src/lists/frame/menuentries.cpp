/*
 * Sets captions and check marks on a docked list's menu entries, found by object name among the
 * host window's children; with no host window or no entry of that name the setters do nothing and
 * isChecked is false.
 */
#include "lists/frame/menuentries.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tiz::lists {

QAction *MenuEntries::entry(const QString &name) const
{
    if (!m_window)
        return nullptr;
    // A submenu with that name wins and stands for its menuAction.
    if (auto *menu = m_window->findChild<QMenu *>(name))
        return menu->menuAction();
    return m_window->findChild<QAction *>(name);
}

void MenuEntries::setCaption(const QString &name, const QString &caption) const
{
    if (QAction *action = entry(name))
        action->setText(caption);
}

void MenuEntries::setChecked(const QString &name, bool checked) const
{
    if (QAction *action = entry(name)) {
        // Made checkable first, since Qt keeps a non-checkable action unchecked.
        action->setCheckable(true);
        action->setChecked(checked);
    }
}

bool MenuEntries::isChecked(const QString &name) const
{
    const QAction *action = entry(name);
    return action && action->isChecked();
}

void MenuEntries::showSortDirection(bool descending) const
{
    setCaption(QStringLiteral("mnuSorting"),
        descending ? QStringLiteral("Sort Descending") : QStringLiteral("Sort Ascending"));
    setChecked(QStringLiteral("mnuSorting"), descending);
}

} // namespace tiz::lists
