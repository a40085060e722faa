#pragma once

#include <QList>

namespace tiz::shell {

// One command that opens a record editor on a new record: a "Create New:"
// button, a New menu entry, or both.
struct CreateNewCommand
{
    // When the docked list is refreshed afterwards: the selected navigation
    // row's tab, or the docked tab, is `refreshTab` (the latter only when the
    // record was saved).
    enum class Refresh { WhenRowIs, WhenTabIsAndSaved };

    const char *button; // nullptr for a menu entry alone
    const char *caption;
    const char *tooltip;
    bool buttonVisible; // design state of the button
    const char *menuEntry; // nullptr for a button alone
    // The button or menu entry whose visibility is the user's right to the
    // command: a command hidden by the rights refuses to run from anywhere.
    const char *right;
    const char *editor; // the editor's form name
    const char *regim;
    bool manufacture;
    const char *missing; // what is "not available yet" without the editor
    int refreshTab;
    Refresh refresh;
};

// Every command, the buttons in their order from top to bottom.
const QList<CreateNewCommand> &createNewCommands();

} // namespace tiz::shell
