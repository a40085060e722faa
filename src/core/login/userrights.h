#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace tiz::core {

class MainWindowCommands;

// The rights of one user login: column of Users -> True/False. A right
// missing from the map counts as False.
using UserRightValues = QHash<QString, bool>;

// What the rights of Users do to the main window. They hide or disable
// commands only; they are no access control to the data.
class UserRights
{
public:
    // The right columns that act on the main window, in the order the login
    // applies them.
    static QStringList appliedColumns();
    // Every right column of Users (those the forms never show included).
    static QStringList allColumns();

    // A user logged in: shows/enables the commands of each right and refills
    // the navigation list with the rows whose menu entries are now visible.
    // The first time, the window's state before is kept for restore().
    static void apply(MainWindowCommands &window, const UserRightValues &rights);
    // The administrator logged in: what a user's login hid or disabled
    // comes back as the window had it. Nothing when no user login came
    // before.
    static void restore(MainWindowCommands &window);
    // Drops the kept state (another main window was installed).
    static void forgetKeptState();
};

} // namespace tiz::core
