#pragma once

#include <QString>

namespace tiz::core {

// What a login's rights may change on the main window: its menu entries,
// "Create New:" buttons and toolbar buttons (named by their object names, e.g.
// "mnuListVendor", "cmdNewCustomer") and the rows of its navigation list.
// The main window implements it and installs itself; the login code only
// talks to this interface, so it can be tested without the window.
class MainWindowCommands
{
public:
    virtual ~MainWindowCommands() = default;

    virtual void setCommandVisible(const QString &objectName, bool visible) = 0;
    virtual void setCommandEnabled(const QString &objectName, bool enabled) = 0;
    virtual bool isCommandVisible(const QString &objectName) const = 0;
    virtual bool isCommandEnabled(const QString &objectName) const = 0;

    // The navigation list: emptied, then refilled row by row with the tab
    // number each row docks.
    virtual void clearNavigation() = 0;
    virtual void addNavigationRow(const QString &caption, int tabNumber) = 0;
    // Refills the navigation list with the rows the window has when it loads.
    virtual void restoreNavigation() = 0;

    // The one installed window (none before the main window exists, and in
    // tests that do not install one).
    static MainWindowCommands *installed();
    static void install(MainWindowCommands *commands);
};

} // namespace tiz::core
