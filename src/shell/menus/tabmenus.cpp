/*
 * Sets up, for one tab, the list menu mnuInvoice, the two report entries mnuCustList and
 * mnuPrintInv, the toolbar button colours and a set of menu entries. apply() first runs reset(),
 * which gives every toolbar tab button the standard button colour and fixes which entries are
 * shown or hidden. It then applies each table row that names the tab on top of that. Actions and
 * buttons come from the two lookups given at construction, and any name they return null for is
 * skipped. Both sort menus are hidden last.
 */
#include "shell/menus/tabmenus.h"

#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace tiz::shell {

namespace {

    // A caption of an entry: hidden, left as the docked list or the previous
    // set-up had it, or set.
    struct Caption
    {
        // Keep does not change the text. reset() only changes visibility, so a Keep entry shows
        // whatever caption an earlier apply() gave it.
        enum Kind { Hide, Keep, Set } kind;
        // This is read only when kind is Set.
        const char *text = "";
    };

    constexpr Caption hide { Caption::Hide };
    constexpr Caption keep { Caption::Keep };
    // For example, set("Label") gives a Set caption whose text is "Label".
    constexpr Caption set(const char *text)
    {
        return Caption { Caption::Set, text };
    }

    // Each row here names one tab. A tab with no row, such as 14 or 24, gets only what reset()
    // sets: mnuInvoice stays hidden and no button is highlighted.
    struct TabMenuRow
    {
        QList<int> tabs;
        const char *button; // highlighted toolbar button; "" for none
        const char *listMenu; // mnuInvoice's caption; nullptr leaves the menu hidden
        Caption custList;
        Caption printInv;
        // Entries listed here are shown after the captions are handled, so they override reset().
        QStringList shown;
        // These are hidden after `shown` is applied, so a name in both lists ends hidden. Tab 23
        // hides the QuickBooks entries even when the edition would show them.
        QStringList hidden;
    };

    // These lists are shared by the lookup-list rows so that those rows stay identical.
    const QStringList kLookupListShown = { "mnuBar12", "mnuExport", "mnuImport" };
    const QStringList kLookupListHidden = { "mnuPrintList", "mnuPrintSetup" };
    const QStringList kMasterListShown = { "mnuImportXLS", "mnuBar12", "mnuExport", "mnuImport" };

    // The table is a function-local static, built on the first call and reused after that.
    const QList<TabMenuRow> &rows()
    {
        static const QList<TabMenuRow> table = {
            { { 1 }, "cmdCompany", "&Warehouse", hide, hide, kLookupListShown, kLookupListHidden },
            { { 2 }, "cmdVendor", "&Vendors", set("Vendor &Data"), set("Label"), kMasterListShown,
                {} },
            { { 3 }, "cmdOrder", "Purchase Orders", set("Vendor &Data"), set("Print Orders"), {},
                {} },
            { { 4 }, "cmdReceivers", "Receivers", set("Vendor &Data"), set("Print Receiving Lists"),
                {}, { "mnuImportQuickBooks", "mnuExportQB" } },
            { { 5 }, "cmdPaymentVen", "Vendor Payments", set("Vendor &Data"), keep, {}, {} },
            { { 6 }, "cmdCustomer", "&Customers", set("Customer &Data"), set("Label"),
                kMasterListShown, {} },
            { { 7 }, "cmdSaleOrder", "Sale Orders", set("Customer &Data"), set("Print Orders"), {},
                {} },
            { { 8 }, "cmdInvoice", "Invoices", set("Customer &Data"), set("Print Invoices"), {},
                { "mnuExport" } },
            { { 9 }, "cmdPayment", "Payments", set("Customer &Data"), set("Print Receipts"), {},
                {} },
            { { 10 }, "cmdProduct", "&Products", set("Last Sale"), set("Label"), kMasterListShown,
                {} },
            { { 11 }, "cmdReports", nullptr, keep, keep, { "mnuReport", "mnuFonts" }, {} },
            { { 12 }, "", "T&rms List", hide, hide, kLookupListShown, kLookupListHidden },
            { { 13 }, "", "Co&mments", hide, hide, kLookupListShown, kLookupListHidden },
            { { 15 }, "", "C&ustomer Type", hide, hide, kLookupListShown, kLookupListHidden },
            { { 16 }, "", "&Job type", hide, hide, kLookupListShown, kLookupListHidden },
            { { 17 }, "", "&Tax Code", hide, hide, kLookupListShown, kLookupListHidden },
            { { 18 }, "", "S&hipping method", hide, hide, kLookupListShown, kLookupListHidden },
            { { 19 }, "", "&Payment method", hide, hide, kLookupListShown, kLookupListHidden },
            { { 20 }, "", "&Vendor Type", hide, hide, kLookupListShown, kLookupListHidden },
            { { 21 }, "cmdInvoice", "Sales Receipts", set("Customer &Data"),
                set("Print Sales Receipts"), { "mnuExport" }, {} },
            { { 22 }, "cmdInvoice", "Work Orders", keep, set("Print Work Orders"), { "mnuExport" },
                {} },
            { { 23 }, "cmdInvoice", "Transfers", hide, set("Print Transfer"), {},
                { "mnuExport", "mnuExportQB", "mnuImport", "mnuImportQuickBooks",
                    "mnuImportXLS" } },
            { { 25 }, "cmdSaleOrder", "Estimates", set("Customer &Data"), set("Print Orders"), {},
                {} },
        };
        return table;
    }

