/*
 * Builds the main window's menu bar from one static table of rows, each giving a parent menu or
 * the bar, an object name, a caption, the design visibility and a kind. The constructor walks the
 * rows in order: it creates a QMenu for each menu row and records it so later rows can find it as
 * their parent, and it creates a separator, plain or checkable action for every other row. Every
 * row's action is registered under its name, and the names are kept in table order. action() and
 * menu() look up those two hashes, so the rest of the window reaches entries only by name.
 */
#include "shell/menus/mainmenus.h"

#include <QMenu>
#include <QMenuBar>

namespace tiz::shell {

namespace {

    // Menu makes a submenu, or a top-level menu when there is no parent; Entry makes a plain
    // action, Check a checkable one, and Separator a divider.
    enum class Kind { Menu, Entry, Check, Separator };

    // One row of the table. parent must be the name of an earlier Menu row, or null for the bar.
    struct MenuRow
    {
        const char *parent; // nullptr: a menu of the bar
        const char *name;
        const char *caption;
        bool visible;
        Kind kind;
    };

    // These short aliases let each table row read as columns; Bar stands for a separator.
    constexpr bool Shown = true;
    constexpr bool Hidden = false;
    constexpr auto Menu = Kind::Menu;
    constexpr auto Entry = Kind::Entry;
    constexpr auto Check = Kind::Check;
    constexpr auto Bar = Kind::Separator;

