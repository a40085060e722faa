#pragma once

#include "shell/docking/dockedforms.h"

#include <QColor>
#include <optional>

namespace tiz::shell {

// One tab of the main window: the form it docks, how, and what the window
// shows meanwhile.
struct TabDescriptor
{
    int tab;
    DockedFormKind kind;
    const char *regim; // the list's mode; "" for no mode
    const char *statusText; // the status line while it is docked
    const char *titleText; // after the application title while it loads
    bool mainFont; // the main font is applied to the docked form
    bool everyParty; // pbCustomer -1 rather than its default 0
    const char *missing; // what is "not available yet" while its form is missing
};

// The tab's row; null for a number that docks no form (0, the dashboard's
// 30, unknown numbers).
const TabDescriptor *findTab(int tab);

// The header bar's colour after a navigation click on the tab; nothing
// keeps the current colour.
std::optional<QColor> headerColour(int tab);

// The dashboard's tab number: a panel over the docking panel, not a form.
constexpr int kDashboardTab = 30;
// cmdMainForm_Click's tab: the payment-terms list.
constexpr int kMainFormTab = 12;

} // namespace tiz::shell