    // Every one of these buttons is reset to the standard face before the tab's own button turns
    // green. No row highlights cmdMainForm.
    const QStringList kToolbarTabButtons = {
        "cmdCompany",
        "cmdVendor",
        "cmdOrder",
        "cmdReceivers",
        "cmdPaymentVen",
        "cmdCustomer",
        "cmdSaleOrder",
        "cmdInvoice",
        "cmdPayment",
        "cmdProduct",
        "cmdReports",
        "cmdMainForm",
    };

    // These are hidden for every tab unless a row's `shown` list brings them back. mnuInvoice
    // returns only through a non-null listMenu.
    const QStringList kResetHidden = {
        "mnuInvoice",
        "mnuSortingN",
        "mnuBar12",
        "mnuExport",
        "mnuImport",
        "mnuViewInv",
        "mnuReport",
        "mnuFonts",
        "mnuImportXLS",
        "mnuBySold",
        "mnuBySumBuying",
        "mnuBySumSale",
        "mnuByGroup2",
    };
    // reset() shows these every time, so Hide and Keep captions start from a visible entry.
    const QStringList kResetShown
        = { "mnuCustList", "mnuPrintInv", "mnuPrintList", "mnuPrintSetup" };

    // The widget's palette is copied and only the Button role is changed.
    void setButtonColour(QWidget *button, const QColor &colour)
    {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, colour);
        button->setPalette(palette);
    }

} // namespace

TabMenus::TabMenus(ActionLookup actions, ButtonLookup toolbarButtons)
    : m_action(std::move(actions))
    , m_button(std::move(toolbarButtons))
{
}

// An unknown name is ignored, so the table may name entries that not every menu has.
void TabMenus::show(const QString &name, bool visible) const
{
    if (QAction *action = m_action(name))
        action->setVisible(visible);
}

// When noQuickBooks is true, the two QuickBooks entries stay hidden, and no row shows them again.
void TabMenus::reset(bool noQuickBooks) const
{
    // The application palette's button colour counts as the standard, unhighlighted face.
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    for (const QString &name : kToolbarTabButtons) {
        if (QWidget *button = m_button(name))
            setButtonColour(button, buttonFace);
    }
    for (const QString &name : kResetHidden)
        show(name, false);
    for (const QString &name : kResetShown)
        show(name, true);
    show(QStringLiteral("mnuImportQuickBooks"), !noQuickBooks);
    show(QStringLiteral("mnuExportQB"), !noQuickBooks);
}

void TabMenus::apply(int tab, bool noQuickBooks) const
{
    reset(noQuickBooks);
    for (const TabMenuRow &row : rows()) {
        // Rows that do not contain the tab are skipped.
        if (!row.tabs.contains(tab))
            continue;
        // The tab's own toolbar button is marked by painting it pure green.
        if (QWidget *button = m_button(QString::fromLatin1(row.button)))
            setButtonColour(button, QColor(0, 255, 0));
        // A null listMenu, as on tab 11, leaves mnuInvoice hidden from reset().
        if (row.listMenu) {
            if (QAction *menu = m_action(QStringLiteral("mnuInvoice"))) {
                menu->setText(QString::fromLatin1(row.listMenu));
                menu->setVisible(true);
            }
        }
        const std::pair<const char *, Caption> captions[]
            = { { "mnuCustList", row.custList }, { "mnuPrintInv", row.printInv } };
        for (const auto &[name, caption] : captions) {
            QAction *entry = m_action(QString::fromLatin1(name));
            if (!entry)
                continue;
            // Hide undoes the show from reset(). Keep changes neither text nor visibility.
            if (caption.kind == Caption::Hide)
                entry->setVisible(false);
            else if (caption.kind == Caption::Set)
                entry->setText(QString::fromLatin1(caption.text));
        }
        for (const QString &name : row.shown)
            show(name, true);
        for (const QString &name : row.hidden)
            show(name, false);
    }
    // The sort menu is never offered.
    show(QStringLiteral("mnuSorting"), false);
    // mnuSortingN is also in kResetHidden, but it is hidden again after the rows so that no row
    // can leave it shown.
    show(QStringLiteral("mnuSortingN"), false);
}

} // namespace tiz::shell
