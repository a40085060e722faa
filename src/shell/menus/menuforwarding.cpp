/*
 * Decides which command of the docked list form a menu entry runs, based on the current tab
 * number. forwardedCommand finds the entry's row and checks its master-data tabs before its
 * document tabs. sortColumn turns a sort entry's menu position into a column, adding one for lists
 * that have an extra leading column. Both return nothing for an unknown entry or a tab that the
 * entry does not serve. The two tables are function-local statics, built on first use.
 */
#include "shell/menus/menuforwarding.h"

#include <QList>

namespace tiz::shell {

namespace {

    using C = DockedCommand;

    // The master-data and document lists each serve their own tabs, so one tab
    // list per side decides which form's command an entry calls.
    struct Forwarding
    {
        // An empty tab list paired with nullopt means that side never runs the entry.
        const char *entry;
        QList<int> masterTabs;
        std::optional<DockedCommand> masterCommand;
        QList<int> documentTabs;
        std::optional<DockedCommand> documentCommand;
    };

    const QList<int> kRecordTabs = { 1, 2, 6, 10, 12, 13, 15, 16, 17, 18, 19 };
    const QList<int> kDocumentRecordTabs = { 3, 4, 5, 7, 8, 9, 23 };
    const QList<int> kPartyTabs = { 2, 6, 10 };
    const QList<int> kReportTab = { 11 };

    // Built once, on the first call, and shared by every call after that.
    const QList<Forwarding> &forwardings()
    {
        static const QList<Forwarding> table = {
            { "mnuNewInv", kRecordTabs, C::cmdNew_Click, kDocumentRecordTabs, C::cmdNew_Click },
            { "mnuEdit", kRecordTabs, C::cmdEdit_Click, kDocumentRecordTabs, C::cmdEdit_Click },
            { "mnuDelete", kRecordTabs, C::cmdDelete_Click, kDocumentRecordTabs,
                C::cmdDelete_Click },
            { "mnuFind", kRecordTabs, C::cmdFind_Click, kDocumentRecordTabs, C::cmdFind_Click },
            { "mnuCustList", kPartyTabs, C::cmdCustomerData_Click, { 3, 4, 5, 7, 8, 9 },
                C::cmdCustomerData_Click },
            { "mnuViewInv", {}, std::nullopt, kDocumentRecordTabs, C::cmdViewInv_Click },
            { "mnuPrintInv", kPartyTabs, C::cmdPrintLabel_Click, { 4, 7, 8, 9, 23 },
                C::cmdBatchPrint_Click },
            { "mnuPrintList", { 1, 2, 6, 10 }, C::cmdPrint_Click, { 4, 8, 23 }, C::cmdPrint_Click },
            { "mnuExport", kPartyTabs, C::mnuExport_Click, { 8 }, C::ExportQB },
            { "mnuImport", kPartyTabs, C::mnuImport_Click, {}, std::nullopt },
            { "mnuImportXLS", kPartyTabs, C::mnuUpdateXls, {}, std::nullopt },
            { "mnuExportQB", { 2, 6, 10, 12, 15, 19, 20 }, C::mnuExportQB_Click, { 8 },
                C::ExportQB },
            { "mnuImportQuickBooks", { 1, 2, 6, 10, 12, 13, 15, 16, 17, 18, 19, 20 },
                C::mnuImportQB_Click, { 3, 4, 8 }, C::mnuImportQB_Click },
            { "mnuSaveAs", kReportTab, C::mnuSaveAs_Click, {}, std::nullopt },
            { "mnuRHeader", kReportTab, C::mnuRHeader_Click, {}, std::nullopt },
            { "mnuComments", kReportTab, C::mnuComments_Click, {}, std::nullopt },
            { "mnuRHFont", kReportTab, C::mnuRHFont_Click, {}, std::nullopt },
            { "mnuRFfont", kReportTab, C::mnuRFfont_Click, {}, std::nullopt },
            { "mnuCHFont", kReportTab, C::mnuCHFont_Click, {}, std::nullopt },
            { "mnuGFont", kReportTab, C::mnuGFont_Click, {}, std::nullopt },
            { "mnuDFont", kReportTab, C::mnuDFont_Click, {}, std::nullopt },
            { "mnuTOFont", kReportTab, C::mnuTOFont_Click, {}, std::nullopt },
        };
        return table;
    }

    // The sort entries by their position in the menu, with the tabs each serves.
    struct SortEntry
    {
        // position is the entry's place in the Sorting menu, counted from 1 and not counting
        // mnuSorting. It is also the column number before any shift.
        const char *entry;
        int position;
        QList<int> tabs;
    };

    const QList<int> kSortTabs = { 2, 3, 4, 5, 6, 7, 8, 9, 10 };

    const QList<SortEntry> &sortEntries()
    {
        static const QList<SortEntry> table = {
            { "mnuByNumber", 1, kSortTabs },
            { "mnuByDate", 2, kSortTabs },
            { "mnuByCustomer", 3, kSortTabs },
            { "mnuByBalance", 4, kSortTabs },
            { "mnuByTotal", 5, kSortTabs },
            { "mnuByPaid", 6, kSortTabs },
            { "mnuByGroup", 7, kSortTabs },
            { "mnuBySaleOrder", 8, kSortTabs },
            { "mnuBySold", 9, { 3, 4, 5, 7, 9, 10 } },
            { "mnuBySumBuying", 10, { 3, 10 } },
            // These two always meant the item list.
            { "mnuBySumSale", 11, { 10 } },
            { "mnuByGroup2", 12, { 10 } },
        };
        return table;
    }

    // Lists with an extra leading column from some position on.
    int columnShift(int position, int tab)
    {
        if ((tab == 5 || tab == 8 || tab == 9) && position >= 3)
            return 1;
        if (tab == 4 && position >= 7)
            return 1;
        if (tab == 7 && position >= 8)
            return 1;
        return 0;
    }

} // namespace

std::optional<DockedCommand> forwardedCommand(const QString &entry, int tab)
{
    // The first row with a matching name decides. A tab in neither list gives nothing, and later
    // rows are never consulted.
    for (const Forwarding &row : forwardings()) {
        if (entry != QLatin1String(row.entry))
            continue;
        if (row.masterTabs.contains(tab))
            return row.masterCommand;
        if (row.documentTabs.contains(tab))
            return row.documentCommand;
        return std::nullopt;
    }
    return std::nullopt;
}

// For example, mnuBySold on tab 9 gives 9 + 1 = 10. On tab 8 no row serves it, so the result is
// empty.
std::optional<int> sortColumn(const QString &entry, int tab)
{
    for (const SortEntry &row : sortEntries()) {
        if (entry == QLatin1String(row.entry) && row.tabs.contains(tab))
            return row.position + columnShift(row.position, tab);
    }
    return std::nullopt;
}

} // namespace tiz::shell