    // Parents come before their entries.
    const MenuRow kRows[] = {
        { nullptr, "mnuFile", "&File", Shown, Menu },
        { "mnuFile", "mnuFileNew", "&New Database File", Shown, Entry },
        { "mnuFile", "mnuNewAccess", "&MS Access Product description 50 characters", Hidden,
            Entry },
        { "mnuFile", "mnuNewAccess250", "&MS Access ", Hidden, Entry },
        { "mnuFile", "mnuNewSQL", "New &server database", Shown, Entry },
        { "mnuFile", "mnuFileOpen", "&Open Database", Shown, Menu },
        { "mnuFileOpen", "mnuAccess7", "&Database File", Shown, Check },
        { "mnuFileOpen", "mnuSQL7", "&Server database", Shown, Check },
        { "mnuFile", "mnuLoadOld", "Import from previous database  ", Shown, Menu },
        { "mnuLoadOld", "mnuLoadMDB", "Load from Database file", Shown, Entry },
        { "mnuLoadOld", "mnuLoadSQLdata", "Load from server database", Shown, Entry },
        { "mnuFile", "mnuBackup", "&Backup", Shown, Menu },
        { "mnuBackup", "mnuFileSaveAs", "&Database file", Shown, Entry },
        { "mnuBackup", "mnuBackupSQL", "&Server database", Shown, Entry },
        { "mnuFile", "mnuRestore", "&Restore", Shown, Menu },
        { "mnuRestore", "mnuRestoreAccess", "Database file", Shown, Entry },
        { "mnuRestore", "mnuRestoreSQL", "&Server database", Shown, Entry },
        { "mnuFile", "mnuImportVostra", "I&mport from Pellam IS", Hidden, Entry },
        { "mnuFile", "mnuFilePageSetup", "Page Set&up...", Hidden, Entry },
        { "mnuFile", "mnuFormFont", "Forms Font", Shown, Entry },
        { "mnuFile", "mnuDataBar2", "-", Shown, Bar },
        { "mnuFile", "mnuFileSend", "Sen&d...", Shown, Entry },
        { "mnuFile", "mnuSecurity", "Securit&y", Shown, Entry },
        { "mnuFile", "mnuUpgrade", "Update old Database ", Hidden, Entry },
        { "mnuFile", "mnuCompactDB", "Compact Datadase", Hidden, Entry },
        { "mnuFile", "mnuDataBar", "-", Shown, Bar },
        { "mnuFile", "mnuExit", "E&xit", Shown, Entry },

        { nullptr, "mnuActions", "&Actions", Shown, Menu },
        { "mnuActions", "mnuListPOrders", "&Purchase Order", Hidden, Entry },
        { "mnuActions", "mnuListReceiving", "&Receiving", Shown, Entry },
        { "mnuActions", "mnuListPayVendors", "Payments to &Vendors", Hidden, Entry },
        { "mnuActions", "mnuListEstimates", "&Estimates", Hidden, Entry },
        { "mnuActions", "mnuListSalesOrders", "&Sales Orders", Hidden, Entry },
        { "mnuActions", "mnuListInvoices", "S&hipping", Shown, Entry },
        { "mnuActions", "mnuListCustPayments", "&Customer Payments", Hidden, Entry },
        { "mnuActions", "mnuListSalesReceipts", "Sales Receipts", Hidden, Entry },
        { "mnuActions", "mnuListWorkOrders", "&Work Orders", Hidden, Entry },
        { "mnuActions", "mnuListTransfers", "Trans&fers", Shown, Entry },
        { "mnuActions", "mnuListAdjusting", "&Adjusting Inventory", Hidden, Entry },
        { "mnuActions", "mnuListReports", "Repor&ts", Shown, Entry },

        { nullptr, "mnuList", "&Lists", Shown, Menu },
        { "mnuList", "mnuListCompany", "&Company Location", Shown, Entry },
        { "mnuList", "mnuListBar1", "-", Shown, Bar },
        { "mnuList", "mnuListProduct", "It&ems", Shown, Entry },
        { "mnuList", "mnuListVendor", "&Vendors", Shown, Entry },
        { "mnuList", "mnuListVendorTypes", "Vendor Types", Hidden, Entry },
        { "mnuList", "mnuListCustomer", "&Customers", Shown, Entry },
        { "mnuList", "mnuListCustomerTypes", "Customer Types", Hidden, Entry },
        { "mnuList", "mnuListJobTypes", "Job Types", Hidden, Entry },
        { "mnuList", "mnuListPaymentTerms", "Payment Terms", Hidden, Entry },
        { "mnuList", "mnuListPaymentMethods", "Payment Methods", Hidden, Entry },
        { "mnuList", "mnuListCustomerMessages", "Customer Messages", Hidden, Entry },
        { "mnuList", "mnuListTaxCode", "Tax Code list", Hidden, Entry },
        { "mnuList", "mnuListShipVia", "Ship Via list", Hidden, Entry },

        { nullptr, "mnuNew", "&New", Shown, Menu },
        { "mnuNew", "mnuOurCompany", "Our Company", Shown, Entry },
        { "mnuNew", "mnuBarNew", "-", Shown, Bar },
        { "mnuNew", "mnuNewVendor", "&Vendor", Shown, Entry },
        { "mnuNew", "mnuNewPOrder", "&Purchase Order", Hidden, Entry },
        { "mnuNew", "mnuNewReceiver", "&Receiver", Shown, Entry },
        { "mnuNew", "mnuNewPay", "P&ayment to Vendor", Hidden, Entry },
        { "mnuNew", "mnuNewCustomer", "&Customer", Shown, Entry },
        { "mnuNew", "mnuNewEstimate", "&Estimate", Hidden, Entry },
        { "mnuNew", "mnuNewOrder", "&Sale Order", Hidden, Entry },
        { "mnuNew", "mnuNewInvoice", "&Invoice", Shown, Entry },
        { "mnuNew", "mnuNewSalesReceipt", "Sales Receipt", Hidden, Entry },
        { "mnuNew", "mnuNewWorkOrder", "&Work Order", Hidden, Entry },
        { "mnuNew", "mnuNewTransfer", "Transfer", Shown, Entry },
        { "mnuNew", "mnuNewPayment", "Customer Pa&yment", Hidden, Entry },
        { "mnuNew", "mnuNewProduct", "&Item ", Shown, Entry },

        { nullptr, "mnuHelp", "&Help", Shown, Menu },
        { "mnuHelp", "mnuHelpContent", "&Contents", Shown, Entry },
        { "mnuHelp", "mnuAbout", "&About", Shown, Entry },

        { nullptr, "mnuInvoice", "&Invoices", Hidden, Menu },
        { "mnuInvoice", "mnuNewInv", "&New", Shown, Entry },
        { "mnuInvoice", "mnuEdit", "&Edit", Shown, Entry },
        { "mnuInvoice", "mnuDelete", "&Delete", Shown, Entry },
        { "mnuInvoice", "mnuBar11", "-", Shown, Bar },
        { "mnuInvoice", "mnuFind", "&Find", Shown, Entry },
        { "mnuInvoice", "mnuCustList", "C&ustomer Data", Shown, Entry },
        { "mnuInvoice", "mnuViewInv", "&View Invoice", Shown, Entry },
        { "mnuInvoice", "mnuPrintInv", "&Print Invoice", Shown, Entry },
        { "mnuInvoice", "mnuPrintList", "Print &List", Shown, Entry },
        { "mnuInvoice", "mnuPrintSetup", "Print &Setup", Shown, Entry },
        { "mnuInvoice", "mnuBar12", "-", Hidden, Bar },
        { "mnuInvoice", "mnuExport", "E&xport to csv", Hidden, Entry },
        { "mnuInvoice", "mnuImport", "&Import from csv", Hidden, Entry },
        { "mnuInvoice", "mnuImportXLS", "I&mport from Excel", Shown, Entry },
        { "mnuInvoice", "mnuExportQB", "Expo&rt to QuickBooks", Shown, Entry },
        { "mnuInvoice", "mnuImportQuickBooks", "Import from &QuickBooks", Shown, Entry },

        { nullptr, "mnuSortingN", "&Sorting", Hidden, Menu },
        { "mnuSortingN", "mnuSorting", "Sorting Ascending", Shown, Check },
        { "mnuSortingN", "mnuByNumber", "B&y Number", Shown, Check },
        { "mnuSortingN", "mnuByDate", "By &Date", Shown, Check },
        { "mnuSortingN", "mnuByCustomer", "By C&ustomer", Shown, Check },
        { "mnuSortingN", "mnuByBalance", "By &Balance", Shown, Check },
        { "mnuSortingN", "mnuByTotal", "By &Total", Shown, Check },
        { "mnuSortingN", "mnuByPaid", "By &Paid", Shown, Check },
        { "mnuSortingN", "mnuByGroup", "By &Group", Shown, Check },
        { "mnuSortingN", "mnuBySaleOrder", "By Sale &Order", Shown, Check },
        { "mnuSortingN", "mnuBySold", "By &Sold", Hidden, Check },
        { "mnuSortingN", "mnuBySumBuying", "By Sum buyin&g", Hidden, Check },
        { "mnuSortingN", "mnuBySumSale", "By Sum Sal&e", Hidden, Check },
        { "mnuSortingN", "mnuByGroup2", "By &Group", Hidden, Check },
        { "mnuSortingN", "mnuBar10", "-", Shown, Bar },
        { "mnuSortingN", "mnuFilter", "&Filter", Shown, Check },

        { nullptr, "mnuReport", "Report", Hidden, Menu },
        { "mnuReport", "mnuSaveAs", "Save as csv.", Shown, Entry },
        { "mnuReport", "mnuRHeader", "Report Header", Shown, Entry },
        { "mnuReport", "mnuComments", "Report Comments", Shown, Entry },

        { nullptr, "mnuFonts", "Fonts", Hidden, Menu },
        { "mnuFonts", "mnuRHFont", "Report Header Font", Shown, Entry },
        { "mnuFonts", "mnuRFfont", "Report Filter and Comments font", Shown, Entry },
        { "mnuFonts", "mnuCHFont", "Column Header Font", Shown, Entry },
        { "mnuFonts", "mnuGFont", "Group Font", Shown, Entry },
        { "mnuFonts", "mnuDFont", "Data Font", Shown, Entry },
        { "mnuFonts", "mnuTOFont", "Total Font", Shown, Entry },
    };

} // namespace

// Walks kRows once, in order. The parent lookup only finds menus already inserted into m_menus, so
// a row's parent must come earlier in the table; otherwise the lookup yields null.
MainMenus::MainMenus(QMenuBar *bar)
{
    for (const MenuRow &row : kRows) {
        const QString name = QString::fromLatin1(row.name);
        const QString caption = QString::fromLatin1(row.caption);
        // Both branches are cast to QWidget, the common base of QMenu and QMenuBar, so a single
        // addAction call serves both kinds of parent.
        QWidget *parent = row.parent
            ? static_cast<QWidget *>(m_menus.value(QString::fromLatin1(row.parent)))
            : static_cast<QWidget *>(bar);
        QAction *action = nullptr;
        if (row.kind == Kind::Menu) {
            // The menu is parented to the bar or to the outer menu, so Qt deletes it along with
            // that parent.
            auto *menu = new QMenu(caption, parent);
            menu->setObjectName(name);
            m_menus.insert(name, menu);
            // The menu's own action stands for the whole menu in its parent. Hiding it, as the
            // Hidden rows such as mnuInvoice do, keeps the menu off the bar while its entries
            // still exist and can be triggered.
            action = menu->menuAction();
        } else if (row.kind == Kind::Separator) {
            // The row's caption ("-") is not used for separators.
            action = new QAction(parent);
            action->setSeparator(true);
        } else {
            action = new QAction(caption, parent);
            action->setCheckable(row.kind == Kind::Check);
        }
        // A menu and its action share the same object name.
        action->setObjectName(name);
        // The table gives only the starting visibility; the window can change it later by name.
        action->setVisible(row.visible);
        // Table order becomes menu order, because each action is appended to its parent.
        parent->addAction(action);
        // Menus and separators are registered too, so action() finds any row by its name.
        m_actions.insert(name, action);
        m_names << name;
    }
}

// An unknown name gives null, through QHash::value's default. For a menu row the result is that
// menu's action.
QAction *MainMenus::action(const QString &name) const
{
    return m_actions.value(name);
}

// Only Menu rows are found here; the name of a plain entry gives null.
QMenu *MainMenus::menu(const QString &name) const
{
    return m_menus.value(name);
}

} // namespace tiz::shell
