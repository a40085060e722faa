#pragma once

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;

namespace tiz::shell {

// The main window's menu bar, built from one table of entries (object names,
// captions, design visibility). Entries are found by object name; a menu's
// entry is its menu action.
class MainMenus
{
public:
    explicit MainMenus(QMenuBar *bar);

    // Null for an unknown name.
    QAction *action(const QString &name) const;
    QMenu *menu(const QString &name) const;
    // Every entry's name, in menu order.
    const QStringList &names() const { return m_names; }

private:
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QStringList m_names;
};

} // namespace tiz::shell
