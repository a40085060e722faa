#pragma once

#include <QString>

namespace Module1 {

// What the database commands need of the main window. The window implements
// it; tests record the calls.
class DatabaseCommandHost
{
public:
    virtual ~DatabaseCommandHost() = default;

    // Docks the payment-terms list: run before the connection is closed or
    // changed, so the docked list saves its state on the old database.
    virtual void dockMainForm() = 0;
    // The next selection docks anew (the window's tab number set to 0).
    virtual void resetTab() = 0;
    // Docks the selected navigation entry again, which reopens the database.
    virtual void redockSelected() = 0;
    // The docked form lets go of the company's connection right before it
    // is closed for a while (a restore): its state saved and what the user
    // set in it kept, the entry chosen and the menus shown as they are.
    virtual void releaseDockedForm() = 0;
    // Docks the entry releaseDockedForm closed again, on the connection
    // open now, with what the user set in it; nothing when none was closed.
    virtual void redockReleased() = 0;
    // Shows the navigation list and selects its first entry when it has more
    // than one row (this docks that entry and so opens the database).
    virtual void selectFirstEntry() = 0;
    // Builds the connection string for a database kind from the settings.
    virtual void loadConnectionSettings(const QString &kind) = 0;

    virtual void setStatusText(const QString &text) = 0;
    // The "Create Database" progress: shown with the bar at `twips` of its
    // 7000-twip trough; hidden again by hideProgress().
    virtual void showProgress(int twips) = 0;
    virtual void hideProgress() = 0;
    // The docking panel, hidden while a new server database is built.
    virtual void setMainPanelVisible(bool visible) = 0;
    // Lets the window paint between long steps.
    virtual void yield() = 0;
};

} // namespace Module1
