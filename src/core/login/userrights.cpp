/*
 * Maps right columns of Users to the main-window commands they show or enable, and rebuilds the
 * navigation list from the menu entries left visible. On its first call, apply snapshots the
 * visibility and enabled state of every command named in kEffects into a file-level optional. It
 * then sets each command from the rights map. restore writes that snapshot back and empties it, so
 * the next apply takes a fresh one. forgetKeptState drops the snapshot without writing it. The
 * same tables also give the list of right columns.
 */
#include "core/login/userrights.h"

#include "core/login/mainwindowcommands.h"

#include <initializer_list>
#include <optional>

namespace tiz::core {

namespace {

    // Show drives a command's visibility; Enable drives only its enabled state and leaves
    // visibility alone.
    enum class Effect { Show, Enable };

    // One right column and the commands it acts on, all in the same way.
    struct RightEffect
    {
        const char *column;
        Effect effect;
        std::initializer_list<const char *> commands;
    };

    // In the order the login applies them.
    const RightEffect kEffects[] = {
        { "Company", Effect::Show, { "mnuListCompany", "mnuOurCompany" } },
        { "CustomerList", Effect::Show, { "mnuListCustomer" } },
        { "InvoiceList", Effect::Show, { "cmdInvoice", "mnuListInvoices" } },
        { "CustomerNew", Effect::Show, { "cmdNewCustomer", "mnuNewCustomer" } },
        { "InvoiceNew", Effect::Show, { "cmdnewInvoice", "mnuNewInvoice" } },
        { "ProductNew", Effect::Show, { "cmdNewProduct", "mnuNewProduct" } },
        { "ReceiveNew", Effect::Show, { "cmdnewReceive", "mnuNewReceiver" } },
        { "VendorNew", Effect::Show, { "mnuNewVendor" } },
        { "SalesReceiptNew", Effect::Show, { "cmdSaleReceipt" } },
        { "ProductList", Effect::Show, { "mnuListProduct" } },
        { "ReceiveList", Effect::Show, { "mnuListReceiving" } },
        { "Report", Effect::Show, { "mnuListReports" } },
        // Disabled only: the navigation row "Vendors" stays.
        { "VendorList", Effect::Enable, { "mnuListVendor" } },
        { "DbBackup", Effect::Show, { "mnuBackup" } },
        { "DbRestore", Effect::Show, { "mnuRestore" } },
        { "EstimateList", Effect::Show, { "mnuListEstimates" } },
        { "EstimateNew", Effect::Show, { "mnuNewEstimate" } },
        { "TransferList", Effect::Show, { "mnuListTransfers" } },
        { "TransferNew", Effect::Show, { "mnuNewTransfer" } },
    };

    // Rights no form shows and nothing applies; kept so a new user row
    // gives each a value.
    const char *const kUnappliedColumns[] = { "POrderList", "PayList", "OrderList",
        "PaymentList", "POrderNew", "PayNew", "OrderNew", "PaymentNew", "WorkOrderNew",
        "WorkOrderList", "SalesReceiptList", "AdjustingList", "AdjustingNew" };

    // A navigation row: its caption, the tab number passed to addNavigationRow, and the command
    // whose visibility decides whether the row appears.
    struct NavigationEntry
    {
        const char *caption;
        int tab;
        const char *menuEntry;
    };

    // The navigation rows after a user's login, in order, each while its
    // menu entry is visible.
    const NavigationEntry kNavigation[] = {
        { "Receiving", 4, "mnuListReceiving" },
        { "Shipping", 8, "mnuListInvoices" },
        { "Transfers", 23, "mnuListTransfers" },
        { "Reports", 11, "mnuListReports" },
        { "Items", 10, "mnuListProduct" },
        { "Vendors", 2, "mnuListVendor" },
        { "Customers", 6, "mnuListCustomer" },
        { "Locations", 1, "mnuListCompany" },
    };

    // Both flags default to true, so a default-constructed entry means shown and enabled.
    struct CommandState
    {
        bool visible = true;
        bool enabled = true;
    };

    // The window's state before the first user login of the run.
    std::optional<QHash<QString, CommandState>> gKeptState;

    // Only commands named in kEffects are recorded, because apply touches no others. The hash is
    // keyed by command name.
    QHash<QString, CommandState> stateOf(const MainWindowCommands &window)
    {
        QHash<QString, CommandState> state;
        for (const RightEffect &right : kEffects)
            for (const char *command : right.commands) {
                const QString name = QString::fromLatin1(command);
                state.insert(name, { window.isCommandVisible(name), window.isCommandEnabled(name) });
            }
        return state;
    }

} // namespace

// The order follows kEffects, which is the order apply works in.
QStringList UserRights::appliedColumns()
{
    QStringList columns;
    for (const RightEffect &right : kEffects)
        columns << QString::fromLatin1(right.column);
    return columns;
}

// Applied columns come first, then the unapplied ones: 19 plus 13 gives 32 names.
QStringList UserRights::allColumns()
{
    QStringList columns = appliedColumns();
    for (const char *column : kUnappliedColumns)
        columns << QString::fromLatin1(column);
    return columns;
}

void UserRights::apply(MainWindowCommands &window, const UserRightValues &rights)
{
    // The snapshot is taken only when none is kept. A second user login without an administrator
    // login in between therefore keeps the state from before the first user, not the first user's
    // restrictions.
    if (!gKeptState)
        gKeptState = stateOf(window);
    for (const RightEffect &right : kEffects) {
        // A missing right counts as denied. An empty map hides every Show command and disables
        // mnuListVendor.
        const bool granted = rights.value(QString::fromLatin1(right.column), false);
        for (const char *command : right.commands) {
            const QString name = QString::fromLatin1(command);
            if (right.effect == Effect::Show)
                window.setCommandVisible(name, granted);
            else
                window.setCommandEnabled(name, granted);
        }
    }
    // Navigation is rebuilt only after the commands are set, because each row tests its menu
    // entry's current visibility. VendorList is an Enable right, so the Vendors row follows
    // whatever visibility mnuListVendor already had.
    window.clearNavigation();
    for (const NavigationEntry &row : kNavigation)
        if (window.isCommandVisible(QString::fromLatin1(row.menuEntry)))
            window.addNavigationRow(QString::fromLatin1(row.caption), row.tab);
}

void UserRights::restore(MainWindowCommands &window)
{
    if (!gKeptState)
        return;
    // Both flags are written back for every kept command.
    for (auto it = gKeptState->cbegin(); it != gKeptState->cend(); ++it) {
        window.setCommandVisible(it.key(), it->visible);
        window.setCommandEnabled(it.key(), it->enabled);
    }
    window.restoreNavigation();
    // Emptying the snapshot makes the next apply take a new one, and makes a second restore do
    // nothing.
    gKeptState.reset();
}

void UserRights::forgetKeptState()
{
    // After this, restore does nothing until apply takes a new snapshot.
    gKeptState.reset();
}

} // namespace tiz::core
